// Reading the score server's settings file.
#include "online/online_settings.h"

#include <cstdint>
#include <vector>

#include "online/payload.h"
#include "platform/platform.h"

TOnlineSettings OnlineSettings = DefaultOnlineSettings();

namespace {
constexpr size_t kMaxFileBytes = 64 * 1024;        // a settings file is a few lines; more is not one
constexpr long kMinTimeoutMs = 100, kMaxTimeoutMs = 60000;

// The decimal digits of `text` as a number; -1 when it is anything else (or too long to be a time-out).
long WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return -1;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// What is wrong with one "Name=value" line, empty when it is good; a good value goes into `settings`.
std::string ApplyLine(std::string_view name, std::string_view value, TOnlineSettings& settings) {
  if (name == "ScoreServer") {
    while (value.ends_with('/')) value.remove_suffix(1);
    if (std::string problem = ServerAddressProblem(value); !problem.empty()) return problem;
    settings.ScoreServer = value;
  } else if (name == "ScoreKey") {
    if (std::string problem = KeyProblem(value); !problem.empty()) return problem;
    settings.ScoreKey = value[0];
  } else if (name == "SymbolAlphabet") {
    if (std::string problem = AlphabetProblem(value); !problem.empty()) return problem;
    settings.SymbolAlphabet = value;
  } else if (name == "RequestTimeoutMs") {
    const long ms = WholeNumber(value);
    if (ms < kMinTimeoutMs || ms > kMaxTimeoutMs)
      return "the time-out must be a whole number of milliseconds from " + std::to_string(kMinTimeoutMs) +
             " to " + std::to_string(kMaxTimeoutMs);
    settings.RequestTimeoutMs = ms;
  } else {
    return "unknown setting \"" + std::string(name) +
           "\" (known: ScoreServer, ScoreKey, SymbolAlphabet, RequestTimeoutMs)";
  }
  return {};
}
}  // namespace

TOnlineSettings DefaultOnlineSettings() {
  TOnlineSettings settings;
  settings.ScoreServer = kDefaultScoreServer;
  settings.ScoreKey = kDefaultScoreKey;
  settings.SymbolAlphabet = kDefaultSymbolAlphabet;
  return settings;
}

TOnlineSettings ParseOnlineSettings(std::string_view text, std::string_view fileName) {
  TOnlineSettings settings = DefaultOnlineSettings();
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.starts_with('#') || line.starts_with(';')) continue;
    const size_t equals = line.find('=');
    std::string problem = equals == std::string_view::npos
                              ? "expected Name=value"
                              : ApplyLine(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), settings);
    if (!problem.empty()) {
      settings.Problem = std::string(fileName) + ", line " + std::to_string(lineNumber) + ": " + problem;
      return settings;
    }
  }
  return settings;
}

TOnlineSettings LoadOnlineSettings() {
  const std::string shown = "data/online.ini";
  if (!platform::FileExists(kOnlineSettingsFile)) return DefaultOnlineSettings();
  // Only a regular file of settings size: a pipe or a device in its place would block or never end.
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!platform::ReadGameFile(platform::ResolvePath(kOnlineSettingsFile), kMaxFileBytes, bytes, &reason)) {
    TOnlineSettings settings = DefaultOnlineSettings();
    settings.Problem = shown + ": the file cannot be read (" + reason + ")";
    return settings;
  }
  return ParseOnlineSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), shown);
}
