// The engine's scene store without any window: handles, lifecycle, input rules, sounds, prints, particles.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>

#include "engine/engine_fixtures.h"
#include "engine/internal.h"

using namespace fixtures;

namespace {

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTime = 100.0;
    iHostClockSet(FakeClock);
    iHostPacingSet(0);
    ASSERT_EQ(i3ImpactOpen(nullptr, 0), 1);
    ASSERT_EQ(i3ImpactSettings(0), 1);
  }
  void TearDown() override {
    i3ImpactClose();
    iHostClockSet(nullptr);
  }
  // One pass of the main loop at the given time.
  void PassAt(double time) {
    FakeTime = time;
    i3ImpactMain();
  }
};

TEST_F(Store, ObjectsAreGoneAfterCloseAndStaleHandlesAnswerNothing) {
  int mesh = iMeshCreate(QuadMesh().c_str());
  int sprite = iSpriteCreate(QuadMesh().c_str(), 0);
  int texture = iTextureCreate(SolidPng("red.png", 4, 4, {255, 0, 0, 255}).c_str());
  int sound = iSoundCreate(WriteWav("short.wav", 0.2).c_str(), 0);
  ASSERT_NE(mesh, 0);
  ASSERT_NE(sprite, 0);
  ASSERT_NE(texture, 0);
  ASSERT_NE(sound, 0);
  iMeshLocationSet(mesh, {1, 2, 3});
  EXPECT_FLOAT_EQ(iMeshLocation(mesh).y, 2);
  iSoundPlayNow(sound, -1);
  EXPECT_EQ(iSoundPlaying(sound), 1);

  i3ImpactClose();
  EXPECT_EQ(iSoundPlaying(sound), 0);
  EXPECT_FLOAT_EQ(iMeshLocation(mesh).y, 0);
  ASSERT_EQ(i3ImpactOpen(nullptr, 0), 1);
  EXPECT_TRUE(iHostMeshes().empty());
  EXPECT_TRUE(iHostSprites().empty());
  EXPECT_TRUE(iHostSounds().empty());
  // Calls on the old handles change nothing and do not crash.
  iMeshShow(mesh);
  iMeshTextureSet(mesh, texture);
  iSpriteTextureSwap(sprite, texture);
  iSoundPlayNow(sound, 0);
  iTextureDestroy(texture);
  EXPECT_EQ(iSoundPlaying(sound), 0);
  int fresh = iMeshCreate(QuadMesh().c_str());
  EXPECT_NE(fresh, 0);
  EXPECT_EQ(iHostMeshes().size(), 1u);
}

