// The shell's part of the state dump, and weak defaults for the parts of the screens and the game.
#include "harness/state_dump.h"

#include <cstdio>

#include "core/frame_globals.h"
#include "core/saved_files.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "menus/opt_menu.h"
#include "platform/platform.h"
#include "shell/main_loop.h"

__attribute__((weak)) void DumpScreensState(JsonWriter&) {}
__attribute__((weak)) void DumpGameState(JsonWriter&) {}

namespace {
void DumpSettings(JsonWriter& json, const GameSettings& settings) {
  json.BeginObject();
  json.Field("windowed", unsigned{settings.Windowed});
  json.Field("sound_volume", settings.SoundVolume);
  json.Field("music_volume", settings.MusicVolume);
  json.Field("add_text", FontTextToUtf8(settings.AddText.Text()));
  json.Field("boss_key", unsigned{settings.BossKey});
  json.Field("boss_shift", unsigned{settings.BossShift});
  json.Field("boss_alt", unsigned{settings.BossAlt});
  json.Field("boss_ctrl", unsigned{settings.BossCtrl});
  json.Field("key_left", unsigned{settings.KeyLeft});
  json.Field("key_right", unsigned{settings.KeyRight});
  json.Field("key_fire", unsigned{settings.KeyFire});
  json.EndObject();
}

void DumpRecords(JsonWriter& json) {
  json.BeginArray();
  for (const RecordEntry& entry : Records.Entries) {
    json.BeginObject();
    const std::string name = entry.Name.Text();
    json.Field("name", FontTextToUtf8(name));
    json.Key("name_bytes");
    json.BeginArray();
    for (unsigned char c : name) json.Int(c);
    json.EndArray();
    json.Field("score", entry.Score);
    json.EndObject();
  }
  json.EndArray();
}

void DumpShell(JsonWriter& json) {
  json.BeginObject();
  json.Field("frame_step", FrameStep);
  json.Field("messages_enabled", unsigned{MessagesEnabled});
  json.Field("hidden_by_boss_key", unsigned{HiddenByBossKey});
  json.Field("restart_engine", RestartEngine);
  json.Field("quit_for_good", unsigned{QuitForGood});
  json.Field("display_mode_changed", unsigned{DisplayModeChanged});
  json.Field("full_screen", WindowParams.FullScreen);
  json.Field("engine_openings", iHostOpenings());
  json.Field("termination_requested", platform::TerminationRequested());
  json.EndObject();
}

// The pad as the game last read it: the playing pad, the buttons held and the axes.
void DumpPad(JsonWriter& json) {
  json.BeginObject();
  json.Field("attached", iPadAttached() != 0);
  json.Field("name", std::string(iPadName()));
  json.Key("buttons");
  json.BeginArray();
  for (int button = 0; button < PadButton::Count; ++button)
    if (iPadButtonDown(button)) json.String(iHostPadButtonName(button));
  json.EndArray();
  json.Key("axes");
  json.BeginObject();
  for (int axis = 0; axis < PadAxis::Count; ++axis) json.Field(iHostPadAxisName(axis), iPadAxis(axis));
  json.EndObject();
  json.Field("rumbles", iHostPadRumbles());
  json.EndObject();
}
}  // namespace

bool WriteStateFile(const std::string& file, int frame) {
  JsonWriter json;
  json.BeginObject();
  json.Field("frame", frame);
  json.Field("screen_state", unsigned{ScreenState});
  json.Field("screen_state_name", ScreenStateName(ScreenState));
  json.Key("settings");
  DumpSettings(json, Settings);
  json.Key("settings_draft");
  DumpSettings(json, SettingsDraft);
  json.Key("records");
  DumpRecords(json);
  json.Key("shell");
  DumpShell(json);
  json.Key("pad");
  DumpPad(json);
  DumpScreensState(json);
  DumpGameState(json);
  DumpShareScreenState(json);
  DumpLiveSendingState(json);
  DumpReplayState(json);
  json.EndObject();

  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(json.Text().data(), 1, json.Text().size(), out) == json.Text().size();
  return std::fclose(out) == 0 && written;
}
