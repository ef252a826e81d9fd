// The score server's side of a submission: the inf= value decoded and checked as the server does, and the
// same bytes read directly as a payload's fields. Whatever is accepted is exactly what a game would have sent.
#include <string>
#include <string_view>

#include "online/payload.h"
#include "server/score_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const TSubmissionCheck check = CheckSubmission(input, kDefaultScoreKey, kDefaultSymbolAlphabet);
  if (check.Ok != check.Refusal.empty()) __builtin_trap();                    // a refusal always says why
  if (check.Ok) {
    const TCheckedScore& entry = check.Entry;
    if (!IsTypableText(entry.Name) || !IsTypableText(entry.AddText) || !IsTokenShape(entry.Token) ||
        entry.Score < 0 || entry.Score > kMaxSentScore)
      __builtin_trap();
    // One encoding per record: the game's own encoder gives back the very symbols accepted.
    const TScorePayload fields{entry.Name, entry.Score, kDefaultScoreKey, entry.Token, entry.AddText};
    if (EncodePayload(BuildPayload(fields), kDefaultSymbolAlphabet) != input) __builtin_trap();
  }

  // The decoder alone: symbols it takes encode back to themselves.
  if (const auto decoded = DecodePayload(input, kDefaultSymbolAlphabet))
    if (decoded->size() != input.size() / 8 * 5 || EncodePayload(*decoded, kDefaultSymbolAlphabet) != input)
      __builtin_trap();

  // The field reader alone, on the bytes as a decoded payload: what it takes is built back byte for byte.
  if (const auto fields = ParsePayload(input))
    if (BuildPayload(*fields) != input) __builtin_trap();
  return 0;
}
