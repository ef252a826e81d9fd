// The game's side of a submission: whatever the score server answers to the version request, the game takes
// the token from it and sends the second request; the record arrives with that token, unchanged, in an
// address that holds only plain and percent-encoded characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/conn_thread.h"
#include "online/payload.h"

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The inf= value of a second request as the server sees it; nothing if the address is not plainly encoded.
std::optional<std::string> SentSymbols(const std::string& url) {
  const size_t at = url.find("&inf=");
  if (at == std::string::npos) return std::nullopt;
  std::string symbols;
  for (size_t i = at + 5; i < url.size(); ++i) {
    const char c = url[i];
    if (c == '%') {
      if (i + 2 >= url.size() || HexValue(url[i + 1]) < 0 || HexValue(url[i + 2]) < 0) return std::nullopt;
      symbols += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
      i += 2;
    } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '.' || c == '_' || c == '~') {
      symbols += c;
    } else {
      return std::nullopt;
    }
  }
  return symbols;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const std::string token = TokenFromReply(reply);

  // The token is the text between the fourth and the fifth "|", or nothing.
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t bar = reply.find('|', start);
    fields.push_back(std::string_view(reply).substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (token != (fields.size() >= 6 ? std::string(fields[4]) : std::string())) __builtin_trap();

  const TOnlineSettings settings = DefaultOnlineSettings();
  const TSubmissionRecord record{"\x88\x82\x80\x8D", 4200, "\xA0\xA1"};
  std::vector<std::string> requests;
  const THttpGet get = [&](const std::string& url) -> std::optional<std::string> {
    requests.push_back(url);
    return reply;
  };
  const TSubmissionOutcome outcome = ExecuteSubmission(get, settings, record);
  if ((outcome == soDone) != ReplyIsOk(reply)) __builtin_trap();
  if (requests.size() != (outcome == soDone ? 2u : 1u)) __builtin_trap();
  if (outcome != soDone) return 0;

  const std::optional<std::string> symbols = SentSymbols(requests[1]);
  if (!symbols) __builtin_trap();
  const std::optional<std::string> payload = DecodePayload(*symbols, settings.SymbolAlphabet);
  if (!payload) __builtin_trap();
  const std::optional<TScorePayload> sent = ParsePayload(*payload);
  if (!sent || sent->Token != token || sent->Name != record.Name || sent->Score != record.Score ||
      sent->AddText != record.AddText || sent->Key != settings.ScoreKey)
    __builtin_trap();
  return 0;
}
