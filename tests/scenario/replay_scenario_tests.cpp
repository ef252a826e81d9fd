// Replays through the real game loop: a scripted game (keys, the mouse, a pause) is recorded by the game as
// it is played; the harness plays the recording back and reaches the same state, and a game that made a
// record leaves its replay beside the records.
#include <filesystem>
#include <string>
#include <vector>

#include "records_harness.h"

using namespace records_harness;
namespace fs = std::filesystem;

namespace {
constexpr int kStep = 2;
constexpr int kPlayFrom = kMenuReady + 230;          // the level's caption is over

// A game with the keys and the mouse and a pause, played until it is over (its lives lost, then the name
// entry, accepted with the default name, and the send offer answered no); `over` is the frame the game
// ended in, once known.
std::vector<std::string> PlayedGame(int over) {
  std::vector<std::string> s{Press(kStart, kEnter)};
  for (int f = kPlayFrom; f < kPlayFrom + 3000; f += 37) s.push_back(Press(f, kFire));
  for (int f = kPlayFrom + 10; f < kPlayFrom + 3000; f += 180) {
    s.push_back(Down(f, kLeft));
    s.push_back(Up(f + 50, kLeft));
    s.push_back(At(f + 60, "mouse move 300 400"));
    s.push_back(At(f + 61, "mouse move 700 420"));
    s.push_back(At(f + 75, "mouse click 0"));
    s.push_back(Down(f + 90, kRight));
    s.push_back(Up(f + 140, kRight));
  }
  s.push_back(Press(kPlayFrom + 300, Key::P));         // paused for a while, then on again
  s.push_back(Press(kPlayFrom + 340, Key::P));
  std::vector<std::string> played;
  for (const std::string& line : s)                    // nothing of the game's input reaches the name entry
    if (over == 0 || std::stoi(line) < over) played.push_back(line);
  for (int f : {over + 10, over + 14, over + 18}) played.push_back(Press(f, kEnter));
  played.push_back(Press(over + 24, kEsc));
  return played;
}

// The state when the game ends, without what counts the harness's frames (which a playback counts from
// its own start).
nlohmann::json GameEndState(nlohmann::json state) {
  state.erase("frame");
  state["replay"].erase("last_ended_at_frame");
  return state;
}
}  // namespace

TEST(ReplayScenario, ARecordedGamePlaysBackToTheSameStateAndItsRecordKeepsItsReplay) {
  RecordsRoot recorded(LowTable());
  // Where the game ends depends on the play: a first run finds it, the second (the same run) stops there.
  const auto first = recorded.Run(PlayedGame(0), kPlayFrom + 3000, kStep, 11, "", 120);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const int over = first.state["replay"]["last_ended_at_frame"];
  ASSERT_GT(over, kPlayFrom) << "the scripted game ends";
  const fs::path atEnd = recorded.Path() / "at-end.json";
  const auto run = recorded.Run(PlayedGame(over), over + 30, kStep, 11,
                                "--state-at " + std::to_string(over) + ":'" + atEnd.string() + "'", 120);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.state["screen_state_name"], "ssRecords");
  const nlohmann::json ended = nlohmann::json::parse(testrun::ReadText(atEnd));
  ASSERT_EQ(ended["screen_state_name"], "ssTypeName");
  const int score = ended["replay"]["last_score"];
  EXPECT_GT(score, 0) << "the scripted game breaks blocks";

  // The last game's replay, and the same bytes beside the records under the record's score.
  const fs::path replays = recorded.Path() / "data" / "replays";
  const std::string last = testrun::ReadText(replays / "last.qrp");
  ASSERT_FALSE(last.empty());
  std::vector<fs::path> kept;
  for (const auto& file : fs::directory_iterator(replays))
    if (file.path().filename() != "last.qrp") kept.push_back(file.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].filename().string().starts_with(std::to_string(score) + "-"));
  EXPECT_EQ(testrun::ReadText(kept[0]), last);

  // Played back on a folder of its own, from the same table: the same state when the game ends.
  RecordsRoot player(LowTable());
  fs::copy_file(replays / "last.qrp", player.Path() / "game.qrp");
  const auto back = player.Run({}, 1, 1, 3, "--replay '" + (player.Path() / "game.qrp").string() + "'", 120);
  ASSERT_EQ(back.exitCode, 0) << back.output;
  EXPECT_TRUE(GameEndState(back.state) == GameEndState(ended))
      << "what the playback changed: " << nlohmann::json::diff(GameEndState(ended), GameEndState(back.state)).dump();
  // Recorded again as it was played back: the same file.
  EXPECT_EQ(testrun::ReadText(player.Path() / "data" / "replays" / "last.qrp"), last);
}

