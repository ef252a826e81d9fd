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

void DumpReplayState(JsonWriter& json) {
  json.Key("replay");
  json.BeginObject();
  json.Field("recording", ReplayRecording());
  json.Field("games_recorded", FinishedReplays());
  json.Field("last_ended_at_frame", endedAtFrame);
  json.Field("last_frames", static_cast<int64_t>(LastFinishedReplay().frames.size()));
  json.Field("last_score", LastFinishedReplay().finalScore);
  json.EndObject();
  static const char* const kOutcomes[] = {"none", "running", "ended", "left", "out_of_step"};
  json.Key("watch");
  json.BeginObject();
  json.Field("under_way", WatchUnderWay());
  json.Field("outcome", kOutcomes[static_cast<int>(WatchResult())]);
  json.Field("frames", WatchFramesPlayed());
  json.Field("final_score", WatchFinalScore());
  json.Field("speed", WatchSpeed());
  json.EndObject();
}
