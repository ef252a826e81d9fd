// Pictures the engine draws, checked pixel by pixel in screenshots taken without any window.
#include <gtest/gtest.h>

#include "engine/engine_fixtures.h"
#include "engine/internal.h"
#include "engine/render.h"

using namespace fixtures;

namespace {

// Each test starts from an engine opened without a window, with FakeClock as its clock, FakeTime
// at 50 and a quad mesh file ready in quad; tests that need time to pass add to FakeTime by hand.
class Picture : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTime = 50.0;
    iHostClockSet(FakeClock);
    iHostPacingSet(0);
    ASSERT_EQ(i3ImpactOpen(nullptr, 0), 1);
    ASSERT_EQ(i3ImpactSettings(0), 1);
    quad = QuadMesh();
  }
  // The engine is closed before the clock hook is cleared, the reverse of the order SetUp used.
  void TearDown() override {
    i3ImpactClose();
    iHostClockSet(nullptr);
  }
  // Priority defaults to 0; the returned handle lets a test change the mesh afterwards (alpha,
  // orientation, hiding, texture).
  static int MeshAt(const std::string& png, float x, float y, float w, float h, int priority = 0) {
    return fixtures::MeshAt(png, x, y, w, h, priority);
  }
  // Loose bounds, so a pixel still counts as red or black when scaling and edge filtering shift
  // its colour a little.
  static bool IsRed(Rgba c) { return c.r > 200 && c.g < 50 && c.b < 50; }
  static bool IsBlack(Rgba c) { return c.r < 10 && c.g < 10 && c.b < 10; }
  std::string quad;
};

// A mesh is centred on its location: 64 x 32 at (200, 150) spans x 168 to 232 and y 134 to 166, so
// each pair of checks below sits one or two pixels inside or outside an edge.
TEST_F(Picture, AMeshShowsAtItsPlaceAndSize) {
  MeshAt(SolidPng("red64x32.png", 64, 32, {255, 0, 0, 255}), 200, 150, 64, 32);
  fixtures::Picture shot = Shoot("mesh_place.png");
  ASSERT_EQ(shot.w, 800);
  ASSERT_EQ(shot.h, 600);
  int across = 0, down = 0;
  for (int x = 0; x < 800; ++x) across += IsRed(shot.At(x, 150));
  for (int y = 0; y < 600; ++y) down += IsRed(shot.At(200, y));
  EXPECT_NEAR(across, 64, 1);
  EXPECT_NEAR(down, 32, 1);
  EXPECT_TRUE(IsRed(shot.At(169, 135)));
  EXPECT_TRUE(IsRed(shot.At(230, 165)));
  EXPECT_TRUE(IsBlack(shot.At(166, 150)));
  EXPECT_TRUE(IsBlack(shot.At(234, 150)));
  EXPECT_TRUE(IsBlack(shot.At(200, 132)));
  EXPECT_TRUE(IsBlack(shot.At(200, 168)));
}

// Shown at twice its size, the 10-pixel square covers x and y 390 to 410 around (400, 300).
TEST_F(Picture, TransparentMarginsAreSkippedWithoutMovingThePicture) {
  // A 100 x 100 picture with a 10 x 10 red square in its middle, shown at 200 x 200 pixels.
  std::string png = WritePng("margin.png", 100, 100, [](int x, int y) {
    return x >= 45 && x < 55 && y >= 45 && y < 55 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0};
  });
  MeshAt(png, 400, 300, 200, 200);
  fixtures::Picture shot = Shoot("mesh_margin.png");
  int across = 0;
  for (int x = 0; x < 800; ++x) across += IsRed(shot.At(x, 300));
  EXPECT_NEAR(across, 20, 2);
  EXPECT_TRUE(IsRed(shot.At(392, 292)));
  EXPECT_TRUE(IsRed(shot.At(407, 307)));
  EXPECT_TRUE(IsBlack(shot.At(386, 300)));
  EXPECT_TRUE(IsBlack(shot.At(414, 300)));
  // The opaque box with its margin spans about 12 picture pixels, which is 24 screen pixels a
  // side, well under the 30 x 30 bound.
  EXPECT_LT(iHostRenderStats().lastPixels, 30 * 30);   // only the visible box was drawn
}

