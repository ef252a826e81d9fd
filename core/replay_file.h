// A replay: everything a game depended on from its first frame to its end, so that the same game loop can
// play it again and reach the same score. The file is our own small binary format:
//
//   "QRPL", u16 version, u32 random seed, the 36-byte settings record, u64 counter frequency, u32 start tick,
//   u16 desktop width, u16 desktop height, u8 pointer picture, u32 its age in ms, f64 ornament phase,
//   i32 final score, u32 frame count, the enemies as the game found them (below), then per frame:
//   varint counter delta, varint tick delta, varint event count, and the events (u8 kind and its values);
//   after the last frame (from version 3) the game's ticket: u8 length and that many bytes (none: 0).
//
// Versions (the reader takes kOldestReplayVersion to kReplayVersion; the writer writes kReplayVersion):
//   2  the layout above without the ticket; keyboard and mouse events only.
//   3  adds the ticket after the last frame: the score server's game ticket the game was played on, so that the
//      server can tell a game it chose (seed and all) from one made up, and the pad's events (kinds 8 to 12).
//      Version 3 is also the version that new event kinds join: a kind is added to ReplayEventKind with its
//      values in the event encoding, and an older reader refuses a file holding a kind it does not know. Fields a
//      later version adds go after the ticket.
//
// Every number is little-endian; a varint is 7 bits a byte, low bits first. The reader refuses anything that
// a recording cannot have made (see the limits below) with a message, and never allocates more than the
// file's own size justifies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/saved_files.h"

constexpr char kReplayMagic[4] = {'Q', 'R', 'P', 'L'};
constexpr uint16_t kReplayVersion = 3;
constexpr uint16_t kOldestReplayVersion = 2;             // still read: a game without a ticket
constexpr size_t kMostReplayTicketBytes = 64;

// Limits of what a recording can hold. A game of several hours at an uncapped frame rate stays far below them.
constexpr size_t kMostReplayBytes = 64u << 20;          // 64 MiB
constexpr uint32_t kMostReplayFrames = 10'000'000;        // 36 hours at 77 frames a second
constexpr uint32_t kMostReplayEventsPerFrame = 256;       // a frame sees a handful; a flood is refused
constexpr int64_t kLeastReplayCounterFrequency = 1000;    // the coarsest clock a game runs on: milliseconds
constexpr int64_t kMostReplayCounterFrequency = 1'000'000'000'000;
constexpr int64_t kMostReplayStepSeconds = 24 * 3600;    // a frame after a long wait hidden; more is absurd
constexpr int32_t kMostReplayCursor = 1 << 20;           // desktop pixels either way

enum class ReplayEventKind : uint8_t {
  KeyDown = 1,     // a: engine key code
  KeyUp = 2,       // a: engine key code
  ButtonDown = 3,  // a: 0 left, 1 right
  ButtonUp = 4,
  MouseMove = 5,   // x, y: the pointer in the 800 x 600 picture, 0 .. 1
  Cursor = 6,      // a, b: the desktop cursor, pixels
  Reseed = 7,      // a: the seed the random generator was given again (an engine restart during play)
  // From version 3: the playing pad (the state it was in when the game began comes first, in the first frame).
  PadButtonDown = 8,  // a: the pad button (SDL's game-controller numbering), u8
  PadButtonUp = 9,
  PadAxis = 10,       // a: the axis, u8; b: its value, i16
  PadConnection = 11, // a: 1 a pad plays from now on (its state starts empty), 0 it was unplugged; u8
  PadDeadZone = 12,   // a: the stick's dead zone the game was played with, u16 (0 .. 32767)
};

struct ReplayEvent {
  ReplayEventKind kind = ReplayEventKind::KeyDown;
  int32_t a = 0, b = 0;
  float x = 0, y = 0;
  bool operator==(const ReplayEvent&) const = default;
};

struct ReplayFrame {
  int64_t counterDelta = 0;          // performance counter since the previous frame, as the frame measured it
  uint32_t tickDelta = 0;            // millisecond tick since the previous frame (or since the start)
  uint32_t firstEvent = 0;           // index into Replay::events
  uint32_t eventCount = 0;
  bool operator==(const ReplayFrame&) const = default;
};

// An enemy's motion carries over from its last life, also from an earlier game of the same session: its
// direction, animation and turn countdown as the game began. In the file: the direction as two f64 (the long
// double and what the first leaves over, so that it comes back exactly), u8 frame, u8 counting up,
// i32 turn countdown, u32 ms since the animation's last step.
constexpr int kReplayEnemies = 9;
struct ReplayEnemy {
  long double angle = 0;
  uint8_t frame = 0;                 // 0 .. 5
  bool frameUp = false;
  int32_t turnCountdown = 0;         // frames
  uint32_t frameAgeMs = 0;
  bool operator==(const ReplayEnemy&) const = default;
};

struct Replay {
  uint32_t seed = 0;                 // the random generator's state when the game began
  GameSettings settings{};           // the settings the game was played with
  int64_t counterFrequency = 1'000'000;
  uint32_t startTick = 0;            // the millisecond tick of the frame the game began in
  uint16_t desktopWidth = 0, desktopHeight = 0;
  // The menu's animations as the game found them: they stand still during play and go on after it.
  uint8_t cursorFrame = 1;           // 1 .. 11
  uint32_t cursorAgeMs = 0;          // since the pointer's picture last changed
  double ornamentPhase = 0;          // 0 .. 2 pi
  int32_t finalScore = 0;
  // The score server's ticket the game was played on (its seed is `seed`); empty: the game had none.
  std::string ticket;
  ReplayEnemy enemies[kReplayEnemies]{};
  std::vector<ReplayFrame> frames;
  std::vector<ReplayEvent> events;   // every frame's events, one after the other

  void AddFrame(int64_t counterDelta, uint32_t tickDelta) {
    frames.push_back(ReplayFrame{counterDelta, tickDelta, static_cast<uint32_t>(events.size()), 0});
  }
  void AddEvent(const ReplayEvent& event) {   // to the newest frame
    events.push_back(event);
    ++frames.back().eventCount;
  }
  bool operator==(const Replay& other) const;
};

// The seed the generator is given again the n-th time (1, 2, ...) in a game played on a ticket whose seed is
// `ticketSeed` (an engine restart during play): derived from the ticket, never from the clock, so that the
// whole game follows from the ticket.
constexpr uint32_t TicketReseed(uint32_t ticketSeed, uint32_t n) {
  uint32_t x = ticketSeed ^ (n * 0x9E3779B9u);
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  return x;
}

std::vector<uint8_t> EncodeReplay(const Replay& replay);
// False with a message naming the fault when `bytes` are not a replay this game can play.
bool DecodeReplay(const uint8_t* bytes, size_t size, Replay& replay, std::string& error);
