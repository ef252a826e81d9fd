// The replay file: writing it, and reading it back with a clear refusal of anything a recording cannot hold.
#include "core/replay_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// ---- Writing --------------------------------------------------------------------------------------------------------

struct Writer {
  // Bytes accumulate here and EncodeReplay returns them whole.
  std::vector<uint8_t> bytes;
  // Little-endian: the lowest byte first, `size` bytes in all; higher bytes are dropped, so
  // Fixed(0x1234, 1) writes only 0x34.
  void Fixed(uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  // Seven bits a byte, low bits first, the high bit set on every byte but the last: 300 becomes
  // 0xAC 0x02, any value below 128 takes one byte, and the largest uint64 takes ten.
  void Varint(uint64_t value) {
    while (value >= 0x80) {
      bytes.push_back(static_cast<uint8_t>(value | 0x80));
      value >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(value));
  }
  // The float's bit pattern as four bytes, so the same bits come back, NaN and negative zero
  // included.
  void Float(float value) { Fixed(std::bit_cast<uint32_t>(value), 4); }
};

// ---- Reading ---------------------------------------------------------------------------------------------------------

struct Reader {
  // `at` moves forward as values are taken; `end` is one past the last byte.
  const uint8_t* at;
  const uint8_t* end;
  // A reference to the caller's string, so DecodeReplay's error holds whatever Fail recorded.
  std::string& error;

  size_t Left() const { return static_cast<size_t>(end - at); }
  // Keeps only the first message, so a later fault does not hide the one that caused it; it always
  // returns false, so callers can return its result directly.
  bool Fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }
  bool Fixed(uint64_t& value, int size) {
    // Checked before reading, so a short input never reads past end and `at` stays where it was.
    if (Left() < static_cast<size_t>(size)) return Fail("the replay is cut short");
    value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<uint64_t>(at[i]) << (8 * i);
    at += size;
    return true;
  }
  bool Varint(uint64_t& value) {
    value = 0;
    // At most ten bytes: shifts 0, 7, ..., 63.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at == end) return Fail("the replay is cut short");
      const uint8_t byte = *at++;
      // At shift 63 only one of the 64 bits is left, so a tenth byte above 1 would not fit.
      if (shift == 63 && byte > 1) return Fail("a number of the replay is too large");
      value |= static_cast<uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return true;
    }
    // Reached when the tenth byte still has its high bit set.
    return Fail("a number of the replay is too large");
  }
  bool Float(float& value) {
    uint64_t bits;
    if (!Fixed(bits, 4)) return false;
    value = std::bit_cast<float>(static_cast<uint32_t>(bits));
    return true;
  }
};

// Reads one kind byte and that kind's values, then checks them against what a recording can hold;
// on a failure the caller stops reading.
bool ReadEvent(Reader& in, ReplayEvent& event) {
  uint64_t kind, a = 0, b = 0;
  if (!in.Fixed(kind, 1)) return false;
  // Cleared after the kind is read, so fields a kind does not use stay zero for the defaulted
  // operator== of ReplayEvent.
  event = ReplayEvent{};
  event.kind = static_cast<ReplayEventKind>(kind);
  // Any kind byte without a case here leaves the switch and reaches the refusal below.
  switch (event.kind) {
    case ReplayEventKind::KeyDown:
    case ReplayEventKind::KeyUp:
      if (!in.Fixed(a, 1)) return false;
      // Key code 0 is refused; any other byte is taken.
      if (a == 0) return in.Fail("a key event of the replay has no key");
      event.a = static_cast<int32_t>(a);
      return true;
    case ReplayEventKind::ButtonDown:
    case ReplayEventKind::ButtonUp:
      if (!in.Fixed(a, 1)) return false;
      if (a > 1) return in.Fail("a button event of the replay names no button");
      event.a = static_cast<int32_t>(a);
      return true;
    case ReplayEventKind::MouseMove:
      if (!in.Float(event.x) || !in.Float(event.y)) return false;
      // Written as a negated range test so that NaN coordinates fail as well.
      if (!(event.x >= 0 && event.x <= 1 && event.y >= 0 && event.y <= 1))
        return in.Fail("a pointer move of the replay lies outside the picture");
      return true;
    case ReplayEventKind::Cursor:
      if (!in.Fixed(a, 4) || !in.Fixed(b, 4)) return false;
      // The four bytes are read as uint32 and reinterpreted as int32, so negative positions
      // survive the round trip: 0xFFFFFFFF becomes -1.
      event.a = static_cast<int32_t>(static_cast<uint32_t>(a));
      event.b = static_cast<int32_t>(static_cast<uint32_t>(b));
      if (std::abs(event.a) > kMostReplayCursor || std::abs(event.b) > kMostReplayCursor)
        return in.Fail("a cursor position of the replay lies far outside any desktop");
      return true;
    case ReplayEventKind::Reseed:
      if (!in.Fixed(a, 4)) return false;
      event.a = static_cast<int32_t>(static_cast<uint32_t>(a));
      return true;
  }
  return in.Fail("the replay holds an event of an unknown kind (" + std::to_string(kind) + ")");
}

}  // namespace