// Three layers: red at priority 0, a full-screen opaque green at 1 and a small red at 2. Only the
// top two may reach the screen.
TEST_F(Picture, AnOpaqueBackgroundHidesWhatIsUnderIt) {
  MeshAt(SolidPng("red_under.png", 8, 8, {255, 0, 0, 255}), 400, 300, 100, 100, 0);
  // A picture without an alpha channel, as a JPEG background is.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0, 200, 0));
  std::string png = PathOf("green_rgb.png");
  IMG_SavePNG(rgb, png.c_str());
  SDL_FreeSurface(rgb);
  MeshAt(png, 400, 300, 800, 600, 1);
  MeshAt(SolidPng("red_over.png", 8, 8, {255, 0, 0, 255}), 100, 100, 20, 20, 2);
  fixtures::Picture shot = Shoot("background.png");
  EXPECT_GT(shot.At(400, 300).g, 190);
  EXPECT_GT(shot.At(799, 599).g, 190);
  EXPECT_GT(shot.At(0, 0).g, 190);
  EXPECT_TRUE(IsRed(shot.At(100, 100)));
  EXPECT_EQ(iHostRenderStats().lastQuads, 2);   // the hidden picture was never drawn
}

// The frame (priority 17) is blue only in a 20-pixel border with a transparent middle, so the red
// mesh at priority 0 must show through both at the centre and near the left inner edge.
TEST_F(Picture, AFrameDrawsItsEdgesAndLeavesItsMiddle) {
  std::string frame = WritePng("frame.png", 802, 600, [](int x, int y) {
    bool edge = x < 20 || y < 20 || x >= 782 || y >= 580;
    return edge ? Rgba{0, 0, 255, 255} : Rgba{0, 0, 0, 0};
  });
  MeshAt(SolidPng("red_mid.png", 8, 8, {255, 0, 0, 255}), 400, 300, 700, 500, 0);
  MeshAt(frame, 400, 300, 802, 600, 17);
  fixtures::Picture shot = Shoot("frame_shot.png");
  EXPECT_TRUE(IsRed(shot.At(400, 300)));
  EXPECT_TRUE(IsRed(shot.At(100, 300)));
  EXPECT_GT(shot.At(5, 300).b, 200);
  EXPECT_GT(shot.At(795, 300).b, 200);
  EXPECT_GT(shot.At(400, 5).b, 200);
  EXPECT_GT(shot.At(400, 595).b, 200);
  // The bound is 350000 for the red mesh plus 160400 for a third of the frame. The border alone is
  // 802 x 600 minus 762 x 560, which is 54480 pixels, so drawing the frame's empty middle would
  // break the bound.
  EXPECT_LT(iHostRenderStats().lastPixels, 700 * 500 + 802 * 600 / 3);
}

// Green (priority 5) spans x 250 to 350 and blue (3) spans 270 to 370, so x 310 must be green. Red
// and blue share priority 4 over x 470 to 550, so x 510 must be the later blue.
TEST_F(Picture, HigherPriorityDrawsOverLowerAndTiesGoByCreation) {
  std::string green = SolidPng("green.png", 8, 8, {0, 255, 0, 255});
  std::string blue = SolidPng("blue8.png", 8, 8, {0, 0, 255, 255});
  std::string red = SolidPng("red8.png", 8, 8, {255, 0, 0, 255});
  MeshAt(green, 300, 300, 100, 100, 5);
  MeshAt(blue, 320, 300, 100, 100, 3);   // made later but lower
  MeshAt(red, 500, 300, 100, 100, 4);
  MeshAt(blue, 520, 300, 100, 100, 4);   // same priority, made later: on top
  fixtures::Picture shot = Shoot("priority.png");
  EXPECT_GT(shot.At(310, 300).g, 200);
  EXPECT_GT(shot.At(360, 300).b, 200);
  EXPECT_GT(shot.At(510, 300).b, 200);
  EXPECT_GT(shot.At(460, 300).r, 200);
}

