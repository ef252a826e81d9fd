// Guarded connections: the head read here within its limits, then one request handed to cpp-httplib on a stream
// whose reads and writes end at the connection's deadline.
#include "server/guarded_http.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

constexpr size_t kReadSlice = 4096;
constexpr int kLingerMs = 300;                       // a refused sender gets this long to take our reply
constexpr size_t kLingerBytes = 64 * 1024;           // and this much of what it still sends is read and dropped

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60'000));
}

bool WaitFor(int sock, short events, Clock::time_point deadline) {
  for (;;) {
    const int ms = MsLeft(deadline);
    if (ms == 0) return false;
    pollfd p{sock, events, 0};
    const int ready = poll(&p, 1, ms);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

std::string Numeric(const sockaddr_storage& address, socklen_t length, int& port) {
  char host[NI_MAXHOST] = "", service[NI_MAXSERV] = "";
  port = 0;
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return {};
  port = std::atoi(service);
  std::string text = host;
  if (text.starts_with("::ffff:") && text.find('.') != std::string::npos) text = text.substr(7);
  return text;
}

std::string PeerAddress(int sock, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  return Numeric(address, length, port);
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
  return true;
}

// The head without its Range and If-Range lines: the reply is always the whole thing.
std::string WithoutRanges(const std::string& head) {
  std::string kept;
  kept.reserve(head.size());
  size_t at = 0;
  while (at < head.size()) {
    size_t end = head.find('\n', at);
    end = end == std::string::npos ? head.size() : end + 1;
    const std::string_view line(head.data() + at, end - at);
    if (!StartsWithNoCase(line, "range:") && !StartsWithNoCase(line, "if-range:")) kept.append(line);
    at = end;
  }
  return kept;
}

// A short reply written straight to the socket, for connections refused before cpp-httplib sees them.
void SendRefusal(int sock, int status, const char* reason, const char* text) {
  const std::string body = std::string(text) + "\n";
  const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                            "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n" +
                            (status == 503 ? "Retry-After: 10\r\n" : "") + "\r\n" + body;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
  size_t sent = 0;
  while (sent < reply.size() && WaitFor(sock, POLLOUT, deadline)) {
    const ssize_t n = send(sock, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
}

// Closes so that the reply arrives: the sending side first, then a little of what the client still sends is read
// and dropped (closing with unread bytes would reset the connection and could lose the reply) for at most
// `lingerMs`.
void CloseAfterReply(int sock, int lingerMs = kLingerMs) {
  shutdown(sock, SHUT_WR);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(lingerMs);
  char sink[kReadSlice];
  size_t dropped = 0;
  while (dropped < kLingerBytes && (lingerMs == 0 || WaitFor(sock, POLLIN, deadline))) {
    const ssize_t n = recv(sock, sink, sizeof sink, lingerMs == 0 ? MSG_DONTWAIT : 0);
    if (n <= 0) break;
    dropped += static_cast<size_t>(n);
  }
  close(sock);
}

// The stream cpp-httplib reads the request from and writes the reply to: the bytes already read first, then the
// socket, every wait bounded by the per-operation time-outs and the connection's deadline.
class TDeadlineStream final : public httplib::Stream {
public:
  TDeadlineStream(int sock, std::string buffered, Clock::time_point deadline, std::string peer, int peerPort)
      : Sock(sock), Buffered(std::move(buffered)), Deadline(deadline), Peer(std::move(peer)), PeerPort(peerPort) {}

  bool is_readable() const override { return At < Buffered.size() || WaitFor(Sock, POLLIN, Deadline); }
  bool is_writable() const override { return WaitFor(Sock, POLLOUT, Deadline); }
  ssize_t read(char* ptr, size_t size) override {
    if (At < Buffered.size()) {
      const size_t n = std::min(size, Buffered.size() - At);
      std::copy_n(Buffered.data() + At, n, ptr);
      At += n;
      return static_cast<ssize_t>(n);
    }
    if (!WaitFor(Sock, POLLIN, Deadline)) return -1;
    return recv(Sock, ptr, size, 0);
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!WaitFor(Sock, POLLOUT, Deadline)) return -1;
    return send(Sock, ptr, size, MSG_NOSIGNAL);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = Peer;
    port = PeerPort;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    port = 0;
    ip.clear();
    if (getsockname(Sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = Numeric(address, length, port);
  }
  socket_t socket() const override { return Sock; }

private:
  int Sock;
  std::string Buffered;
  size_t At = 0;
  Clock::time_point Deadline;
  std::string Peer;
  int PeerPort;
};
}  // namespace

bool TGuardedServer::TakeSlot(const std::string& address) {
  std::lock_guard guard(Lock);
  int& open = Open[address];
  if (Limits.PerAddress > 0 && open >= Limits.PerAddress) {
    if (open == 0) Open.erase(address);
    return false;
  }
  ++open;
  return true;
}

void TGuardedServer::GiveSlot(const std::string& address) {
  std::lock_guard guard(Lock);
  auto it = Open.find(address);
  if (it != Open.end() && --it->second <= 0) Open.erase(it);
}

bool TGuardedServer::process_and_close_socket(socket_t sock) {
  const Clock::time_point accepted = Clock::now();
  int peerPort = 0;
  const std::string peer = PeerAddress(sock, peerPort);
  if (!TakeSlot(peer)) {
    // An address that holds too many already gets no time of a worker: what it sent so far is dropped unwaited.
    SendRefusal(sock, 503, "Service Unavailable", "too many connections from your address");
    CloseAfterReply(sock, 0);
    return false;
  }

  // The head, whole, before anything else.
  const Clock::time_point headDeadline = accepted + std::chrono::seconds(Limits.HeadSeconds);
  std::string data;
  size_t headEnd = std::string::npos;
  bool ok = true;
  while (headEnd == std::string::npos) {
    if (data.size() > Limits.MaxHeadBytes) {
      SendRefusal(sock, 431, "Request Header Fields Too Large", "request head too large");
      ok = false;
      break;
    }
    if (!WaitFor(sock, POLLIN, headDeadline)) {
      if (!data.empty()) SendRefusal(sock, 408, "Request Timeout", "request head too slow");
      ok = false;
      break;
    }
    char slice[kReadSlice];
    const ssize_t n = recv(sock, slice, std::min(sizeof slice, Limits.MaxHeadBytes + 1 - data.size()), 0);
    if (n <= 0) {
      ok = false;
      break;
    }
    const size_t from = data.size() >= 3 ? data.size() - 3 : 0;
    data.append(slice, static_cast<size_t>(n));
    headEnd = data.find("\r\n\r\n", from);
    if (headEnd != std::string::npos && headEnd + 4 > Limits.MaxHeadBytes + 1) headEnd = std::string::npos;
  }
  bool result = false;
  if (ok) {
    std::string buffered = WithoutRanges(data.substr(0, headEnd + 4)) + data.substr(headEnd + 4);
    TDeadlineStream stream(sock, std::move(buffered), accepted + std::chrono::seconds(Limits.ConnectionSeconds), peer,
                           peerPort);
    bool closed = false;
    result = process_request(stream, true, closed, nullptr);
  }
  CloseAfterReply(sock);
  GiveSlot(peer);
  return result;
}
