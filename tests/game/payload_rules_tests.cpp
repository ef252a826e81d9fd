// The score payload: encoding, fields and filler, the token of the first reply, letters, addresses and the
// settings file.
#include <gtest/gtest.h>

#include "online/online_settings.h"
#include "online/payload.h"

namespace {
// The RFC 4648 base32 alphabet, passed explicitly so the published vectors apply. The game's own
// kDefaultSymbolAlphabet is tested separately.
constexpr std::string_view kBase32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

TEST(PayloadEncoding, MatchesTheBase32VectorsOfRfc4648) {
  // RFC 4648 section 10 without its "=" filler, for the lengths that fill whole 5-bit groups or need front padding.
  EXPECT_EQ(EncodePayload("fooba", kBase32), "MZXW6YTB");
  // Ten bytes are two groups of 40 bits, each read as eight 5-bit symbols, so sixteen symbols.
  // Empty input gives empty output.
  EXPECT_EQ(EncodePayload("foobarfoob", kBase32), "MZXW6YTBOJTG633C");
  EXPECT_EQ(EncodePayload("", kBase32), "");
  // One byte: 8 bits are padded in front to 10, so "f" (01100110) reads 00011 00110.
  EXPECT_EQ(EncodePayload("f", kBase32), "DG");
}

// The 260 bytes make 52 groups of five, so 416 symbols. The round trip with the default alphabet
// covers every byte value.
TEST(PayloadEncoding, EveryFiveBytesGiveEightSymbolsAndDecodeBack) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "abcd";                                   // 260 bytes, every value once
  const std::string symbols = EncodePayload(bytes, kDefaultSymbolAlphabet);
  EXPECT_EQ(symbols.size(), bytes.size() / 5 * 8);
  EXPECT_EQ(DecodePayload(symbols, kDefaultSymbolAlphabet), bytes);
  EXPECT_EQ(DecodePayload("MZXW6YTB", kBase32), "fooba");
}

TEST(PayloadEncoding, DecodingRefusesWrongLengthsAndForeignSymbols) {
  // Each failed decode converts to false. An empty string still decodes, to empty.
  EXPECT_FALSE(DecodePayload("MZXW6YT", kBase32));      // not 8n symbols
  EXPECT_FALSE(DecodePayload("MZXW6YT1", kBase32));     // '1' is not in the alphabet
  // A three-character string is refused as an alphabet, so decoding fails.
  EXPECT_FALSE(DecodePayload("MZXW6YTB", "ABC"));       // not an alphabet
  EXPECT_EQ(DecodePayload("", kBase32), "");
}

TEST(PayloadFields, TheShortExampleIs44BytesPaddedTo45And72Symbols) {
  // The fields are name, score, key, token and additional text, in that order. Counting the built
  // text: "type=0|name=" plus three name bytes is 15, then "|score=1500" reaches 26, "|key=Q" 32,
  // "|p=t" 36, "|add=" 41 and "|z=" 44. One filler "0" makes 45, and 45 / 5 * 8 = 72 symbols.
  TScorePayload fields{"\x80\xA1\xA2", 1500, 'Q', "t", ""};
  const std::string payload = BuildPayload(fields);
  EXPECT_EQ(payload, "type=0|name=\x80\xA1\xA2|score=1500|key=Q|p=t|add=|z=0");
  EXPECT_EQ(payload.size(), 45u);
  EXPECT_EQ(EncodePayload(payload, kDefaultSymbolAlphabet).size(), 72u);
  const auto parsed = ParsePayload(payload);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Name, fields.Name);
  EXPECT_EQ(parsed->Score, 1500);
  EXPECT_EQ(parsed->Key, 'Q');
  EXPECT_EQ(parsed->Token, "t");
  EXPECT_EQ(parsed->AddText, "");
}

// Name lengths 0 to 10 cover every remainder modulo five. For length 0 the text up to "|z=" is 41
// bytes, so four filler zeros bring it to 45. The filler is never more than four.
TEST(PayloadFields, FillerBringsEveryLengthToAMultipleOfFive) {
  for (size_t nameLength = 0; nameLength <= 10; ++nameLength) {
    const std::string payload = BuildPayload({std::string(nameLength, '\x90'), 7, 'Q', "abc", "\xA0"});
    EXPECT_EQ(payload.size() % 5, 0u) << nameLength;
    const size_t filler = payload.size() - (payload.rfind("|z=") + 3);
    EXPECT_LE(filler, 4u);
    EXPECT_TRUE(ParsePayload(payload)) << payload;
  }
}

