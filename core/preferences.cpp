// Reading and writing data/preferences.ini: a table of keys, each with its field and the values it takes.
#include "core/preferences.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <variant>

#include "common/whole_number.h"
#include "core/saved_files.h"
#include "levelkit/level_set.h"
#include "platform/platform.h"

// The live copy that LoadPreferences replaces whole and SavePreferences writes; other code reads
// and changes it in between.
TPreferences Preferences;

namespace {
constexpr size_t kMaxFileBytes = 16 * 1024;        // a dozen short lines; more is not a preferences file
// The file's name as the messages on stderr show it, with a forward slash, while kPreferencesFile
// is the path handed to the platform calls.
const std::string kShownName = "data/preferences.ini";

// Each kind holds a pointer to the member it fills, so one table serves reading (Apply), writing
// (ValueText) and the default text of a bad line; Min and Max are both inclusive.
struct IntRange { int TPreferences::*Field; int Min, Max; };
struct YesNo { bool TPreferences::*Field; };
struct Word { std::string TPreferences::*Field; std::vector<std::string_view> Allowed; };  // empty: a code
struct SetName { std::string TPreferences::*Field; };             // a level set's folder name, or empty
using KeyKind = std::variant<IntRange, YesNo, Word, SetName>;

struct PreferenceKey {
  std::string_view Name;
  KeyKind Kind;
};

// FormatPreferences writes the keys in this order, and ParsePreferences looks names up here. Every
// default in TPreferences must be a value its own kind accepts, because a bad line is answered by
// passing the default's text back through Apply.
const PreferenceKey kKeys[] = {
  {"window_width",        IntRange{&TPreferences::WindowWidth, 0, 16384}},
  {"window_height",       IntRange{&TPreferences::WindowHeight, 0, 16384}},
  {"window_x",            IntRange{&TPreferences::WindowX, -1, 32767}},
  {"window_y",            IntRange{&TPreferences::WindowY, -1, 32767}},
  {"window_maximised",    YesNo{&TPreferences::WindowMaximised}},
  {"pause_on_focus_loss", YesNo{&TPreferences::PauseOnFocusLoss}},
  {"language",            Word{&TPreferences::Language, {}}},
  {"pad",                 YesNo{&TPreferences::PadEnabled}},
  {"pad_rumble",          YesNo{&TPreferences::PadRumble}},
  {"pad_dead_zone",       IntRange{&TPreferences::PadDeadZone, 0, 32000}},
  {"online_scores",       Word{&TPreferences::OnlineScores, {"ask", "yes", "no"}}},
  {"level_set",           SetName{&TPreferences::LevelSet}},
};

// Strips spaces and tabs at both ends and a carriage return at the end, so lines of a file with
// CRLF endings still match; other whitespace stays.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// "auto" or a language code of two or three small Latin letters: what a folder of texts may be named.
bool IsLanguageWord(std::string_view value) {
  // Accepts "en" or "ast"; "EN", "pt-br" and "e" are refused.
  if (value == "auto") return true;
  if (value.size() < 2 || value.size() > 3) return false;
  for (char c : value)
    if (c < 'a' || c > 'z') return false;
  return true;
}

// The text a key is written with, which Apply takes back unchanged: a number in decimal, a flag as
// yes or no, a string as it is.
std::string ValueText(const TPreferences& preferences, const KeyKind& kind) {
  if (const auto* range = std::get_if<IntRange>(&kind)) return std::to_string(preferences.*(range->Field));
  if (const auto* yesNo = std::get_if<YesNo>(&kind)) return preferences.*(yesNo->Field) ? "yes" : "no";
  if (const auto* set = std::get_if<SetName>(&kind)) return preferences.*(set->Field);
  return preferences.*(std::get<Word>(kind).Field);
}

// Empty when `value` is good for `kind` (and then stored), else what the key takes.
std::string Apply(const KeyKind& kind, std::string_view value, TPreferences& into) {
  // Each branch checks the value before touching the field, so a refused value leaves the field as
  // it was.
  if (const auto* range = std::get_if<IntRange>(&kind)) {
    // No number comes back when the text is not a whole number within Min to Max: for window_x,
    // "-1" and "32767" pass, "-2" and "abc" do not.
    const std::optional<int> number = ParseWhole<int>(value, range->Min, range->Max);
    if (!number) return "a whole number from " + std::to_string(range->Min) + " to " + std::to_string(range->Max);
    into.*(range->Field) = *number;
    return {};
  }
  if (const auto* yesNo = std::get_if<YesNo>(&kind)) {
    // Only the exact lower-case words are accepted; "Yes" or "1" are refused.
    if (value != "yes" && value != "no") return "yes or no";
    into.*(yesNo->Field) = value == "yes";
    return {};
  }
  if (const auto* set = std::get_if<SetName>(&kind)) {
    // An empty value is accepted and stored as it is; any other must pass levelkit::IsSetName.
    if (!value.empty() && !levelkit::IsSetName(std::string(value)))
      return "nothing or a level set's folder name (1 to 32 of A-Z a-z 0-9 _ -)";
    into.*(set->Field) = std::string(value);
    return {};
  }
  const Word& word = std::get<Word>(kind);
  // An empty Allowed list marks the language key, which IsLanguageWord checks instead of a list.
  if (word.Allowed.empty()) {
    if (!IsLanguageWord(value)) return "auto or a language code such as ru or en";
  } else {
    bool allowed = false;
    std::string list;
    // The whole list is built even after a match, for the message: for online_scores it reads "one
    // of ask, yes, no".
    for (std::string_view one : word.Allowed) {
      allowed = allowed || one == value;
      list += (list.empty() ? "" : ", ") + std::string(one);
    }
    if (!allowed) return "one of " + list;
  }
  into.*(word.Field) = std::string(value);
  return {};
}
}  // namespace