// The settings are compared byte by byte and ornamentPhase by its bits, as they are stored, so two
// replays decoded from the same bytes compare equal even when the phase is NaN.
bool Replay::operator==(const Replay& other) const {
  return seed == other.seed && std::memcmp(&settings, &other.settings, sizeof settings) == 0 &&
         counterFrequency == other.counterFrequency && startTick == other.startTick &&
         desktopWidth == other.desktopWidth && desktopHeight == other.desktopHeight &&
         cursorFrame == other.cursorFrame && cursorAgeMs == other.cursorAgeMs &&
         std::bit_cast<uint64_t>(ornamentPhase) == std::bit_cast<uint64_t>(other.ornamentPhase) &&
         finalScore == other.finalScore && std::equal(enemies, enemies + kReplayEnemies, other.enemies) &&
         frames == other.frames && events == other.events && ticket == other.ticket;
}

std::vector<uint8_t> EncodeReplay(const Replay& replay) {
  Writer out;
  // A size estimate only; the vector still grows past it when needed.
  out.bytes.reserve(64 + replay.frames.size() * 4 + replay.events.size() * 9);
  out.bytes.insert(out.bytes.end(), kReplayMagic, kReplayMagic + 4);
  out.Fixed(kReplayVersion, 2);
  out.Fixed(replay.seed, 4);
  const auto* settings = reinterpret_cast<const uint8_t*>(&replay.settings);
  // The settings record goes in as its raw bytes, sizeof(GameSettings) of them; DecodeReplay
  // copies the same count back.
  out.bytes.insert(out.bytes.end(), settings, settings + sizeof(GameSettings));
  out.Fixed(static_cast<uint64_t>(replay.counterFrequency), 8);
  out.Fixed(replay.startTick, 4);
  out.Fixed(replay.desktopWidth, 2);
  out.Fixed(replay.desktopHeight, 2);
  out.Fixed(replay.cursorFrame, 1);
  out.Fixed(replay.cursorAgeMs, 4);
  out.Fixed(std::bit_cast<uint64_t>(replay.ornamentPhase), 8);
  out.Fixed(static_cast<uint32_t>(replay.finalScore), 4);
  // The frame count comes before the enemies, the order DecodeReplay reads them in.
  out.Fixed(replay.frames.size(), 4);
  for (const ReplayEnemy& enemy : replay.enemies) {
    // The long double is split into its nearest double and the remainder as a second double;
    // DecodeReplay adds the two back into a long double.
    const double high = static_cast<double>(enemy.angle);
    out.Fixed(std::bit_cast<uint64_t>(high), 8);
    out.Fixed(std::bit_cast<uint64_t>(static_cast<double>(enemy.angle - high)), 8);
    out.Fixed(enemy.frame, 1);
    out.Fixed(enemy.frameUp ? 1 : 0, 1);
    out.Fixed(static_cast<uint32_t>(enemy.turnCountdown), 4);
    out.Fixed(enemy.frameAgeMs, 4);
  }
  for (const ReplayFrame& frame : replay.frames) {
    // counterDelta goes out through uint64, so a negative delta becomes a ten-byte varint that
    // DecodeReplay refuses as an absurd step.
    out.Varint(static_cast<uint64_t>(frame.counterDelta));
    out.Varint(frame.tickDelta);
    out.Varint(frame.eventCount);
    for (uint32_t i = 0; i < frame.eventCount; ++i) {
      // A frame addresses its events by firstEvent and eventCount in the shared events vector, as
      // AddFrame and AddEvent set them.
      const ReplayEvent& event = replay.events[frame.firstEvent + i];
      out.Fixed(static_cast<uint8_t>(event.kind), 1);
      switch (event.kind) {
        case ReplayEventKind::KeyDown:
        case ReplayEventKind::KeyUp:
        case ReplayEventKind::ButtonDown:
        case ReplayEventKind::ButtonUp: out.Fixed(static_cast<uint8_t>(event.a), 1); break;
        case ReplayEventKind::MouseMove:
          out.Float(event.x);
          out.Float(event.y);
          break;
        case ReplayEventKind::Cursor:
          out.Fixed(static_cast<uint32_t>(event.a), 4);
          out.Fixed(static_cast<uint32_t>(event.b), 4);
          break;
        case ReplayEventKind::Reseed: out.Fixed(static_cast<uint32_t>(event.a), 4); break;
      }
    }
  }
  // The ticket is cut to kMostReplayTicketBytes, so its length fits the single byte written for
  // it.
  const size_t ticketLength = std::min(replay.ticket.size(), kMostReplayTicketBytes);
  out.Fixed(ticketLength, 1);
  out.bytes.insert(out.bytes.end(), replay.ticket.begin(), replay.ticket.begin() + ticketLength);
  return out.bytes;
}

