// The replay file: what is written reads back the same, and every kind of damaged or hostile file is refused
// with a message rather than a crash or an allocation the file does not justify.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "core/replay_file.h"
#include "core/replay_store.h"
#include "platform/platform.h"

namespace {

Replay SmallReplay() {
  Replay r;
  r.seed = 0xdeadbeef;
  r.settings = DefaultSettings();
  r.counterFrequency = 1'000'000'000;
  r.startTick = 4'000'000'000u;
  r.desktopWidth = 1920;
  r.desktopHeight = 1080;
  r.finalScore = 12345;
  r.ticket = "0123456789abcdef0123456789abcdef";
  // A direction a double cannot hold exactly comes back exactly.
  r.enemies[4] = ReplayEnemy{std::numbers::pi_v<long double> + 1e-18L, 3, true, 123, 77};
  r.AddFrame(13'000'000, 13);
  r.AddEvent({ReplayEventKind::KeyDown, 57});
  r.AddEvent({ReplayEventKind::MouseMove, 0, 0, 0.25f, 1.0f});
  r.AddFrame(0, 0);
  r.AddFrame(2'000'000'000, 2000);
  r.AddEvent({ReplayEventKind::KeyUp, 57});
  r.AddEvent({ReplayEventKind::ButtonDown, 1});
  r.AddEvent({ReplayEventKind::ButtonUp, 0});
  r.AddEvent({ReplayEventKind::Cursor, -5, 1079});
  r.AddEvent({ReplayEventKind::Reseed, static_cast<int32_t>(0x80000001u)});
  return r;
}

// Offsets of the header's fields, as the format lays them out.
constexpr size_t kVersionAt = 4, kFrequencyAt = 46, kCursorAt = 62, kFrameCountAt = 79, kEnemiesAt = 83, kFramesAt = 83 + 9 * 26;

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  const Replay written = SmallReplay();
  const std::vector<uint8_t> bytes = EncodeReplay(written);
  Replay read;
  std::string error;
  ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), read, error)) << error;
  EXPECT_TRUE(read == written);
  EXPECT_EQ(read.frames[2].eventCount, 5u);
  EXPECT_EQ(static_cast<uint32_t>(read.events.back().a), 0x80000001u);
  EXPECT_EQ(std::memcmp(bytes.data(), "QRPL", 4), 0);
}

// A replay of a game before tickets (version 2: no ticket after the frames) still plays, without a ticket.
TEST(ReplayFile, AnOlderReplayWithoutATicketStillReads) {
  Replay written = SmallReplay();
  std::vector<uint8_t> bytes = EncodeReplay(written);
  bytes[kVersionAt] = 2;
  bytes.resize(bytes.size() - 1 - written.ticket.size());
  Replay read;
  std::string error;
  ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), read, error)) << error;
  EXPECT_EQ(read.ticket, "");
  written.ticket.clear();
  EXPECT_TRUE(read == written);
}

TEST(ReplayFile, AFrameCostsAFewBytes) {
  // An hour of play at 77 frames a second with no input stays small: 3 bytes a frame.
  Replay r = SmallReplay();
  const size_t before = EncodeReplay(r).size();
  for (int i = 0; i < 1000; ++i) r.AddFrame(13'000'000, 13);
  EXPECT_LE(EncodeReplay(r).size() - before, 1000u * 6);
}

struct Hostile {
  const char* what;
  std::vector<uint8_t> bytes;
  const char* message;               // a part of the refusal
};

