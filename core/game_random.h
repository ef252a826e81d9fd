// The program's one random generator (a 32-bit linear congruential generator, as the Pascal run time's).
#pragma once

#include <cstdint>

int  Random(int n);                  // uniform integer 0 .. n - 1; 0 when n <= 0
void Randomize();                    // seeds from the clock, or from the fixed seed when one is set
void SetFixedSeed(bool on, uint32_t seed); // the harness makes every Randomize use `seed`
// A game played on a score server's ticket: from now on each Randomize gives the next seed derived from
// `ticketSeed` (TicketReseed in core/replay_file.h) instead of the clock's, so that the whole game follows from the
// ticket. Off: the clock again.
void SetTicketSeed(bool on, uint32_t ticketSeed);
void FixedSeedState(bool& on, uint32_t& seed);
struct TGameRandom {
  uint32_t RandSeed = 0;             // the generator's state
  uint32_t RandomizeCount = 0;       // how many times Randomize has run (a replay notes each new seed)
  uint32_t RandomizedSeed = 0;       // the seed the last Randomize gave

  void Clear() { *this = TGameRandom{}; }
};
extern TGameRandom GameRandom;
