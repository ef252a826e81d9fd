// The HTTP client on libcurl's multi interface, so that an abort from another thread wakes the wait at once.
#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {
constexpr int kPollSliceMs = 200;                  // the longest wait between two looks at the abort flag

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

bool InitialiseCurlOnce() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
}  // namespace

THttpClient::THttpClient(long totalTimeoutMs) : TotalTimeoutMs(totalTimeoutMs) {
  if (InitialiseCurlOnce()) Multi = curl_multi_init();
}

THttpClient::~THttpClient() {
  if (Multi) curl_multi_cleanup(static_cast<CURLM*>(Multi));
}

void THttpClient::Abort() {
  AbortRequested = true;
  if (Multi) curl_multi_wakeup(static_cast<CURLM*>(Multi));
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
  if (!Multi) {
    reason = "libcurl could not start";
    return false;
  }
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    reason = "only http and https addresses are fetched";
    return false;
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    reason = "libcurl could not start";
    return false;
  }
  Reply reply{&body};
  char error[CURL_ERROR_SIZE] = "";
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(kHttpConnectTimeoutMs, TotalTimeoutMs));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, TotalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpMaxReplyBytes));
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Quorvane");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, TakeBytes);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);
  if (upload) {
    // "Expect:" off: the body goes at once instead of after a second's wait for a "100 Continue".
    headers.reset(curl_slist_append(curl_slist_append(nullptr, "Content-Type: application/octet-stream"), "Expect:"));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, upload->data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload->size()));
  }

  auto* multi = static_cast<CURLM*>(Multi);
  if (curl_multi_add_handle(multi, e) != CURLM_OK) {
    reason = "libcurl could not start the request";
    return false;
  }
  CURLcode result = CURLE_OK;
  bool finished = false;
  while (!finished && !AbortRequested) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE && message->easy_handle == e) {
        result = message->data.result;
        finished = true;
      }
    if (!finished && running == 0) break;
    if (!finished) curl_multi_poll(multi, nullptr, 0, kPollSliceMs, nullptr);
  }
  curl_multi_remove_handle(multi, e);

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
    reason = error[0] ? error : curl_easy_strerror(result);
    return false;
  }
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {              // a redirect is not followed and counts as a failure
    reason = "the server answered with status " + std::to_string(status);
    return false;
  }
  return true;
}

}  // namespace platform
