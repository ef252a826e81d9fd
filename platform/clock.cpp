// The clocks: the real one reads SDL's counters; the harness and tests put in their own.
#include <SDL.h>

#include "platform/platform.h"

namespace platform {
namespace {
struct RealClock final : Clock {
  uint32_t TickCount() override { return SDL_GetTicks(); }   // wraps after 49 days, like the original tick
  int64_t Counter() override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
  int64_t CounterFrequency() override { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
};
RealClock realClock;
Clock* current = &realClock;
bool held = false;
uint32_t heldTick = 0;
int64_t heldCounter = 0;
}  // namespace

void SetClock(Clock* clock) { current = clock ? clock : &realClock; }
Clock* CurrentClock() { return current; }
void HoldClock(bool hold) {
  if (hold && !held) {
    heldTick = current->TickCount();
    heldCounter = current->Counter();
  }
  held = hold;
}
uint32_t TickCount() { return held ? heldTick : current->TickCount(); }
int64_t PerformanceCounter() { return held ? heldCounter : current->Counter(); }
int64_t PerformanceFrequency() { return current->CounterFrequency(); }

double Seconds() {
  const int64_t frequency = current->CounterFrequency();
  if (frequency <= 0) return 0;
  const int64_t counter = current->Counter();   // the engine's own clock is never held
  // Whole seconds and the remainder apart, so that a large counter keeps its precision.
  return static_cast<double>(counter / frequency) +
         static_cast<double>(counter % frequency) / static_cast<double>(frequency);
}

}  // namespace platform
