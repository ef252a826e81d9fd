// Engine reopenings seen from the screens: a display-mode change in the menu and the boss key in full screen
// during play. The game runs in a child process (its globals live once per process) on the harness's kind of
// headless set-up, and reports every frame to the test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/saved_files.h"
#include "core/window_flags.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine_host.h"
#include "menu_harness.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "platform/platform.h"
#include "play/game.h"
#include "shell/main_loop.h"
#include "core/music.h"

namespace {
using nlohmann::json;

struct FakeClock final : platform::Clock {
  int64_t micros = 10'000'000;
  uint32_t TickCount() override { return static_cast<uint32_t>(micros / 1000); }
  int64_t Counter() override { return micros; }
  int64_t CounterFrequency() override { return 1'000'000; }
};

// What one child run does: `before` runs just before each frame's run phase.
struct ChildRun {
  int frames = 0;
  std::function<void(int frame)> before;
  int hotKeysWhileHidden = 3;                                   // then the hidden wait has nothing left: it fails
  platform::BoxAnswer fatalBoxAnswer = platform::BoxAnswer::No;
};

FakeClock* childClock = nullptr;
ChildRun* childRun = nullptr;
std::ofstream* childTrace = nullptr;
double ChildSeconds() { return static_cast<double>(childClock->micros) / 1e6; }

bool Visible(int mesh, const std::vector<EngineMeshView>& meshes) {
  for (const EngineMeshView& view : meshes)
    if (view.handle == mesh) return view.visible;
  return false;
}
bool Live(int mesh, const std::vector<EngineMeshView>& meshes) {
  return std::any_of(meshes.begin(), meshes.end(), [mesh](const EngineMeshView& v) { return v.handle == mesh; });
}

// One line per frame: the screen and whether every handle the screens hold belongs to the current opening.
void AfterFrame(int frame) {
  const std::vector<EngineMeshView> meshes = iHostMeshes();
  const std::vector<EngineSpriteView> sprites = iHostSprites();
  json line;
  line["frame"] = frame;
  line["state"] = ScreenStateName(ScreenState);
  line["openings"] = iHostOpenings();
  line["light_level"] = Frames.LightLevel;
  line["fade"] = std::vector<double>(std::begin(Frames.ButtonFade), std::end(Frames.ButtonFade));
  line["selected"] = MainMenu.Selected;
  bool allLive = true, buttonsVisible = true;
  for (const TMeshButton& button : MainMenu.Buttons) {
    allLive = allLive && Live(button.Face.Mesh, meshes) && Live(button.Glow.Mesh, meshes);
    buttonsVisible = buttonsVisible && Visible(button.Face.Mesh, meshes);
  }
  for (const TMeshSprite* sprite : {&Scene.LoadingPicture, &Scene.MenuBackground, &Scene.Ornament1, &Scene.Ornament2, &Scene.Ornament3,
                                    &Scene.GameOverPicture, &Scene.CongratsPicture})
    allLive = allLive && Live(sprite->Mesh, meshes);
  bool cursorLive = false, cursorVisible = false;
  for (const EngineSpriteView& view : sprites)
    if (view.handle == Scene.CursorSprite) cursorLive = true, cursorVisible = view.visible;
  line["screens_live"] = allLive && cursorLive;
  line["buttons_visible"] = buttonsVisible;
  line["backdrop_visible"] = Visible(Scene.MenuBackground.Mesh, meshes);
  line["loading_visible"] = Visible(Scene.LoadingPicture.Mesh, meshes);
  line["cursor_visible"] = cursorVisible;
  line["pause_visible"] = Visible(Game.PauseSprite.Mesh, meshes);
  line["bat_visible"] = Visible(Game.Bat.BodySprite.Mesh, meshes);
  line["music"] = Game.ResourcesCreated;
  line["options_shown"] = OptMenu.Shown;
  line["options_visible"] = Visible(OptMenu.Frame.Mesh, meshes);
  line["options_slide"] = OptMenu.Slide;
  line["options_page"] = OptMenu.Page;
  line["options_key_rows_visible"] = Visible(OptMenu.Page2Back.Mesh, meshes);
  // Each track: its engine volume while it plays, -1 while it is still.
  for (const auto& [name, handle] : {std::pair{"menu_music", Scene.MenuMusic}, std::pair{"game_music", Scene.GameMusic}}) {
    double volume = -1;
    for (const EngineSoundView& sound : iHostSounds())
      if (sound.handle == handle && sound.playing) volume = sound.volume;
    line[name] = volume;
  }
  *childTrace << line.dump() << "\n";
  childTrace->flush();
  if (frame >= childRun->frames)
    platform::SimulateMessage(platform::Message{platform::MessageKind::Close, nullptr, 0});
}

void BeforeFrame(int frame) {
  childClock->micros += 13000;
  if (childRun->before) childRun->before(frame);
}

int hiddenWaits = 0;
void WhileHidden() {
  // Nobody can click a taskbar button here: hot key 200 brings the game back.
  if (++hiddenWaits > childRun->hotKeysWhileHidden) return;
  platform::SimulateMessage(platform::Message{platform::MessageKind::HotKey, nullptr, 200});
}

// Runs the whole game in a child process and returns its per-frame trace.
std::vector<json> RunGame(ChildRun run) {
  menu_harness::PrivateRoot root;
  const std::string traceFile = (root.Path() / "trace.jsonl").string();
  const pid_t child = fork();
  if (child == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(root.Path().c_str()) != 0) _exit(3);
    FakeClock clock;
    std::ofstream trace(traceFile);
    childClock = &clock;
    childRun = &run;
    childTrace = &trace;
    platform::SetRoot(root.Path().string());
    platform::UseSimulatedDesktop(true);
    platform::SetClock(&clock);
    iHostClockSet(ChildSeconds);
    iHostSoftwareRendererSet(1);
    iHostPacingSet(0);
    iHostDrawOnDemandSet(1);
    SetFixedSeed(true, 7);
    SetFrameHook(BeforeFrame, AfterFrame);
    platform::SetSimulatedWaitHook(WhileHidden);
    platform::SimulateYesNoAnswer(run.fatalBoxAnswer);
    RunMainBlock();
    trace.close();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game's process ended badly: " << status;
  std::vector<json> lines;
  std::ifstream in(traceFile);
  std::string text;
  while (std::getline(in, text)) lines.push_back(json::parse(text));
  return lines;
}

void Press(int key) { iHostKey(key, true); }
void Release(int key) { iHostKey(key, false); }
}  // namespace

