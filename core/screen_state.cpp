// The screen state byte and the names of its values.
#include "core/screen_state.h"

// Every run starts on ssStartup (0); a boss snapshot read at start may replace it before the first
// frame.
uint8_t ScreenState = ssStartup;

namespace {
struct StateName { uint8_t value; const char* name; };
// Each enum value appears here once. ScreenStateName searches the table in order, so the order
// does not matter, but a new state needs its own entry here or it is named "ss?".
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
  // Any byte that matches no entry, including the numbers the enum skips (1, 2, 6, 8 ...), ends up
  // here.
  return "ss?";
}
