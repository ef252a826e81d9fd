// The score server's HTTP connections, guarded before cpp-httplib sees them: each connection's request head is
// read here, whole, within a size limit and one deadline (a head past the limit gets 431, a head that does not
// come in time 408); every read and write after it ends at the connection's own deadline, so a slow sender or a
// slow reader holds a worker for a bounded time; an address holds a bounded number of connections at once; a
// Range header is dropped, so every reply is whole. One request per connection: the game makes one at a time.
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <unordered_map>

struct TConnectionLimits {
  size_t MaxHeadBytes = 8192;          // request line and headers; the longest a good request needs is ~1 KB
  int HeadSeconds = 5;                 // for the whole head, from the connection's acceptance
  int ConnectionSeconds = 30;          // for everything: head, body and reply
  int PerAddress = 4;                  // connections one client address may hold at once; 0 = no limit
};

class TGuardedServer : public httplib::Server {
public:
  explicit TGuardedServer(TConnectionLimits limits) : Limits(limits) {}

private:
  bool process_and_close_socket(socket_t sock) override;
  bool TakeSlot(const std::string& address);
  void GiveSlot(const std::string& address);

  const TConnectionLimits Limits;
  std::mutex Lock;
  std::unordered_map<std::string, int> Open;   // connections held per client address
};
