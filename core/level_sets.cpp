// The level sets: listing the player's folders, compiling the chosen one, and which one is played.
#include "core/level_sets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/preferences.h"
#include "core/saved_files.h"
#include "levelkit/level_set.h"
#include "platform/platform.h"
#include "texts/texts.h"

namespace {
namespace fs = std::filesystem;

// Default-constructed, so the built-in set is played until PlayLevelSet succeeds; its title stays
// empty until PlayedLevelSet fills it.
LevelSetEntry played;                  // Folder empty: the built-in set
// The compiled files of the played set live here; PlayedLevelsDat and PlayedDynamicDat hand out
// pointers into them.
std::vector<uint8_t> playedLevels, playedDynamic;
bool setFixed = false;

LevelSetEntry BuiltInEntry() {
  LevelSetEntry entry;
  entry.Title = texts::Text("print.sets.builtin");
  // The number of levels is the first field of data/Levels.dat.
  int32_t count = 0;
  std::string why;
  // LevelCount is set only when the read succeeds with a positive count; otherwise it stays 0 and
  // the built-in entry is not Playable.
  if (platform::ReadRecord("data\\Levels.dat", &count, sizeof(count), why) && count > 0) entry.LevelCount = count;
  return entry;
}

// Folder is taken from the compiled set, not from the argument, so Compiled can check the name the
// compile reported.
LevelSetEntry EntryOf(const std::string& folder, levelkit::CompiledSet& set) {
  LevelSetEntry entry;
  entry.Folder = set.Folder;
  entry.Path = folder;
  entry.Title = set.Info.Title;
  entry.Author = set.Info.Author;
  entry.Description = set.Info.Description;
  entry.LevelCount = set.LevelCount;
  entry.Error = set.Error;
  return entry;
}
}  // namespace

std::string PlayerSetsFolder() { return (fs::path(platform::PlayerFolder()) / "levels").string(); }

std::vector<LevelSetEntry> ListLevelSets() {
  std::vector<LevelSetEntry> sets{BuiltInEntry()};
  std::vector<std::string> folders;
  std::error_code ec;
  // The error_code forms throw nothing: a missing levels folder lists only the built-in set, and
  // an error partway through keeps the folders found so far.
  fs::directory_iterator it(PlayerSetsFolder(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code statError;
    // Only real folders with a name fit for a file name: a link could lead anywhere.
    if (!levelkit::IsSetName(name) || !fs::is_directory(it->symlink_status(statError)) || statError) continue;
    folders.push_back(name);
  }
  // Sorting comes before the cap, so the first kMostListedSets names in byte order are kept; 35
  // folders list 30.
  std::sort(folders.begin(), folders.end());
  if (folders.size() > kMostListedSets) folders.resize(kMostListedSets);
  for (const std::string& name : folders) {
    const std::string path = (fs::path(PlayerSetsFolder()) / name).string();
    // Each listing compiles every kept folder again.
    levelkit::CompiledSet set = levelkit::CompileSet(path);
    sets.push_back(EntryOf(path, set));
  }
  return sets;
}

void PlayBuiltInLevels() {
  played = BuiltInEntry();
  playedLevels.clear();
  playedDynamic.clear();
  // Records go back to the built-in table.
  UseRecordsOf("");
}

namespace {
levelkit::CompiledSet Compiled(const std::string& folder, LevelSetEntry& entry) {
  levelkit::CompiledSet set = levelkit::CompileSet(folder);
  entry = EntryOf(folder, set);
  // The name is checked only when the compile found no error, so Error keeps the first problem.
  if (!levelkit::IsSetName(entry.Folder) && entry.Error.empty())
    entry.Error = "the set's folder name '" + entry.Folder + "' is not 1 to 32 of A-Z a-z 0-9 _ -";
  return set;
}
}  // namespace

bool CheckLevelSet(const std::string& folder, LevelSetEntry& entry) {
  // The compiled files are dropped, and records and the played set stay as they are.
  Compiled(folder, entry);
  return entry.Playable();
}

bool PlayLevelSet(const std::string& folder, LevelSetEntry& entry) {
  levelkit::CompiledSet set = Compiled(folder, entry);
  // Notes are printed even for a set that turns out unplayable.
  for (const std::string& note : set.Notes) std::fprintf(stderr, "quorvane: %s/%s\n", folder.c_str(), note.c_str());
  // On failure the played set, its files and the records table are all left unchanged.
  if (!entry.Playable()) return false;
  played = entry;
  playedLevels = std::move(set.LevelsDat);
  playedDynamic = std::move(set.DynamicDat);
  UseRecordsOf(entry.Folder);
  return true;
}

const LevelSetEntry& PlayedLevelSet() {
  // The default entry gets the built-in title and level count the first time it is asked for.
  if (played.BuiltIn() && played.Title.empty()) played = BuiltInEntry();
  return played;
}
const std::vector<uint8_t>* PlayedLevelsDat() { return played.BuiltIn() ? nullptr : &playedLevels; }
const std::vector<uint8_t>* PlayedDynamicDat() { return played.BuiltIn() ? nullptr : &playedDynamic; }

void RememberLevelSet(const std::string& folder) {
  // Choosing the same set again writes nothing.
  if (Preferences.LevelSet == folder) return;
  Preferences.LevelSet = folder;
  SavePreferences();
}

void RestoreLastLevelSet() {
  // Not for a run that plays one set, nor while a replay is watched (it plays the game's own levels).
  if (setFixed || SavingSuspended() || Preferences.LevelSet.empty() || !levelkit::IsSetName(Preferences.LevelSet))
    return;
  const std::string path = (fs::path(PlayerSetsFolder()) / Preferences.LevelSet).string();
  std::error_code ec;
  // A link, a missing folder or a status error leaves the built-in set.
  if (!fs::is_directory(fs::symlink_status(path, ec))) return;
  LevelSetEntry entry;
  // The result is not looked at: a set that no longer compiles leaves the built-in set in play.
  PlayLevelSet(path, entry);
}

void FixLevelSet(bool fixed) { setFixed = fixed; }
bool LevelSetFixed() { return setFixed; }
