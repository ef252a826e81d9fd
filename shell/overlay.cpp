// The play overlay, printed over the field every frame of play, pause and the leave-the-game dialog.
#include "shell/overlay.h"

#include <cmath>

#include "core/frame_globals.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "core/units.h"
#include "engine/engine.h"
#include "play/game.h"

namespace {
constexpr float kCharWidth = 0.35f;  // field units per character, for centring and right-aligning numbers
constexpr float kTopLine = 11.35f;

void PrintHud(const std::string& text, float x, float y) {
  iPrint(text.c_str(), iVector2{x, y}, iVector2{0.5f, 0.5f}, 0.1f, Scene.HudFont);
}

std::string TwoDigits(long long value) { return (value < 10 ? "0" : "") + std::to_string(value); }
}  // namespace

std::string OverlayClockText(long double seconds) {
  const long long whole = static_cast<long long>(std::floor(std::fabs(seconds)));
  return (seconds < 0 ? "-" : "") + TwoDigits(whole / 60) + ":" + TwoDigits(whole % 60);
}

float OverlayScoreX(const std::string& scoreText) { return 5.0f - kCharWidth * static_cast<float>(scoreText.size()); }

void DrawPlayOverlay() {
  const iColor4 line = ScreenState == ssPaused ? iColor4{0.5f, 0.5f, 0.5f, 1} : iColor4{1, 1, 1, 1};
  iPrintColorSet(line.r, line.g, line.b, line.a);

  const std::string score = std::to_string(Game.GetScore());
  PrintHud(score, OverlayScoreX(score), kTopLine);
  PrintHud(std::to_string(Game.GetLives()), -12.9f, kTopLine);

  if (Game.DroneActive) {
    // The drone's remaining seconds ride on the drone.
    const std::string left = std::to_string(static_cast<long long>(Game.DroneTime));
    iPrintColorSet(1, 0, 0, 1);
    PrintHud(left, static_cast<float>(Game.DroneX) - kCharWidth * static_cast<float>(left.size()) + kCharWidth,
             static_cast<float>(Game.DroneY));
    iPrintColorSet(line.r, line.g, line.b, line.a);
  }

  PrintHud(std::to_string(Game.GetAmmo()), -12.9f, -11.45f);
  PrintHud(std::to_string(Game.Balls[0].SpeedLevel * 50), -12.9f, -10.6f); // ball 1's speed step (-4 .. 4)
  PrintHud(std::to_string(Game.GetLevel()), 14.2f, kTopLine);

  const long double t = Game.LevelTime;
  if (t < 10) {
    // Below ten seconds the clock pulses from white to red.
    Frames.ClockPulsePhase += 0.1L * Frames.FrameStep;
    if (Frames.ClockPulsePhase > kTwoPi) Frames.ClockPulsePhase = 0;
    const float fade = 1.0f - static_cast<float>(std::fabs(std::cos(Frames.ClockPulsePhase)));
    iPrintColorSet(1, fade, fade, 1);
  }
  PrintHud(OverlayClockText(t), -9.0f, kTopLine);
  iPrintColorSet(1, 1, 1, 1);
}
