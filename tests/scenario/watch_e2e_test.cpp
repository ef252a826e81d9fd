// The game watching a replay in its window on a private X display: at real speed it takes about the game's own
// time, at 8x about an eighth, both end with the recorded score and exit status 0, and the player's folder is
// as it was. How close the times come is measured, not judged here (the machines are shared): only far off fails.
#include <map>

#include "core/replay_file.h"
#include "e2e_support.h"
#include "watch_harness.h"

using namespace watch_harness;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_symlink()) files[name] = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file()) files[name] = testrun::ReadText(entry.path());
  }
  return files;
}

double GameSeconds(const std::string& bytes) {
  Replay replay;
  std::string error;
  if (!DecodeReplay(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), replay, error)) return 0;
  int64_t counts = 0;
  for (const ReplayFrame& frame : replay.frames) counts += frame.counterDelta;
  return static_cast<double>(counts) / static_cast<double>(replay.counterFrequency);
}

// `quorvane --root ROOT --watch FILE --speed N`, its output kept in `folder`.
pid_t StartWatching(const fs::path& root, const fs::path& file, int speed, const fs::path& folder) {
  const std::string game = (e2e::kGameDir / "quorvane").string(), out = (folder / "watch.out").string(),
                    err = (folder / "watch.err").string(), rootText = root.string(), fileText = file.string(),
                    speedText = std::to_string(speed);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const char* argv[] = {game.c_str(), "--root", rootText.c_str(), "--watch", fileText.c_str(), "--speed",
                        speedText.c_str(), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

double Reported(const std::string& out, const std::string& key) {
  const size_t at = out.find(key + " ");
  return at == std::string::npos ? -1 : std::stod(out.substr(at + key.size() + 1));
}
}  // namespace

TEST(WatchEndToEnd, AReplayPlaysInTheWindowAtRealSpeedAndEightTimesFasterToTheSameScore) {
  if (!e2e::ToolExists("import")) GTEST_SKIP() << "ImageMagick missing";
  const RecordedGame game = RecordAGame();
  ASSERT_FALSE(game.bytes.empty());
  const double length = GameSeconds(game.bytes);
  ASSERT_GT(length, 5.0);
  const e2e::PrivateDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no X display (the test command runs these under xvfb-run)";

  const fs::path folder = testrun::FreshFolder("watch-e2e");
  const fs::path root = e2e::PrivateWorkingFolder(folder);
  const fs::path file = folder / "game.qrp";
  std::ofstream(file, std::ios::binary) << game.bytes;
  const auto before = Files(root);

  double atRealSpeed = 0;
  for (const int speed : {1, 8}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    const pid_t watching = StartWatching(root, file, speed, folder);
    ASSERT_GT(watching, 0);
    e2e::GameEnder ender(watching);
    if (speed == 1) {
      // A picture of the game half-way, kept to look at: the field, the bat and the caption.
      std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(length * 500)) + 3s);
      testrun::Run({"/usr/bin/import", "-window", "root", (folder / "mid-replay.png").string()}, folder);
      EXPECT_TRUE(fs::exists(folder / "mid-replay.png"));
    }
    const int status = e2e::WaitForExit(watching, std::chrono::seconds(static_cast<int>(length * 4) + 60));
    const std::string out = testrun::ReadText(folder / "watch.out");
    ASSERT_EQ(status, 0) << out << testrun::ReadText(folder / "watch.err");
    EXPECT_EQ(Reported(out, "replay-score"), game.score) << out;
    EXPECT_EQ(Reported(out, "replay-frames"), game.frames) << out;
    // Never faster than the speed asked for. Slower only as far as a loaded machine explains: a starved game
    // takes longer at either speed, so 8x is judged against the real speed's run.
    const double took = Reported(out, "replay-seconds");
    std::printf("watched a %.2f s game at %dx in %.2f s\n", length, speed, took);
    EXPECT_GE(took, length / speed * 0.95) << out;
    if (speed == 1) {
      EXPECT_LE(took, length * 4 + 20) << out;
      atRealSpeed = took;
    } else {
      EXPECT_LE(took, atRealSpeed * 0.75) << out;
    }
  }
  EXPECT_EQ(Files(root), before) << "nothing of the player's is written";
  if (!HasFailure()) fs::remove_all(folder);
}
