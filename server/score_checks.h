// What the score server accepts from a game: the decoded payload of a submission, checked field by field.
// Plain functions over bytes; whether the token is one the server issued is the store's part.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr size_t kMaxSubmissionSymbols = 400;   // a payload with a token of the server's size needs ~130
inline constexpr size_t kTokenLength = 32;             // hex digits of 16 random bytes

struct TCheckedScore {
  std::string Name;                                    // the game's font code, at most 10 typable bytes
  int64_t Score = 0;
  std::string AddText;
  std::string Token;
};

struct TSubmissionCheck {
  bool Ok = false;
  std::string Refusal;                                 // why not, for the 4xx reply
  TCheckedScore Entry;
};

TSubmissionCheck CheckSubmission(std::string_view symbols, char key, std::string_view alphabet);

// A token as the server makes them: kTokenLength lower-case hex digits.
bool IsTokenShape(std::string_view token);