// read.Values starts at the defaults and each good line overwrites its key, so when a key appears
// twice the later good line wins.
TPreferencesRead ParsePreferences(std::string_view text, std::string_view fileName) {
  TPreferencesRead read;
  const TPreferences defaults;
  // Counts every line, blank and comment lines included, so a message names the line as an editor
  // numbers it.
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // The last line needs no newline; after a final newline the text is empty and the loop ends
    // without an extra empty line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    const std::string_view line = Trim(raw);
    // A comment sign counts only as the first non-blank character; a # after a value is part of
    // the value.
    if (line.empty() || line.starts_with('#') || line.starts_with(';')) continue;
    const std::string where = std::string(fileName) + ", line " + std::to_string(lineNumber) + ": ";
    // The first = splits the line, so the value itself may contain =.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      read.Messages.push_back(where + "expected key=value; the line is ignored");
      continue;
    }
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    const PreferenceKey* key = nullptr;
    for (const PreferenceKey& one : kKeys)
      if (one.Name == name) key = &one;
    if (!key) {
      read.Messages.push_back(where + "unknown key \"" + std::string(name) + "\"; the line is ignored");
      continue;
    }
    // A bad value leaves the key at its default, even when an earlier line had set it.
    if (std::string takes = Apply(key->Kind, value, read.Values); !takes.empty()) {
      Apply(key->Kind, ValueText(defaults, key->Kind), read.Values);
      read.Messages.push_back(where + std::string(name) + " takes " + takes + "; using the default " +
                              ValueText(defaults, key->Kind));
    }
  }
  return read;
}

std::string FormatPreferences(const TPreferences& preferences) {
  // The header line starts with #, so ParsePreferences skips it when the file is read back.
  std::string text = "# Quorvane's preferences: key=value, one a line. A bad line leaves its key at the default.\n";
  for (const PreferenceKey& key : kKeys)
    text += std::string(key.Name) + "=" + ValueText(preferences, key.Kind) + "\n";
  return text;
}

void LoadPreferences() {
  // Reset first so that a missing or unreadable file leaves the defaults rather than the values
  // held before.
  Preferences = TPreferences{};
  if (!platform::FileExists(kPreferencesFile)) return;
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!platform::ReadGameFile(platform::ResolvePath(kPreferencesFile), kMaxFileBytes, bytes, &reason)) {
    std::fprintf(stderr, "quorvane: %s cannot be read (%s); using the default preferences\n", kShownName.c_str(),
                 reason.c_str());
    return;
  }
  TPreferencesRead read =
      ParsePreferences(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kShownName);
  for (const std::string& message : read.Messages) std::fprintf(stderr, "quorvane: %s\n", message.c_str());
  // Assigned only after parsing, so the live copy changes in one step, with refused lines at their
  // defaults.
  Preferences = read.Values;
}

bool SavePreferences(std::string* reason) {
  // Counts as success, so callers treat a suspended save as done.
  if (SavingSuspended()) return true;   // a replay being watched: nothing of the player's is written
  const std::string text = FormatPreferences(Preferences);
  std::string why;
  if (platform::WriteFileAtomically(kPreferencesFile, text.data(), text.size(), why)) return true;
  std::fprintf(stderr, "quorvane: %s cannot be written (%s)\n", kShownName.c_str(), why.c_str());
  // reason is set only on failure and only when a pointer is given.
  if (reason) *reason = why;
  return false;
}
