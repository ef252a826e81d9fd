// Sending a new record: the send offer's yes starts the score worker with the record just stored.
#include "online/submission.h"

#include "core/preferences.h"
#include "core/replay_store.h"
#include "core/saved_files.h"
#include "core/screen_state.h"

void StartSubmission(const std::string& name, int32_t score) {
  ScreenState = ssSubmitting;
  // The first yes is the player's agreement to online scores: from now on the game also fetches its tickets.
  if (Preferences.OnlineScores == "ask") {
    Preferences.OnlineScores = "yes";
    SavePreferences();
  }
  // The worker gets its own copy of the record, so that it reads nothing the main thread owns.
  const std::vector<uint8_t>& replay = RecordReplayBytes();
  StartSubmissionWorker({name.substr(0, kMaxEntryText), score, Settings.AddText.Text(),
                         std::string(replay.begin(), replay.end())});
}
