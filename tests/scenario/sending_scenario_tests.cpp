// Sending a record to servers that misbehave, through the whole game: the harness plays to a record, a name is
// typed, yes sends it to a fake server of the test's own on 127.0.0.1, at the network's own pace while the frames
// go on. Whatever the server does, the retry question comes within the time-out, and Esc opens the records panel
// with the new record kept.
#include <string>
#include <vector>

#include "hostile_server.h"
#include "records_harness.h"

using namespace records_harness;

namespace {
constexpr int kTimeoutMs = 2000;                   // the time-out of the folder's online settings
constexpr int kSend = kAccept + 8;
// Frames in ssSubmitting take at least 13 ms of real time: by this frame the time-out is long past, on any machine.
constexpr int kGiveUp = kSend + (kTimeoutMs + 4000) / 13;

// The first frame of each screen in the run's log of screens, and its real time in ms; -1 when never reached.
struct ScreenSeen { int frame = -1; double ms = -1; };
ScreenSeen FirstSeen(const nlohmann::json& state, const std::string& screen) {
  for (const auto& change : state["live_sending"]["screens"])
    if (change["screen_state_name"] == screen) return {change["frame"].get<int>(), change["ms"].get<double>()};
  return {};
}

TEST(SendingScenario, AServerThatMisbehavesLeadsToTheRetryQuestionAndEscKeepsTheRecord) {
  struct Case { Hostility how; const char* what; bool slow; };
  const Case cases[] = {
      {Hostility::Closed, "nothing listens on the port", false},
      {Hostility::Stall, "a server that accepts and says nothing", true},
      {Hostility::NotOk, "an answer without OK", false},
      {Hostility::Huge, "an answer of 10 MB", false},
      {Hostility::Trickle, "an answer that stalls past the time-out", true},
      {Hostility::DropHalfWay, "a connection dropped half way", false},
  };
  auto expected = LowTable();
  expected.insert(expected.begin() + 7, Entry{kTypedName, 0});
  expected.pop_back();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostileServer server(c.how);
    RecordsRoot root(LowTable());
    root.WithOnlineSettings("ScoreServer=" + server.Base() + "\nRequestTimeoutMs=" + std::to_string(kTimeoutMs) + "\n");
    // Yes on the offer sends (the pointer rests on no, Left highlights yes); Esc answers the retry question.
    const auto script = With(TypeAndAccept(), {At(kAccept + 2, "mouse move 500 350"), Press(kAccept + 4, kLeft),
                                               Press(kSend, kEnter), Press(kGiveUp, kEsc)});
    const auto run = root.Run(script, kGiveUp + 20, 1, 7, "--live-sending", 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const ScreenSeen sending = FirstSeen(run.state, "ssSubmitting"), failed = FirstSeen(run.state, "ssSubmitFailed");
    ASSERT_EQ(sending.frame, kSend) << run.state["live_sending"].dump();
    ASSERT_GT(failed.frame, sending.frame) << run.state["live_sending"].dump();
    ASSERT_LT(failed.frame, kGiveUp) << "no retry question before Esc: " << run.state["live_sending"].dump();
    // Within the time-out (and a little for a busy machine)...
    EXPECT_LT(failed.ms - sending.ms, kTimeoutMs + 1500.0);
    if (c.slow) {
      // ...which a silent or trickling server uses up, while the frames went on: many of them, none long.
      EXPECT_GT(failed.ms - sending.ms, kTimeoutMs - 200.0);
      EXPECT_GT(failed.frame - sending.frame, 20);
      EXPECT_LT(run.state["live_sending"]["longest_sending_frame_ms"].get<double>(), kTimeoutMs / 2.0);
    }
    // The score itself is never sent after a failed first request (the game may ask for a ticket once agreed).
    EXPECT_EQ(server.ScoreRequests.load(), 0);

    EXPECT_EQ(run.state["screen_state_name"], "ssRecords");
    EXPECT_TRUE(run.state["records_menu"]["shown"].get<bool>());
    EXPECT_EQ(run.state["records"][7]["name"], "Роб");
    EXPECT_EQ(root.RecordsFile(), TableBytes(expected));
  }
}
}  // namespace
