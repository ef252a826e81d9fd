// The engine on a real SDL window (the offscreen video driver): renderer, input through the event watch,
// drawing only when the picture changed, draw on demand.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine_fixtures.h"
#include "engine/internal.h"
#include "engine/picture_place.h"

using namespace fixtures;

namespace {

class OnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // SDL's own software renderer, presented without OpenGL: the offscreen driver's GL goes through
    // Mesa's drivers, which the leak checker cannot see into once they are unloaded.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    iHostPacingSet(0);
    ASSERT_EQ(i3ImpactOpen(window, 0), 1);
    ASSERT_EQ(i3ImpactSettings(0), 1);
  }
  void TearDown() override {
    i3ImpactClose();
    iHostDrawOnDemandSet(0);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  static int MeshAt(const std::string& png, float x, float y, float w, float h, int priority) {
    return fixtures::MeshAt(png, x, y, w, h, priority);
  }
  void Push(SDL_Event event) {
    SDL_PushEvent(&event);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  SDL_Event Key(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.keysym.scancode = scancode;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
  }
  SDL_Window* window = nullptr;
};

TEST_F(OnWindow, KeysAndButtonsArriveThroughTheEventWatch) {
  Push(Key(SDL_SCANCODE_SPACE, true));
  EXPECT_EQ(iKeyDown(57), 1);
  EXPECT_EQ(iKeyClick(57), 1);
  SDL_Event repeat = Key(SDL_SCANCODE_SPACE, true);
  repeat.key.repeat = 1;
  Push(repeat);
  EXPECT_EQ(iKeyClick(57), 0);
  Push(Key(SDL_SCANCODE_SPACE, false));
  EXPECT_EQ(iKeyDown(57), 0);
  Push(Key(SDL_SCANCODE_UP, true));
  EXPECT_EQ(iKeyDown(200), 1);

  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.windowID = SDL_GetWindowID(window);
  button.button.button = SDL_BUTTON_RIGHT;
  Push(button);
  EXPECT_EQ(iMouseButtonDown(1), 1);
  EXPECT_EQ(iMouseButtonClick(1), 1);
}

TEST_F(OnWindow, AHiddenWindowMakesTheEngineInactive) {
  EXPECT_EQ(i3ImpactIsActive(), 1);
  EXPECT_EQ(i3ImpactIsReady(), 1);
  SDL_HideWindow(window);
  EXPECT_EQ(i3ImpactIsActive(), 0);
  EXPECT_EQ(i3ImpactIsReady(), 0);
  SDL_ShowWindow(window);
  EXPECT_EQ(i3ImpactIsActive(), 1);
  EXPECT_EQ(i3ImpactIsReady(), 1);
}

TEST_F(OnWindow, OnlyChangedPicturesAreDrawn) {
  EXPECT_STRNE(iHostRendererName(), "");
  int mesh = iMeshCreate(QuadMesh().c_str());
  iMeshTextureSet(mesh, iTextureCreate(SolidPng("w_red.png", 8, 8, {255, 0, 0, 255}).c_str()));
  iMeshShow(mesh);
  i3ImpactMain();
  iRender();
  long drawn = iHostRenderStats().framesDrawn;
  for (int frame = 0; frame < 5; ++frame) {
    i3ImpactMain();
    i3ImpactRender();
  }
  EXPECT_EQ(iHostRenderStats().framesDrawn, drawn);
  EXPECT_EQ(iHostRenderStats().framesUnchanged, 5);
  iMeshLocationSet(mesh, {1, 0, 0});
  i3ImpactMain();
  i3ImpactRender();
  EXPECT_EQ(iHostRenderStats().framesDrawn, drawn + 1);

  iHostDrawOnDemandSet(1);
  iMeshLocationSet(mesh, {2, 0, 0});
  i3ImpactMain();
  i3ImpactRender();
  EXPECT_EQ(iHostRenderStats().framesDrawn, drawn + 1);   // nothing drawn until a screenshot asks
  fixtures::Picture shot = Shoot("on_demand.png");
  EXPECT_EQ(iHostRenderStats().framesDrawn, drawn + 2);
  EXPECT_GT(shot.At(400 + 16, 300).r, 200);
}

// What the window was last handed (the engine's picture for it), as RGBA pixels.
fixtures::Picture WindowPicture() {
  fixtures::Picture picture;
  picture.w = 800;
  picture.h = 600;
  picture.rgba.resize(800 * 600 * 4);
  EXPECT_TRUE(iHostReadWindowPicture(picture.rgba.data()));
  return picture;
}

int DifferentPixels(const fixtures::Picture& a, const fixtures::Picture& b) {
  int different = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    different += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
  return different;
}

// A window that keeps its pixels gets only the changed parts of each frame drawn again; what it shows must
// stay the picture a whole frame gives (a screenshot is always drawn whole).
TEST_F(OnWindow, RedrawingOnlyTheChangedPartsShowsTheWholePicture) {
  FakeTime = 20.0;
  iHostClockSet(FakeClock);
  MeshAt(WritePng("w_back.png", 800, 600, [](int x, int y) { return Rgba{uint8_t(x / 4), uint8_t(y / 3), 90, 255}; }),
         400, 300, 800, 600, 0);
  int ball = MeshAt(WritePng("w_ball.png", 16, 16, [](int x, int y) {
                      int dx = x - 8, dy = y - 8;
                      return dx * dx + dy * dy < 50 ? Rgba{250, 250, 250, 255} : Rgba{0, 0, 0, 0};
                    }),
                    200, 200, 40, 40, 5);
  int glow = MeshAt(SolidPng("w_glow.png", 8, 8, {255, 200, 0, 255}), 600, 420, 120, 40, 6);
  int panel = MeshAt(SolidPng("w_panel.png", 8, 8, {20, 30, 200, 128}), 250, 220, 160, 120, 7);
  int turned = MeshAt(WritePng("w_turned.png", 32, 32, [](int x, int y) { return Rgba{uint8_t(x * 8), 40, uint8_t(y * 8), 200}; }),
                      620, 150, 32, 32, 8);
  iMeshEulerOrientationSet(turned, 0, 0, 30, "xyz");
  std::string dds = PathOf("w_clot.dds");
  WriteBytes(dds, DdsBytes(16, 16, {255, 255, 255, 200}));
  int system = iParticleCreate(dds.c_str(), 50);
  iParticleColorSet(system, {1, 0.5f, 0}, {1, 1, 0});
  iParticleAirResistanceSet(system, 5);
  int emitter = iParticleEmitterCreate(system);
  iParticleEmitterLocationSet(emitter, {-10, -20, 1.5f});
  iParticleEmitterSpeedSet(emitter, 4, 8);
  iParticleEmitterScaleSet(emitter, {0.2f, 0.4f}, {0.2f, 0.4f});
  iParticleShow(system);
  iParticleEmitterEmit(emitter, 200, 0.2f);
  WriteBytes(PathOf("w_font.wid"), WidBytes("AB", 10, 20, 12));
  int font = iFontCreate(PathOf("w_font.wid").c_str(), 0);

  // Each step changes a little of the picture: a ball moves (under a half-transparent panel), a glow fades,
  // particles fly and die out, a line of text comes and goes, a piece is hidden.
  const std::function<void(int)> steps[] = {
      [&](int) {},
      [&](int) { iMeshLocationSet(ball, {(230.0f - 400) / 8, (300.0f - 210) / 8, 1}); },
      [&](int) { iMeshAlphaSet(glow, 0.45f); },
      [&](int) { iPrint("ABBA", {-10, 5}, {1, 1}, 0.1f, font); },
      [&](int) { iMeshLocationSet(ball, {(500.0f - 400) / 8, (300.0f - 330) / 8, 1}); },
      [&](int) { iMeshHide(panel); },
      [&](int) {
        iMeshAlphaSet(glow, 0.9f);
        iMeshEulerOrientationSet(turned, 0, 0, 75, "xyz");
      },
  };
  int drawnInParts = 0;
  for (int frame = 0; frame < 14; ++frame) {
    steps[frame % 7](frame);
    FakeTime += 0.05;
    i3ImpactMain();
    iRender();
    drawnInParts += iHostRenderStats().lastRedrawn < 800 * 600;
    fixtures::Picture shown = WindowPicture();
    fixtures::Picture whole = Shoot("w_whole.png");
    ASSERT_EQ(DifferentPixels(shown, whole), 0) << "frame " << frame;
  }
  EXPECT_GE(drawnInParts, 7);
  // Once the particles are gone, a fade of one small glow redraws a small part of the picture only.
  FakeTime += 2;
  i3ImpactMain();
  iRender();
  iMeshAlphaSet(glow, 0.5f);
  i3ImpactMain();
  iRender();
  EngineRenderStats stats = iHostRenderStats();
  EXPECT_GT(stats.lastRedrawn, 0);
  EXPECT_LT(stats.lastRedrawn, 800 * 600 / 10);
  EXPECT_EQ(DifferentPixels(WindowPicture(), Shoot("w_whole.png")), 0);
  iHostClockSet(nullptr);
}

// What opaque pictures cover together is never seen: it is not drawn (fewer of the frame's runs of pictures are
// drawn than it holds) and the window still shows what a screenshot shows. Once a cover moves aside, all of it
// is drawn again. (A single picture over the whole window leaves nothing under it in the frame at all.)
TEST_F(OnWindow, PicturesUnderOpaqueOnesThatCoverTheWindowAreNotDrawn) {
  const std::string panel = SolidPng("w_under.png", 8, 8, {20, 200, 30, 128});
  MeshAt(panel, 100, 500, 160, 120, 0);
  int turned = MeshAt(WritePng("w_under_turned.png", 32, 32, [](int x, int y) { return Rgba{uint8_t(x * 8), 40, uint8_t(y * 8), 200}; }),
                      620, 150, 64, 64, 1);
  iMeshEulerOrientationSet(turned, 0, 0, 30, "xyz");
  auto half = [](int x, int y) { return Rgba{uint8_t(x / 4), uint8_t(y), 90, 255}; };
  MeshAt(WritePng("w_cover_top.png", 800, 300, half), 400, 150, 800, 300, 2);
  int bottom = MeshAt(WritePng("w_cover_bottom.png", 800, 300, half), 400, 450, 800, 300, 2);
  MeshAt(panel, 300, 300, 40, 40, 3);
  const struct {
    float bottomX;
    int runsDrawn;                                      // of the frame's five
  } cases[] = {{400, 3}, {500, 5}, {400, 3}};
  for (const auto& c : cases) {
    iMeshLocationSet(bottom, {(c.bottomX - 400) / 8, (300 - 450.0f) / 8, 1.0f});
    i3ImpactMain();
    iRender();
    EXPECT_EQ(iHostRenderStats().lastQuads, 5);
    EXPECT_EQ(iHostRenderStats().lastBatches, c.runsDrawn) << "bottom cover at " << c.bottomX;
    EXPECT_EQ(DifferentPixels(WindowPicture(), Shoot("w_cover_whole.png")), 0) << "bottom cover at " << c.bottomX;
  }
}

// Whole-window pictures drawn a row short are scaled, too large to keep among a picture's sizes: frame after
// frame, alone or in turn with another, each shows its own pixels, as a screenshot shows them.
TEST_F(OnWindow, LargePicturesDrawnARowShortShowTheirOwnPixelsFrameAfterFrame) {
  const int red = MeshAt(WritePng("w_short_red.png", 800, 600, [](int x, int y) { return Rgba{220, uint8_t(x / 4), uint8_t(y / 3), 255}; }),
                         400, 300, 800, 599, 0);
  const int blue = MeshAt(WritePng("w_short_blue.png", 800, 600, [](int x, int y) { return Rgba{uint8_t(y / 3), uint8_t(x / 4), 220, 255}; }),
                          400, 300, 800, 599, 1);
  const struct {
    bool blueShown;
    float x;                                            // both pictures' centre
  } frames[] = {{true, 400}, {true, 401}, {false, 401}, {false, 402}, {true, 402}, {false, 400}, {true, 400}};
  for (const auto& f : frames) {
    for (int mesh : {red, blue}) iMeshLocationSet(mesh, {(f.x - 400) / 8, 0.0f, 1.0f});
    f.blueShown ? iMeshShow(blue) : iMeshHide(blue);
    i3ImpactMain();
    iRender();
    const fixtures::Picture shown = WindowPicture();
    const Rgba middle = shown.At(500, 300);
    EXPECT_EQ(f.blueShown ? middle.b : middle.r, 220) << "blue shown " << f.blueShown << ", at " << f.x;
    EXPECT_EQ(DifferentPixels(shown, Shoot("w_short_whole.png")), 0) << "blue shown " << f.blueShown << ", at " << f.x;
  }
}

// A window of twice the picture's size shows, frame after frame, what a screenshot of that size shows: the
// picture drawn (by the engine's own copies and turns where it can) and scaled, only the changed parts anew.
TEST_F(OnWindow, AWindowOfTwiceThePicturesSizeShowsTheScaledScreenshot) {
  FakeTime = 40.0;
  iHostClockSet(FakeClock);
  SDL_SetWindowSize(window, 1600, 1200);
  MeshAt(WritePng("s_back.png", 800, 600, [](int x, int y) { return Rgba{uint8_t(x / 4), uint8_t(y / 3), 60, 255}; }),
         400, 300, 800, 600, 0);
  const int ball = MeshAt(SolidPng("s_ball.png", 16, 16, {250, 240, 200, 255}), 200, 200, 40, 40, 5);   // scaled: SDL's
  const int panel = MeshAt(SolidPng("s_panel.png", 8, 8, {20, 30, 200, 128}), 250, 220, 160, 120, 7);
  const int turned = MeshAt(WritePng("s_turned.png", 32, 32, [](int x, int y) { return Rgba{uint8_t(x * 8), 40, uint8_t(y * 8), 200}; }),
                            620, 150, 32, 32, 8);
  iMeshEulerOrientationSet(turned, 0, 0, 30, "xyz");
  const std::function<void()> steps[] = {
      [] {},
      [&] { iMeshLocationSet(ball, {(330.0f - 400) / 8, (300.0f - 250) / 8, 1}); },
      [&] { iMeshAlphaSet(panel, 0.4f); },
      [&] { iMeshEulerOrientationSet(turned, 0, 0, 75, "xyz"); },
  };
  for (int frame = 0; frame < 8; ++frame) {
    steps[frame % 4]();
    FakeTime += 0.05;
    i3ImpactMain();
    iRender();
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 1600);
    const std::string path = PathOf("s_whole.png");
    ASSERT_TRUE(iHostScreenshotAtSize(path.c_str(), 1600, 1200));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* whole = SDL_ConvertSurfaceFormat(loaded, shown->format->format, 0);
    SDL_FreeSurface(loaded);
    int different = 0;
    for (int y = 0; y < 1200; ++y)
      for (int x = 0; x < 1600; ++x) {
        const uint32_t a = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(shown->pixels) + y * shown->pitch)[x];
        const uint32_t b = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(whole->pixels) + y * whole->pitch)[x];
        different += (a & 0xFFFFFF) != (b & 0xFFFFFF);
      }
    SDL_FreeSurface(whole);
    ASSERT_EQ(different, 0) << "frame " << frame;
  }
  iHostClockSet(nullptr);
}

