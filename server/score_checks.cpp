// Decoding and checking a submission.
#include "server/score_checks.h"

#include "online/payload.h"

namespace {
// Every refusal carries Ok false, its reason and an empty entry.
TSubmissionCheck Refuse(std::string reason) { return {false, std::move(reason), {}}; }
}  // namespace

// Accepts exactly kTokenLength characters, each 0-9 or a-f; an upper-case digit such as 'A' is
// refused, and so is an empty view.
bool IsTokenShape(std::string_view token) {
  if (token.size() != kTokenLength) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The length bounds run before any decoding, so oversized input is never decoded. Submit compares
// the refusal text, so "wrong key" must stay as written for that case to be answered with 403
// rather than 400.
TSubmissionCheck CheckSubmission(std::string_view symbols, char key, std::string_view alphabet) {
  if (symbols.empty()) return Refuse("no payload");
  if (symbols.size() > kMaxSubmissionSymbols) return Refuse("payload too long");
  const std::optional<std::string> payload = DecodePayload(symbols, alphabet);
  if (!payload) return Refuse("payload does not decode");
  const std::optional<TScorePayload> fields = ParsePayload(*payload);
  if (!fields) return Refuse("payload fields missing or out of order");
  if (fields->Key != key) return Refuse("wrong key");
  if (!IsTokenShape(fields->Token)) return Refuse("unknown token");
  if (!IsTypableText(fields->Name)) return Refuse("name holds more than 10 letters or other characters");
  if (!IsTypableText(fields->AddText)) return Refuse("second text holds more than 10 letters or other characters");
  // Both ends are accepted: 0 and kMaxSentScore pass, -1 and kMaxSentScore + 1 do not.
  if (fields->Score < 0 || fields->Score > kMaxSentScore) return Refuse("score out of range");
  return {true, {}, {fields->Name, fields->Score, fields->AddText, fields->Token}};
}