std::vector<Hostile> HostileFiles() {
  const std::vector<uint8_t> good = EncodeReplay(SmallReplay());
  std::vector<Hostile> cases;
  auto edited = [&](const char* what, const char* message, auto edit) {
    std::vector<uint8_t> bytes = good;
    edit(bytes);
    cases.push_back({what, bytes, message});
  };
  cases.push_back({"empty", {}, "not a replay"});
  cases.push_back({"another file", {'P', 'K', 3, 4, 0, 0}, "not a replay"});
  for (size_t cut : {size_t{5}, size_t{40}, kFramesAt, kFramesAt + 3, good.size() - 1})
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut), "cut short"});
  edited("bytes after the end", "after its last frame", [](auto& b) { b.push_back(0); });
  edited("wrong version", "version 4", [](auto& b) { b[kVersionAt] = 4; });
  edited("a version before replays were kept", "version 1", [](auto& b) { b[kVersionAt] = 1; });
  edited("no clock", "frequency", [](auto& b) { std::fill(b.begin() + kFrequencyAt, b.begin() + kFrequencyAt + 8, 0); });
  // A counter of 1 Hz: no real clock, and a playback's opening would never end on it.
  edited("a one-hertz clock", "frequency", [](auto& b) {
    std::fill(b.begin() + kFrequencyAt, b.begin() + kFrequencyAt + 8, 0);
    b[kFrequencyAt] = 1;
  });
  edited("a pointer picture the menu does not have", "animations", [](auto& b) { b[kCursorAt] = 12; });
  edited("an enemy's animation frame it does not have", "enemies", [](auto& b) { b[kEnemiesAt + 16] = 9; });
  edited("no frames", "no frames", [](auto& b) { Put32(b, kFrameCountAt, 0); });
  edited("frames the file cannot hold", "cut short", [](auto& b) { Put32(b, kFrameCountAt, 1'000'000); });
  edited("more frames than a game", "more frames", [](auto& b) { Put32(b, kFrameCountAt, 0xffffffff); });
  edited("absurd step", "absurd step", [](auto& b) {
    // Frame 1's counter delta becomes 2^62 counts: the varint of 9 bytes replaces its 4.
    std::vector<uint8_t> huge = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x40};
    b.erase(b.begin() + kFramesAt, b.begin() + kFramesAt + 4);
    b.insert(b.begin() + kFramesAt, huge.begin(), huge.end());
  });
  edited("a number that never ends", "too large", [](auto& b) {
    b.resize(kFramesAt);
    b.insert(b.end(), 12, 0xff);
  });
  edited("a ticket that is not one", "ticket", [](auto& b) { b[b.size() - 5] = '/'; });
  edited("unknown event", "unknown kind", [](auto& b) { b[kFramesAt + 6] = 99; });
  edited("pointer outside the picture", "outside the picture", [](auto& b) { b[kFramesAt + 9 + 3] = 0x40; });
  {
    // A flood: one frame announcing 100,000 key presses (and holding them).
    std::vector<uint8_t> flood(good.begin(), good.begin() + kFramesAt);
    Put32(flood, kFrameCountAt, 1);
    flood.insert(flood.end(), {0x80, 0x80, 0x01, 13, 0xa0, 0x8d, 0x06});
    for (int i = 0; i < 100000; ++i) flood.insert(flood.end(), {1, 57});
    cases.push_back({"a flood of events", flood, "flood"});
  }
  cases.push_back({"oversized", std::vector<uint8_t>(kMostReplayBytes + 1, 0), "larger than"});
  return cases;
}

TEST(ReplayFile, HostileFilesAreRefusedWithAMessage) {
  for (const Hostile& file : HostileFiles()) {
    Replay read;
    std::string error;
    EXPECT_FALSE(DecodeReplay(file.bytes.data(), file.bytes.size(), read, error)) << file.what;
    EXPECT_NE(error.find(file.message), std::string::npos) << file.what << ": " << error;
  }
}

TEST(ReplayStore, RecordReplaysFollowTheTable) {
  const auto root = std::filesystem::temp_directory_path() / ("replay-store-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "data");
  platform::SetRoot(root.string());
  platform::SetPlayerFolder("");
  const auto folder = root / "data" / "replays";

  RecordsTable table = DefaultRecords();
  const int32_t score = table.Entries[0].Score + 1;
  KeepLastReplay(EncodeReplay(SmallReplay()), score, "a");
  EXPECT_TRUE(std::filesystem::exists(folder / "last.qrp"));
  KeepRecordReplay(score);
  EXPECT_FALSE(RecordReplayBytes().empty());
  KeepRecordReplay(score + 1);                     // not the last game's score: nothing to keep or send
  EXPECT_TRUE(RecordReplayBytes().empty());
  KeepRecordReplay(score);
  KeepLastReplay(EncodeReplay(SmallReplay()), score, "b");
  KeepRecordReplay(score);                         // a second game with the same score

  table.Entries[0].Score = score;                  // one entry of that score: the newest replay stays
  PruneRecordReplays(table);
  EXPECT_TRUE(std::filesystem::exists(folder / (std::to_string(score) + "-b.qrp")));
  EXPECT_FALSE(std::filesystem::exists(folder / (std::to_string(score) + "-a.qrp")));
  PruneRecordReplays(DefaultRecords());            // the entry left the table
  EXPECT_FALSE(std::filesystem::exists(folder / (std::to_string(score) + "-b.qrp")));
  EXPECT_TRUE(std::filesystem::exists(folder / "last.qrp"));

  EXPECT_EQ(RecordReplayScore("120-00ff.qrp"), 120);
  for (const char* other : {"last.qrp", "-1.qrp", "12a-0.qrp", "12-0.dat"}) EXPECT_EQ(RecordReplayScore(other), -1) << other;
  std::filesystem::remove_all(root);
}

}  // namespace
