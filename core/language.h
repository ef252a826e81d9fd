// The language the game speaks this run: chosen once at start, before anything is drawn.
#pragma once

#include <string>

// The language asked for on the command line (--lang CODE); empty when none was.
extern std::string CommandLineLanguage;

struct TLanguageChoice {
  std::string Code;      // a language the game speaks
  std::string Message;   // why a choice was passed over (a preference the game cannot speak), empty when none
};

// --lang first (a code the game does not speak is refused by the command line before this), then the
// `language` preference unless it is "auto", then the locale (LC_ALL, LC_MESSAGES, LANG): Russian for ru*,
// English for anything else.
TLanguageChoice ChooseLanguage(const std::string& commandLine, const std::string& preference, const char* lcAll,
                               const char* lcMessages, const char* lang);
bool SpeaksLanguage(const std::string& code);
// The codes of every language the game speaks, "ru|en".
std::string SpokenLanguages();

// Makes `code` the language of the run: its texts, and its pictures and files (lang/<code>/ of the working
// folder) before the game's own.
void StartLanguage(const std::string& code);
// StartLanguage of ChooseLanguage(CommandLineLanguage, Preferences.Language, the environment); a message to stderr.
void StartChosenLanguage();
