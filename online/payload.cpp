// The score payload: fields, filler, the 5-bit encoding, the token of the first reply, letters and addresses.
#include "online/payload.h"

#include <array>
#include <vector>

#include "common/whole_number.h"

namespace {
// The seven fields in the order BuildPayload writes them; ParsePayload checks each field against
// the prefix at its place.
constexpr std::string_view kFieldPrefixes[] = {"type=0", "name=", "score=", "key=", "p=", "add=", "z="};

// N bars give N+1 fields, with an empty field where the text ends in "|" or two bars meet. Empty
// text gives one empty field.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    fields.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsUnreserved(char c) { return IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
}  // namespace

std::string AlphabetProblem(std::string_view alphabet) {
  if (alphabet.size() != kAlphabetSize)
    return "the alphabet has " + std::to_string(alphabet.size()) + " characters instead of 32";
  // One flag per byte value, so a duplicate is found in a single pass.
  std::array<bool, 256> seen{};
  for (char c : alphabet) {
    const auto byte = static_cast<unsigned char>(c);
    if (seen[byte]) return std::string("the alphabet holds '") + c + "' twice";
    seen[byte] = true;
  }
  return {};
}

std::string KeyProblem(std::string_view key) {
  if (key.size() != 1) return "the key must be exactly one character";
  if (key[0] == '|') return "the key cannot be \"|\", which separates the payload's fields";
  return {};
}

std::string BuildPayload(const TScorePayload& fields) {
  std::string payload = "type=0|name=" + fields.Name + "|score=" + std::to_string(fields.Score) +
                        "|key=" + fields.Key + "|p=" + fields.Token + "|add=" + fields.AddText + "|z=";
  while (payload.size() % 5 != 0) payload += '0';
  return payload;
}

std::optional<TScorePayload> ParsePayload(std::string_view payload) {
  if (payload.size() % 5 != 0) return std::nullopt;
  const std::vector<std::string_view> fields = SplitFields(payload);
  // A "|" inside the name, token or second text adds a field, so such a payload is refused here.
  if (fields.size() != std::size(kFieldPrefixes)) return std::nullopt;
  for (size_t i = 0; i < fields.size(); ++i)
    if (!fields[i].starts_with(kFieldPrefixes[i])) return std::nullopt;
  auto value = [&](size_t i) { return fields[i].substr(kFieldPrefixes[i].size()); };

  TScorePayload parsed;
  // "type=0" is its own prefix, so any text after it fails.
  if (!value(0).empty()) return std::nullopt;                       // "type=0" exactly
  parsed.Name = value(1);
  const std::string_view score = value(2);
  // No leading zero and at most 10 digits, so the value fits Score's int64_t. A lone "0" is
  // allowed.
  if (score.empty() || score.size() > 10 || (score.size() > 1 && score[0] == '0')) return std::nullopt;
  for (char c : score)
    if (!IsDigit(c)) return std::nullopt;
  parsed.Score = ParseWhole<decltype(parsed.Score)>(score).value_or(0);
  if (value(3).size() != 1) return std::nullopt;
  parsed.Key = value(3)[0];
  parsed.Token = value(4);
  parsed.AddText = value(5);
  const std::string_view filler = value(6);
  // Zero to four zeros, the most BuildPayload can add; the length check above already ties the
  // total to a multiple of 5.
  if (filler.size() > 4) return std::nullopt;
  for (char c : filler)
    if (c != '0') return std::nullopt;
  return parsed;
}

std::string EncodePayload(std::string_view payload, std::string_view alphabet) {
  // The bit text's length is 8n; the encoding pads it in front with zeros to a multiple of 5.
  const size_t bits = payload.size() * 8;
  // For 5n bytes, bits is 40n and padding is 0. A 3-byte payload has 24 bits, so padding 1 makes
  // 25 bits, which is 5 symbols.
  const size_t padding = (5 - bits % 5) % 5;
  auto bitAt = [&](size_t index) -> unsigned {                      // index into the padded bit text
    if (index < padding) return 0;
    index -= padding;
    return (static_cast<unsigned char>(payload[index / 8]) >> (7 - index % 8)) & 1u;
  };
  std::string symbols;
  symbols.reserve((bits + padding) / 5);
  for (size_t group = 0; group < (bits + padding) / 5; ++group) {
    unsigned number = 0;
    for (size_t k = 0; k < 5; ++k) number = number << 1 | bitAt(group * 5 + k);
    // number is always below 32, so the alphabet must hold at least 32 characters; unlike
    // DecodePayload, this function does not check the alphabet.
    symbols += alphabet[number];
  }
  return symbols;
}

