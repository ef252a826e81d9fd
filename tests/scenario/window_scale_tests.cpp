// The game in a window of another size than its picture, through the harness's --window: the pointer is taken in
// window pixels and must act exactly as the same place of the picture does in an 800 x 600 window; in the black
// around the picture it is over nothing. Pictures are written at the window's size.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>

#include "menu_harness.h"
#include "options_harness.h"
#include "script.h"

using menu_harness::HarnessRun;
using menu_harness::kMenuReady;
using menu_harness::RunHarness;

namespace {

struct WindowSize {
  int width, height;
  int pictureX, pictureY, pictureWidth;      // where the picture lies in it
  std::string Option() const { return "--window " + std::to_string(width) + "x" + std::to_string(height); }
};
// 2x exactly; 1.25x with black above and below. Picture places used below are multiples of 4, so that they land
// on whole window pixels at both.
const WindowSize kSizes[] = {{1600, 1200, 0, 0, 1600}, {1000, 900, 0, 75, 1000}};

// The script with every "mouse move X Y" (picture pixels) moved to the window pixels that show that place.
std::vector<std::string> InWindow(const std::vector<std::string>& lines, const WindowSize& size) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    int frame = 0, x = 0, y = 0;
    if (std::sscanf(line.c_str(), "%d mouse move %d %d", &frame, &x, &y) == 3) {
      const int wx = size.pictureX + x * size.pictureWidth / 800, wy = size.pictureY + y * size.pictureWidth / 800;
      out.push_back(std::to_string(frame) + " mouse move " + std::to_string(wx) + " " + std::to_string(wy));
    } else {
      out.push_back(line);
    }
  }
  return out;
}

TEST(WindowScale, TheStateSaysWhereThePictureLiesInTheWindow) {
  for (const WindowSize& size : kSizes) {
    const HarnessRun run = RunHarness({}, 3, size.Option());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json& window = run.state["window"];
    EXPECT_EQ(window["width"], size.width);
    EXPECT_EQ(window["height"], size.height);
    EXPECT_DOUBLE_EQ(window["scale"].get<double>(), size.pictureWidth / 800.0);
    EXPECT_EQ(window["whole_multiple"], size.pictureWidth == 1600);
    EXPECT_EQ(window["picture"]["x"], size.pictureX);
    EXPECT_EQ(window["picture"]["y"], size.pictureY);
    EXPECT_EQ(window["picture"]["width"], size.pictureWidth);
    EXPECT_EQ(window["picture"]["height"], size.pictureWidth * 3 / 4);
  }
}

TEST(WindowScale, TheVolumeSlidersDragAsAtTheirOwnSize) {
  using options_harness::Steps;
  struct Case {
    const char* name;
    Steps steps;
  };
  Steps clickMusic, dragMusic, dragEffects;
  clickMusic.ClickAt(476, 376);
  dragMusic.ButtonDown(600, 376).Move(700, 376).Move(760, 376).ButtonUp().Move(700, 300);
  dragEffects.ButtonDown(600, 416).Move(300, 416).ButtonUp().Move(300, 300);
  const Case cases[] = {{"a click on the music row", clickMusic},
                        {"the music knob dragged and let go", dragMusic},
                        {"the effects knob dragged past the left end", dragEffects}};
  for (const Case& c : cases) {
    const HarnessRun plain = testrun::RunScripted(menu_harness::PrivateRoot().Path(), c.steps.Lines(), 7, 1, c.steps.End());
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    for (const WindowSize& size : kSizes) {
      menu_harness::PrivateRoot root;
      const HarnessRun scaled =
          testrun::RunScripted(root.Path(), InWindow(c.steps.Lines(), size), 7, 1, c.steps.End(), size.Option());
      ASSERT_EQ(scaled.exitCode, 0) << c.name << "\n" << scaled.output;
      EXPECT_EQ(scaled.state["settings"], plain.state["settings"]) << c.name << " at " << size.Option();
      EXPECT_EQ(scaled.state["opt_menu"]["music_dragging"], plain.state["opt_menu"]["music_dragging"]) << c.name;
      EXPECT_EQ(scaled.state["opt_menu"]["effects_dragging"], plain.state["opt_menu"]["effects_dragging"]) << c.name;
      EXPECT_EQ(testrun::ReadText(root.Path() / "data" / "settings.dat").size(), 36u);
    }
  }
  // The drags changed something: the comparison above is not of two untouched panels.
  const HarnessRun dragged = RunHarness(dragEffects.Lines(), dragEffects.End());
  EXPECT_EQ(dragged.state["settings"]["sound_volume"], 0);
}

TEST(WindowScale, TheHelpPagesTurnByTheirButtons) {
  // Help is item 4; its "next" button lies at about (688, 500) of the picture, "back" at (464, 500).
  scenario::Script script;
  script.WaitMenuReady().Press(Key::Down).Press(Key::Down).Press(Key::Down).Press(Key::Enter).Wait(40);
  script.Move(688, 500).Click().Move(688, 500).Click().Move(464, 500).Click();
  const HarnessRun plain = RunHarness(script.Lines(), script.End());
  for (const WindowSize& size : kSizes) {
    const HarnessRun run = RunHarness(InWindow(script.Lines(), size), script.End(), size.Option());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["screen_state_name"], "ssHelp") << size.Option();
    EXPECT_EQ(run.state["help_menu"]["page"], 2) << size.Option();      // next, next, back
    EXPECT_EQ(run.state["help_menu"]["selected"], 1) << size.Option();  // the pointer rests on "back"
    EXPECT_EQ(run.state["pointer_pixel_x"], plain.state["pointer_pixel_x"]) << size.Option();
    EXPECT_EQ(run.state["pointer_pixel_y"], plain.state["pointer_pixel_y"]) << size.Option();
  }
}

