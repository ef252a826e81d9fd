// The harness's live sending: pacing of the frames in ssSubmitting and the log of the screens.
#include "harness/live_sending.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "harness/state_dump.h"
#include "online/conn_thread.h"
#include "core/screen_state.h"

namespace {
using Clock = std::chrono::steady_clock;

struct ScreenChange {
  int frame;
  uint8_t state;
  double ms;                                // real time since the run began
};

bool live = false;
Clock::duration frameTime{};
Clock::time_point runStart, frameStart;
bool frameStarted = false;
bool frameBeganSending = false;
uint8_t previousState = 0xFF;               // no screen yet: the first frame's screen is logged too
std::vector<ScreenChange> changes;
double longestSendingFrameMs = 0;

double MsSince(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}
}  // namespace

void StartLiveSending(int step) {
  live = true;
  ScoreSending.WaitsForWorker = false;
  frameTime = std::chrono::microseconds(13000) * step;
  runStart = Clock::now();
}

bool LiveSending() { return live; }

void PaceLiveSendingFrame() {
  if (!live) return;
  // The previous frame was one of the sending (it began or ended in ssSubmitting): it lasts at least one frame
  // step, and the longest is kept (a main thread that waited for the network would show here).
  if (frameStarted && (frameBeganSending || ScreenState == ssSubmitting)) {
    std::this_thread::sleep_until(frameStart + frameTime);
    const Clock::time_point now = Clock::now();
    longestSendingFrameMs = std::max(longestSendingFrameMs, MsSince(frameStart, now));
  }
  frameStart = Clock::now();
  frameStarted = true;
  frameBeganSending = ScreenState == ssSubmitting;
}

void NoteLiveSendingFrame(int frame) {
  if (!live || ScreenState == previousState) return;
  previousState = ScreenState;
  changes.push_back({frame, ScreenState, MsSince(runStart, Clock::now())});
}

void DumpLiveSendingState(Json& json) {
  if (!live) return;
  Json& sending = json["live_sending"] = Json::object();
  Json& screens = sending["screens"] = Json::array();
  for (const ScreenChange& change : changes)
    screens.push_back(Json{{"frame", change.frame}, {"screen_state_name", ScreenStateName(change.state)}, {"ms", change.ms}});
  sending["longest_sending_frame_ms"] = longestSendingFrameMs;
}
