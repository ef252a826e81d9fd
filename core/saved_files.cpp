// The settings, the records table and the boss-key snapshot: read or created at start, rewritten whole.
#include "core/saved_files.h"
#include "core/display_override.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/frame_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "texts/texts.h"

static_assert(std::endian::native == std::endian::little, "the saved files are raw little-endian records");

GameSettings Settings{};
RecordsTable Records{};

namespace {
constexpr const char* kSettingsFile = "data\\settings.dat";
constexpr const char* kRecordsFile = "data\\records.dat";
constexpr const char* kBossFile = "data\\boss.dat";

// The default player name: "ИВАН" in the fonts' code (capital Cyrillic letters at their CP866 codes).

struct BossSnapshot {                  // data/boss.dat, 8 bytes; only bytes 1 and 2 mean something
  uint8_t Unused0;
  uint8_t State;                       // a ScreenState value
  uint8_t BackdropShown;               // a MenuBackdropShown value
  uint8_t Unused3;
  uint8_t Unused4[4];
};
static_assert(sizeof(BossSnapshot) == 8);

// Reads the whole record or ends the program; a file is never replaced because it could not be read.
void ReadOrDie(const char* gamePath, void* record, size_t size) {
  std::string reason;
  if (!platform::ReadRecord(gamePath, record, size, reason))
    platform::FatalFileError(platform::ResolvePath(gamePath), reason);
}

bool savingSuspended = false;
std::string recordsSet;                // "" : the built-in set's records.dat
std::string recordsFile = kRecordsFile;

void WriteOrDie(const char* gamePath, const void* record, size_t size) {
  if (savingSuspended) return;
  std::string reason;
  if (!platform::WriteFileAtomically(gamePath, record, size, reason))
    platform::FatalFileError(platform::ResolvePath(gamePath), reason);
}
}  // namespace

std::string ShortString::Text() const {
  return std::string(Chars, Length > sizeof(Chars) ? sizeof(Chars) : Length);
}

void ShortString::Assign(const std::string& text) {
  Length = static_cast<uint8_t>(text.size() > sizeof(Chars) ? sizeof(Chars) : text.size());
  std::memset(Chars, 0, sizeof(Chars));
  std::memcpy(Chars, text.data(), Length);
}

GameSettings DefaultSettings() {
  GameSettings settings{};             // padding and the unused bytes of AddText are 0
  settings.Windowed = 1;
  settings.SoundVolume = 100;
  settings.MusicVolume = 100;
  settings.BossKey = Key::F12;
  settings.KeyLeft = Key::Left;
  settings.KeyRight = Key::Right;
  settings.KeyFire = Key::Space;
  return settings;
}

RecordsTable DefaultRecords() {
  RecordsTable table{};
  // The name is the language's ("ИВАН" in Russian): a new table speaks the language of the run that made it.
  const std::string& name = texts::Printed("print.records.default_name");
  for (int i = 0; i < 10; ++i) {       // entry i + 1 scores 11000 - 1000 (i + 1): 10000 down to 1000
    table.Entries[i].Name.Assign(name);
    table.Entries[i].Score = 10000 - 1000 * i;
  }
  return table;
}

void LoadSavedFiles() {
  // A save killed before its rename leaves its temporary file behind; nothing else ever reads it. In a
  // folder we may not write to they stay, harmlessly.
  if (!savingSuspended) {
    platform::RemoveStaleTemporaries(kSettingsFile);
    platform::RemoveStaleTemporaries(kRecordsFile);
  }

  if (platform::FileExists(kSettingsFile)) {
    ReadOrDie(kSettingsFile, &Settings, sizeof(Settings));
  } else {
    Settings = DefaultSettings();
    WriteOrDie(kSettingsFile, &Settings, sizeof(Settings));
  }

  if (platform::FileExists(kRecordsFile)) {
    ReadOrDie(kRecordsFile, &Records, sizeof(Records));
  } else {
    Records = DefaultRecords();
    WriteOrDie(kRecordsFile, &Records, sizeof(Records));
  }
  // A level set chosen before (on the command line) shows its own table.
  if (!recordsSet.empty()) {
    const std::string set = recordsSet;
    recordsSet.clear();
    recordsFile = kRecordsFile;
    UseRecordsOf(set);
  }

  // The snapshot is consumed; the first scene set-up sets both values anew before any frame runs.
  if (!savingSuspended && platform::FileExists(kBossFile)) {
    BossSnapshot snapshot{};
    ReadOrDie(kBossFile, &snapshot, sizeof(snapshot));
    SetScreenState(snapshot.State);
    Frames.MenuBackdropShown = snapshot.BackdropShown;
    // The snapshot changes nothing the player sees, so a file that cannot be deleted (a read-only folder)
    // is only reported: the game starts as usual.
    if (!platform::DeleteFile(kBossFile))
      std::fprintf(stderr, "quorvane: %s cannot be deleted (%s); starting anyway\n",
                   platform::ResolvePath(kBossFile).c_str(), std::strerror(errno));
  }
}

namespace {
// A display mode asked for on the command line holds for that run only: the file keeps the player's own.
bool displayModeOverridden = false;
uint8_t overriddenWindowed = 1, storedWindowed = 1;
}  // namespace

void OverrideDisplayModeForThisRun(bool windowed) {
  if (!displayModeOverridden) storedWindowed = Settings.Windowed;
  displayModeOverridden = true;
  overriddenWindowed = windowed ? 1 : 0;
  Settings.Windowed = overriddenWindowed;
}

void SaveSettings() {
  GameSettings record = Settings;
  if (displayModeOverridden && Settings.Windowed == overriddenWindowed) {
    record.Windowed = storedWindowed;
  } else {
    displayModeOverridden = false;     // the player chose a display mode in the options: that one is kept
  }
  WriteOrDie(kSettingsFile, &record, sizeof(record));
}

void SaveRecords() {
  if (savingSuspended) return;
  WriteOrDie(recordsFile.c_str(), &Records, sizeof(Records));
}

void UseRecordsOf(const std::string& setFolder) {
  if (setFolder == recordsSet) return;
  recordsSet = setFolder;
  recordsFile = setFolder.empty() ? std::string(kRecordsFile) : "data\\records-" + setFolder + ".dat";
  if (!savingSuspended) platform::RemoveStaleTemporaries(recordsFile);
  if (platform::FileExists(recordsFile))
    ReadOrDie(recordsFile.c_str(), &Records, sizeof(Records));
  else
    Records = DefaultRecords();
}

const std::string& RecordsSetFolder() { return recordsSet; }

void SuspendSaving(bool on) { savingSuspended = on; }
bool SavingSuspended() { return savingSuspended; }
