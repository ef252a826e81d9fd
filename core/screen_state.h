// Which screen the game shows: one byte every screen reads, changed only through SetScreenState.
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

extern const uint8_t& ScreenState;   // ssStartup at process start; read-only, see SetScreenState

// The one way the screen changes. Every change, also to the same value, passes the hook when one is set.
void SetScreenState(uint8_t state);
// Called with the state before and after each change; nullptr for none (the harness and tests log with it).
using ScreenStateHook = void (*)(uint8_t from, uint8_t to);
void SetScreenStateHook(ScreenStateHook hook);

const char* ScreenStateName(uint8_t state);   // "ssMainMenu"; "ss?" for values no screen uses
