// The real game in a real window on an X display of the test's own: a record is sent to a score server that takes
// the request and never answers, and the window is closed (or the game told to terminate) while the sending runs.
// The game ends at once and cleanly, long before the sending's time-out, with the record kept.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "e2e_support.h"
#include "hostile_server.h"
#include "records_harness.h"
#include "x_close_request.h"

namespace {
using namespace e2e;
using namespace records_harness;

void Key(const fs::path& folder, const std::string& window, const char* key) {
  testrun::Run({"/usr/bin/xdotool", "windowfocus", "--sync", window}, folder);
  testrun::Run({"/usr/bin/xdotool", "key", key}, folder);
}

// Whether the window shows the bat: many bright pixels in the bat's band (rows 525 to 560 of the picture), which
// the menus leave dark.
bool BatShown(const fs::path& folder, const std::string& window) {
  int x = 0, y = 0;
  std::istringstream geometry(testrun::Run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", window}, folder).out);
  for (std::string line; std::getline(geometry, line);) {
    if (line.starts_with("X=")) x = std::atoi(line.c_str() + 2);
    if (line.starts_with("Y=")) y = std::atoi(line.c_str() + 2);
  }
  const fs::path picture = folder / "look.ppm";
  testrun::Run({"/usr/bin/import", "-window", "root", "-depth", "8", picture.string()}, folder);
  const std::string ppm = testrun::ReadText(picture);
  int width = 0, height = 0, maxValue = 0, used = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &used) != 3) return false;
  const size_t start = static_cast<size_t>(used) + 1;
  int bright = 0;
  for (int row = y + 525; row < y + 560 && row < height; ++row)
    for (int column = x + 200; column < x + 600 && column < width; ++column) {
      const size_t i = start + (static_cast<size_t>(row) * width + column) * 3;
      if (i + 2 < ppm.size() && uint8_t(ppm[i]) > 150 && uint8_t(ppm[i + 1]) > 150 && uint8_t(ppm[i + 2]) > 150)
        ++bright;
    }
  return bright >= 200;
}

enum class Ending { CloseRequest, Termination };

// Plays to a record, sends it to a server that never answers, and ends the game while the sending waits.
void SendThenEnd(Ending ending) {
  HostileServer server(Hostility::Stall);
  const fs::path folder = testrun::FreshFolder(ending == Ending::CloseRequest ? "e2e-sending-close" : "e2e-sending-term");
  const fs::path root = PrivateWorkingFolder(folder);
  {
    const Bytes table = TableBytes(LowTable());
    std::ofstream(root / "data" / "records.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    fs::remove(root / "data" / "online.ini");     // linked to the generated file: replaced, not written through
    // The longest time-out there is: a game whose end waited for the sending would take a minute.
    std::ofstream(root / "data" / "online.ini") << "ScoreServer=" << server.Base() << "\nRequestTimeoutMs=60000\n";
  }
  const pid_t game = StartGame(root, folder);
  ASSERT_GT(game, 0);
  const GameEnder ender(game);
  auto screen = [&](const char* name) {
    testrun::Run({"/usr/bin/import", "-window", "root", (folder / name).string()}, folder);
    return folder / name;
  };
  std::string window;
  WaitUntil(60s, [&] { return !(window = VisibleGameWindow(game, folder)).empty(); },
            [] { std::this_thread::sleep_for(100ms); });
  ASSERT_FALSE(window.empty()) << "no window: " << screen("no-window.png") << testrun::ReadText(folder / "game.err");

  // The pointer off the window's buttons. Enter, once the menu takes keys, starts a game (the bat shows); Esc and
  // yes (the first button) end it at once with a score of 0, which the table takes at rank 8.
  testrun::Run({"/usr/bin/xdotool", "mousemove", "0", "0"}, folder);
  const bool playing = WaitUntil(
      60s, [&] { return BatShown(folder, window); },
      [&] {
        Key(folder, window, "Return");
        std::this_thread::sleep_for(1500ms);
      });
  ASSERT_TRUE(playing) << "no game started: " << screen("no-game.png");
  Key(folder, window, "Escape");
  std::this_thread::sleep_for(1500ms);
  Key(folder, window, "Return");
  // After the game-over picture the name entry: Enter on the (empty) name, on the second text and on OK stores
  // the record (the file is rewritten) and the send offer shows.
  const std::string before = testrun::ReadText(root / "data" / "records.dat");
  const bool stored = WaitUntil(
      30s, [&] { return testrun::ReadText(root / "data" / "records.dat") != before; },
      [&] {
        Key(folder, window, "Return");
        std::this_thread::sleep_for(800ms);
      });
  ASSERT_TRUE(stored) << "no record stored: " << screen("no-record.png");
  // Yes (the first button, the pointer kept off both) sends: the server takes the first request and never answers.
  testrun::Run({"/usr/bin/xdotool", "mousemove", "0", "0"}, folder);
  std::this_thread::sleep_for(1s);
  Key(folder, window, "Return");
  ASSERT_TRUE(WaitUntil(10s, [&] { return server.Requests.load() == 1; }, [] { std::this_thread::sleep_for(50ms); }))
      << "no sending: " << screen("no-sending.png");
  std::this_thread::sleep_for(1s);
  const fs::path sending = screen("sending.png");

  const auto start = std::chrono::steady_clock::now();
  if (ending == Ending::CloseRequest) ASSERT_TRUE(RequestWindowClose(window));
  else kill(game, SIGTERM);
  const int status = WaitForExit(game, 20s);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(status, 0) << testrun::ReadText(folder / "game.err");
  // A few seconds: the end itself, and the leak check of the sanitizers on a busy machine.
  EXPECT_LT(seconds, 10.0) << "the sending's time-out must not hold the game";
  testing::Test::RecordProperty("seconds_to_end", std::to_string(seconds));
  auto expected = LowTable();
  expected.insert(expected.begin() + 7, Entry{{}, 0});      // the name left empty
  expected.pop_back();
  const Bytes table = TableBytes(expected);
  EXPECT_EQ(testrun::ReadText(root / "data" / "records.dat"), std::string(table.begin(), table.end())) << sending;
  if (!testing::Test::HasFailure() && !std::getenv("QUORVANE_KEEP_TEST_FILES")) fs::remove_all(folder);
}

// Why these tests cannot run here, or "".
std::string Missing(const PrivateDisplay& display) {
  if (!ToolExists("xdotool") || !ToolExists("import")) return "xdotool or ImageMagick's import missing";
  if (!display.Ready()) return "no X display (the test command runs these under xvfb-run)";
  return "";
}

TEST(SendingEndToEnd, ClosingTheWindowWhileASendingStallsEndsTheGameAtOnceAndKeepsTheRecord) {
  const PrivateDisplay display;
  if (const std::string why = Missing(display); !why.empty()) GTEST_SKIP() << why;
  SendThenEnd(Ending::CloseRequest);
}

TEST(SendingEndToEnd, ATerminationRequestWhileASendingStallsEndsTheGameAtOnceAndKeepsTheRecord) {
  const PrivateDisplay display;
  if (const std::string why = Missing(display); !why.empty()) GTEST_SKIP() << why;
  SendThenEnd(Ending::Termination);
}
}  // namespace