TEST(ReplayScenario, AnAlteredOrForeignReplayIsRefusedOrDoesNotPlayBack) {
  RecordsRoot root(LowTable());
  const fs::path file = root.Path() / "bad.qrp";
  std::ofstream(file, std::ios::binary) << "QRPL\x07";
  const auto refused = root.Run({}, 1, 1, 3, "--replay '" + file.string() + "'", 60);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("cannot be played"), std::string::npos) << refused.output;
}

// Replays checked by the score server: the game's sending, with its third request, against a real server on
// 127.0.0.1 that plays replays back in the test's game folder.
#include <httplib.h>

#include <algorithm>

#include <chrono>
#include <thread>

#include "core/replay_file.h"
#include "online/conn_thread.h"
#include "platform/http_client.h"
#include "server_process.h"

namespace {
// The game's worker sends `record` (with its replay) and waits for its outcome.
TSubmissionOutcome Send(const std::string& base, TSubmissionRecord record) {
  platform::THttpClient client;
  std::atomic<uint8_t> outcome{soPending};
  TOnlineSettings settings = DefaultOnlineSettings();
  settings.ScoreServer = base;
  TConnThread worker(client, settings, std::move(record), outcome);
  worker.Start();
  worker.Wait();
  return static_cast<TSubmissionOutcome>(outcome.load());
}

}  // namespace