// White over a black screen: alpha 0.5 gives a red channel near 128, a clamped negative alpha
// gives black, and an untouched mesh stays near 255.
TEST_F(Picture, AlphaAndLightFadeMeshes) {
  std::string white = SolidPng("white.png", 8, 8, {255, 255, 255, 255});
  int half = MeshAt(white, 200, 300, 100, 100);
  iMeshAlphaSet(half, 0.5f);
  int gone = MeshAt(white, 400, 300, 100, 100);
  iMeshAlphaSet(gone, -0.3f);   // below 0 draws as 0
  MeshAt(white, 600, 300, 100, 100);
  fixtures::Picture shot = Shoot("alpha.png");
  EXPECT_NEAR(shot.At(200, 300).r, 128, 3);
  EXPECT_TRUE(IsBlack(shot.At(400, 300)));
  EXPECT_GT(shot.At(600, 300).r, 250);

  iLightDirectionalSet({1, -1, 1}, {1.0f, 1.0f, 1.0f, 0.3f});   // brightness 1 / 2
  shot = Shoot("light.png");
  EXPECT_NEAR(shot.At(600, 300).r, 128, 3);
}

// The bar spans x 340 to 460 and y 292 to 308. A turn of 90 makes it span y 240 to 360. At 45 the
// point (435, 265) lies 35 pixels right of and above the centre, about 49 pixels along the bar's
// half-length of 60.
TEST_F(Picture, TurnedMeshesTurnInTheScreenPlane) {
  int bar = MeshAt(SolidPng("bar.png", 64, 8, {255, 0, 0, 255}), 400, 300, 120, 16);
  fixtures::Picture shot = Shoot("turn0.png");
  EXPECT_TRUE(IsRed(shot.At(450, 300)));
  EXPECT_TRUE(IsBlack(shot.At(400, 250)));
  iMeshEulerOrientationSet(bar, 0, 0, 90, "xyz");
  shot = Shoot("turn90.png");
  EXPECT_TRUE(IsBlack(shot.At(450, 300)));
  EXPECT_TRUE(IsRed(shot.At(400, 250)));
  EXPECT_TRUE(IsRed(shot.At(400, 350)));
  iMeshEulerOrientationSet(bar, 0, 0, 45, "xyz");   // counter-clockwise: the right end goes up
  shot = Shoot("turn45.png");
  EXPECT_TRUE(IsRed(shot.At(435, 265)));
  EXPECT_TRUE(IsBlack(shot.At(435, 335)));
}

// One mesh hidden, one stripped of its texture and one placed wholly right of the 800-pixel
// screen. A lastQuads of 0 shows that none of them was drawn.
TEST_F(Picture, HiddenAndUntexturedMeshesDrawNothing) {
  int hidden = MeshAt(SolidPng("red4.png", 4, 4, {255, 0, 0, 255}), 400, 300, 100, 100);
  iMeshHide(hidden);
  int bare = MeshAt(SolidPng("red4.png", 4, 4, {255, 0, 0, 255}), 200, 300, 100, 100);
  iMeshTextureReset(bare);
  MeshAt(SolidPng("red4.png", 4, 4, {255, 0, 0, 255}), 1200, 300, 100, 100);   // off the picture
  fixtures::Picture shot = Shoot("hidden.png");
  EXPECT_TRUE(IsBlack(shot.At(400, 300)));
  EXPECT_TRUE(IsBlack(shot.At(200, 300)));
  EXPECT_EQ(iHostRenderStats().lastQuads, 0);
}

