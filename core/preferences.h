// The player's preferences that the 36 bytes of settings.dat have no room for: data/preferences.ini in the
// player's folder, one "key=value" a line. settings.dat keeps its bytes; everything newer lives here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kPreferencesFile = "data\\preferences.ini";

struct TPreferences {
  int  WindowWidth = 0, WindowHeight = 0;  // window_width, window_height: the client size chosen (0: none yet)
  int  WindowX = -1, WindowY = -1;         // window_x, window_y: its place on the desktop (-1: centred)
  bool WindowMaximised = false;            // window_maximised
  bool PauseOnFocusLoss = true;            // pause_on_focus_loss
  std::string Language = "auto";           // language: "auto" (from the locale) or a language code
  bool PadEnabled = true;                  // pad
  bool PadRumble = true;                   // pad_rumble
  int  PadDeadZone = 8000;                 // pad_dead_zone: stick travel ignored around the centre
  std::string OnlineScores = "ask";        // online_scores: ask, yes, no
  std::string LevelSet;                    // level_set: the folder of the player's set chosen last ("": the game's own)

  bool operator==(const TPreferences&) const = default;
};

extern TPreferences Preferences;           // the live copy

struct TPreferencesRead {
  TPreferences Values;
  std::vector<std::string> Messages;       // one for each bad line: the file, the line, what is wrong, the default
};

// Lines "key=value" (spaces around both ignored), "#" or ";" comments and blank lines. A bad line leaves that
// key at its default and adds one message; the other lines still count.
TPreferencesRead ParsePreferences(std::string_view text, std::string_view fileName);
std::string FormatPreferences(const TPreferences& preferences);   // every key, one a line
// Preferences := the player's file (the defaults when it is missing); each message goes to stderr. Never writes.
void LoadPreferences();
// Writes Preferences whole and atomically; false with the reason (also on stderr) when it cannot.
bool SavePreferences(std::string* reason = nullptr);
