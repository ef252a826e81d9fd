// The player's settings, the table of the ten best scores and the boss-key snapshot, kept in data/.
// Each file is the raw little-endian image of one fixed-size record.
#pragma once

#include <cstdint>
#include <string>

struct ShortString {                 // a length byte and up to 10 characters in the fonts' code
  uint8_t Length;
  char Chars[10];
  std::string Text() const;          // a length above 10 reads as 10
  void Assign(const std::string& text); // keeps the first 10 bytes
};
static_assert(sizeof(ShortString) == 11);

struct GameSettings {                // data/settings.dat, 36 bytes
  uint8_t Windowed;                  // 1 = window, 0 (or any other value) = full screen: read it with IsWindowed
  uint8_t Padding1[3];
  int32_t SoundVolume;               // 0 .. 100
  int32_t MusicVolume;               // 0 .. 100
  ShortString AddText;               // the name entry's second text
  uint8_t BossKey;                   // EngineKeyCode
  uint8_t BossShift, BossAlt, BossCtrl;
  uint8_t Padding2;
  uint16_t KeyLeft, KeyRight, KeyFire; // EngineKeyCode
  uint8_t Padding3[2];
};
static_assert(sizeof(GameSettings) == 36);

struct RecordEntry {                 // 16 bytes
  ShortString Name;
  uint8_t Padding;
  int32_t Score;
};
static_assert(sizeof(RecordEntry) == 16);

struct RecordsTable { RecordEntry Entries[10]; }; // data/records.dat, 160 bytes; Entries[0] is the best
static_assert(sizeof(RecordsTable) == 160);

extern GameSettings Settings;        // the live copy every screen reads
extern GameSettings SettingsDraft;   // the options' working copy
extern RecordsTable Records;

GameSettings DefaultSettings();
// The one reading of the display-mode byte: 1 = a window, any other value = full screen.
constexpr bool IsWindowed(const GameSettings& settings) { return settings.Windowed == 1; }
RecordsTable DefaultRecords();

void LoadSavedFiles();               // reads or creates settings and records, consumes boss.dat
void StoreSettings();                // writes Settings, then SettingsDraft := Settings
void StoreDraft();                   // writes SettingsDraft, then Settings := SettingsDraft
void SaveRecords();                  // writes Records into the table of the set being played
// The records table of a level set: records.dat for the built-in set (folder ""), records-FOLDER.dat for a
// player's set, in the same 160-byte layout. Records := that table, the default one when it has no file yet
// (made at its first record); a file that cannot be read ends the program as records.dat does.
void UseRecordsOf(const std::string& setFolder);
const std::string& RecordsSetFolder();   // the set whose table Records is
// While a replay is watched nothing of the player's is written: the calls above change only the memory, and
// a first start makes no files.
void SuspendSaving(bool on);
bool SavingSuspended();
