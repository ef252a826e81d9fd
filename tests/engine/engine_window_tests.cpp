// The engine on a real SDL window (the offscreen video driver): renderer, input through the event watch,
// drawing only when the picture changed, draw on demand.
#include <gtest/gtest.h>

#include "engine/engine_fixtures.h"
#include "engine/internal.h"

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
    ASSERT_EQ(i3ImpactSettings(0, 0, 15360000, 0, 0, -1), 1);
  }
  void TearDown() override {
    i3ImpactClose();
    iHostDrawOnDemandSet(0);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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

TEST_F(OnWindow, FullScreenShowsTheSamePicture) {
  ASSERT_EQ(i3ImpactSettings(0, 0, 15360000, 0, -1, -1), 1);
  EXPECT_GT(iDisplayMode(), 0);
  i3ImpactClose();
  EXPECT_EQ(iDisplayMode(), 0);
  ASSERT_EQ(i3ImpactOpen(window, 0), 1);
  ASSERT_EQ(i3ImpactSettings(0, 0, 15360000, 0, 0, -1), 1);
  EXPECT_EQ(iDisplayMode(), 0);
}

}  // namespace
