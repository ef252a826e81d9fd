// The routes from the game up to the screens: a finished game goes to the records' check, which opens the
// name entry or the main menu; a row of the records panel is watched through the shell's watch.
#include "shell/routes.h"

#include <cstdio>

#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "platform/platform.h"
#include "play/game.h"
#include "shell/replay_watch.h"

namespace {
bool WatchRecordRow(const std::string& file, const std::string& name, int32_t score) {
  Replay replay;
  std::string error;
  if (!ReadReplayToWatch(file, replay, error)) {
    std::fprintf(stderr, "quorvane: %s\n", error.c_str());
    platform::MessageBox("Quorvane", "This replay cannot be watched: " + error, false);
    return false;
  }
  StartWatch(std::move(replay), WatchAfter::RecordsPanel, WatchTitle{name, score});
  return true;
}
}  // namespace

void ConnectRoutes() {
  SetGameOverRoute([] { CheckForRecord(); });
  SetWatchRoute(WatchRecordRow);
}