// An 800 x 600 layer centred at y -300 spans y -600 to 0, so none of it is on screen until it is
// moved.
TEST_F(Picture, APictureOffThePictureIsDecodedOnlyOnceItComesIntoSight) {
  // A background layer waiting above the screen, its lower edge on the screen's top edge.
  const int layer = MeshAt(SolidPng("waiting_layer.png", 80, 60, {255, 0, 0, 255}), 400, -300, 800, 600);
  // source.image stays nullptr until the picture is decoded, so this reference lets the test watch
  // decoding across the two screenshots.
  const eng::TextureSource& source = *eng::Engine.textures[eng::Engine.meshes[layer].texture].source;
  EXPECT_TRUE(IsBlack(Shoot("layer_waiting.png").At(400, 0)));
  EXPECT_EQ(source.image, nullptr) << "decoded while out of sight";
  iMeshLocationSet(layer, {0, 0, 1.0f});                 // scrolled into the middle
  EXPECT_TRUE(IsRed(Shoot("layer_shown.png").At(400, 300)));
  EXPECT_NE(source.image, nullptr);
}

// The start and end colours are both pure red, so the glow's green channel must stay near 0. The
// checks also need the burst to stay within 100 pixels of its emitter: x 600, y 200 and the screen
// centre must both remain black.
TEST_F(Picture, AParticleBurstGlowsAroundItsEmitter) {
  std::string dds = PathOf("clot_pic.dds");
  WriteBytes(dds, DdsBytes(16, 16, {255, 255, 255, 255}));
  int system = iParticleCreate(dds.c_str(), 50);
  iParticleColorSet(system, {1, 0, 0}, {1, 0, 0});
  iParticleLifeTimeSet(system, 1.0f);
  iParticleAirResistanceSet(system, 10);
  int emitter = iParticleEmitterCreate(system);
  iParticleEmitterLocationSet(emitter, {25, 0, 1.5f});   // 200 pixels right of the centre
  iParticleEmitterSpeedSet(emitter, 4, 4.1f);
  iParticleEmitterScaleSet(emitter, {0.5f, 0.5f}, {0.5f, 0.5f});
  iParticleRenderModeSet(system, 0);
  iParticleShow(system);
  iParticleEmitterEmit(emitter, 100, 0.3f);
  // The fake clock moves on 0.2 seconds before i3ImpactMain steps the particles. With a lifetime
  // of 1 second, most of the burst is still alive.
  FakeTime += 0.2;
  i3ImpactMain();
  EXPECT_GT(iHostLiveParticles(), 10);
  fixtures::Picture shot = Shoot("particles.png");
  Rgba centre = shot.At(600, 300);
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(centre.g, 20);
  EXPECT_TRUE(IsBlack(shot.At(600, 200)));
  EXPECT_TRUE(IsBlack(shot.At(400, 300)));
  iParticleHide(system);
  EXPECT_TRUE(IsBlack(Shoot("particles_hidden.png").At(600, 300)));
}

// WidBytes takes the glyph width, the cap height and the advance, so each glyph is 10 x 20 pixels
// with 12 pixels of advance. "A" covers x 400 to 410 and y 290 to 310, and the second glyph starts
// at x 412.
TEST_F(Picture, PrintedTextSitsOnItsMiddleLine) {
  WriteBytes(PathOf("blocks.wid"), WidBytes("A\xB5", 10, 20, 12));
  int font = iFontCreate(PathOf("blocks.wid").c_str(), 0);
  ASSERT_NE(font, 0);
  iPrintColorSet(0, 1, 0, 1);
  iPrint("A\xB5", {0, 0}, {1, 1}, 0.1f, font);   // left end at x 400, capitals' middle at y 300
  fixtures::Picture shot = Shoot("text.png");
  auto green = [](Rgba c) { return c.g > 200 && c.r < 50; };
  EXPECT_TRUE(green(shot.At(401, 291)));
  EXPECT_TRUE(green(shot.At(408, 308)));
  EXPECT_TRUE(green(shot.At(413, 300)));   // the second glyph, one advance on
  EXPECT_FALSE(green(shot.At(411, 300)));  // the gap between them
  EXPECT_FALSE(green(shot.At(398, 300)));
  EXPECT_FALSE(green(shot.At(405, 287)));
  EXPECT_FALSE(green(shot.At(405, 313)));
  // Scale multiplies the font's size around the same middle line.
  iPrintsHide();
  // Half scale gives a 5 x 10 glyph: x 400 to 405 and y 295 to 305.
  iPrint("A", {0, 0}, {0.5f, 0.5f}, 0.1f, font);
  shot = Shoot("text_half.png");
  EXPECT_TRUE(green(shot.At(402, 296)));
  EXPECT_FALSE(green(shot.At(402, 292)));
  EXPECT_FALSE(green(shot.At(407, 300)));
  // After a drawn frame with no new prints, the text is gone.
  iRender();
  iRender();
  EXPECT_FALSE(green(Shoot("text_gone.png").At(402, 300)));
}

