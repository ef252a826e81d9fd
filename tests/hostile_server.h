// A misbehaving HTTP server on a free port of 127.0.0.1, for the tests of the game's side of score sending: it
// reads each request's head and then answers as told (or not at all). Runs on its own thread until destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

enum class Hostility {
  Closed,          // nothing listens on the port: the connection is refused
  NotOk,           // a 200 reply whose body does not begin with "OK"
  Huge,            // a 200 reply of 10 MB
  Stall,           // reads the request and never answers
  Trickle,         // announces 1000 bytes, sends "OK|", then one byte every 100 ms (never done in time)
  DropHalfWay,     // announces 1000 bytes, sends a few, closes
  ErrorStatus,     // 500 with a body that begins with "OK"
  Redirect,        // 302 to another address
};

class HostileServer {
public:
  explicit HostileServer(Hostility how) : How(how) {
    Listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(Listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(Listener, reinterpret_cast<sockaddr*>(&address), &length);
    Port = ntohs(address.sin_port);
    if (how == Hostility::Closed) {                   // the port was free a moment ago and nobody listens on it now
      close(Listener);
      Listener = -1;
      return;
    }
    listen(Listener, 16);
    Thread = std::thread([this] { Serve(); });
  }
  ~HostileServer() {
    Stopping = true;
    if (Thread.joinable()) Thread.join();
    for (int s : Open) close(s);
    if (Listener >= 0) close(Listener);
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(Port); }
  int Port = 0;
  std::atomic<int> Requests{0};
  std::atomic<int> ScoreRequests{0};                  // of them, sendings of a score (?hs)

private:
  void Serve() {
    while (!Stopping) {
      pollfd p{Listener, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int s = accept(Listener, nullptr, nullptr);
      if (s < 0) continue;
      if (ReadHead(s).find("?hs&") != std::string::npos) ++ScoreRequests;
      ++Requests;
      Answer(s);
    }
  }
  std::string ReadHead(int s) {
    std::string head;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{s, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = recv(s, buffer, sizeof buffer, 0);
      if (n <= 0) return head;
      head.append(buffer, static_cast<size_t>(n));
    }
    return head;
  }
  void Send(int s, const std::string& text) { send(s, text.data(), text.size(), MSG_NOSIGNAL); }
  void Answer(int s) {
    switch (How) {
      case Hostility::Closed: break;
      case Hostility::NotOk:
        Send(s, "HTTP/1.1 200 OK\r\nContent-Length: 23\r\nConnection: close\r\n\r\nERROR|a|b|c|token|rest\n");
        break;
      case Hostility::Huge: {
        Send(s, "HTTP/1.1 200 OK\r\nContent-Length: 10485760\r\nConnection: close\r\n\r\nOK|a|b|c|token|");
        const std::string chunk(65536, 'x');
        for (int i = 0; i < 160 && !Stopping; ++i)
          if (send(s, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) break;
        break;
      }
      case Hostility::Stall: Open.push_back(s); return;   // kept open, never answered
      case Hostility::Trickle:
        Send(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nOK|");
        while (!Stopping && send(s, "x", 1, MSG_NOSIGNAL) == 1)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        break;
      case Hostility::DropHalfWay:
        Send(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nOK|a|b|c|to");
        break;
      case Hostility::ErrorStatus:
        Send(s, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 17\r\nConnection: close\r\n\r\nOK|a|b|c|token|x\n");
        break;
      case Hostility::Redirect:
        Send(s, "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:9/\r\nContent-Length: 17\r\nConnection: close\r\n\r\n"
                "OK|a|b|c|token|x\n");
        break;
    }
    close(s);
  }
  Hostility How;
  int Listener = -1;
  std::thread Thread;
  std::atomic<bool> Stopping{false};
  std::vector<int> Open;
};