TEST(MenuRestart, DisplayModeChangeRebuildsTheMenuWithoutFades) {
  constexpr int kRestartFrame = menu_harness::kMenuReady + 10;
  ChildRun run;
  run.frames = kRestartFrame + 20;
  run.before = [](int frame) {
    // Two Downs select item 3; then the options' display-mode toggle asks for a restart.
    if (frame == menu_harness::kMenuReady || frame == menu_harness::kMenuReady + 3) Press(208);
    if (frame == menu_harness::kMenuReady + 1 || frame == menu_harness::kMenuReady + 4) Release(208);
    if (frame == kRestartFrame) {
      Requests.DisplayModeChanged = 1;
      Requests.RestartEngine = -1;
    }
  };
  const std::vector<json> trace = RunGame(run);
  ASSERT_EQ(trace.size(), static_cast<size_t>(run.frames));
  const json& before = trace[kRestartFrame - 2];
  EXPECT_EQ(before["openings"], 1);
  EXPECT_EQ(before["selected"], 3);
  for (const json& line : trace) {
    EXPECT_TRUE(line["screens_live"].get<bool>()) << line.dump();   // never a handle of a closed opening
    if (line["openings"] == 2) {
      EXPECT_EQ(line["state"], "ssMainMenu") << line.dump();
      EXPECT_EQ(line["light_level"], 200) << line.dump();
      EXPECT_EQ(line["fade"], std::vector<double>(8, 20.0)) << line.dump();
      EXPECT_EQ(line["selected"], 3) << line.dump();
      EXPECT_TRUE(line["buttons_visible"].get<bool>()) << line.dump();
      EXPECT_TRUE(line["backdrop_visible"].get<bool>()) << line.dump();
      EXPECT_TRUE(line["cursor_visible"].get<bool>()) << line.dump();
      EXPECT_FALSE(line["loading_visible"].get<bool>()) << line.dump();
    }
  }
  EXPECT_EQ(trace.back()["openings"], 2);
}

