// Records each game as it is played. The cost in play is one push of a few bytes per frame and per input
// event; the file is encoded and written once, when the game is over.
#include "shell/replay_recorder.h"

#include <algorithm>
#include <cstdio>

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/preferences.h"
#include "core/level_sets.h"
#include "core/replay_store.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "online/game_ticket.h"
#include "platform/platform.h"
#include "play/game.h"

namespace {
bool recording = false;
Replay replay;
std::vector<ReplayEvent> pending;      // input since the last frame began
uint32_t lastTick = 0;
uint32_t lastRandomizeCount = 0;
int cursorX = 0, cursorY = 0;          // the desktop cursor as the last frame left it
int32_t scoreInPlay = 0;               // the score at the end of the last frame in play
int finished = 0;
Replay lastFinished;
void (*beginHook)() = nullptr;

bool InPlay(uint8_t state) {
  return state == ssGameSetup || state == ssPlaying || state == ssPaused || state == ssGameMenu;
}

void WatchInput(EngineInputKind kind, int code, bool down, float x, float y) {
  if (!recording) return;
  ReplayEvent event;
  switch (kind) {
    case EngineInputKind::Key: event.kind = down ? ReplayEventKind::KeyDown : ReplayEventKind::KeyUp; break;
    case EngineInputKind::Button: event.kind = down ? ReplayEventKind::ButtonDown : ReplayEventKind::ButtonUp; break;
    case EngineInputKind::Move:
      event.kind = ReplayEventKind::MouseMove;
      event.x = x;
      event.y = y;
      break;
  }
  event.a = code;
  // Only the pointer's last place counts, so a run of moves is one move; a flood of keys that no frame
  // could have been given (a stuck device) makes the game unrecordable rather than a replay that lies.
  if (kind == EngineInputKind::Move && !pending.empty() && pending.back().kind == ReplayEventKind::MouseMove) {
    pending.back() = event;
    return;
  }
  if (pending.size() + 2 >= kMostReplayEventsPerFrame) {
    recording = false;
    pending.clear();
    return;
  }
  pending.push_back(event);
}

// The pad's input, from the dead zone of its stick on: the game's reading of the stick depends on it.
bool deadZoneNoted = false;

void Note(const ReplayEvent& event) {
  if (pending.size() + 2 >= kMostReplayEventsPerFrame) {
    recording = false;
    pending.clear();
    return;
  }
  pending.push_back(event);
}

void NoteDeadZone() {
  if (deadZoneNoted) return;
  deadZoneNoted = true;
  Note(ReplayEvent{ReplayEventKind::PadDeadZone, std::clamp(Preferences.PadDeadZone, 0, 32767)});
}

void WatchPad(EnginePadInput kind, int code, int value, const char*) {
  if (!recording) return;
  switch (kind) {
    case EnginePadInput::Connection:
      if (code) NoteDeadZone();
      Note(ReplayEvent{ReplayEventKind::PadConnection, code ? 1 : 0});
      break;
    case EnginePadInput::Button:
      Note(ReplayEvent{value ? ReplayEventKind::PadButtonDown : ReplayEventKind::PadButtonUp, code});
      break;
    case EnginePadInput::Axis:
      // Only an axis's last value in a frame counts (the game reads it once), since the pad last began.
      for (auto event = pending.rbegin(); event != pending.rend(); ++event) {
        if (event->kind == ReplayEventKind::PadConnection) break;
        if (event->kind == ReplayEventKind::PadAxis && event->a == code) {
          event->b = value;
          return;
        }
      }
      Note(ReplayEvent{ReplayEventKind::PadAxis, code, value});
      break;
  }
}

// A game begun with a pad playing begins with its state: the pad, the buttons held and the axes.
void NotePadAtStart() {
  if (!iPadAttached()) return;
  NoteDeadZone();
  Note(ReplayEvent{ReplayEventKind::PadConnection, 1});
  for (int button = 0; button < PadButton::Count; ++button)
    if (iPadButtonDown(button)) Note(ReplayEvent{ReplayEventKind::PadButtonDown, button});
  for (int axis = 0; axis < PadAxis::Count; ++axis)
    if (iPadAxis(axis) != 0) Note(ReplayEvent{ReplayEventKind::PadAxis, axis, iPadAxis(axis)});
}

std::string ReplayId(const Replay& r) {
  char id[20];
  std::snprintf(id, sizeof id, "%08x%08x", r.seed, r.startTick);
  return id;
}
}  // namespace

void InstallReplayRecorder() {
  iHostInputWatchSet(WatchInput);
  iHostPadWatchSet(WatchPad);
}

void SetReplayBeginHook(void (*hook)()) { beginHook = hook; }