// From the two known points, sprite space runs at 25 pixels a unit around (400, 300): -12 gives x
// 100 and 8 gives y 100.
TEST_F(Picture, SpritesUseSpriteSpaceAndTheOrderAroundText) {
  std::string red = SolidPng("red40.png", 40, 40, {255, 0, 0, 255});
  std::string blue = SolidPng("blue40.png", 40, 40, {0, 0, 255, 255});
  int sprite = iSpriteCreate(quad.c_str(), 0);
  iSpriteTextureSet(sprite, iTextureCreate(red.c_str()));
  iSpriteLocationSet(sprite, {-12, 8});   // centre at (100, 100) pixels
  iSpriteScaleSet(sprite, {1, 1});        // 40 pixels
  iSpriteShow(sprite);
  // A sprite of priority 0 is under printed text, one of priority 1 over it, both over every mesh.
  MeshAt(blue, 400, 300, 800, 600, 30);
  WriteBytes(PathOf("blocks2.wid"), WidBytes("A", 20, 40, 40));
  int font = iFontCreate(PathOf("blocks2.wid").c_str(), 0);
  iPrintColorSet(0, 1, 0, 1);
  // At 25 pixels a unit, -12.8 puts the text's left end at x 80. The 20 x 40 glyph therefore
  // covers x 80 to 100 and y 80 to 120, the left half of the 40-pixel sprite at x 80 to 120.
  iPrint("A", {-12.8f, 8}, {1, 1}, 0.1f, font);   // a green block over the left half of the sprite
  fixtures::Picture shot = Shoot("sprite.png");
  EXPECT_TRUE(IsRed(shot.At(110, 100)));
  EXPECT_GT(shot.At(90, 100).g, 200);
  EXPECT_GT(shot.At(100, 75).b, 200);
  EXPECT_GT(shot.At(125, 100).b, 200);
  // At half scale and centred at x 80, the cursor spans x 70 to 90. There its priority 1 puts red
  // over the green text, while x 95 stays green.
  int cursor = iSpriteCreate(quad.c_str(), 0);
  iSpriteTextureSet(cursor, iTextureCreate(red.c_str()));
  iSpriteLocationSet(cursor, {-12.8f, 8});
  iSpriteScaleSet(cursor, {0.5f, 0.5f});
  iSpritePrioritySet(cursor, 1);
  iSpriteShow(cursor);
  shot = Shoot("sprite_over_text.png");
  EXPECT_TRUE(IsRed(shot.At(80, 100)));
  EXPECT_GT(shot.At(95, 100).g, 200);
}

// The draw list's hash must depend only on what would be drawn. Building it twice from an
// unchanged scene gives the same value, and a change of alpha alone changes it.
TEST_F(Picture, AnUnchangedSceneIsNotDrawnAgain) {
  MeshAt(SolidPng("red4.png", 4, 4, {255, 0, 0, 255}), 400, 300, 100, 100);
  // Without a window nothing is drawn by iRender; the change test itself is shared with the window path.
  eng::DrawList list;
  eng::BuildDrawList(list, true, eng::Engine.prints);
  uint64_t first = list.Hash();
  eng::BuildDrawList(list, true, eng::Engine.prints);
  EXPECT_EQ(list.Hash(), first);
  // The red mesh made above is the only one, so it is entry 0.
  iMeshAlphaSet(iHostMeshes()[0].handle, 0.9f);
  eng::BuildDrawList(list, true, eng::Engine.prints);
  EXPECT_NE(list.Hash(), first);
}

}  // namespace
