// The program's one random generator.
#include "core/game_random.h"

#include "core/replay_file.h"
#include "platform/platform.h"

uint32_t RandSeed = 0;
uint32_t RandomizeCount = 0;
uint32_t RandomizedSeed = 0;

namespace {
bool fixedSeed = false;
uint32_t seedValue = 0;
bool ticketed = false;
uint32_t ticketBase = 0, ticketReseeds = 0;
}  // namespace

int Random(int n) {
  if (n <= 0) return 0;
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<int>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n)) >> 32);
}

void Randomize() {
  RandSeed = fixedSeed ? seedValue
             : ticketed ? TicketReseed(ticketBase, ++ticketReseeds)
                        : static_cast<uint32_t>(platform::PerformanceCounter());
  RandomizedSeed = RandSeed;
  ++RandomizeCount;
}

void SetTicketSeed(bool on, uint32_t ticketSeed) {
  ticketed = on;
  ticketBase = ticketSeed;
  ticketReseeds = 0;
}

void FixedSeedState(bool& on, uint32_t& seed) {
  on = fixedSeed;
  seed = seedValue;
}

void SetFixedSeed(bool on, uint32_t seed) {
  fixedSeed = on;
  seedValue = seed;
}
