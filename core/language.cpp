// The language the game speaks this run.
#include "core/language.h"

#include <cstdio>
#include <cstdlib>

#include "core/preferences.h"
#include "platform/language_folder.h"
#include "platform/platform.h"
#include "texts/texts.h"

std::string CommandLineLanguage;

// An empty code is never spoken, and FindLanguage is not asked about it.
bool SpeaksLanguage(const std::string& code) { return !code.empty() && texts::FindLanguage(code) != nullptr; }

std::string SpokenLanguages() {
  std::string codes;
  // The codes are joined with "|", in the order Languages() gives the tables.
  for (const texts::Table& table : texts::Languages()) codes += (codes.empty() ? "" : "|") + table.Code;
  return codes;
}

TLanguageChoice ChooseLanguage(const std::string& commandLine, const std::string& preference, const char* lcAll,
                               const char* lcMessages, const char* lang) {
  TLanguageChoice choice;
  if (SpeaksLanguage(commandLine)) {
    choice.Code = commandLine;
    return choice;
  }
  if (SpeaksLanguage(preference)) {
    choice.Code = preference;
    return choice;
  }
  // An empty or "auto" preference falls to the locale without a word; any other unspoken
  // preference is reported but falls through in the same way.
  if (!preference.empty() && preference != "auto")
    choice.Message = "the preference language=" + preference + " is not a language of the game (" +
                     SpokenLanguages() + "); the system's language is used";
  // The getenv results reach LanguageOfLocale as they are, null for an unset variable.
  choice.Code = texts::LanguageOfLocale(lcAll, lcMessages, lang);
  return choice;
}

void StartLanguage(const std::string& code) {
  // When SetLanguage refuses the code, the language folder is left as it was.
  if (!texts::SetLanguage(code)) return;
  // The base language reads only the game's own files; any other looks in lang/<code> first.
  platform::SetLanguageFolder(code == texts::kBaseLanguage ? "" : "lang/" + code);
}

void StartChosenLanguage() {
  const TLanguageChoice choice = ChooseLanguage(CommandLineLanguage, Preferences.Language, std::getenv("LC_ALL"),
                                                std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  // The message goes out before the language starts, so it is in no language of the game's.
  if (!choice.Message.empty()) std::fprintf(stderr, "quorvane: %s\n", choice.Message.c_str());
  StartLanguage(choice.Code);
}
