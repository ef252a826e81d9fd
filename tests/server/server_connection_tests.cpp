// The score server against hostile connections on 127.0.0.1: endless headers, byte ranges, slow senders and
// many connections from one address. Each attack is bounded in bytes and time.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "server_process.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr const char* kTablePath = "/cgi/version.pl?prg=Quorvane&show&type=0";

// A connection to the server from `from` (another loopback address stands for another client).
int Connect(int port, const char* from = "127.0.0.1") {
  const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
  if (bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(sock, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    close(sock);
    return -1;
  }
  timeval timeout{5, 0};
  setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  return sock;
}

bool SendAll(int sock, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(sock, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// What the server sends until it closes, or until `seconds` pass.
std::string ReadReply(int sock, int seconds = 5) {
  std::string reply;
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < deadline) {
    pollfd p{sock, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = recv(sock, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
  }
  return reply;
}

std::string Get(const std::string& target, const std::string& headers = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

class HostileConnections : public testing::Test {
protected:
  void Start(std::vector<std::string> extra = {}) {
    extra.insert(extra.end(), {"--rate", "0"});
    ASSERT_TRUE(Server.Start(QUORVANE_SCORES_BIN, Folder / "scores.sqlite", std::move(extra)));
  }
  // A table request from `from` answered with 200.
  bool TableAnswered(const char* from) {
    const int sock = Connect(Server.Port, from);
    if (sock < 0 || !SendAll(sock, Get(kTablePath))) return false;
    const std::string reply = ReadReply(sock);
    close(sock);
    return reply.starts_with("HTTP/1.1 200");
  }
  TempFolder Folder{"quorvane-connections"};
  ScoreServerProcess Server;
};

TEST_F(HostileConnections, HeadersPastAFewKilobytesAreRefusedWith431AndTheConnectionClosed) {
  Start();
  // 16 KB of header lines, then nothing: the reply comes without the end of the head.
  {
    const int sock = Connect(Server.Port);
    ASSERT_GE(sock, 0);
    std::string head = "GET " + std::string(kTablePath) + " HTTP/1.1\r\n";
    for (int i = 0; i < 16; ++i) head += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'a') + "\r\n";
    ASSERT_TRUE(SendAll(sock, head));
    EXPECT_TRUE(ReadReply(sock).starts_with("HTTP/1.1 431")) << "a head of 16 KB";
    close(sock);
  }
  // Header lines without end (at most 64 MiB of them): the server stops taking them long before.
  {
    const int sock = Connect(Server.Port);
    ASSERT_GE(sock, 0);
    const std::string line = "X-Filler: " + std::string(4086, 'b') + "\r\n";
    ASSERT_TRUE(SendAll(sock, "GET / HTTP/1.1\r\n"));
    size_t sent = 0;
    while (sent < (64u << 20) && SendAll(sock, line)) sent += line.size();
    EXPECT_LT(sent, 64u << 20) << "the server took every header line";
    close(sock);
  }
  EXPECT_TRUE(TableAnswered("127.0.0.1"));
}

TEST_F(HostileConnections, ByteRangesAreIgnoredAndTheWholePageComesOnce) {
  Start();
  const int plain = Connect(Server.Port);
  ASSERT_GE(plain, 0);
  ASSERT_TRUE(SendAll(plain, Get(kTablePath)));
  const std::string whole = ReadReply(plain);
  close(plain);
  ASSERT_TRUE(whole.starts_with("HTTP/1.1 200")) << whole.substr(0, 200);
  const std::string page = whole.substr(whole.find("\r\n\r\n") + 4);

  std::string ranges = "Range: bytes=0-";
  for (int i = 0; i < 700; ++i) ranges += ",0-" + std::to_string(i);
  for (const std::string& range : {std::string("Range: bytes=0-9\r\n"), ranges + "\r\n"}) {
    const int sock = Connect(Server.Port);
    ASSERT_GE(sock, 0);
    ASSERT_TRUE(SendAll(sock, Get(kTablePath, range)));
    const std::string reply = ReadReply(sock);
    close(sock);
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply.substr(0, 200);
    EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), page) << range.substr(0, 40);
  }
}

TEST_F(HostileConnections, AHeadThatTricklesInIsCutOffAtItsDeadline) {
  Start({"--head-seconds", "2"});
  const int sock = Connect(Server.Port);
  ASSERT_GE(sock, 0);
  ASSERT_TRUE(SendAll(sock, "GET " + std::string(kTablePath) + " HTTP/1.1\r\n"));
  // A header line every half second, each well within any per-read time-out: 20 of them would take 10 s.
  int lines = 0;
  std::string reply;
  for (; lines < 20; ++lines) {
    if (!SendAll(sock, "X-Slow-" + std::to_string(lines) + ": 1\r\n")) break;
    pollfd p{sock, POLLIN, 0};
    if (poll(&p, 1, 500) > 0) {
      reply = ReadReply(sock, 1);
      break;
    }
  }
  close(sock);
  EXPECT_LT(lines, 20) << "the slow head was never cut off";
  EXPECT_TRUE(reply.empty() || reply.starts_with("HTTP/1.1 408")) << reply.substr(0, 100);
}

TEST_F(HostileConnections, OneAddressHoldsAFewConnectionsAndTheOthersAreServed) {
  Start({"--per-address", "2", "--workers", "4", "--head-seconds", "10"});
  // Two connections that say nothing hold their slots; the third from the same address is refused at once.
  const int idle1 = Connect(Server.Port), idle2 = Connect(Server.Port);
  ASSERT_GE(idle1, 0);
  ASSERT_GE(idle2, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const int third = Connect(Server.Port);
  ASSERT_GE(third, 0);
  const std::string refused = ReadReply(third, 3);
  close(third);
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 503")) << refused.substr(0, 100);
  // Forty more from the same address change nothing for another client.
  std::vector<int> flood;
  for (int i = 0; i < 40; ++i) flood.push_back(Connect(Server.Port));
  EXPECT_TRUE(TableAnswered("127.0.0.2"));
  for (int sock : flood)
    if (sock >= 0) close(sock);
  close(idle1);
  close(idle2);
  // Once they are gone the address is served again.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(TableAnswered("127.0.0.1"));
}
}  // namespace