// Checks each part as it is read and stops at the first fault; on failure `replay` may hold what
// was read so far, and `error` the first message.
bool DecodeReplay(const uint8_t* bytes, size_t size, Replay& replay, std::string& error) {
  error.clear();
  replay = Replay{};
  // kMostReplayBytes >> 20 is 64, giving "the replay is larger than 64 MiB".
  if (size > kMostReplayBytes) {
    error = "the replay is larger than " + std::to_string(kMostReplayBytes >> 20) + " MiB";
    return false;
  }
  Reader in{bytes, bytes + size, error};
  // Fewer than four bytes or another signature is refused before any value is read.
  if (size < 4 || std::memcmp(bytes, kReplayMagic, 4) != 0) return in.Fail("this is not a replay of the game");
  in.at += 4;
  uint64_t version, seed, frequency, tick, width, height, cursorFrame, cursorAge, ornament, score, frameCount;
  if (!in.Fixed(version, 2)) return false;
  if (version < kOldestReplayVersion || version > kReplayVersion)
    return in.Fail(std::string("the replay was made by ") + (version < kReplayVersion ? "an older" : "a newer") +
                   " version of the game (replay version " + std::to_string(version) + "; this game plays versions " +
                   std::to_string(kOldestReplayVersion) + " to " + std::to_string(kReplayVersion) + ")");
  if (!in.Fixed(seed, 4)) return false;
  if (in.Left() < sizeof(GameSettings)) return in.Fail("the replay is cut short");
  std::memcpy(&replay.settings, in.at, sizeof(GameSettings));
  in.at += sizeof(GameSettings);
  if (!in.Fixed(frequency, 8) || !in.Fixed(tick, 4) || !in.Fixed(width, 2) || !in.Fixed(height, 2) ||
      !in.Fixed(cursorFrame, 1) || !in.Fixed(cursorAge, 4) || !in.Fixed(ornament, 8) || !in.Fixed(score, 4) ||
      !in.Fixed(frameCount, 4))
    return false;
  const double phase = std::bit_cast<double>(ornament);
  // The negated range test also refuses a NaN phase.
  if (cursorFrame < 1 || cursorFrame > 11 || !(phase >= 0 && phase <= 7))
    return in.Fail("the replay's menu animations are out of their range");
  if (frequency < static_cast<uint64_t>(kLeastReplayCounterFrequency) ||
      frequency > static_cast<uint64_t>(kMostReplayCounterFrequency))
    return in.Fail("the replay's clock frequency is absurd (" + std::to_string(frequency) + ")");
  if (frameCount == 0) return in.Fail("the replay has no frames");
  if (frameCount > kMostReplayFrames) return in.Fail("the replay has more frames than a game can have");
  for (ReplayEnemy& enemy : replay.enemies) {
    uint64_t high, low, frame, up, countdown, age;
    if (!in.Fixed(high, 8) || !in.Fixed(low, 8) || !in.Fixed(frame, 1) || !in.Fixed(up, 1) ||
        !in.Fixed(countdown, 4) || !in.Fixed(age, 4))
      return false;
    const double h = std::bit_cast<double>(high), l = std::bit_cast<double>(low);
    // The negated form refuses NaN halves as well as values out of range.
    if (!(std::fabs(h) <= 100 && std::fabs(l) <= 1) || frame > 5 || up > 1 || countdown > 10'000)
      return in.Fail("the replay's enemies are out of their range");
    enemy.angle = static_cast<long double>(h) + l;
    enemy.frame = static_cast<uint8_t>(frame);
    enemy.frameUp = up == 1;
    enemy.turnCountdown = static_cast<int32_t>(countdown);
    enemy.frameAgeMs = static_cast<uint32_t>(age);
  }
  // Each frame takes at least three bytes, one per varint, so a count the remaining bytes cannot
  // hold is refused before reserve allocates for it; frameCount is at most ten million here, so
  // the product cannot overflow.
  if (frameCount * 3 > in.Left()) return in.Fail("the replay is cut short");   // a frame takes at least 3 bytes
  replay.seed = static_cast<uint32_t>(seed);
  replay.counterFrequency = static_cast<int64_t>(frequency);
  replay.startTick = static_cast<uint32_t>(tick);
  replay.desktopWidth = static_cast<uint16_t>(width);
  replay.desktopHeight = static_cast<uint16_t>(height);
  replay.cursorFrame = static_cast<uint8_t>(cursorFrame);
  replay.cursorAgeMs = static_cast<uint32_t>(cursorAge);
  replay.ornamentPhase = phase;
  replay.finalScore = static_cast<int32_t>(static_cast<uint32_t>(score));

  // With a clock of 1,000,000 a second this allows 86,400,000,000 counter ticks in one frame; the
  // frequency is at most 10^12, so the product stays below 2^63.
  const uint64_t mostCounterDelta = frequency * kMostReplayStepSeconds;
  replay.frames.reserve(frameCount);
  for (uint64_t f = 0; f < frameCount; ++f) {
    uint64_t counterDelta, tickDelta, eventCount;
    if (!in.Varint(counterDelta) || !in.Varint(tickDelta) || !in.Varint(eventCount)) return false;
    if (counterDelta > mostCounterDelta || tickDelta > kMostReplayStepSeconds * 1000)
      return in.Fail("frame " + std::to_string(f + 1) + " of the replay has an absurd step");
    if (eventCount > kMostReplayEventsPerFrame)
      return in.Fail("frame " + std::to_string(f + 1) + " of the replay has a flood of " + std::to_string(eventCount) +
                     " events");
    // The smallest event is a kind byte and one value byte.
    if (eventCount * 2 > in.Left()) return in.Fail("the replay is cut short");  // an event takes at least 2 bytes
    // The frame is added before its events, because AddEvent counts into the newest frame.
    replay.AddFrame(static_cast<int64_t>(counterDelta), static_cast<uint32_t>(tickDelta));
    for (uint64_t e = 0; e < eventCount; ++e) {
      ReplayEvent event;
      if (!ReadEvent(in, event)) return false;
      replay.AddEvent(event);
    }
  }
  // Version 2 files end after the last frame; the ticket is read only from version 3 on.
  if (version >= 3) {
    uint64_t ticketLength;
    if (!in.Fixed(ticketLength, 1)) return false;
    if (ticketLength > kMostReplayTicketBytes || ticketLength > in.Left()) return in.Fail("the replay's ticket is cut short");
    replay.ticket.assign(reinterpret_cast<const char*>(in.at), ticketLength);
    // Only 0-9 and a-f are accepted, so upper-case hex digits are refused; an empty ticket passes.
    for (char c : replay.ticket)
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return in.Fail("the replay's ticket is not one");
    in.at += ticketLength;
  }
  // Trailing bytes are refused in every version, so a file is read exactly to its end.
  if (in.Left() != 0) return in.Fail("the replay has bytes after its last frame");
  return true;
}
