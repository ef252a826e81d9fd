// The shell's part of the state dump, and weak defaults for the parts of the screens and the game.
#include "harness/state_dump.h"

#include <cstdio>

#include "core/frame_globals.h"
#include "core/level_sets.h"
#include "core/saved_files.h"
#include "core/screen_state.h"
#include "engine/engine_host.h"
#include "menus/opt_menu.h"
#include "platform/platform.h"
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
  json["frame_step"] = FrameStep;
  json["messages_enabled"] = unsigned{MessagesEnabled};
  json["hidden_by_boss_key"] = unsigned{HiddenByBossKey};
  json["restart_engine"] = RestartEngine;
  json["quit_for_good"] = unsigned{QuitForGood};
  json["display_mode_changed"] = unsigned{DisplayModeChanged};
  json["full_screen"] = WindowParams.FullScreen;
  json["engine_openings"] = iHostOpenings();
  json["termination_requested"] = platform::TerminationRequested();
  return json;
}
}  // namespace

bool WriteStateFile(const std::string& file, int frame) {
  Json json = Json::object();
  json["frame"] = frame;
  json["screen_state"] = unsigned{ScreenState};
  json["screen_state_name"] = ScreenStateName(ScreenState);
  json["language"] = texts::Language();
  json["settings"] = DumpSettings(Settings);
  json["settings_draft"] = DumpSettings(SettingsDraft);
  json["records"] = DumpRecords();
  json["records_set"] = RecordsSetFolder();       // whose table "records" is: "" for the built-in set
  const LevelSetEntry& set = PlayedLevelSet();
  json["level_set"] = Json{{"folder", set.Folder}, {"title", set.Title}, {"levels", PlayedLevelCount()}};
  json["shell"] = DumpShell();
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