// Each string breaks one rule, showing the parser checks the whole length, the type value, each
// field name, their order and count, plain decimal digits without a leading zero, and a one-byte
// key. Filler must be zeros only, at most four of them.
TEST(PayloadFields, ParsingRefusesEveryBrokenShape) {
  const std::string_view broken[] = {
      "type=0|name=|score=1|key=Q|p=|add=|z=00",         // 39 bytes: not a multiple of 5
      "type=1|name=|score=12|key=Q|p=|add=|z=0",         // wrong type
      "type=0|nom=|score=12|key=Q|p=|add=|z=00",         // a field renamed
      "type=0|name=|key=Q|score=12|p=|add=|z=00",        // fields out of order
      "type=0|name=|score=12|key=Q|p=|add=|z=|x=",       // one field too many
      "type=0|name=|score=-1|key=Q|p=|add=|z=00",        // not a decimal number
      "type=0|name=|score=012|key=Q|p=|add=|z=0",        // leading zero
      "type=0|name=|score=|key=Q|p=|add=|z=0000",        // empty score
      "type=0|name=|score=12345678901|key=Q|p=|add=z=0", // eleven digits
      "type=0|name=|score=12|key=QQ|p=|add=|z=0",        // a key of two bytes
      "type=0|name=|score=12|key=Q|p=|add=|z=1",         // filler not zeros
      "type=0|name=|score=1|key=Q|p=|add=|z=00000",      // five filler zeros
  };
  for (std::string_view payload : broken) EXPECT_FALSE(ParsePayload(payload)) << payload;
}

// Each case gives the reply, whether it counts as OK, and the token. The token is the text between
// the fourth and fifth '|'. When no fifth '|' follows it, the token is empty: "OK|a|b|c|token"
// gives "". ReplyIsOk tests only the first two characters, case-sensitively. The token is taken
// whether or not the reply is OK.
TEST(FirstReply, TheTokenIsTheFifthField) {
  struct Case { std::string_view reply; bool ok; std::string_view token; };
  const Case cases[] = {
      {"OK|a|b|c|token|rest", true, "token"},
      {"OK|a|b|c|token|x|y|z", true, "token"},
      {"OK|a|b|c|token|", true, "token"},
      {"OK|a|b|c|token", true, ""},                     // exactly five fields
      {"OK|a|b", true, ""},
      {"OK", true, ""},
      {"OKAY|a|b|c|d|e", true, "d"},                    // only the first two characters are tested
      {"ok|a|b|c|token|x", false, "token"},
      {"ERROR|a|b|c|token|x", false, "token"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplyIsOk(c.reply), c.ok) << c.reply;
    EXPECT_EQ(TokenFromReply(c.reply), c.token) << c.reply;
  }
}

// At most ten bytes, each from the letter runs the name entry can type. The empty text passes.
TEST(Letters, OnlyWhatTheNameEntryTypes) {
  EXPECT_TRUE(IsTypableText(""));
  EXPECT_TRUE(IsTypableText("\x80\x9F\xA0\xBF"));
  EXPECT_TRUE(IsTypableText("AZaz\x8F\xA5tya"));     // the Latin letters of the English name entry too
  EXPECT_TRUE(IsTypableText(std::string(10, '\x85')));
  EXPECT_FALSE(IsTypableText(std::string(11, '\x85')));
  EXPECT_FALSE(IsTypableText(std::string(11, 'a')));
  using namespace std::string_view_literals;
  // The characters just outside 'A'..'Z' and 'a'..'z' ('@', '[', '`', '{') are refused, so those
  // bounds are exact. '|' and '=' are refused too, since they would break the payload's fields.
  for (std::string_view text : {"@"sv, "["sv, "`"sv, "{"sv, "1"sv, "\x7F"sv, "\xC0"sv, "\xE0"sv, "|"sv, "="sv, " "sv, "\0"sv})
    EXPECT_FALSE(IsTypableText(text)) << static_cast<int>(static_cast<unsigned char>(text[0]));
}