// Once the window's renderer holds a picture the engine lets go of its decoded pixels; a screenshot and a
// particle system made later from the same file still get them.
TEST_F(OnWindow, APictureTheWindowHoldsStillShowsInScreenshotsAndAsGlows) {
  FakeTime = 30.0;
  iHostClockSet(FakeClock);
  std::string png = SolidPng("w_shared.png", 16, 16, {255, 255, 255, 255});
  int mesh = iMeshCreate(QuadMesh().c_str());
  iMeshTextureSet(mesh, iTextureCreate(png.c_str()));
  iMeshLocationSet(mesh, {-25, 0, 1});   // 200 pixels left of the centre
  iMeshShow(mesh);
  i3ImpactMain();
  iRender();
  int system = iParticleCreate(png.c_str(), 20);
  iParticleColorSet(system, {0, 1, 0}, {0, 1, 0});
  iParticleAirResistanceSet(system, 50);
  int emitter = iParticleEmitterCreate(system);
  iParticleEmitterLocationSet(emitter, {25, 0, 1.5f});   // 200 pixels right of the centre
  iParticleEmitterScaleSet(emitter, {0.5f, 0.5f}, {0.5f, 0.5f});
  iParticleShow(system);
  iParticleEmitterEmit(emitter, 100, 0.2f);
  FakeTime += 0.1;
  i3ImpactMain();
  iRender();
  fixtures::Picture shot = Shoot("w_shared_shot.png");
  EXPECT_GT(shot.At(200, 300).r, 200);   // the mesh
  EXPECT_GT(shot.At(600, 300).g, 100);   // the glows
  EXPECT_LT(shot.At(600, 300).r, 50);
  EXPECT_EQ(DifferentPixels(WindowPicture(), shot), 0);
  iHostClockSet(nullptr);
}

TEST_F(OnWindow, FullScreenShowsTheSamePicture) {
  ASSERT_EQ(i3ImpactSettings(-1), 1);
  EXPECT_GT(iDisplayMode(), 0);
  i3ImpactClose();
  EXPECT_EQ(iDisplayMode(), 0);
  ASSERT_EQ(i3ImpactOpen(window, 0), 1);
  ASSERT_EQ(i3ImpactSettings(0), 1);
  EXPECT_EQ(iDisplayMode(), 0);
}

}  // namespace
