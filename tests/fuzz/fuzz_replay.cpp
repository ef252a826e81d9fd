// The replay reader, as the harness and the score server's check meet a file from anywhere: it refuses or
// reads; what it reads holds no more frames and events than the bytes can carry, and writes back to a file
// that reads the same.
#include <cstdint>
#include <string>

#include "core/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Replay replay;
  std::string error;
  if (!DecodeReplay(data, size, replay, error)) {
    if (error.empty()) __builtin_trap();             // every refusal says why
    return 0;
  }
  if (replay.frames.size() * 3 > size || replay.events.size() * 2 > size) __builtin_trap();
  for (const ReplayFrame& frame : replay.frames)
    if (frame.eventCount > kMostReplayEventsPerFrame || frame.firstEvent + frame.eventCount > replay.events.size())
      __builtin_trap();
  const std::vector<uint8_t> again = EncodeReplay(replay);
  Replay reread;
  if (!DecodeReplay(again.data(), again.size(), reread, error) || !(reread == replay)) __builtin_trap();
  return 0;
}