std::optional<std::string> DecodePayload(std::string_view symbols, std::string_view alphabet) {
  // Only whole 40-bit blocks decode, so the output is 5 bytes per 8 symbols and front padding
  // never has to be removed.
  if (!AlphabetProblem(alphabet).empty() || symbols.size() % 8 != 0) return std::nullopt;
  std::array<int, 256> index;
  // -1 marks a byte that is not in the alphabet.
  index.fill(-1);
  for (size_t i = 0; i < alphabet.size(); ++i) index[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  std::string payload;
  payload.reserve(symbols.size() / 8 * 5);
  uint64_t block = 0;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const int number = index[static_cast<unsigned char>(symbols[i])];
    if (number < 0) return std::nullopt;
    block = block << 5 | static_cast<uint64_t>(number);
    if (i % 8 == 7) {                                               // 8 symbols carry 40 bits, 5 bytes
      // The 40 bits come out highest byte first, in the order EncodePayload read them.
      for (int k = 4; k >= 0; --k) payload += static_cast<char>((block >> (8 * k)) & 0xFF);
      block = 0;
    }
  }
  return payload;
}

bool ReplyIsOk(std::string_view reply) { return reply.starts_with("OK"); }

std::string TokenFromReply(std::string_view reply) {
  // Five times: the text before the first "|" becomes the token, the rest the remaining reply; a step that
  // finds no "|" leaves an empty token and the rest as it was.
  std::string_view rest = reply, token;
  // In "OK|a|b|c|T|rest" the fifth step leaves T. With only four bars, as in "OK|a|b|c|T", the
  // fifth step finds none and the token is empty.
  for (int step = 0; step < 5; ++step) {
    const size_t bar = rest.find('|');
    if (bar == std::string_view::npos) {
      token = {};
      continue;
    }
    token = rest.substr(0, bar);
    rest = rest.substr(bar + 1);
  }
  return std::string(token);
}

bool IsTypableByte(unsigned char byte) {
  // Digits, space, punctuation and bytes 0xC0 and above are not typable.
  return (byte >= 0x80 && byte <= 0xBF) || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool IsTypableText(std::string_view text) {
  // The length limit counts bytes and is checked before any byte; empty text passes.
  if (text.size() > kMaxEntryText) return false;
  for (char c : text)
    if (!IsTypableByte(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string PercentEncode(std::string_view text) {
  // Upper-case hex digits: a space gives %20 and byte 0x80 gives %80.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Only a lower bound, since each escaped byte takes three characters.
  out.reserve(text.size());
  for (char c : text) {
    if (IsUnreserved(c)) {
      out += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::string ServerAddressProblem(std::string_view address) {
  std::string_view rest;
  if (address.starts_with("http://"))
    rest = address.substr(7);
  else if (address.starts_with("https://"))
    rest = address.substr(8);
  else
    return "the address does not begin with http:// or https://";
  const size_t pathStart = rest.find('/');
  // Everything up to the first "/" is host and port; the path keeps its leading "/".
  const std::string_view authority = rest.substr(0, pathStart);
  const std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
  std::string_view host = authority, port;
  if (host.starts_with('[')) {                                      // [IPv6]
    const size_t close = host.find(']');
    // close == 1 means "[]", a bracket pair with no host inside.
    if (close == std::string_view::npos || close == 1) return "the address has a broken [IPv6] host";
    for (char c : host.substr(1, close - 1))
      if (!(IsAlnum(c) || c == ':' || c == '.')) return "the address has a broken [IPv6] host";
    port = host.substr(close + 1);
    host = host.substr(0, close + 1);
    // After "]" only ":port" may follow.
    if (!port.empty() && !port.starts_with(':')) return "the address has text after its host";
    if (!port.empty()) port.remove_prefix(1);
  } else {
    // The first ":" splits host from port. A second ":" lands in the port and fails its digit
    // check.
    const size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
      if (port.empty()) return "the address has an empty port";
    }
    if (host.empty()) return "the address has no host";
    for (char c : host)
      if (!(IsAlnum(c) || c == '.' || c == '-')) return "the address's host holds a character a host cannot have";
  }
  if (!port.empty()) {
    int number = 0;
    for (char c : port) {
      // The bound is tested before each multiply, so number stays below 655360 and the int never
      // overflows. A port of "0" passes the loop but fails the check below.
      if (!IsDigit(c) || number > 65535) return "the address's port is not a number from 1 to 65535";
      number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 65535) return "the address's port is not a number from 1 to 65535";
  }
  for (char c : path)
    if (!(IsUnreserved(c) || c == '/')) return "the address's path holds a character that needs escaping";
  return {};
}
