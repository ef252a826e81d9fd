// One frame of a game in progress: the game-over wait, the background, the effect pools, the phases of a
// level (caption, level complete, slide-in, normal play) and the pieces that move in every phase.
#include <cmath>
#include <string>

#include "core/frame_globals.h"
#include "core/music.h"
#include "core/printed_line.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "core/units.h"
#include "engine/engine.h"
#include "play/background.h"
#include "play/game.h"
#include "texts/texts.h"

namespace {

constexpr long double kClockTick = 0.01333L; // the level clock runs 2.5 % fast
constexpr long double kFragmentReach = 3;
constexpr long double kFragmentLife = 2;
constexpr long double kExplosionLife = 0.2L;
constexpr long double kSparkSpeed = 50;      // explosion sparks fly 50 field units per second
constexpr long double kBurstLife = 0.5L;
constexpr long double kSlideStep = 0.2L;
constexpr long double kDroneStep = 0.15L;
constexpr long double kHurryUpSeconds = 10;

// The caption of `key` (and `after` it), centred where the game's own wording is at this scale.
void PrintCaption(const char* key, const std::string& after, long double x, long double scale, long double alpha) {
  iPrintColorSet(1, 1, 0, static_cast<float>(alpha));
  const float s = static_cast<float>(scale);
  iPrint((texts::Printed(key) + after).c_str(), iVector2{PrintedLineX(key, static_cast<float>(x), s, Scene.TextFont), 0},
         iVector2{s, s}, 0.2f, Scene.TextFont);
  iPrintColorSet(1, 1, 1, 1);
}

GameOverRoute RouteAfterGameOver = nullptr;

}  // namespace

void SetGameOverRoute(GameOverRoute route) { RouteAfterGameOver = route; }

void TGame::StartGameOver() {
  ResetBatAndBalls();
  GameOverPending = true;
  Scene.GameOverPicture.Show();
  PlayEffectUnlessPlaying(GameOverSound);
}

void TGame::EndOfGameWait() {
  Scene.GameOverPicture.Hide();
  Scene.CongratsPicture.Hide();
  if (RouteAfterGameOver) RouteAfterGameOver();
  iSpriteShow(Scene.CursorSprite);
  GameOverPending = false;
  GameOverTimer = kGameOverWait;
}

void TGame::UpdateFragments(long double step) {
  for (Fragment& fragment : Fragments) {
    if (!fragment.Active) continue;
    StepFragment(fragment, kFragmentReach, 0.005L, kTick, step);
    if (fragment.Age > kFragmentLife) {
      fragment.Sprite.Hide();
      fragment.Active = false;
    }
  }
}

void TGame::UpdateExplosions(long double step) {
  for (Explosion& e : Explosions) {
    if (!e.Active) continue;
    iParticleEmitterLocationSet(e.CloudEmitter, EmitterAt(e.X, e.Y));
    iParticleEmitterEmit(e.CloudEmitter, 100, 0.3f);
    for (int k = 0; k < kExplosionSparks; ++k) {
      const long double reach = e.Age * kSparkSpeed, angle = e.SparkAngles[k];
      iParticleEmitterLocationSet(e.SparkEmitters[k],
                                  EmitterAt(std::cos(angle) * reach + e.X, std::sin(angle) * reach + e.Y));
      iParticleEmitterEmit(e.SparkEmitters[k], 100, 0.3f);
    }
    e.Age += kTick * step;
    if (e.Age > kExplosionLife) e.Active = false;
  }
}

void TGame::UpdateEnemyBursts(long double step) {
  for (EnemyBurst& burst : EnemyBursts) {
    if (!burst.Active) continue;
    iParticleEmitterLocationSet(burst.Emitter, EmitterAt(burst.X, burst.Y));
    iParticleEmitterEmit(burst.Emitter, 100, 0.3f);
    burst.Age += kTick * step;
    if (burst.Age > kBurstLife) burst.Active = false;
  }
}

void TGame::UpdateIntro(long double step) {
  if (IntroFadeIn) {
    if (IntroScale < 1) {
      IntroScale += 0.05L * step;
      IntroAlpha += 0.05L * step;
    } else if (IntroPhase < 4 * kPi) {
      IntroAlpha = std::cos(IntroPhase) * 0.4L + 0.6L;
      IntroPhase += 0.1L * step;
    } else {
      IntroFadeIn = false;
    }
  } else if (IntroScale > 0) {
    IntroScale -= 0.05L;  // fading out goes per frame
    IntroAlpha -= 0.05L;
  } else {
    IntroHold = -1;
  }
  if (IntroHold > 0)
    PrintCaption("print.level", std::to_string(GetLevel()), (1 - IntroScale) * 3 - 5, IntroScale, IntroAlpha);
  else
    LevelIntro = false;
}