// The RFC 3986 unreserved characters pass unchanged. Every other byte, including '%' itself and
// bytes above 127, becomes '%' and two uppercase hex digits.
TEST(Addresses, PercentEncodingLeavesOnlyUnreservedCharacters) {
  EXPECT_EQ(PercentEncode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(PercentEncode("a b&c=d/%+?#"), "a%20b%26c%3Dd%2F%25%2B%3F%23");
  EXPECT_EQ(PercentEncode("\x80\xFF"), "%80%FF");
}

// An empty result means the address is accepted; anything else is a message. The refused cases
// show the rules: only lowercase http or https, a non-empty host, a port of digits within
// 1..65535, no user part, no spaces, no query, and closed IPv6 brackets.
TEST(Addresses, OnlyHttpAndHttpsServers) {
  for (std::string_view good : {"http://127.0.0.1:8642", "https://scores.example.org", "http://[::1]:80",
                                "http://host/scores/v1"})
    EXPECT_EQ(ServerAddressProblem(good), "") << good;
  for (std::string_view bad : {"ftp://host", "file:///etc/passwd", "http://", "http://host:", "http://host:0",
                               "http://host:70000", "http://user@host", "http://host/a b", "http://host?x=1",
                               "javascript:alert(1)", "HTTP://host", "http://[::1", "http://host:80x"})
    EXPECT_NE(ServerAddressProblem(bad), "") << bad;
}

TEST(SettingsFile, ValuesCommentsAndDefaults) {
  // Lines beginning with '#' or ';' and blank lines are skipped. Spaces around names and values
  // are trimmed, "\r\n" endings are accepted, and the server's trailing '/' is dropped.
  const TOnlineSettings read = ParseOnlineSettings(
      "# scores\n ScoreServer = https://scores.example.org/ \r\n\n; key\nScoreKey=K\n"
      "SymbolAlphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZ234567\nRequestTimeoutMs = 1500\n",
      "online.ini");
  EXPECT_EQ(read.Problem, "");
  EXPECT_EQ(read.RequestTimeoutMs, 1500);
  EXPECT_EQ(read.ScoreServer, "https://scores.example.org");
  EXPECT_EQ(read.ScoreKey, 'K');
  EXPECT_EQ(read.SymbolAlphabet, kBase32);

  // Empty text is no problem: every setting keeps its default, and the time-out becomes 10000. The
  // default server and alphabet pass the same checks as read values.
  const TOnlineSettings empty = ParseOnlineSettings("", "online.ini");
  EXPECT_EQ(empty.Problem, "");
  EXPECT_EQ(empty.ScoreServer, kDefaultScoreServer);
  EXPECT_EQ(empty.ScoreKey, kDefaultScoreKey);
  EXPECT_EQ(empty.SymbolAlphabet, kDefaultSymbolAlphabet);
  EXPECT_EQ(empty.RequestTimeoutMs, 10000);
  EXPECT_EQ(AlphabetProblem(kDefaultSymbolAlphabet), "");
  EXPECT_EQ(ServerAddressProblem(kDefaultScoreServer), "");
}

TEST(SettingsFile, ABadLineIsNamedWithItsFileAndNumber) {
  struct Case { std::string_view text; std::string_view starts; };
  const Case cases[] = {
      {"ScoreKey=Q\nSymbolAlphabet=ABC\n", "online.ini, line 2: the alphabet has 3 characters"},
      {"SymbolAlphabet=AACDEFGHIJKLMNOPQRSTUVWXYZ234567", "online.ini, line 1: the alphabet holds 'A' twice"},
      {"\n\nScoreKey=\n", "online.ini, line 3: the key must be exactly one character"},
      {"ScoreKey=QQ", "online.ini, line 1: the key"},
      {"ScoreKey=|", "online.ini, line 1: the key cannot be \"|\""},   // no payload could carry it
      {"ScoreServer=ftp://x", "online.ini, line 1: the address does not begin"},
      {"Server=http://x", "online.ini, line 1: unknown setting \"Server\""},
      {"just words", "online.ini, line 1: expected Name=value"},
      {"RequestTimeoutMs=99", "online.ini, line 1: the time-out must be a whole number of milliseconds"},
      {"RequestTimeoutMs=60001", "online.ini, line 1: the time-out"},
      {"RequestTimeoutMs=-5", "online.ini, line 1: the time-out"},
      {"RequestTimeoutMs=2s", "online.ini, line 1: the time-out"},
      {"RequestTimeoutMs=", "online.ini, line 1: the time-out"},
      {"RequestTimeoutMs=99999999999999999999", "online.ini, line 1: the time-out"},
  };
  // Only the start of each message is compared, so the wording after it may change without
  // breaking these cases.
  for (const Case& c : cases) {
    const TOnlineSettings settings = ParseOnlineSettings(c.text, "online.ini");
    EXPECT_TRUE(settings.Problem.starts_with(c.starts)) << settings.Problem;
  }
}
}  // namespace

#include <fstream>
#include <sstream>

namespace {
// The data/online.ini that the asset generator writes must parse cleanly and carry the same values
// as the compiled defaults.
TEST(SettingsFile, TheGeneratedFileGivesTheDefaults) {
  std::ifstream file(std::string(QUORVANE_GAME_DIR) + "/data/online.ini");
  ASSERT_TRUE(file) << "the asset generator writes data/online.ini";
  std::stringstream text;
  text << file.rdbuf();
  const TOnlineSettings settings = ParseOnlineSettings(text.str(), "data/online.ini");
  EXPECT_EQ(settings.Problem, "");
  EXPECT_EQ(settings.ScoreServer, kDefaultScoreServer);
  EXPECT_EQ(settings.ScoreKey, kDefaultScoreKey);
  EXPECT_EQ(settings.SymbolAlphabet, kDefaultSymbolAlphabet);
}
}  // namespace
