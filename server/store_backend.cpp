// The rules of the tokens and the addresses of the databases, shared by both kinds of database.
#include "server/store_backend.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <string_view>

#include "common/whole_number.h"

std::string NewToken() {
  static thread_local std::random_device device;     // the kernel's generator
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (size_t i = 0; i < kTokenLength / 8; ++i) {
    uint32_t word = device();
    for (int k = 0; k < 8; ++k, word >>= 4) token += kHex[word & 15];
  }
  return token;
}

TIssuedWindow GoodTokenWindow(int64_t now) { return {now - kTokenLifetimeSeconds, now + kTokenClockSlackSeconds}; }

bool TokenStillGood(int64_t issued, int64_t now) {
  const TIssuedWindow window = GoodTokenWindow(now);
  return issued > window.After && issued <= window.Until;
}

TStoreResult TokenRefusal(bool known, bool used, int64_t issued, int64_t now) {
  if (!known) return TStoreResult::TokenUnknown;
  if (used) return TStoreResult::TokenUsed;
  return TokenStillGood(issued, now) ? TStoreResult::Failed : TStoreResult::TokenExpired;
}

bool IsPostgresAddress(const std::string& where) {
  return where.starts_with("postgresql://") || where.starts_with("postgres://");
}

namespace {
struct TSpan {
  size_t At = 0, Length = 0;
};

std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::optional<int> byte =
        text[i] == '%' && i + 3 <= text.size() ? ParseWhole<int>(text.substr(i + 1, 2), 0, 255, 16) : std::nullopt;
    if (byte) {
      decoded += static_cast<char>(*byte);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The password libpq would take from `address`, empty when none is given or libpq cannot read the address.
std::string PasswordOf(const std::string& address, bool& readable) {
  char* problem = nullptr;
  PQconninfoOption* options = PQconninfoParse(address.c_str(), &problem);
  if (problem) PQfreemem(problem);
  readable = options != nullptr;
  std::string password;
  for (PQconninfoOption* option = options; option && option->keyword; ++option)
    if (std::string_view(option->keyword) == "password" && option->val) password = option->val;
  PQconninfoFree(options);
  return password;
}

// Where the passwords sit in a PostgreSQL address: libpq reads the address (a password in the query overrides the
// one before the host, so the part before the query is read too), and each password is found where it is written,
// as is or percent-encoded, after a ':' or '=' and up to a '@', '&' or the end. An address libpq cannot read is
// hidden whole after its scheme.
std::vector<TSpan> PasswordSpans(const std::string& where) {
  std::vector<TSpan> spans;
  if (!IsPostgresAddress(where)) return spans;
  bool readable = false, baseReadable = false;
  std::vector<std::string> passwords = {PasswordOf(where, readable)};
  passwords.push_back(PasswordOf(where.substr(0, where.find('?')), baseReadable));
  if (!readable) {
    const size_t start = where.find("://") + 3;
    return {{start, where.size() - start}};
  }
  for (size_t from = 0; from < where.size(); ++from) {
    if (where[from] != ':' && where[from] != '=') continue;
    for (size_t to = from + 1; to <= where.size(); ++to) {
      if (to < where.size() && where[to] != '@' && where[to] != '&') continue;
      const std::string written = where.substr(from + 1, to - from - 1);
      if (written.empty()) continue;
      const std::string value = PercentDecoded(written);
      if (std::find(passwords.begin(), passwords.end(), value) == passwords.end()) continue;
      spans.push_back({from + 1, written.size()});
      from = to;
      break;
    }
  }
  return spans;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}
}  // namespace

std::string MaskedAddress(const std::string& where) {
  std::string masked = where;
  const std::vector<TSpan> spans = PasswordSpans(where);
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) masked.replace(span->At, span->Length, "***");
  return masked;
}

std::string StarredAddress(const std::string& where) {
  std::string starred = where;
  for (const TSpan& span : PasswordSpans(where)) starred.replace(span.At, span.Length, span.Length, '*');
  return starred;
}

std::string WithoutPassword(std::string message, const std::string& where) {
  ReplaceAll(message, where, MaskedAddress(where));
  for (const TSpan& span : PasswordSpans(where)) {
    const std::string password = where.substr(span.At, span.Length);
    ReplaceAll(message, password, "***");
    ReplaceAll(message, PercentDecoded(password), "***");
  }
  return message;
}
