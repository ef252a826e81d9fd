// Which screen the game shows: one global byte that every screen writes to move on.
#pragma once

#include <cstdint>

enum : uint8_t {
  ssStartup = 0,
  ssPlaying = 3,
  ssMainMenu = 4,
  ssOptions = 5,
  ssHelp = 7,
  ssBindBossKey = 9,
  ssQuitConfirm = 10,
  ssRecords = 11,
  ssClearRecordsConfirm = 12,
  ssPaused = 13,
  ssSnapshotPlay = 14,        // only a boss snapshot can hold it
  ssGameMenu = 15,
  ssGameSetup = 16,
  ssNameEntry = 18,
  ssTypeName = 19,
  ssTypeAddText = 20,
  ssSubmitOffer = 23,
  ssSubmitting = 25,
  ssSubmitFailed = 26,
  ssBindLeftKey = 27,
  ssBindRightKey = 28,
  ssBindFireKey = 29,
  ssMenuFade = 30,
  ssShareScreen = 31,
  ssChooseSet = 32,           // "new game" asks which level set to play
};

extern uint8_t ScreenState;          // 0 at process start

const char* ScreenStateName(uint8_t state);   // "ssMainMenu"; "ss?" for values no screen uses