// Verified means the server chose the game: the harness's game fetches its ticket in the menus from a server
// that gives every ticket one seed, plays on it and names it in its replay, which verifies its record. The same
// replay for a second entry, the same inputs under another seed, and impossible clocks do not verify.
TEST(ReplayServer, AGamePlayedOnItsTicketIsVerifiedAndNothingElseIs) {
  RecordsRoot game(LowTable());
  ScoreServerProcess server;
  const std::string database = (game.Path() / "scores.sqlite").string();
  ASSERT_TRUE(server.Start(QUORVANE_SCORES_BIN, database,
                           {"--game-root", game.Path().string(), "--check-seconds", "120", "--test-seed", "11"}));
  game.WithOnlineSettings("ScoreServer=" + server.Base() +
                          "\nScoreKey=Q\nSymbolAlphabet=0123456789abcdefghjkmnpqrstvwxyz\n");
  fs::remove(game.Path() / "data" / "preferences.ini");
  std::ofstream(game.Path() / "data" / "preferences.ini") << "online_scores=yes\n";

  // Played with the pad beside the keys and the mouse: the stick steers the bat a while and the right shoulder
  // fires, so that the server's playback has the pad's events to follow too.
  std::vector<std::string> script = PlayedGame(0);
  script.push_back(At(kStart - 20, "pad attach"));
  for (int f = kPlayFrom + 20; f < kPlayFrom + 1100; f += 240) {
    script.push_back(At(f, "pad axis leftx 24000"));
    script.push_back(At(f + 60, "pad axis leftx -16000"));
    script.push_back(At(f + 120, "pad axis leftx 0"));
    script.push_back(At(f + 130, "pad press rightshoulder"));
  }
  std::stable_sort(script.begin(), script.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
  const auto played = game.Run(script, kPlayFrom + 1200, kStep, 11, "", 120);
  ASSERT_EQ(played.exitCode, 0) << played.output;
  const int score = played.state["replay"]["last_score"];
  ASSERT_GT(score, 0);
  const std::string replay = testrun::ReadText(game.Path() / "data" / "replays" / "last.qrp");
  Replay decoded;
  std::string error;
  ASSERT_TRUE(DecodeReplay(reinterpret_cast<const uint8_t*>(replay.data()), replay.size(), decoded, error)) << error;
  ASSERT_EQ(decoded.ticket.size(), 32u) << "the game was played on a ticket";
  EXPECT_TRUE(std::any_of(decoded.events.begin(), decoded.events.end(),
                          [](const ReplayEvent& e) { return e.kind == ReplayEventKind::PadAxis; }))
      << "the pad's moves are in the replay";
  EXPECT_EQ(decoded.seed, 11u);
  // The harness plays faster than the clock: a game's length must fit the ticket's age, so the sending waits
  // as long as the game lasted.
  double playedMs = 0;
  for (const ReplayFrame& frame : decoded.frames) playedMs += frame.tickDelta;
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int64_t>(playedMs) + 1000));

  httplib::Client client("127.0.0.1", server.Port);
  auto freshTicket = [&] {
    auto reply = client.Get("/cgi/version.pl?ticket&prg=Quorvane");
    return reply && reply->status == 200 ? TokenFromReply(reply->body) : std::string();
  };
  auto encoded = [](const Replay& r) {
    const std::vector<uint8_t> bytes = EncodeReplay(r);
    return std::string(bytes.begin(), bytes.end());
  };
  Replay otherSeed = decoded;                          // the same inputs on a fresh ticket, under another seed
  otherSeed.ticket = freshTicket();
  otherSeed.seed = 12;
  Replay frozen = decoded;                             // a fresh ticket, and a millisecond tick that stands still
  frozen.ticket = freshTicket();
  for (ReplayFrame& frame : frozen.frames) frame.tickDelta = 0;
  ASSERT_EQ(otherSeed.ticket.size(), 32u);

  EXPECT_EQ(Send(server.Base(), {"\x90\xAE\xA1", score, "", replay}), soDone);
  EXPECT_EQ(Send(server.Base(), {"\x88\x82", score, "", replay}), soDone);
  EXPECT_EQ(Send(server.Base(), {"\x80", score, "", encoded(otherSeed)}), soDone);
  EXPECT_EQ(Send(server.Base(), {"\x81", score, "", encoded(frozen)}), soDone);

  // Every check ends (each logs its verdict); the table then ranks the first entry only.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::string log;
  while (testrun::CountOf(log = testrun::ReadText(database + ".log"), "replay for ") < 4 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(testrun::CountOf(log, "replay for "), 4) << log;
  EXPECT_EQ(testrun::CountOf(log, ": verified"), 1) << log;
  EXPECT_EQ(testrun::CountOf(log, "spent on another replay"), 1) << log;
  EXPECT_EQ(testrun::CountOf(log, "its ticket's seed"), 1) << log;
  EXPECT_EQ(testrun::CountOf(log, "clocks are not a game's"), 1) << log;

  auto table = client.Get("/cgi/version.pl?prg=Quorvane&show&type=0&format=json");
  ASSERT_TRUE(table);
  const auto json = nlohmann::json::parse(table->body);
  ASSERT_EQ(json["all_time"].size(), 1u) << table->body;
  EXPECT_EQ(json["all_time"][0]["name"], "Роб");
  EXPECT_EQ(json["all_time"][0]["score"], score);
  EXPECT_EQ(json["all_time"][0]["verified"], true);
  EXPECT_EQ(json["unverified"]["all_time"].size(), 3u) << table->body;
  auto page = client.Get("/cgi/version.pl?prg=Quorvane&show&type=0");
  ASSERT_TRUE(page);
  EXPECT_EQ(testrun::CountOf(page->body, "<span class=\"verified\" title="), 2)
      << "the entry in both tables, once each";

  // The verified entry's replay downloads as it was sent, as a file the game opens; the other's is not served.
  std::string address, other;
  for (const auto& row : json["all_time"])
    (row["verified"] == true ? address : other) = row["replay"].is_null() ? "" : row["replay"].get<std::string>();
  ASSERT_EQ(address.rfind("/cgi/version.pl?prg=Quorvane&watch=", 0), 0u) << table->body;
  EXPECT_TRUE(other.empty()) << table->body;
  auto download = client.Get(address);
  ASSERT_TRUE(download);
  EXPECT_EQ(download->status, 200);
  EXPECT_TRUE(download->body == replay) << "byte for byte";
  EXPECT_EQ(download->get_header_value("Content-Type"), "application/x-quorvane-replay");
  // (The client gives the header's UTF-8 name decoded; the name's encoding is the server tests' business.)
  EXPECT_EQ(download->get_header_value("Content-Disposition")
                .rfind("attachment; filename=\"quorvane-" + std::to_string(score) + "-___.qrp\"; filename*=UTF-8''", 0),
            0u)
      << download->get_header_value("Content-Disposition");
  const std::string verifiedId = address.substr(address.rfind('=') + 1);
  auto unverified = client.Get(std::string("/cgi/version.pl?prg=Quorvane&watch=") + (verifiedId == "1" ? "2" : "1"));
  ASSERT_TRUE(unverified);
  EXPECT_EQ(unverified->status, 404);
  EXPECT_EQ(testrun::CountOf(page->body, "?prg=Quorvane&amp;watch=" + verifiedId + "\""), 2)
      << "the link in both tables";

  // A second replay for an entry, or one for no entry, is refused; the server goes on answering.
  auto again = client.Post("/cgi/version.pl?replay&prg=Quorvane&p=00000000000000000000000000000000", replay,
                           "application/octet-stream");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 404);
  auto junk = client.Post("/cgi/version.pl?replay&prg=Quorvane&p=0123", "QRPL", "application/octet-stream");
  ASSERT_TRUE(junk);
  EXPECT_EQ(junk->status, 404);                        // no entry has that token: the body is not even read
}