void BeginReplay() {
  std::string ticket;
  if (beginHook) {
    beginHook();                       // a playback: the replay's own seed is in place
  } else if (std::optional<TGameTicket> ready =
                 // A game of a player's level set is never sent: the ticket waits for a game of the game's own.
                 PlayedLevelSet().BuiltIn() ? TakeGameTicket() : std::nullopt) {
    GameRandom.RandSeed = ready->Seed;            // the game the score server chose
    ticket = ready->Id;
    SetTicketSeed(true, ready->Seed);
  } else {
    SetTicketSeed(false, 0);
  }
  replay = Replay{};
  replay.seed = GameRandom.RandSeed;
  replay.ticket = ticket;
  replay.settings = Settings;
  replay.counterFrequency = platform::PerformanceFrequency();
  replay.startTick = platform::TickCount();
  replay.desktopWidth = static_cast<uint16_t>(platform::DesktopWidth());
  replay.desktopHeight = static_cast<uint16_t>(platform::DesktopHeight());
  replay.cursorFrame = static_cast<uint8_t>(Frames.CursorFrame >= 1 && Frames.CursorFrame <= 11 ? Frames.CursorFrame : 1);
  replay.cursorAgeMs = replay.startTick - Frames.CursorFrameTime;
  replay.ornamentPhase = static_cast<double>(Frames.OrnamentPhase);
  static_assert(kReplayEnemies == kEnemyCount);
  for (int i = 0; i < kEnemyCount; ++i) {
    const TEnemy& enemy = Game.Enemies[i];
    replay.enemies[i] = ReplayEnemy{enemy.Angle, static_cast<uint8_t>(enemy.Frame), enemy.FrameUp,
                                    enemy.TurnCountdown, replay.startTick - enemy.FrameTime};
  }
  lastTick = replay.startTick;
  lastRandomizeCount = GameRandom.RandomizeCount;
  platform::GetCursorPos(cursorX, cursorY);
  pending.clear();                     // the menu's input is not the game's
  scoreInPlay = 0;
  recording = replay.counterFrequency > 0;
  deadZoneNoted = false;
  if (recording) NotePadAtStart();
}

void NoteReplayFrame(int64_t counterDelta, uint32_t tick) {
  if (!recording) return;
  if (replay.frames.size() >= kMostReplayFrames) {  // a game left running for days: it is not recorded
    recording = false;
    return;
  }
  replay.AddFrame(counterDelta < 0 ? 0 : counterDelta, tick - lastTick);
  lastTick = tick;
  if (GameRandom.RandomizeCount != lastRandomizeCount) {
    lastRandomizeCount = GameRandom.RandomizeCount;
    replay.AddEvent(ReplayEvent{ReplayEventKind::Reseed, static_cast<int32_t>(GameRandom.RandomizedSeed)});
  }
  int x, y;
  platform::GetCursorPos(x, y);
  if (x != cursorX || y != cursorY) replay.AddEvent(ReplayEvent{ReplayEventKind::Cursor, x, y});
  for (const ReplayEvent& event : pending) replay.AddEvent(event);
  pending.clear();
}

void EndReplayFrame() {
  if (!recording) return;
  platform::GetCursorPos(cursorX, cursorY);
  if (InPlay(ScreenState)) {
    scoreInPlay = Game.GetScore();
    return;
  }
  // The game is over (or abandoned): the score it ended with is the one of its last frame in play.
  recording = false;
  replay.finalScore = scoreInPlay;
  ++finished;
  // A game of a player's level set is not kept: its replay plays back only on the levels it was played on.
  if (!SavingSuspended() && PlayedLevelSet().BuiltIn()) KeepLastReplay(EncodeReplay(replay), replay.finalScore, ReplayId(replay));  // not a watched one
  lastFinished = std::move(replay);
  replay = Replay{};
}

bool ReplayRecording() { return recording; }
int FinishedReplays() { return finished; }
const Replay& LastFinishedReplay() { return lastFinished; }

void RestoreRecordedStart(const Replay& replay) {
  Frames.CursorFrame = replay.cursorFrame;
  Frames.CursorFrameTime = replay.startTick - replay.cursorAgeMs;
  iSpriteTextureReset(Scene.CursorSprite);
  iSpriteTextureSet(Scene.CursorSprite, Scene.CursorTextures[Frames.CursorFrame - 1]);
  Frames.OrnamentPhase = replay.ornamentPhase;
  for (int i = 0; i < kEnemyCount; ++i) {
    TEnemy& enemy = Game.Enemies[i];
    const ReplayEnemy& recorded = replay.enemies[i];
    enemy.Angle = recorded.angle;
    enemy.Frame = recorded.frame;
    enemy.FrameUp = recorded.frameUp;
    enemy.TurnCountdown = recorded.turnCountdown;
    enemy.FrameTime = replay.startTick - recorded.frameAgeMs;
  }
}

void FeedReplayEvent(const ReplayEvent& event) {
  switch (event.kind) {
    case ReplayEventKind::KeyDown: iHostKey(event.a, true); break;
    case ReplayEventKind::KeyUp: iHostKey(event.a, false); break;
    case ReplayEventKind::ButtonDown: iHostMouseButton(event.a, true); break;
    case ReplayEventKind::ButtonUp: iHostMouseButton(event.a, false); break;
    case ReplayEventKind::MouseMove: iHostMouseMove(event.x, event.y); break;
    case ReplayEventKind::Cursor: platform::SimulateCursor(event.a, event.b); break;
    case ReplayEventKind::Reseed: break;
    case ReplayEventKind::PadConnection: iHostPadConnection(event.a != 0, "Recorded pad"); break;
    case ReplayEventKind::PadButtonDown: iHostPadButton(event.a, true); break;
    case ReplayEventKind::PadButtonUp: iHostPadButton(event.a, false); break;
    case ReplayEventKind::PadAxis: iHostPadAxis(event.a, event.b); break;
    case ReplayEventKind::PadDeadZone: Preferences.PadDeadZone = event.a; break;
  }
}