TEST_F(Store, UnreadableFilesGiveNoObject) {
  EXPECT_EQ(iMeshCreate(PathOf("missing.x").c_str()), 0);
  EXPECT_EQ(iTextureCreate(PathOf("missing.png").c_str()), 0);
  EXPECT_EQ(iSoundCreate(PathOf("missing.wav").c_str(), 0), 0);
  EXPECT_EQ(iFontCreate(PathOf("missing.wid").c_str(), 0), 0);
  EXPECT_EQ(iParticleCreate(PathOf("missing.dds").c_str(), 10), 0);
  WriteBytes(PathOf("garbage.png"), {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(iTextureCreate(PathOf("garbage.png").c_str()), 0);
  EXPECT_EQ(iSoundCreate(PathOf("garbage.png").c_str(), 0), 0);
  const uint8_t junk[16] = {};
  EXPECT_EQ(iTextureCreateFromMemory(junk, sizeof junk, 77), 0);
}

TEST_F(Store, GameFileNamesWithBackslashesAreFound) {
  std::filesystem::create_directories(PathOf("data"));
  SolidPng("data/pic.png", 2, 2, {1, 2, 3, 255});
  std::string gameName = Dir() + "/data\\pic.png";
  EXPECT_NE(iTextureCreate(gameName.c_str()), 0);
}

TEST_F(Store, TexturesOfTheSameIdSharePixels) {
  std::vector<uint8_t> bytes = ReadBytes(SolidPng("blue.png", 3, 3, {0, 0, 255, 255}));
  int a = iTextureCreateFromMemory(bytes.data(), int(bytes.size()), 4242);
  int b = iTextureCreateFromMemory(bytes.data(), int(bytes.size()), 4242);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(eng::Engine.textures[a].source, eng::Engine.textures[b].source);
}

TEST_F(Store, PhasesOfTheMainLoop) {
  EXPECT_EQ(iHostOpenings() > 0, true);
  int openings = iHostOpenings();
  EXPECT_EQ(i3ImpactIsRendering(), 1);
  EXPECT_EQ(i3ImpactIsInitializing(), 1);
  i3ImpactMain();
  EXPECT_EQ(i3ImpactIsExecuting(), 1);
  i3ImpactInitEnd();
  EXPECT_EQ(i3ImpactIsInitializing(), 0);
  EXPECT_EQ(i3ImpactIsSkippingRunPhase(), 0);
  EXPECT_EQ(iDisplayMode(), 0);
  iExit();
  EXPECT_EQ(i3ImpactIsRendering(), 0);
  i3ImpactClose();
  ASSERT_EQ(i3ImpactOpen(nullptr, 0), 1);
  EXPECT_EQ(iHostOpenings(), openings + 1);
  EXPECT_EQ(i3ImpactIsInitializing(), 1);   // every opening initialises again
  EXPECT_EQ(i3ImpactIsRendering(), 1);
  ASSERT_EQ(i3ImpactSettings(-1), 1);
  EXPECT_GT(iDisplayMode(), 0);
}

TEST_F(Store, EscEndsTheRunOnlyWhileEnabled) {
  iEscEnable(0);
  iHostKey(1, true);
  iHostKey(1, false);
  EXPECT_EQ(i3ImpactIsRendering(), 1);
  EXPECT_EQ(iKeyClick(1), 1);
  iEscEnable(1);
  iHostKey(1, true);
  EXPECT_EQ(i3ImpactIsRendering(), 0);
}

TEST_F(Store, KeyClickIsTrueForTheFirstTestAfterAPressOnly) {
  iHostKey(57, true);
  EXPECT_EQ(iKeyDown(57), 1);
  EXPECT_EQ(iKeyClick(57), 1);
  EXPECT_EQ(iKeyClick(57), 0);   // same frame
  PassAt(100.1);
  EXPECT_EQ(iKeyClick(57), 0);   // later frame, still held
  iHostKey(57, true);            // a repeat of the held key is no new press
  EXPECT_EQ(iKeyClick(57), 0);
  iHostKey(57, false);
  EXPECT_EQ(iKeyDown(57), 0);
  EXPECT_EQ(iKeyClick(57), 0);
  // A tap between two frames still counts once in the next frame.
  iHostKey(28, true);
  iHostKey(28, false);
  PassAt(100.2);
  EXPECT_EQ(iKeyClick(28), 1);
  EXPECT_EQ(iKeyClick(28), 0);
  // A held key that nobody tested stays clicked until tested.
  iHostKey(200, true);
  PassAt(100.3);
  PassAt(100.4);
  PassAt(100.5);
  EXPECT_EQ(iKeyClick(200), 1);
  // A press nobody tests is forgotten two passes after the key went up.
  iHostKey(203, true);
  iHostKey(203, false);
  PassAt(100.6);
  PassAt(100.7);
  EXPECT_EQ(iKeyClick(203), 0);
  EXPECT_EQ(iKeyClick(0), 0);
  EXPECT_EQ(iKeyClick(999), 0);
}

TEST_F(Store, MouseButtonsAndPointer) {
  iHostMouseButton(0, true);
  EXPECT_EQ(iMouseButtonDown(0), 1);
  EXPECT_EQ(iMouseButtonDown(1), 0);
  EXPECT_EQ(iMouseButtonClick(0), 1);
  EXPECT_EQ(iMouseButtonClick(0), 0);
  iHostMouseButton(0, false);
  iHostMouseButton(0, true);
  EXPECT_EQ(iMouseButtonClick(0), 1);
  EXPECT_EQ(iMouseButtonClick(1), 0);
  EXPECT_EQ(iMouseButtonClick(5), 0);

  iHostMouseMove(0.25f, 0.75f);
  EXPECT_FLOAT_EQ(iMouseX(), 0.25f);
  EXPECT_FLOAT_EQ(iMouseY(), 0.75f);
  iMouseReset({0.5f, 0.5f});
  EXPECT_FLOAT_EQ(iMouseX(), 0.5f);
  iHostMouseMove(-3, 7);
  EXPECT_FLOAT_EQ(iMouseX(), 0.0f);
  EXPECT_FLOAT_EQ(iMouseY(), 1.0f);
}

TEST(Volume, GainFollowsTheDecibelCurve) {
  EXPECT_FLOAT_EQ(eng::GainOfVolume(1.0f), 1.0f);
  EXPECT_NEAR(eng::GainOfVolume(0.66f), std::pow(10.0, -1.7), 1e-5);   // about -34 dB
  EXPECT_NEAR(eng::GainOfVolume(0.9933f), std::pow(10.0, 5 * (0.9933 - 1)), 1e-4);
  EXPECT_FLOAT_EQ(eng::GainOfVolume(0.0f), 0.0f);                      // silence while paused
  EXPECT_FLOAT_EQ(eng::GainOfVolume(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(eng::GainOfVolume(1.5f), 1.0f);
}

// Every block has its hit sound: sounds of one file hold its samples once, and stopping one leaves another
// that plays the same samples playing. A long sound (the music) is read from its file as it plays.
TEST_F(Store, SoundsOfOneFileShareTheirSamplesAndALongSoundIsStreamed) {
  const std::string hit = WriteWav("hit.wav", 0.5);
  const int a = iSoundCreate(hit.c_str(), 0), b = iSoundCreate(hit.c_str(), 0);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  const eng::Sound& first = eng::Engine.sounds.at(a);
  const eng::Sound& second = eng::Engine.sounds.at(b);
  if (!first.chunk) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
  EXPECT_EQ(first.chunk, second.chunk);
  iSoundPlayNow(a, -1);
  iSoundPlayNow(b, -1);
  ASSERT_GE(second.channel, 0);
  iSoundStop(a, 0);
  EXPECT_EQ(Mix_Playing(second.channel), 1);
  iSoundStop(b, 0);
  EXPECT_EQ(Mix_Playing(-1), 0);

  // 70 s of 8 kHz samples: more than a megabyte, so streamed; one play lasts its 70 s.
  const int music = iSoundCreate(WriteWav("long.wav", 70.0).c_str(), 0);
  ASSERT_NE(music, 0);
  const eng::Sound& track = eng::Engine.sounds.at(music);
  EXPECT_EQ(track.chunk, nullptr);
  ASSERT_NE(track.stream, nullptr);
  iSoundPlayNow(music, 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  FakeTime += 69;
  EXPECT_EQ(iSoundPlaying(music), 1);
  FakeTime += 2;
  EXPECT_EQ(iSoundPlaying(music), 0);
  iSoundPlayNow(music, -1);
  iSoundStop(music, 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(Store, SoundsPlayStopAndLoopByTheClock) {
  int sound = iSoundCreate(WriteWav("half.wav", 0.5).c_str(), 0);
  ASSERT_NE(sound, 0);
  EXPECT_EQ(iSoundPlaying(sound), 0);
  iSoundVolumeSet(sound, 0.66f);
  iSoundPlayNow(sound, 0);
  EXPECT_EQ(iSoundPlaying(sound), 1);
  FakeTime += 0.3;
  EXPECT_EQ(iSoundPlaying(sound), 1);
  iSoundPlay(sound, 0);   // already playing: not restarted
  EXPECT_EQ(iHostSounds()[0].starts, 1);
  FakeTime += 0.3;
  EXPECT_EQ(iSoundPlaying(sound), 0);   // one play is over
  iSoundPlay(sound, 0);
  EXPECT_EQ(iHostSounds()[0].starts, 2);
  iSoundPlayNow(sound, -1);   // restarts, endless
  FakeTime += 30;
  EXPECT_EQ(iSoundPlaying(sound), 1);
  iSoundVolumeSet(sound, 0);
  EngineSoundView view = iHostSounds()[0];
  EXPECT_TRUE(view.playing);
  EXPECT_TRUE(view.looping);
  EXPECT_FLOAT_EQ(view.volume, 0);
  EXPECT_EQ(view.starts, 3);
  iSoundStop(sound, 0);
  EXPECT_EQ(iSoundPlaying(sound), 0);
}

TEST_F(Store, PrintedLinesLiveUntilTheNextRender) {
  std::vector<uint8_t> wid = WidBytes("A", 4, 8, 5);
  WriteBytes(PathOf("mini.wid"), wid);
  int font = iFontCreate(PathOf("mini.wid").c_str(), 0);
  ASSERT_NE(font, 0);
  iPrintColorSet(0, 0.5f, 1, 1);
  iPrint("AB", {1, 2}, {0.5f, 0.5f}, 0.1f, font);
  iPrint("ignored", {0, 0}, {1, 1}, 0.1f, font + 1000);   // no such font
  ASSERT_EQ(iHostPrints().size(), 1u);
  EXPECT_EQ(iHostPrints()[0].text, "AB");
  EXPECT_FLOAT_EQ(iHostPrints()[0].colour.g, 0.5f);
  iRender();
  EXPECT_EQ(iHostPrints().size(), 1u);   // the lines of the frame just drawn
  iRender();
  EXPECT_TRUE(iHostPrints().empty());    // nothing printed for this frame
  iPrint("CD", {1, 2}, {0.5f, 0.5f}, 0.1f, font);
  iPrintsHide();
  EXPECT_TRUE(iHostPrints().empty());
}

TEST_F(Store, APrintedLineIsAsWideAsItsAdvances) {
  WriteBytes(PathOf("mini.wid"), WidBytes("A", 4, 8, 5));
  const int font = iFontCreate(PathOf("mini.wid").c_str(), 0);
  ASSERT_NE(font, 0);
  // Five pixels a letter at scale 1; the text space has 25 pixels to a unit.
  EXPECT_FLOAT_EQ(iPrintWidth("AB", 1, font), 10.0f / 25);
  EXPECT_FLOAT_EQ(iPrintWidth("ABCDE", 0.5f, font), 12.5f / 25);
  EXPECT_FLOAT_EQ(iPrintWidth("", 1, font), 0);
  EXPECT_FLOAT_EQ(iPrintWidth("AB", 1, font + 1000), 0);   // no such font
}

// A system of `count` particles with one emitter at the origin.
static int MakeSystem(int count, float life, int& emitter) {
  std::string dds = PathOf("clot.dds");
  WriteBytes(dds, DdsBytes(8, 8, {255, 255, 255, 255}));
  int system = iParticleCreate(dds.c_str(), count);
  iParticleLifeTimeSet(system, life);
  emitter = iParticleEmitterCreate(system);
  iParticleEmitterSpeedSet(emitter, 4, 4.1f);
  iParticleShow(system);
  return system;
}

TEST_F(Store, ParticlesAreEmittedAtTheirRateAndDieAtTheEndOfTheirLife) {
  int emitter = 0;
  ASSERT_NE(MakeSystem(1000, 2.0f, emitter), 0);
  iParticleEmitterEmit(emitter, 100, 0.5f);
  for (int frame = 1; frame <= 75; ++frame) PassAt(100.0 + frame / 75.0);   // one second at 75 Hz
  EXPECT_NEAR(iHostLiveParticles(), 50, 1);                                // emitted for half a second
  PassAt(102.6);
  EXPECT_EQ(iHostLiveParticles(), 0);                                      // all older than their life
  // Emitting every frame keeps the stream going.
  for (int frame = 1; frame <= 30; ++frame) {
    iParticleEmitterEmit(emitter, 100, 0.3f);
    PassAt(102.6 + frame / 30.0);
  }
  EXPECT_NEAR(iHostLiveParticles(), 100, 4);
}

TEST_F(Store, ParticlesDoNotDependOnTheFrameRate) {
  int counts[2];
  const double rates[2] = {30.0, 144.0};
  for (int run = 0; run < 2; ++run) {
    int emitter = 0;
    MakeSystem(1000, 0.7f, emitter);
    double start = FakeTime;
    iParticleEmitterEmit(emitter, 100, 0.3f);
    for (int frame = 1; frame <= int(rates[run] * 0.5); ++frame) PassAt(start + frame / rates[run]);
    counts[run] = iHostLiveParticles();
    i3ImpactClose();
    ASSERT_EQ(i3ImpactOpen(nullptr, 0), 1);
  }
  EXPECT_NEAR(counts[0], 30, 1);
  EXPECT_NEAR(counts[0], counts[1], 1);
}

TEST_F(Store, ASystemNeverHoldsMoreThanItsCount) {
  int emitter = 0;
  MakeSystem(10, 0.7f, emitter);
  for (int frame = 1; frame <= 40; ++frame) {
    iParticleEmitterEmit(emitter, 100, 0.3f);
    PassAt(100.0 + frame / 75.0);
    ASSERT_LE(iHostLiveParticles(), 10);
  }
  EXPECT_EQ(iHostLiveParticles(), 10);
}

}  // namespace
