// The frame's rules: the frame step, the opening light fade, the button fades, the pointer animation and the
// play overlay's texts and placement.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_globals.h"
#include "play/game.h"
#include "shell/overlay.h"

TEST(FrameStepRule, UnitsOfThirteenMillisecondsAndZeroOutsideTheRange) {
  const long double perMicro = 1e-6L;     // a counter in microseconds
  EXPECT_NEAR(static_cast<double>(FrameStepFromCounters(13000, 0, perMicro)), 1.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(FrameStepFromCounters(1'000'000, 0, perMicro)), 1.0 / 0.013, 1e-6);
  EXPECT_EQ(FrameStepFromCounters(1'000'001, 0, perMicro), 0);   // above one second
  EXPECT_EQ(FrameStepFromCounters(500, 500, perMicro), 0);       // no time at all
  EXPECT_EQ(FrameStepFromCounters(0, 2'000'000, perMicro), 0);   // a clock that ran backwards a long way
  EXPECT_NEAR(static_cast<double>(FrameStepFromCounters(0, 13000, perMicro)), -1.0, 1e-9);
}

TEST(LightFade, TakesOneHundredFortyNineFramesFromOneToTwoHundred) {
  int level = 1, frames = 0;
  while (level > 0 && level < 200) {
    level = NextLightLevel(level, 1);
    ++frames;
  }
  EXPECT_EQ(level, 200);
  EXPECT_EQ(frames, 149);
  EXPECT_EQ(NextLightLevel(99, 1), 100);
  EXPECT_EQ(NextLightLevel(100, 1), 102);
}

TEST(ButtonFade, ItemsSevenAndEightFirstThenOneToSixInTurn) {
  long double fade[kButtonFadeCount] = {};
  std::vector<int> order;              // the item that completes its fade, in order
  bool done[kButtonFadeCount] = {};
  int frames = 0;
  while (!FadeButtonsIn(fade, 1) && frames < 1000) {
    ++frames;
    for (int slot = 0; slot < kButtonFadeCount; ++slot) {
      if (!done[slot] && fade[slot] >= kButtonFadeFull) {
        done[slot] = true;
        order.push_back(kFadeSlotItem[slot]);
      }
    }
    // Only one item (or the pair 7 and 8) moves in a frame.
    int moving = 0;
    for (int slot = 2; slot < kButtonFadeCount; ++slot) moving += fade[slot] > 0 && fade[slot] < kButtonFadeFull;
    EXPECT_LE(moving, 1);
    EXPECT_EQ(fade[0], fade[1]);
  }
  EXPECT_EQ(order, (std::vector<int>{7, 8, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(frames, 140);              // seven fades of 20 units, items 7 and 8 together

  std::vector<int> gone;
  bool out[kButtonFadeCount] = {};
  frames = 0;
  while (fade[0] > 0 && frames < 1000) {
    FadeButtonsOut(fade, 1);
    ++frames;
    for (int slot = kButtonFadeCount - 1; slot >= 0; --slot) {
      if (!out[slot] && fade[slot] <= 0) {
        out[slot] = true;
        gone.push_back(kFadeSlotItem[slot]);
      }
    }
  }
  EXPECT_EQ(gone, (std::vector<int>{6, 5, 4, 3, 2, 1, 8, 7}));
  EXPECT_EQ(frames, 70);               // twice as fast
}

TEST(CursorAnimation, ElevenPicturesInACycle) {
  EXPECT_EQ(NextCursorFrame(1), 2);
  EXPECT_EQ(NextCursorFrame(10), 11);
  EXPECT_EQ(NextCursorFrame(11), 1);
}

TEST(PlayOverlay, ClockTextHasTwoDigitsEachAndASignBelowZero) {
  struct Case { long double t; const char* text; int second; } cases[] = {
    {65.7L, "01:05", 5}, {-7.2L, "-00:07", 7}, {0, "00:00", 0}, {9.99L, "00:09", 9}, {600, "10:00", 0},
    {290, "04:50", 50}, {-0.5L, "-00:00", 0}, {-61, "-01:01", 1}, {5999, "99:59", 59}, {6000, "100:00", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OverlayClockText(c.t), c.text) << static_cast<double>(c.t);
    EXPECT_EQ(ShownClockSecond(c.t), c.second) << static_cast<double>(c.t);
  }
}

TEST(PlayOverlay, ScoreEndsNearTheMiddleWhateverItsLength) {
  EXPECT_FLOAT_EQ(OverlayScoreX("123"), 5.0f - 0.35f * 3);
  EXPECT_FLOAT_EQ(OverlayScoreX("0"), 4.65f);
  EXPECT_FLOAT_EQ(OverlayScoreX("1234567"), 5.0f - 0.35f * 7);
}
