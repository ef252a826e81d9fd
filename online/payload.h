// The score payload both ends agree on: the fields a new record is sent with, the 5-bit encoding that carries
// them in the address, the token of the server's first reply, and the letters a name may hold. Plain functions
// over bytes, shared by the game and the score server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ---- The settings both ends must share --------------------------------------------------------------------------
inline constexpr std::string_view kDefaultScoreServer = "http://127.0.0.1:8642";
inline constexpr char kDefaultScoreKey = 'Q';
inline constexpr std::string_view kDefaultSymbolAlphabet = "0123456789abcdefghjkmnpqrstvwxyz";
inline constexpr size_t kAlphabetSize = 32;

// An alphabet is 32 distinct bytes; empty text when it is, else what is wrong with it.
std::string AlphabetProblem(std::string_view alphabet);
// A key is one character, and not the "|" that separates the payload's fields (a payload carrying it could
// never be read back); empty text when it is good, else what is wrong with it.
std::string KeyProblem(std::string_view key);

// ---- The record as it is sent ----------------------------------------------------------------------------------
inline constexpr size_t kMaxEntryText = 10;        // bytes of a name and of the second text
inline constexpr int64_t kMaxSentScore = 999'999'999;

struct TScorePayload {
  std::string Name;                                // font code (CP866 capitals, their lower case + 32)
  int64_t Score = 0;
  char Key = kDefaultScoreKey;
  std::string Token;                               // from the server's first reply
  std::string AddText;
};

// "type=0|name=…|score=…|key=…|p=…|add=…|z=" with 0 to 4 "0" after "z=" so that the length is a multiple of 5.
std::string BuildPayload(const TScorePayload& fields);
// The reverse, for the server: every field present, in order, and nothing after the filler. No range checks.
std::optional<TScorePayload> ParsePayload(std::string_view payload);

// Every byte as 8 bits, most significant first; groups of 5 bits read as indices into the alphabet
// (RFC 4648 Base32 bit order, no filler). A payload of 5n bytes gives 8n symbols.
std::string EncodePayload(std::string_view payload, std::string_view alphabet);
// The reverse for 8n symbols of the alphabet; nothing for any other length or a symbol outside the alphabet.
std::optional<std::string> DecodePayload(std::string_view symbols, std::string_view alphabet);

// ---- The server's first reply ------------------------------------------------------------------------------------
bool ReplyIsOk(std::string_view reply);            // begins with the two characters "OK"
// The text between the fourth and the fifth "|" of the reply; empty when it has fewer than five.
std::string TokenFromReply(std::string_view reply);

// ---- Letters ----------------------------------------------------------------------------------------------------
// The bytes the name entry can type: the Cyrillic capitals at their CP866 codes 0x80..0x9F and the same
// letters + 32 (0xA0..0xBF), which the game's font draws as the lower-case letters; and the Latin letters
// A..Z, a..z as ASCII.
bool IsTypableByte(unsigned char byte);
bool IsTypableText(std::string_view text);         // at most 10 typable bytes (empty is fine)

// ---- Addresses ----------------------------------------------------------------------------------------------------
// Every byte that is not an unreserved URL character (A-Z a-z 0-9 - . _ ~) as %XX.
std::string PercentEncode(std::string_view text);
// "http://host[:port][/path]" or the same with https; empty text when it is, else what is wrong with it.
std::string ServerAddressProblem(std::string_view address);
