// Where new records are sent and how they are encoded: the score server's address, the payload's key character
// and the symbol alphabet, read from a small text file of the working folder made by the asset generator.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kOnlineSettingsFile = "data\\online.ini";
inline constexpr long kDefaultRequestTimeoutMs = 10000;  // the HTTP client's own default: 10 s for a request

struct TOnlineSettings {
  std::string ScoreServer;                         // "http://host:port", no "/" at the end
  char ScoreKey = 0;
  std::string SymbolAlphabet;                      // 32 distinct bytes
  // How long one request may take in all (the HTTP client gives connecting at most 5 s of it). An operator on a
  // slow line may want more, a test of a silent server far less.
  long RequestTimeoutMs = kDefaultRequestTimeoutMs;
  std::string Problem;                             // empty when the settings are usable; else file, line and fault
};

TOnlineSettings DefaultOnlineSettings();
// Lines "Name=value" (spaces around both ignored), "#" or ";" comment lines and blank lines; names missing
// from the text keep their defaults. The first bad line sets Problem, naming `fileName` and the line.
TOnlineSettings ParseOnlineSettings(std::string_view text, std::string_view fileName);
// Reads kOnlineSettingsFile from the working folder; a missing file gives the defaults.
TOnlineSettings LoadOnlineSettings();

extern TOnlineSettings OnlineSettings;             // loaded at the first scene set-up
