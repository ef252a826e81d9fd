// The HTTP client on libcurl's multi interface, so that an abort from another thread wakes the wait at once.
// libcurl is opened by the first request a client makes: a player who never sends a score never maps it, nor the
// TLS, Kerberos and LDAP libraries behind it (several megabytes of memory).
#include "platform/http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {
constexpr int kPollSliceMs = 200;                  // the longest wait between two looks at the abort flag
constexpr const char* kCurlLibrary = "libcurl.so.4";

// The functions of libcurl the client calls, found in the library once it is open.
struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// libcurl opened and started once for the process; nullptr when it is missing or will not start.
const CurlLibrary* Curl() {
  static const CurlLibrary* const curl = []() -> const CurlLibrary* {
    void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static CurlLibrary found;
    const bool all = Find(library, "curl_global_init", found.global_init) &&
                     Find(library, "curl_easy_init", found.easy_init) &&
                     Find(library, "curl_easy_setopt", found.easy_setopt) &&
                     Find(library, "curl_easy_cleanup", found.easy_cleanup) &&
                     Find(library, "curl_easy_getinfo", found.easy_getinfo) &&
                     Find(library, "curl_easy_strerror", found.easy_strerror) &&
                     Find(library, "curl_multi_init", found.multi_init) &&
                     Find(library, "curl_multi_cleanup", found.multi_cleanup) &&
                     Find(library, "curl_multi_add_handle", found.multi_add_handle) &&
                     Find(library, "curl_multi_remove_handle", found.multi_remove_handle) &&
                     Find(library, "curl_multi_perform", found.multi_perform) &&
                     Find(library, "curl_multi_poll", found.multi_poll) &&
                     Find(library, "curl_multi_wakeup", found.multi_wakeup) &&
                     Find(library, "curl_multi_info_read", found.multi_info_read) &&
                     Find(library, "curl_slist_append", found.slist_append) &&
                     Find(library, "curl_slist_free_all", found.slist_free_all);
    if (!all || found.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &found;                                 // the library stays open for the rest of the process
  }();
  return curl;
}

struct Reply {
  std::string* body;
  bool tooLong = false;
};

size_t TakeBytes(char* bytes, size_t size, size_t count, void* user) {
  auto* reply = static_cast<Reply*>(user);
  const size_t length = size * count;
  if (reply->body->size() + length > kHttpMaxReplyBytes) {
    reply->tooLong = true;
    return 0;                                      // libcurl ends the transfer with a write error
  }
  reply->body->append(bytes, length);
  return length;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { Curl()->easy_cleanup(easy); }
};
}  // namespace

THttpClient::THttpClient(long totalTimeoutMs) : TotalTimeoutMs(totalTimeoutMs) {}

THttpClient::~THttpClient() {
  if (void* multi = Multi.load()) Curl()->multi_cleanup(static_cast<CURLM*>(multi));
}

void THttpClient::Abort() {
  AbortRequested = true;
  if (void* multi = Multi.load()) Curl()->multi_wakeup(static_cast<CURLM*>(multi));
}

void THttpClient::Rearm() { AbortRequested = false; }

bool THttpClient::Get(const std::string& url, std::string& body, std::string& reason) {
  return Transfer(url, nullptr, body, reason);
}

bool THttpClient::Post(const std::string& url, const std::string& upload, std::string& body, std::string& reason) {
  return Transfer(url, &upload, body, reason);
}

bool THttpClient::Transfer(const std::string& url, const std::string* upload, std::string& body,
                           std::string& reason) {
  body.clear();
  // The first request opens libcurl; an abort made before it is seen by the loop below.
  const CurlLibrary* library = Curl();
  if (!library) {
    reason = std::string("libcurl (") + kCurlLibrary + ") could not be opened";
    return false;
  }
  const CurlLibrary& curl = *library;
  if (!Multi.load()) Multi.store(curl.multi_init());
  if (!Multi.load()) {
    reason = "libcurl could not start";
    return false;
  }
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    reason = "only http and https addresses are fetched";
    return false;
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl.easy_init());
  if (!easy) {
    reason = "libcurl could not start";
    return false;
  }
  Reply reply{&body};
  char error[CURL_ERROR_SIZE] = "";
  CURL* e = easy.get();
  curl.easy_setopt(e, CURLOPT_URL, url.c_str());
  curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(kHttpConnectTimeoutMs, TotalTimeoutMs));
  curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, TotalTimeoutMs);
  curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpMaxReplyBytes));
  curl.easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl.easy_setopt(e, CURLOPT_USERAGENT, "Quorvane");
  curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, TakeBytes);
  curl.easy_setopt(e, CURLOPT_WRITEDATA, &reply);
  curl.easy_setopt(e, CURLOPT_ERRORBUFFER, error);
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl.slist_free_all);
  if (upload) {
    // "Expect:" off: the body goes at once instead of after a second's wait for a "100 Continue".
    headers.reset(curl.slist_append(curl.slist_append(nullptr, "Content-Type: application/octet-stream"), "Expect:"));
    curl.easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl.easy_setopt(e, CURLOPT_POST, 1L);
    curl.easy_setopt(e, CURLOPT_POSTFIELDS, upload->data());
    curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload->size()));
  }

  auto* multi = static_cast<CURLM*>(Multi.load());
  if (curl.multi_add_handle(multi, e) != CURLM_OK) {
    reason = "libcurl could not start the request";
    return false;
  }
  CURLcode result = CURLE_OK;
  bool finished = false;
  while (!finished && !AbortRequested) {
    int running = 0;
    if (curl.multi_perform(multi, &running) != CURLM_OK) break;
    int left = 0;
    while (CURLMsg* message = curl.multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE && message->easy_handle == e) {
        result = message->data.result;
        finished = true;
      }
    if (!finished && running == 0) break;
    if (!finished) curl.multi_poll(multi, nullptr, 0, kPollSliceMs, nullptr);
  }
  curl.multi_remove_handle(multi, e);

  if (AbortRequested && !finished) {
    reason = "aborted";
    return false;
  }
  if (!finished) {
    reason = "the transfer stopped";
    return false;
  }
  if (reply.tooLong || result == CURLE_FILESIZE_EXCEEDED) {
    reason = "the reply is longer than " + std::to_string(kHttpMaxReplyBytes) + " bytes";
    return false;
  }
  if (result != CURLE_OK) {
    reason = error[0] ? error : curl.easy_strerror(result);
    return false;
  }
  long status = 0;
  curl.easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {              // a redirect is not followed and counts as a failure
    reason = "the server answered with status " + std::to_string(status);
    return false;
  }
  return true;
}

}  // namespace platform