bool TGame::UpdateComplete() {
  if (CompleteFadeIn) {
    if (CompleteScale < 1) {
      CompleteScale += 0.05L;
      CompleteAlpha += 0.05L;
    } else if (CompletePhase < 8 * kPi) {
      CompleteAlpha = std::cos(CompletePhase) * 0.4L + 0.6L;
      CompletePhase += 0.1L;
    } else if (LevelTime <= 1) {
      CompleteFadeIn = false;  // the caption holds its brightness until the time bonus is counted
    }
  } else if (CompleteScale > 0) {
    CompleteScale -= 0.05L;
    CompleteAlpha -= 0.05L;
  } else {
    CompleteHold = -1;
  }
  const TimeBonusStep bonus = TimeBonusFrame(LevelTime);
  LevelTime = bonus.LevelTime;
  if (bonus.Points > 0) SetScore(GetScore() + bonus.Points);
  if (CompleteHold > 0) {
    PrintCaption("print.level_complete", "", (1 - CompleteScale) * 5 - 9, CompleteScale, CompleteAlpha);
    return false;
  }
  LevelComplete = false;
  // The last level won (or a level past the end of the file): the congratulations, then as a game over.
  if (GetLevel() >= PlayedLevelCount()) {
    Scene.CongratsPicture.Show();
    GameOverPending = true;
  } else {
    HidePlayfield();
    Scene.LoadingPicture.Show();
    ClearBlocks();
    SetScreenState(ssGameSetup);
  }
  return true;
}

void TGame::UpdateSlideIn(long double step) {
  Bat.X -= kSlideStep * step;
  Bat.Reposition();
  Balls[0].X -= kSlideStep * step;
  Balls[0].Reposition();
  if (Bat.X < 0) BatEntering = false;
}

void TGame::MoveBlocks(long double step) {
  const size_t count = std::min(Paths.size(), Blocks.size());
  for (size_t i = 0; i < count; ++i) {
    MovingPath& path = Paths[i];
    TBlock& block = Blocks[i];
    const int32_t last = static_cast<int32_t>(path.Waypoints.size()) - 1;
    const int32_t next = path.Current >= last ? 0 : path.Current + 1;
    const Waypoint& wc = path.Waypoints[path.Current];
    const Waypoint& wn = path.Waypoints[next];
    path.Timer -= kClockTick * step;
    const long double p = (wc.DurationMs / 1000.0L - path.Timer) / wc.DurationMs * 1000;
    block.X = CellCentreX(wc.Column) + (wn.Column - wc.Column) * 1.6L * p;
    block.Y = CellCentreY(wc.Row) - (wn.Row - wc.Row) * 1.2L * p;
    block.Reposition();
    if (path.Timer < 0) {  // the leg is over; the time overshot carries into the next one
      // A destroyed block keeps its path but leaves no mark in the grid.
      if (block.Alive) {
        SetGrid(wc.Row, wc.Column, 0);
        SetGrid(wn.Row, wn.Column, block.BlockType);
      }
      path.Current = next;
      block.Reposition();
      block.Column = wn.Column;
      block.Row = wn.Row;
      path.Timer += wn.DurationMs / 1000.0L;
    }
  }
}

void TGame::UpdateDrone(long double step) {
  iParticleEmitterLocationSet(JetEmitter, EmitterAt(DroneX, DroneY - 1.2L));
  iParticleEmitterEmit(JetEmitter, 100, 1.0f);
  // With several balls in play the drone takes one step towards each in turn.
  for (const TBubble& ball : Balls) {
    if (!ball.Alive) continue;
    if (DroneX < ball.X - 1) DroneX += kDroneStep * step;
    else if (DroneX > ball.X + 1) DroneX -= kDroneStep * step;
    SetMeshScreenPos(DroneSprite.Mesh, FieldPixelX(DroneX), FieldPixelY(DroneY - 0.05L));
  }
  DroneTime -= kTick * step;
  if (DroneTime < 0) {
    DroneSprite.Hide();
    DroneActive = false;
  }
}

void TGame::UpdateNormalPlay(long double step) {
  MoveBlocks(step);
  Bat.Update(step);
  if (DroneActive) UpdateDrone(step);
  for (TBubble& ball : Balls) ball.Update(step);

  LevelTime -= kClockTick * step;
  ArcTime -= kClockTick * step;

  if (LevelTime > 0 && LevelTime < kHurryUpSeconds && !iSoundPlaying(OutOfTimeSound)) {
    PlayEffect(OutOfTimeSound);
  }
  if (LevelTime < 0 && ClockSecond != LastPenaltySecond) {
    LastPenaltySecond = ClockSecond;
    SetScore(ScoreAfterPenalty(GetScore()));
  }
  if (CountedBlocksAlive() == 0) {
    LevelComplete = true;
    CompleteHold = 2.0L;
    CompleteScale = 0;
    CompletePhase = 0;
    CompleteAlpha = 0;
    CompleteFadeIn = true;
    PlayEffectUnlessPlaying(LevelCompleteSound);
    RumblePad(kLevelClearedRumble, kLevelClearedRumbleMs);
  }
}

void TGame::UpdatePlay(long double step) {
  UpdateField(step);
  // The figure the overlay shows after this frame; a game that has just ended is not shown any more.
  if (!GameOverPending) ClockSecond = ShownClockSecond(LevelTime);
}

void TGame::UpdateField(long double step) {
  if (GameOverPending) {
    GameOverTimer -= kTick * step;
    if (GameOverTimer >= 0) return;  // nothing of the field moves under the picture
    EndOfGameWait();
    return;
  }
  UpdateBackground(step);
  UpdateFragments(step);
  UpdateExplosions(step);
  UpdateEnemyBursts(step);

  if (LevelIntro) {
    UpdateIntro(step);
  } else if (LevelComplete) {
    if (UpdateComplete()) return;
  } else if (BatEntering) {
    UpdateSlideIn(step);
  } else {
    UpdateNormalPlay(step);
  }

  for (TEnemy& enemy : Enemies)
    if (enemy.Active) enemy.Update(step);
  for (TBonus& bonus : Bonuses)
    if (bonus.Active) bonus.Update(step);
}
