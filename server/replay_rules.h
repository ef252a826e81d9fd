// What the server asks of a replay before it plays it: that the game ran on a ticket it issued (the ticket's
// seed, every later seed derived from it, and a length that fits between the ticket's issue and the score's
// arrival), and that its clocks are the ones a real game makes.
#pragma once

#include <cstdint>
#include <string>

#include "core/replay_file.h"

inline constexpr int64_t kLeastRealCounterFrequency = 1000;            // milliseconds
inline constexpr int64_t kMostRealCounterFrequency = 10'000'000'000;   // 10 GHz; real counters run at 1 GHz or less
inline constexpr double kFrameClockToleranceMs = 50;        // the tick and the counter of one frame
inline constexpr double kFrameClockToleranceShare = 0.02;   // ... or this share of a long frame
inline constexpr double kDriftToleranceMs = 250;            // the two clocks over the whole game
inline constexpr double kDriftToleranceShare = 0.002;       // ... or this share of a long game
inline constexpr double kMostFramesPerSecond = 2000;        // an uncapped game on a fast machine stays far below
inline constexpr int64_t kTicketTimeSlackSeconds = 5;       // whole seconds on the server's clock, and the send

// Why the replay's clocks cannot be a real game's; empty when they can.
std::string ReplayClockProblem(const Replay& replay);
// How long the game lasted by its millisecond tick, in seconds.
double ReplayGameSeconds(const Replay& replay);
// Why the replay cannot be the game played on a ticket with `ticketSeed` issued at `ticketIssued` for a score that
// arrived at `scoreArrived` (Unix seconds); empty when it can.
std::string ReplayTicketProblem(const Replay& replay, uint32_t ticketSeed, int64_t ticketIssued, int64_t scoreArrived);
