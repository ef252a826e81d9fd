// The downloads of verified replays.
#include "server/watch_route.h"

#include <cstdio>

#include "online/game_text.h"

namespace {
// Accepts only 1 to 18 decimal digits, so std::stoll can neither throw nor overflow. A zero id
// such as "0" or "000" is refused, while leading zeros pass: "007" gives 7.
bool ParseId(const std::string& text, int64_t& id) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  id = std::stoll(text);
  return id > 0;
}

// A file name's name part: ASCII letters and digits as they are, every other character one '_'.
std::string PlainName(const std::string& utf8) {
  std::string plain;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      plain += static_cast<char>(c);
    } else if (c < 0x80 || c >= 0xC0) {
      plain += '_';                                    // one mark for each character, not for each byte
    }
  }
  return plain.empty() ? "player" : plain;
}

// Each byte outside letters, digits, '-', '.' and '_' becomes %XY in upper-case hex, so a space
// gives %20 and byte 0xC3 gives %C3.
std::string PercentEncoded(const std::string& utf8) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
        c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
}  // namespace

std::string WatchAddress(int64_t id) { return "/cgi/version.pl?prg=Quorvane&watch=" + std::to_string(id); }

std::string ReplayDisposition(int64_t score, const std::string& gameName) {
  const std::string utf8 = FontTextToUtf8(gameName, "\uFFFD");
  const std::string stem = "quorvane-" + std::to_string(score) + "-";
  std::string disposition = "attachment; filename=\"" + stem + PlainName(utf8) + ".qrp\"";
  // filename* is added only when some character was replaced. Example: score 1200 and name "Ann"
  // give just attachment; filename="quorvane-1200-Ann.qrp".
  if (PlainName(utf8) != utf8 && !utf8.empty())
    disposition += "; filename*=UTF-8''" + PercentEncoded(stem + utf8 + ".qrp");
  return disposition;
}

TWatchAnswer AnswerWatch(TScoreStore& store, const std::string& idText) {
  TWatchAnswer answer;
  int64_t id = 0;
  if (!ParseId(idText, id)) {
    answer.Status = 400;
    answer.Body = "watch= takes an entry's number\n";
    return answer;
  }
  TReplayFile file;
  // A missing or unverified entry keeps the answer's default status 404.
  if (!store.VerifiedReplayFile(id, file)) {
    answer.Body = "no verified replay for this entry\n";
    return answer;
  }
  // An oversized replay is answered exactly like a missing one; only stderr tells them apart.
  if (file.Bytes.size() > kMostServedReplayBytes) {
    std::fprintf(stderr, "the replay of entry %lld is not served: %zu bytes\n", static_cast<long long>(id),
                 file.Bytes.size());
    answer.Body = "no verified replay for this entry\n";
    return answer;
  }
  answer.Status = 200;
  answer.Body = std::move(file.Bytes);
  answer.ContentType = kReplayContentType;
  answer.Disposition = ReplayDisposition(file.Score, file.Name);
  return answer;
}
