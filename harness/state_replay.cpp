// The replay recorder's part of the state dump: the key "replay" with the games recorded so far, the frame
// the last one ended in (as the harness counts frames), its length in frames and its score.
#include "harness/state_dump.h"
#include "shell/replay_recorder.h"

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
}