TEST(WindowScale, APointerInTheBlackAroundThePictureIsOverNothing) {
  // 1.5x in a wide window: black on both sides, 100 window pixels wide. The records item (3) lies at y 370 of the
  // picture, the pointer rests in the black left of the picture, level with it.
  const WindowSize wide{1400, 900, 100, 0, 1200};
  scenario::Script script;
  script.WaitMenuReady().Add("mouse move 60 555").Click();
  const HarnessRun side = RunHarness(script.Lines(), script.End(), wide.Option());
  ASSERT_EQ(side.exitCode, 0) << side.output;
  EXPECT_EQ(side.state["main_menu"]["selected"], 1);                 // the keyboard's choice stays
  EXPECT_EQ(side.state["screen_state_name"], "ssMainMenu");          // and the click opened nothing
  EXPECT_FALSE(side.state["pointer_has_position"].get<bool>());      // as outside an unscaled window
  EXPECT_EQ(side.state["sounds"]["menu_move_starts"], 0);
  // The same height inside the picture selects the item.
  scenario::Script inside;
  inside.WaitMenuReady().Move(100, 370);
  const HarnessRun over = RunHarness(InWindow(inside.Lines(), wide), inside.End(), wide.Option());
  EXPECT_EQ(over.state["main_menu"]["selected"], 3);
  // Above a picture with black above and below: over nothing too.
  scenario::Script above;
  above.WaitMenuReady().Add("mouse move 100 30").Click();
  const HarnessRun top = RunHarness(above.Lines(), above.End(), kSizes[1].Option());
  EXPECT_EQ(top.state["main_menu"]["selected"], 1);
  EXPECT_EQ(top.state["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(top.state["pointer_has_position"].get<bool>());
}

TEST(WindowScale, TheMouseTakesTheBatToBothWalls) {
  // The bat follows the pointer's motion from the middle of the desktop, where the game puts it back each frame:
  // 150 moves to the left, then 150 to the right, each a fifth of the picture away from the middle.
  constexpr int kStart = kMenuReady + 320;      // play has begun and the level's caption is gone
  for (const WindowSize& size : kSizes) {
    std::vector<std::string> script{std::to_string(kMenuReady) + " key press 28"};
    const int middle = size.width / 2, step = size.pictureWidth / 5, y = size.height / 2;
    for (int i = 0; i < 150; ++i)
      script.push_back(std::to_string(kStart + i) + " mouse move " + std::to_string(middle - step) + " " + std::to_string(y));
    const HarnessRun left = RunHarness(script, kStart + 160, size.Option());
    ASSERT_EQ(left.exitCode, 0) << left.output;
    EXPECT_EQ(left.state["screen_state_name"], "ssPlaying");
    EXPECT_NEAR(left.state["game"]["bat"]["x"].get<double>(), -13.0, 1e-9) << size.Option();
    for (int i = 0; i < 150; ++i)
      script.push_back(std::to_string(kStart + 160 + i) + " mouse move " + std::to_string(middle + step) + " " +
                       std::to_string(y));
    const HarnessRun right = RunHarness(script, kStart + 320, size.Option());
    EXPECT_NEAR(right.state["game"]["bat"]["x"].get<double>(), 13.0, 1e-9) << size.Option();
  }
}

// A picture written at the window's size is the 800 x 600 picture scaled into it, black around it.
TEST(WindowScale, PicturesAreWrittenAtTheWindowsSizeWithTheBlackAround) {
  menu_harness::PrivateRoot root;
  const std::string plain = (root.Path() / "plain.png").string(), wide = (root.Path() / "scaled.png").string();
  ASSERT_EQ(testrun::RunScripted(root.Path(), {}, 7, 1, 300, "--shot 300:" + plain).exitCode, 0);
  ASSERT_EQ(testrun::RunScripted(root.Path(), {}, 7, 1, 300, kSizes[1].Option() + " --shot 300:" + wide).exitCode, 0);
  SDL_Surface* small = IMG_Load(plain.c_str());
  SDL_Surface* large = IMG_Load(wide.c_str());
  ASSERT_TRUE(small && large);
  SDL_Surface* a = SDL_ConvertSurfaceFormat(small, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* b = SDL_ConvertSurfaceFormat(large, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_EQ(b->w, 1000);
  ASSERT_EQ(b->h, 900);
  auto at = [](SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[size_t(y) * (s->pitch / 4) + x] & 0xFFFFFFu;
  };
  for (int x = 0; x < 1000; x += 37) {
    EXPECT_EQ(at(b, x, 10), 0u);                    // black above
    EXPECT_EQ(at(b, x, 890), 0u);                   // and below
  }
  // Inside, each window pixel is close to the picture pixel it shows (smoothing mixes in its neighbours).
  double difference = 0;
  int count = 0;
  for (int y = 80; y < 820; y += 7)
    for (int x = 3; x < 997; x += 7) {
      const uint32_t p = at(a, x * 800 / 1000, (y - 75) * 600 / 750), q = at(b, x, y);
      for (int shift : {0, 8, 16}) difference += std::abs(int(p >> shift & 255) - int(q >> shift & 255));
      count += 3;
    }
  EXPECT_LT(difference / count, 12.0);
  for (SDL_Surface* s : {small, large, a, b}) SDL_FreeSurface(s);
}

}  // namespace
