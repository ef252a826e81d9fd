// The level sets a game can be played with: the built-in levels (data/Levels.dat and data/Dynamic.dat) and
// the player's own sets, folders of level sources under levels/ beside the saved files. A set is compiled
// with the build's checks when it is listed and again when it is chosen; one that fails is listed with its
// first error and cannot be played. The set being played also chooses the records table (saved_files.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kMostListedSets = 30;   // the player's sets listed, in folder-name order

struct LevelSetEntry {
  std::string Folder;                    // the folder's name; empty for the built-in set
  std::string Path;                      // the folder; empty for the built-in set
  std::string Title, Author, Description;  // UTF-8 (the built-in set's title is the game's own text)
  int LevelCount = 0;
  std::string Error;                     // "NN.txt:LINE: reason"; empty when the set can be played
  bool BuiltIn() const { return Folder.empty(); }
  bool Playable() const { return Error.empty() && LevelCount > 0; }
};

// The folder of the player's sets: PlayerFolder()/levels.
std::string PlayerSetsFolder();
// The built-in set first, then each set folder of the player's (at most kMostListedSets), each compiled.
std::vector<LevelSetEntry> ListLevelSets();

// The built-in set is played from now on (the default).
void PlayBuiltInLevels();
// Compiles the set in `folder` anew and plays it from now on; false (nothing changes) and its entry's error
// when it cannot be played.
bool PlayLevelSet(const std::string& folder, LevelSetEntry& entry);
const LevelSetEntry& PlayedLevelSet();
// The same checks without playing it (and without reading any saved file): true when it can be played.
bool CheckLevelSet(const std::string& folder, LevelSetEntry& entry);
// The compiled level files of the set being played; null for the built-in set, read from data/.
const std::vector<uint8_t>* PlayedLevelsDat();
const std::vector<uint8_t>* PlayedDynamicDat();

// The set chosen on the panel is remembered (level_set of data/preferences.ini) and played again from the next
// start on, its records shown by the records panel; one that is gone or no longer compiles leaves the game's own.
void RememberLevelSet(const std::string& folder);
void RestoreLastLevelSet();            // at start, after the preferences and saved files are read

// One set for the whole run (--levels DIR, or a replay that plays the built-in levels): "new game" asks for
// no set.
void FixLevelSet(bool fixed);
bool LevelSetFixed();
