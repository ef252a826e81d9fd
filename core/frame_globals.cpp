// The frame's globals (the step, the clock of the previous frame, the fades, the pointer animation) and the
// rules that move them from one frame to the next.
#include "core/frame_globals.h"

#include <cmath>

#include "core/scene_globals.h"
#include "core/units.h"

TFrames Frames;

long double FrameStepFromCounters(int64_t counter, int64_t lastCounter, long double frequencyInverse) {
  long double elapsed = static_cast<long double>(counter - lastCounter) * frequencyInverse;
  // A frame after a long stall (or a clock that jumped) moves nothing.
  if (std::fabs(elapsed) > 1.0L || std::fabs(elapsed) < 1e-6L) elapsed = 0;
  return elapsed / kTick;
}

int32_t NextLightLevel(int32_t level, uint8_t rising) {
  const int32_t step = rising ? 1 : -1;
  level += step;
  if (level > 100) level += step;                  // the second half runs twice as fast
  return level;
}

bool FadeButtonsIn(long double fade[kButtonFadeCount], long double step) {
  if (fade[kButtonFadeCount - 1] >= kButtonFadeFull) return true;
  for (int i = 0; i < kButtonFadeCount; ++i) {
    if (fade[i] < kButtonFadeFull) {
      fade[i] += step;
      break;
    }
  }
  fade[1] = fade[0];                               // items 7 and 8 appear together
  return false;
}

void FadeButtonsOut(long double fade[kButtonFadeCount], long double step) {
  for (int i = kButtonFadeCount - 1; i >= 0; --i) {
    if (fade[i] > 0) {
      fade[i] -= 2 * step;                         // twice as fast as they appeared
      break;
    }
  }
  fade[0] = fade[1];
}

int32_t NextCursorFrame(int32_t frame) { return frame >= kCursorFrames ? 1 : frame + 1; }
