// The real game in a real window on an X display with a window manager (openbox): the window's first size fits
// the desktop, a window resized by the desktop shows the whole picture scaled and letterboxed and its menu answers
// the pointer at the scaled places, and the size the player chose comes back at the next start.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <fstream>

#include "e2e_support.h"

using namespace e2e;

namespace {

// Returns only the tool's standard output and ignores its exit status, so callers judge success by
// what they read back: ClientSize parses the text, and the tests poll until the window agrees.
std::string Xdotool(const fs::path& folder, std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/bin/xdotool");
  return testrun::Run(args, folder).out;
}

// The game started with extra options on its command line.
pid_t StartGameWith(const fs::path& root, const fs::path& folder, const std::vector<std::string>& extra) {
  // Built like StartGame's command line but without "--lang ru", so the caller's `extra` options
  // are the only ones added after the private root.
  std::vector<std::string> argv{(kGameDir / "quorvane").string(), "--root", root.string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  std::vector<char*> args;
  // The char pointers point into `argv`'s strings, which stay alive until this function returns
  // and so outlive the posix_spawn call.
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  const std::string err = (folder / "game.err").string(), out = (folder / "game.out").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = -1;
  // -1 when the spawn fails; the tests stop on it with ASSERT_GT before doing anything with the
  // pid.
  if (posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// An X display of the test's own of `screen` (Xvfb's WxHxD) with openbox on it; DISPLAY points at it meanwhile.
class SizedDisplay {
public:
  // Tries up to 20 display numbers from 40 + pid % 400 (pid 12345 gives 385 to 404), skipping any
  // number with an existing socket or lock file. It stops after the first spawn that starts, then
  // waits for the server to answer and for openbox to announce itself. `ready_` stays false on any
  // failure.
  explicit SizedDisplay(const std::string& screen) {
    if (const char* display = std::getenv("DISPLAY")) previous_ = display;
    // Leaving early keeps DISPLAY as it was; the destructor still restores `previous_`.
    if (!ToolExists("Xvfb") || !ToolExists("openbox") || !ToolExists("xprop")) return;
    for (int number = 40 + getpid() % 400; number < 40 + getpid() % 400 + 20 && server_ <= 0; ++number) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        continue;
      const std::string name = ":" + std::to_string(number);
      // A positive pid only means Xvfb started, not that it accepts clients; the xprop poll below
      // checks that.
      server_ = SpawnQuietly({"/usr/bin/Xvfb", name, "-screen", "0", screen, "-nolisten", "tcp"});
      setenv("DISPLAY", name.c_str(), 1);
    }
    const fs::path scratch = fs::temp_directory_path() / ("quorvane-sized-" + std::to_string(getpid()));
    // Polls for up to 10 s, every 100 ms, until xprop can read the root window of the display
    // DISPLAY now names.
    bool up = WaitUntil(10s, [&] { return testrun::Run({"/usr/bin/xprop", "-root"}, scratch).status == 0; },
                        [] { std::this_thread::sleep_for(100ms); });
    if (up) {
      // openbox is started only on a server that answered; without that, `ready_` stays false and
      // the tests skip.
      manager_ = SpawnQuietly({"/usr/bin/openbox"});
      ready_ = WaitUntil(
          10s,
          [&] {
            // The same check PrivateDisplay uses: openbox counts as running once the root window
            // carries _NET_SUPPORTING_WM_CHECK.
            return testrun::Run({"/usr/bin/xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, scratch).out.find("window id") !=
                   std::string::npos;
          },
          [] { std::this_thread::sleep_for(100ms); });
    }
    fs::remove_all(scratch);
  }
  // Stops the window manager before its server, then puts DISPLAY back as it was before
  // construction, or unsets it.
  ~SizedDisplay() {
    StopProcess(manager_);
    StopProcess(server_);
    if (previous_.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", previous_.c_str(), 1);
  }
  bool Ready() const { return ready_; }

private:
  pid_t server_ = -1, manager_ = -1;
  std::string previous_;
  bool ready_ = false;
};

struct Size { int width = 0, height = 0; };

// Reads "Geometry: WxH" from xdotool's output; when the text is missing the size stays 0 x 0,
// which fails every size check and keeps any wait going.
Size ClientSize(const fs::path& folder, const std::string& window) {
  Size size;
  const std::string geometry = Xdotool(folder, {"getwindowgeometry", window});
  const size_t at = geometry.find("Geometry: ");
  if (at != std::string::npos) std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &size.width, &size.height);
  return size;
}

// The harness's 800 x 600 picture of a screen, as 0xRRGGBB values.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // There is no bounds check, so callers must keep x in 0..width-1 and y in 0..height-1.
  uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Takes ownership of `loaded` and always frees it. A null or unconvertible surface gives an empty
// picture. The conversion to ARGB8888 makes each pixel one uint32, and the 0xFFFFFF mask drops
// alpha so that values compare as 0xRRGGBB.
Picture FromSurface(SDL_Surface* loaded) {
  Picture picture;
  if (!loaded) return picture;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!surface) return picture;
  picture.width = surface->w;
  picture.height = surface->h;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      picture.pixels.push_back(static_cast<const uint32_t*>(surface->pixels)[size_t(y) * (surface->pitch / 4) + x] &
                               0xFFFFFFu);
  SDL_FreeSurface(surface);
  return picture;
}

// What the window shows now (the client area only).
Picture Shot(const fs::path& folder, const std::string& window, const std::string& name) {
  const fs::path file = folder / (name + ".png");
  // The PNG stays in `folder`, so a failed check can point at the file it names.
  testrun::Run({"/usr/bin/import", "-window", window, file.string()}, folder);
  return FromSurface(IMG_Load(file.string().c_str()));
}

// The harness's picture of the main menu and of the help panel opened from it.
struct Reference { Picture menu, help; };
// Runs the harness in a folder of its own with seed 7 for 360 frames. The menu shot is taken at
// frame 290, before the scripted key presses at frames 291 to 300, and the help shot at frame 360.
Reference HarnessPictures(const fs::path& folder) {
  const fs::path root = folder / "harness";
  testrun::LinkGeneratedFiles(root);
  std::ofstream(folder / "help.txt") << "291 key press 208\n294 key press 208\n297 key press 208\n300 key press 28\n";
  const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(QUORVANE_GAME_DIR) + "/quorvane-harness' --root '" +
                              root.string() + "' --seed 7 --frames 360 --script '" + (folder / "help.txt").string() +
                              "' --shot 290:'" + (folder / "menu-800.png").string() + "' --shot 360:'" +
                              (folder / "help-800.png").string() + "' 2>/dev/null";
  Reference reference;
  // A failing harness run leaves both pictures empty, which the test asserts against.
  if (std::system(command.c_str()) != 0) return reference;
  reference.menu = FromSurface(IMG_Load((folder / "menu-800.png").string().c_str()));
  reference.help = FromSurface(IMG_Load((folder / "help-800.png").string().c_str()));
  return reference;
}

struct Place { int x, y, w, h; };
// Fits 800 x 600 inside the shot with its ratio kept and centres it. For 1000 x 900 the scale is
// min(1.25, 1.5) = 1.25, which gives 1000 x 750 at (0, 75). For 1600 x 1200 the scale is 2 and the
// picture fills the whole shot.
Place PictureIn(const Picture& shot) {
  const double scale = std::min(shot.width / 800.0, shot.height / 600.0);
  const int w = int(std::lround(800 * scale)), h = int(std::lround(600 * scale));
  return Place{(shot.width - w) / 2, (shot.height - h) / 2, w, h};
}

// The mean difference (0..255 a channel) between the window's picture and the reference scaled the same way.
double Difference(const Picture& shot, const Picture& reference) {
  // An empty picture counts as the largest difference, so any "less than 16" check fails.
  if (shot.pixels.empty() || reference.pixels.empty()) return 255;
  const Place place = PictureIn(shot);
  double sum = 0;
  long count = 0;
  // Samples every fifth pixel, with a 2-pixel margin inside the placed picture. Each sample is
  // compared with the nearest reference pixel: in 1000 x 900, (500, 450) maps to (500 * 800 /
  // 1000, 375 * 600 / 750) = (400, 300).
  for (int y = place.y + 2; y < place.y + place.h - 2; y += 5)
    for (int x = place.x + 2; x < place.x + place.w - 2; x += 5) {
      const uint32_t a = shot.At(x, y);
      const uint32_t b = reference.At((x - place.x) * 800 / place.w, (y - place.y) * 600 / place.h);
      for (int shift : {0, 8, 16}) sum += std::abs(int(a >> shift & 255) - int(b >> shift & 255));
      // Three channels per sample, so the result is the mean difference per channel.
      count += 3;
    }
  return sum / double(count);
}

// The black around the picture: the rows above and below it, the columns beside it.
bool BorderIsBlack(const Picture& shot) {
  // Every third pixel outside the placed picture must be exactly black. At 1600 x 1200 nothing
  // lies outside, so the check passes trivially.
  const Place place = PictureIn(shot);
  for (int y = 0; y < shot.height; y += 3)
    for (int x = 0; x < shot.width; x += 3) {
      const bool outside = y < place.y || y >= place.y + place.h || x < place.x || x >= place.x + place.w;
      if (outside && shot.At(x, y) != 0) return false;
    }
  return true;
}

TEST(WindowSizeEndToEnd, AResizedWindowShowsTheWholePictureScaledAndItsMenuAnswersAtTheScaledPlaces) {
  for (const char* tool : {"xdotool", "import"})
    if (!ToolExists(tool)) GTEST_SKIP() << tool << " missing";
  const SizedDisplay display("2000x1500x24");
  if (!display.Ready()) GTEST_SKIP() << "no private X display with openbox (Xvfb, openbox, xprop)";
  const fs::path folder = testrun::FreshFolder("e2e-window-size");
  const Reference reference = HarnessPictures(folder);
  ASSERT_FALSE(reference.menu.pixels.empty() || reference.help.pixels.empty()) << "no harness pictures";
  const fs::path root = PrivateWorkingFolder(folder);
  const pid_t game = StartGameWith(root, folder, {"--window", "800x600"});
  ASSERT_GT(game, 0);
  const GameEnder ender(game);
  auto pause = [] { std::this_thread::sleep_for(200ms); };
  ASSERT_TRUE(WaitUntil(30s, [&] { return !VisibleGameWindow(game, folder).empty(); }, pause))
      << testrun::ReadText(folder / "game.err");
  const std::string window = VisibleGameWindow(game, folder);
  EXPECT_EQ(ClientSize(folder, window).width, 800);
  std::this_thread::sleep_for(8s);                // the opening fades, then the main menu

  // 1600 x 1200 is exactly 4:3 and fills the window. 1000 x 900 is letterboxed, with 75 black rows
  // above and below.
  const Size sizes[] = {{1600, 1200}, {1000, 900}};
  for (const Size& size : sizes) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    Xdotool(folder, {"windowsize", window, std::to_string(size.width), std::to_string(size.height)});
    // The shot waits until the desktop has given the client area exactly the requested size.
    ASSERT_TRUE(WaitUntil(10s, [&] { const Size s = ClientSize(folder, window); return s.width == size.width && s.height == size.height; }, pause))
        << "the window did not take " << name;
    std::this_thread::sleep_for(1s);
    const Picture menu = Shot(folder, window, "menu-" + name);
    ASSERT_EQ(menu.width, size.width) << name;
    EXPECT_TRUE(BorderIsBlack(menu)) << folder / ("menu-" + name + ".png");
    const double toMenu = Difference(menu, reference.menu);
    EXPECT_LT(toMenu, 16.0) << "the window does not show the menu scaled: " << folder / ("menu-" + name + ".png");

    // The help item (4) at its scaled place: the pointer selects it, the click opens it.
    const Place place = PictureIn(menu);
    // Maps the help item's point (100, 405) of the 800 x 600 picture into the window. At 1000 x
    // 900 that is (125, 75 + 405 * 750 / 600) = (125, 581).
    const int x = place.x + 100 * place.w / 800, y = place.y + 405 * place.h / 600;
    // The pointer first moves to 20 pixels left of the item and then onto it, so its last motion
    // ends on the item before the click.
    Xdotool(folder, {"mousemove", "--window", window, std::to_string(x - 20), std::to_string(y)});
    std::this_thread::sleep_for(300ms);
    Xdotool(folder, {"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    std::this_thread::sleep_for(500ms);
    Xdotool(folder, {"click", "1"});
    std::this_thread::sleep_for(2s);               // the panel slides in
    const Picture help = Shot(folder, window, "help-" + name);
    // `stillMenu` makes sure the shot is nearer the help reference than the menu reference, not
    // just close to both.
    const double toHelp = Difference(help, reference.help), stillMenu = Difference(help, reference.menu);
    EXPECT_LT(toHelp, 16.0) << "the click did not open the help: " << folder / ("help-" + name + ".png");
    EXPECT_LT(toHelp, stillMenu) << folder / ("help-" + name + ".png");
    Xdotool(folder, {"key", "Escape"});             // the help closes; the menu is back for the next size
    std::this_thread::sleep_for(2s);
  }

  // A SIGTERM must end the game with status 0. `ender` then finds it already reaped and sends
  // nothing.
  kill(game, SIGTERM);
  EXPECT_EQ(WaitForExit(game, 20s), 0) << testrun::ReadText(folder / "game.err");
  // Files are kept when a check failed or when QUORVANE_KEEP_TEST_FILES is set.
  if (!HasFailure() && !std::getenv("QUORVANE_KEEP_TEST_FILES")) fs::remove_all(folder);
}

TEST(WindowSizeEndToEnd, TheFirstSizeFitsTheDesktopAndTheChosenSizeComesBack) {
  if (!ToolExists("xdotool")) GTEST_SKIP() << "xdotool missing";
  // A 3840 x 2160 screen, so the first window size is chosen by the game from the desktop, not
  // given on its command line.
  const SizedDisplay display("3840x2160x24");
  if (!display.Ready()) GTEST_SKIP() << "no private X display with openbox (Xvfb, openbox, xprop)";
  const fs::path folder = testrun::FreshFolder("e2e-first-size");
  const fs::path root = PrivateWorkingFolder(folder);
  auto pause = [] { std::this_thread::sleep_for(200ms); };
  // Uses StartGame, so no --window option is given. The window id is stored into `window` inside
  // the predicate, so it stays empty when no window appears within 30 s.
  auto start = [&](std::string& window) {
    const pid_t game = StartGame(root, folder);
    if (game > 0) WaitUntil(30s, [&] { return !(window = VisibleGameWindow(game, folder)).empty(); }, pause);
    return game;
  };

  std::string window;
  pid_t game = start(window);
  ASSERT_GT(game, 0);
  {
    // The scope ends the first game, even when an ASSERT leaves early, before the second one
    // starts on the same folder.
    const GameEnder ender(game);
    ASSERT_FALSE(window.empty()) << testrun::ReadText(folder / "game.err");
    const Size first = ClientSize(folder, window);
    EXPECT_EQ(first.width, 2400);                  // three times: four would not fit in 90 % of 2160
    EXPECT_EQ(first.height, 1800);
    std::this_thread::sleep_for(3s);
    Xdotool(folder, {"windowsize", window, "1000", "900"});
    // The file's contents are checked only after the game has exited, when it has surely finished
    // writing.
    EXPECT_TRUE(WaitUntil(10s, [&] { return fs::exists(root / "data" / "preferences.ini"); }, pause))
        << "the new size was not written";
    kill(game, SIGTERM);
    EXPECT_EQ(WaitForExit(game, 20s), 0) << testrun::ReadText(folder / "game.err");
  }
  const std::string preferences = testrun::ReadText(root / "data" / "preferences.ini");
  EXPECT_NE(preferences.find("window_width=1000\n"), std::string::npos) << preferences;
  EXPECT_NE(preferences.find("window_height=900\n"), std::string::npos) << preferences;
  // This snapshot is taken after the first run; the second run's start and exit must leave it byte
  // for byte the same.
  const std::string settings = testrun::ReadText(root / "data" / "settings.dat");

  game = start(window);
  ASSERT_GT(game, 0);
  {
    const GameEnder ender(game);
    ASSERT_FALSE(window.empty()) << testrun::ReadText(folder / "game.err");
    // With no --window option, this size can only come from what the first run wrote.
    const Size again = ClientSize(folder, window);
    EXPECT_EQ(again.width, 1000);
    EXPECT_EQ(again.height, 900);
    kill(game, SIGTERM);
    EXPECT_EQ(WaitForExit(game, 20s), 0) << testrun::ReadText(folder / "game.err");
  }
  EXPECT_EQ(testrun::ReadText(root / "data" / "settings.dat"), settings);   // its 36 bytes, untouched
  EXPECT_EQ(settings.size(), 36u);
  if (!HasFailure() && !std::getenv("QUORVANE_KEEP_TEST_FILES")) fs::remove_all(folder);
}

}  // namespace