// Options open (on page 1, or on page 2 binding a key) when the engine reopens: the panel slides back in on the
// page it showed, and the keys go on working in it.

TEST(MenuRestart, OptionsComeBackShownOnTheirPageAfterAReopening) {
  constexpr int kStart = menu_harness::kMenuReady;
  constexpr int kReopen = kStart + 80;
  struct Case {
    const char* name;
    std::vector<int> keys;           // pressed one every third frame from kStart
    const char* state;               // the screen when the engine reopens, and after it
    int page;
  };
  const Case cases[] = {
      {"page 1", {Key::Down, Key::Enter}, "ssOptions", 1},
      {"binding a key", {Key::Down, Key::Enter, Key::Up, Key::Right, Key::Down, Key::Enter},
       "ssBindLeftKey", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildRun run;
    run.frames = kReopen + 60;
    run.before = [&c](int frame) {
      if (frame == 1) Settings.Windowed = 0;        // full screen: losing focus reopens
      for (size_t i = 0; i < c.keys.size(); ++i) {
        if (frame == kStart + 3 * static_cast<int>(i)) Press(c.keys[i]);
        if (frame == kStart + 1 + 3 * static_cast<int>(i)) Release(c.keys[i]);
      }
      if (frame == kReopen) Requests.RestartEngine = -1;   // the desktop took the focus away
      // Esc leaves the binding (page 2), then the panel.
      const int escapes = c.page == 2 ? 2 : 1;
      for (int i = 0; i < escapes; ++i) {
        if (frame == kReopen + 50 + 3 * i) Press(Key::Esc);
        if (frame == kReopen + 51 + 3 * i) Release(Key::Esc);
      }
    };
    const std::vector<json> trace = RunGame(run);
    ASSERT_EQ(trace.size(), static_cast<size_t>(run.frames));
    const json& before = trace[kReopen - 2];
    EXPECT_EQ(before["state"], c.state);
    EXPECT_EQ(before["openings"], 1);
    EXPECT_EQ(before["options_page"], c.page);
    const json& after = trace[kReopen + 45];
    EXPECT_EQ(after["openings"], 2);
    EXPECT_EQ(after["state"], c.state);
    EXPECT_TRUE(after["options_shown"].get<bool>()) << after.dump();
    EXPECT_TRUE(after["options_visible"].get<bool>()) << after.dump();
    EXPECT_EQ(after["options_slide"], 100) << after.dump();
    EXPECT_EQ(after["options_page"], c.page);
    EXPECT_EQ(after["options_key_rows_visible"].get<bool>(), c.page == 2);
    // Esc leaves the panel as usual: back on the main menu with the panel sliding out.
    EXPECT_EQ(trace.back()["state"], "ssMainMenu");
    EXPECT_FALSE(trace.back()["options_shown"].get<bool>());
  }
}

TEST(MenuRestart, BossKeyInFullScreenDuringPlayComesBackPaused) {
  constexpr int kStart = menu_harness::kMenuReady;
  constexpr int kBoss = kStart + 100;
  ChildRun run;
  run.frames = kBoss + 20;
  run.before = [](int frame) {
    if (frame == 1) Settings.Windowed = 0;  // as if the options had chosen full screen
    if (frame == kStart) Press(28);          // new game
    if (frame == kStart + 1) Release(28);
    if (frame == kBoss) Press(88);           // F12, the default boss key
    if (frame == kBoss + 1) Release(88);
  };
  const std::vector<json> trace = RunGame(run);
  ASSERT_EQ(trace.size(), static_cast<size_t>(run.frames));
  EXPECT_EQ(trace[kBoss - 2]["state"], "ssPlaying");
  EXPECT_EQ(trace[kBoss - 2]["openings"], 1);
  const json& after = trace.back();
  EXPECT_EQ(after["openings"], 2);
  EXPECT_EQ(after["state"], "ssPaused");
  EXPECT_TRUE(after["screens_live"].get<bool>());
  EXPECT_TRUE(after["pause_visible"].get<bool>());
  EXPECT_TRUE(after["bat_visible"].get<bool>());
  EXPECT_FALSE(after["buttons_visible"].get<bool>());
  EXPECT_FALSE(after["backdrop_visible"].get<bool>());
  EXPECT_FALSE(after["cursor_visible"].get<bool>());
  EXPECT_EQ(after["light_level"], 200);
}

// The hidden wait fails (nothing can end it): the fatal box asks whether to start again. Yes opens a new window
// and engine and the game goes on where it was; No ends the program normally.
TEST(MenuRestart, AFailedHiddenWaitAsksAndYesStartsAgainWhileNoEnds) {
  constexpr int kStart = menu_harness::kMenuReady;
  constexpr int kBoss = kStart + 100;
  for (const platform::BoxAnswer answer : {platform::BoxAnswer::Yes, platform::BoxAnswer::No}) {
    const bool yes = answer == platform::BoxAnswer::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    ChildRun run;
    run.frames = kBoss + 20;
    run.hotKeysWhileHidden = 0;
    run.fatalBoxAnswer = answer;
    run.before = [](int frame) {
      if (frame == 1) Settings.Windowed = 0;   // full screen: the boss key closes the engine
      if (frame == kStart) Press(Key::Enter);
      if (frame == kStart + 1) Release(Key::Enter);
      if (frame == kBoss) Press(Key::F12);
      if (frame == kBoss + 1) Release(Key::F12);
    };
    const std::vector<json> trace = RunGame(run);
    ASSERT_FALSE(trace.empty());
    if (yes) {
      ASSERT_EQ(trace.size(), static_cast<size_t>(run.frames));
      EXPECT_EQ(trace.back()["openings"], 2);
      EXPECT_EQ(trace.back()["state"], "ssPaused");
      EXPECT_TRUE(trace.back()["screens_live"].get<bool>());
    } else {
      EXPECT_LE(trace.size(), static_cast<size_t>(kBoss + 1));   // nothing ran after the wait
      EXPECT_EQ(trace.back()["openings"], 1);
    }
  }
}

// After an engine reopening the music is the one the screen had before it: the menu's in the menus (also after a
// game), the game's in play, and the game's silenced in pause and in the in-game dialog, ready to come back.
TEST(MenuRestart, AReopeningKeepsTheMusicOfTheScreen) {
  constexpr int kStart = menu_harness::kMenuReady;
  constexpr int kReopen = kStart + 150;
  const double full = VolumeFromSetting(100);
  struct Case {
    const char* name;
    std::vector<int> keys;           // pressed one every other frame from kStart + 100 (after the new game)
    const char* state;               // the screen when the engine reopens
    double menuMusic, gameMusic;     // the tracks' volumes after it, -1 = still
  };
  const Case cases[] = {
      {"play", {}, "ssPlaying", -1, full},
      {"pause", {Key::P}, "ssPaused", -1, 0},
      {"in-game dialog", {Key::Esc}, "ssGameMenu", -1, 0},
      {"menu after a game", {Key::Esc, Key::Enter}, "ssMainMenu", full, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildRun run;
    run.frames = kReopen + 20;
    run.before = [&c](int frame) {
      if (frame == 1) Settings.Windowed = 0;  // full screen: losing focus reopens
      if (frame == kStart) Press(Key::Enter);                            // new game
      if (frame == kStart + 1) Release(Key::Enter);
      for (size_t i = 0; i < c.keys.size(); ++i) {
        if (frame == kStart + 100 + 2 * static_cast<int>(i)) Press(c.keys[i]);
        if (frame == kStart + 101 + 2 * static_cast<int>(i)) Release(c.keys[i]);
      }
      if (frame == kReopen) Requests.RestartEngine = -1;                          // the desktop took the focus away
    };
    const std::vector<json> trace = RunGame(run);
    ASSERT_EQ(trace.size(), static_cast<size_t>(run.frames));
    EXPECT_EQ(trace[kReopen - 2]["state"], c.state);
    EXPECT_EQ(trace[kReopen - 2]["openings"], 1);
    const json& after = trace.back();
    EXPECT_EQ(after["openings"], 2);
    EXPECT_EQ(after["state"], c.state);
    EXPECT_NEAR(after["menu_music"].get<double>(), c.menuMusic, 1e-6) << after.dump();
    EXPECT_NEAR(after["game_music"].get<double>(), c.gameMusic, 1e-6) << after.dump();
  }
}
