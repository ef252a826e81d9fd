// The screen state byte and the names of its values.
#include "core/screen_state.h"

namespace {
uint8_t currentState = ssStartup;
ScreenStateHook stateHook = nullptr;
}  // namespace

const uint8_t& ScreenState = currentState;

void SetScreenState(uint8_t state) {
  const uint8_t before = currentState;
  currentState = state;
  if (stateHook) stateHook(before, state);
}

void SetScreenStateHook(ScreenStateHook hook) { stateHook = hook; }

namespace {
struct StateName { uint8_t value; const char* name; };
constexpr StateName kStateNames[] = {
  {ssStartup, "ssStartup"}, {ssPlaying, "ssPlaying"}, {ssMainMenu, "ssMainMenu"}, {ssOptions, "ssOptions"},
  {ssHelp, "ssHelp"}, {ssBindBossKey, "ssBindBossKey"},
  {ssQuitConfirm, "ssQuitConfirm"}, {ssRecords, "ssRecords"}, {ssClearRecordsConfirm, "ssClearRecordsConfirm"},
  {ssPaused, "ssPaused"}, {ssSnapshotPlay, "ssSnapshotPlay"}, {ssGameMenu, "ssGameMenu"},
  {ssGameSetup, "ssGameSetup"}, {ssNameEntry, "ssNameEntry"}, {ssTypeName, "ssTypeName"},
  {ssTypeAddText, "ssTypeAddText"}, {ssSubmitOffer, "ssSubmitOffer"}, {ssSubmitting, "ssSubmitting"},
  {ssSubmitFailed, "ssSubmitFailed"}, {ssBindLeftKey, "ssBindLeftKey"}, {ssBindRightKey, "ssBindRightKey"},
  {ssBindFireKey, "ssBindFireKey"}, {ssMenuFade, "ssMenuFade"}, {ssShareScreen, "ssShareScreen"},
  {ssChooseSet, "ssChooseSet"},
};
}  // namespace

const char* ScreenStateName(uint8_t state) {
  for (const StateName& entry : kStateNames)
    if (entry.value == state) return entry.name;
  return "ss?";
}
