// The program's one random generator.
#include "core/game_random.h"

#include "core/replay_file.h"
#include "platform/platform.h"

TGameRandom GameRandom;

namespace {
bool fixedSeed = false;
uint32_t seedValue = 0;
bool ticketed = false;
uint32_t ticketBase = 0, ticketReseeds = 0;
}  // namespace

int Random(int n) {
  if (n <= 0) return 0;
  // The state wraps modulo 2^32 because RandSeed is uint32_t, so the same seed always gives the
  // same sequence.
  GameRandom.RandSeed = GameRandom.RandSeed * 134775813u + 1u;
  // The result is the high 32 bits of seed times n, so it always lies in 0 .. n - 1; for instance
  // a seed of 0x80000000 with n = 10 gives 5.
  return static_cast<int>((static_cast<uint64_t>(GameRandom.RandSeed) * static_cast<uint32_t>(n)) >> 32);
}

void Randomize() {
  // A fixed seed wins over a ticket, and a ticket over the clock; the pre-increment makes the
  // first reseed after SetTicketSeed use 1.
  GameRandom.RandSeed = fixedSeed ? seedValue
             : ticketed ? TicketReseed(ticketBase, ++ticketReseeds)
                        : static_cast<uint32_t>(platform::PerformanceCounter());
  GameRandom.RandomizedSeed = GameRandom.RandSeed;
  ++GameRandom.RandomizeCount;
}

void SetTicketSeed(bool on, uint32_t ticketSeed) {
  ticketed = on;
  ticketBase = ticketSeed;
  // Counting starts over, so a new ticket replays its seeds from the first.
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
