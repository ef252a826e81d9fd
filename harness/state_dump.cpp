// The shell's part of the state dump, and weak defaults for the parts of the screens and the game.
#include "harness/state_dump.h"

#include <cstdio>

#include "core/frame_globals.h"
#include "core/level_sets.h"
#include "core/saved_files.h"
#include "core/window_flags.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "engine/picture_place.h"
#include "menus/opt_menu.h"
#include "platform/platform.h"
#include "platform/window_size.h"
#include "play/game.h"
#include "shell/main_loop.h"
#include "texts/texts.h"

__attribute__((weak)) void DumpScreensState(Json&) {}
__attribute__((weak)) void DumpGameState(Json&) {}

namespace {
Json DumpSettings(const GameSettings& settings) {
  Json json = Json::object();
  json["windowed"] = unsigned{settings.Windowed};
  json["sound_volume"] = settings.SoundVolume;
  json["music_volume"] = settings.MusicVolume;
  json["add_text"] = FontTextToUtf8(settings.AddText.Text());
  json["boss_key"] = unsigned{settings.BossKey};
  json["boss_shift"] = unsigned{settings.BossShift};
  json["boss_alt"] = unsigned{settings.BossAlt};
  json["boss_ctrl"] = unsigned{settings.BossCtrl};
  json["key_left"] = unsigned{settings.KeyLeft};
  json["key_right"] = unsigned{settings.KeyRight};
  json["key_fire"] = unsigned{settings.KeyFire};
  return json;
}

Json DumpRecords() {
  Json list = Json::array();
  for (const RecordEntry& entry : Records.Entries) {
    Json json = Json::object();
    const std::string name = entry.Name.Text();
    json["name"] = FontTextToUtf8(name);
    json["name_bytes"] = FontBytes(name);
    json["score"] = entry.Score;
    list.push_back(std::move(json));
  }
  return list;
}

Json DumpShell() {
  Json json = Json::object();
  json["frame_step"] = Frames.FrameStep;
  json["messages_enabled"] = unsigned{Requests.MessagesEnabled};
  json["hidden_by_boss_key"] = unsigned{Requests.HiddenByBossKey};
  json["restart_engine"] = Requests.RestartEngine;
  json["quit_for_good"] = unsigned{Requests.QuitForGood};
  json["display_mode_changed"] = unsigned{Requests.DisplayModeChanged};
  json["full_screen"] = WindowParams.FullScreen;
  json["engine_openings"] = iHostOpenings();
  json["termination_requested"] = platform::TerminationRequested();
  return json;
}

platform::WindowPlacement lastWindow{0, 0, 800, 600, false, false};   // as the last frame left it

// The window's client size, the picture's scale and its place inside it.
Json DumpWindow() {
  platform::WindowPlacement placement = lastWindow;
  platform::GetWindowPlacement(platform::FindWindowByClass("Game"), placement);
  const EnginePicturePlace place = iHostPicturePlace(placement.width, placement.height);
  Json json = Json::object();
  json["width"] = placement.width;
  json["height"] = placement.height;
  json["x"] = placement.x;
  json["y"] = placement.y;
  json["scale"] = static_cast<double>(place.w) / 800.0;
  json["whole_multiple"] = place.whole;
  Json picture = Json::object();
  picture["x"] = place.x;
  picture["y"] = place.y;
  picture["width"] = place.w;
  picture["height"] = place.h;
  json["picture"] = std::move(picture);
  return json;
}

// The pad as the game last read it: the playing pad, the buttons held and the axes.
Json DumpPad() {
  Json json = Json::object();
  json["attached"] = iPadAttached() != 0;
  json["name"] = std::string(iPadName());
  Json& buttons = json["buttons"] = Json::array();
  for (int button = 0; button < PadButton::Count; ++button)
    if (iPadButtonDown(button)) buttons.push_back(iHostPadButtonName(button));
  Json& axes = json["axes"] = Json::object();
  for (int axis = 0; axis < PadAxis::Count; ++axis) axes[iHostPadAxisName(axis)] = iPadAxis(axis);
  json["rumbles"] = iHostPadRumbles();
  return json;
}
}  // namespace

void NoteWindowAfterFrame() { platform::GetWindowPlacement(platform::FindWindowByClass("Game"), lastWindow); }

bool WriteStateFile(const std::string& file, int frame) {
  Json json = Json::object();
  json["frame"] = frame;
  json["screen_state"] = unsigned{ScreenState};
  json["screen_state_name"] = ScreenStateName(ScreenState);
  json["language"] = texts::Language();
  json["settings"] = DumpSettings(Settings);
  json["settings_draft"] = DumpSettings(Settings);  // the one live copy again: older dumps had a second copy here
  json["records"] = DumpRecords();
  json["records_set"] = RecordsSetFolder();       // whose table "records" is: "" for the built-in set
  const LevelSetEntry& set = PlayedLevelSet();
  json["level_set"] = Json{{"folder", set.Folder}, {"title", set.Title}, {"levels", PlayedLevelCount()}};
  json["shell"] = DumpShell();
  json["window"] = DumpWindow();
  json["pad"] = DumpPad();
  DumpScreensState(json);
  DumpGameState(json);
  DumpShareScreenState(json);
  DumpLiveSendingState(json);
  DumpReplayState(json);

  // Text that is not UTF-8 (a file name, a reply) is written with U+FFFD in place of its bad bytes.
  const std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}
