// The program's one random generator.
#include "core/game_random.h"

#include "platform/platform.h"

uint32_t RandSeed = 0;
uint32_t RandomizeCount = 0;
uint32_t RandomizedSeed = 0;

namespace {
bool fixedSeed = false;
uint32_t seedValue = 0;
}  // namespace

int Random(int n) {
  if (n <= 0) return 0;
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<int>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n)) >> 32);
}

void Randomize() {
  RandSeed = fixedSeed ? seedValue : static_cast<uint32_t>(platform::PerformanceCounter());
  RandomizedSeed = RandSeed;
  ++RandomizeCount;
}

void FixedSeedState(bool& on, uint32_t& seed) {
  on = fixedSeed;
  seed = seedValue;
}

void SetFixedSeed(bool on, uint32_t seed) {
  fixedSeed = on;
  seedValue = seed;
}
