// The HTTP client the score worker uses: one GET of an http or https address that gives the reply body or
// fails, on libcurl, with time-outs and a size cap. Another thread may abort a running request.
#pragma once

#include <atomic>
#include <string>

namespace platform {

inline constexpr long kHttpConnectTimeoutMs = 5000;  // to open the connection
inline constexpr long kHttpTotalTimeoutMs = 10000;   // for the whole request, reply included
inline constexpr size_t kHttpMaxReplyBytes = 64 * 1024; // a longer reply is a failure

class THttpClient {
public:
  // `totalTimeoutMs` bounds each request, reply included; connecting gets at most kHttpConnectTimeoutMs of it.
  explicit THttpClient(long totalTimeoutMs = kHttpTotalTimeoutMs);
  ~THttpClient();
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;

  // True with the reply body for a 2xx reply. False, with a reason, for anything else: another scheme than
  // http or https, no connection, an error status, a redirect (never followed), a TLS certificate that does not
  // verify, a reply past the size cap, a time-out, or an abort.
  bool Get(const std::string& url, std::string& body, std::string& reason);
  // The same with a POST of `upload` (application/octet-stream) instead of the GET.
  bool Post(const std::string& url, const std::string& upload, std::string& body, std::string& reason);
  // From any thread: a running Get ends within a moment and fails; every later Get fails until Rearm.
  void Abort();
  void Rearm();
  bool Aborted() const { return AbortRequested.load(); }

private:
  bool Transfer(const std::string& url, const std::string* upload, std::string& body, std::string& reason);
  std::atomic<void*> Multi{nullptr};               // CURLM*, made by the first request, woken by Abort
  long TotalTimeoutMs;
  std::atomic<bool> AbortRequested{false};
};

}  // namespace platform
