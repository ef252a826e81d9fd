// The replay recorder's part of the state dump: the key "replay" with the games recorded so far, the frame
// the last one ended in (as the harness counts frames), its length in frames and its score; and the key "watch":
// a replay being watched or watched last.
#include "harness/state_dump.h"
#include "shell/replay_recorder.h"
#include "shell/replay_watch.h"

namespace {
int finishedSeen = 0;
int endedAtFrame = 0;
}  // namespace

void WatchReplayAfterFrame(int frame) {
  if (FinishedReplays() == finishedSeen) return;
  finishedSeen = FinishedReplays();
  endedAtFrame = frame;
}

void DumpReplayState(Json& dump) {
  Json& json = dump["replay"] = Json::object();
  json["recording"] = ReplayRecording();
  json["games_recorded"] = FinishedReplays();
  json["last_ended_at_frame"] = endedAtFrame;
  json["last_frames"] = static_cast<int64_t>(LastFinishedReplay().frames.size());
  json["last_score"] = LastFinishedReplay().finalScore;
  static const char* const kOutcomes[] = {"none", "running", "ended", "left", "out_of_step"};
  dump["watch"] = Json{{"under_way", WatchUnderWay()},
                       {"outcome", kOutcomes[static_cast<int>(WatchResult())]},
                       {"frames", WatchFramesPlayed()},
                       {"final_score", WatchFinalScore()},
                       {"speed", WatchSpeed()}};
}
