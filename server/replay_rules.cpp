// The clock and ticket rules of a replay.
#include "server/replay_rules.h"

#include <algorithm>
#include <cmath>

double ReplayGameSeconds(const Replay& replay) {
  double ms = 0;
  for (const ReplayFrame& frame : replay.frames) ms += frame.tickDelta;
  return ms / 1000.0;
}

std::string ReplayClockProblem(const Replay& replay) {
  if (replay.counterFrequency < kLeastRealCounterFrequency || replay.counterFrequency > kMostRealCounterFrequency)
    return "its counter runs at " + std::to_string(replay.counterFrequency) + " Hz, which no real clock does";
  // A 1'000'000 Hz counter makes each count 0.001 ms, so 16'667 counts are about 16.7 ms.
  const double msPerCount = 1000.0 / static_cast<double>(replay.counterFrequency);
  double counterMs = 0, tickMs = 0;
  for (size_t f = 0; f < replay.frames.size(); ++f) {
    const ReplayFrame& frame = replay.frames[f];
    const double byCounter = static_cast<double>(frame.counterDelta) * msPerCount;
    // Each frame may differ by the larger of 50 ms and 2% of its counter time: a 5000 ms frame may
    // be 100 ms off.
    if (std::fabs(byCounter - frame.tickDelta) > std::max(kFrameClockToleranceMs, kFrameClockToleranceShare * byCounter))
      return "in frame " + std::to_string(f + 1) + " its counter moved " + std::to_string(std::lround(byCounter)) +
             " ms and its tick " + std::to_string(frame.tickDelta) + " ms";
    counterMs += byCounter;
    tickMs += frame.tickDelta;
    // The running totals may drift by the larger of 250 ms and 0.2% of the game: after 1'000'000
    // ms, 2000 ms.
    if (std::fabs(counterMs - tickMs) > std::max(kDriftToleranceMs, kDriftToleranceShare * counterMs))
      return "by frame " + std::to_string(f + 1) + " its counter and its tick are " +
             std::to_string(std::lround(std::fabs(counterMs - tickMs))) + " ms apart";
  }
  // At most 2000 frames per tick second plus 100: a 10 s game may have 20'100 frames.
  if (static_cast<double>(replay.frames.size()) > kMostFramesPerSecond * (tickMs / 1000.0) + 100)
    return "it has " + std::to_string(replay.frames.size()) + " frames in " + std::to_string(std::lround(tickMs)) +
           " ms";
  return {};
}

std::string ReplayTicketProblem(const Replay& replay, uint32_t ticketSeed, int64_t ticketIssued, int64_t scoreArrived) {
  if (replay.seed != ticketSeed) return "it was not played on its ticket's seed";
  uint32_t reseeds = 0;
  // Each Reseed event must carry TicketReseed of the ticket seed and its own order among the
  // Reseed events, counting from 1.
  for (const ReplayEvent& event : replay.events)
    if (event.kind == ReplayEventKind::Reseed &&
        static_cast<uint32_t>(event.a) != TicketReseed(ticketSeed, ++reseeds))
      return "its generator was given a seed that does not come from its ticket";
  // A ticket issued at 1000 with a score arriving at 1600 leaves 605 s for the game.
  const double available = static_cast<double>(scoreArrived - ticketIssued + kTicketTimeSlackSeconds);
  const double played = ReplayGameSeconds(replay);
  if (played > available)
    return "it lasts " + std::to_string(std::lround(played)) + " s, but its ticket was issued " +
           std::to_string(scoreArrived - ticketIssued) + " s before the score came";
  return {};
}
