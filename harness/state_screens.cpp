// The screens' part of the harness's state dump: the frame globals, the main menu and the pointer.
#include "core/frame_globals.h"
#include "core/music.h"
#include "core/scene_globals.h"
#include "engine/engine_host.h"
#include "harness/state_dump.h"
#include "harness/state_menus.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/records_menu.h"
#include "play/game.h"
#include "shell/input.h"
#include "shell/main_loop.h"

namespace {
void DumpButton(JsonWriter& json, const TMeshButton& button) {
  json.BeginObject();
  json.Field("face_mesh", button.Face.Mesh);
  json.Field("glow_mesh", button.Glow.Mesh);
  json.Field("face_texture", button.Face.Texture);
  json.Field("glow_alpha", button.GlowAlpha);
  json.Field("fade_dir", button.FadeDir);
  json.Field("visible", button.Visible);
  json.Field("enabled", button.Enabled);
  json.EndObject();
}
}  // namespace

void DumpScreensState(JsonWriter& json) {
  json.Field("scene_created", unsigned{SceneCreated});
  json.Field("menu_backdrop_shown", unsigned{MenuBackdropShown});
  json.Field("light_level", LightLevel);
  json.Field("light_rising", unsigned{LightRising});
  json.Key("light_colour");
  json.BeginArray();
  for (float c : {LightColour.r, LightColour.g, LightColour.b, LightColour.a}) json.Number(c);
  json.EndArray();
  json.Key("button_fade");            // in the game's order: item 7, item 8, items 1 .. 6
  json.BeginArray();
  for (long double fade : ButtonFade) json.Number(static_cast<double>(fade));
  json.EndArray();
  json.Field("fade_in", unsigned{FadeIn});
  json.Field("quit_after_fade", unsigned{QuitAfterFade});
  json.Field("cursor_frame", CursorFrame);
  json.Field("ornament_phase", OrnamentPhase);
  json.Field("clock_second", Game.ClockSecond);
  json.Field("pointer_x", PointerX);
  json.Field("pointer_y", PointerY);
  json.Field("pointer_pixel_x", PointerPixelX);
  json.Field("pointer_pixel_y", PointerPixelY);
  json.Field("pointer_has_position", PointerHasPosition);
  json.Field("mouse_click_state", unsigned{MouseClickState});
  json.Field("modifier_mask", unsigned{ModifierMask});
  json.Field("restart_engine", Requests.RestartEngine);
  json.Field("hidden_by_boss_key", unsigned{Requests.HiddenByBossKey});
  json.Key("handles");
  json.BeginObject();
  json.Field("camera", Camera);
  json.Field("cursor_sprite", CursorSprite);
  json.Field("loading_picture", LoadingPicture.Mesh);
  json.Field("menu_background", MenuBackground.Mesh);
  json.Field("ornament1", Ornament1.Mesh);
  json.Field("ornament2", Ornament2.Mesh);
  json.Field("ornament3", Ornament3.Mesh);
  json.Field("game_over_picture", GameOverPicture.Mesh);
  json.Field("congrats_picture", CongratsPicture.Mesh);
  json.Field("menu_music", MenuMusic);
  json.Field("game_music", GameMusic);
  json.Field("menu_move_sound", MenuMoveSound);
  json.Field("click_sound", ClickSound);
  json.Field("text_font", TextFont);
  json.Field("hud_font", HudFont);
  json.EndObject();
  json.Key("sounds");                 // the menus' sounds started in this opening of the engine
  json.BeginObject();
  json.Field("menu_move_starts", EffectPlays(MenuMoveSound));
  json.Field("click_starts", EffectPlays(ClickSound));
  json.Field("music", CurrentMusic());
  json.EndObject();
  json.Key("main_menu");
  json.BeginObject();
  json.Field("selected", unsigned{MainMenu.Selected});
  json.Key("buttons");
  json.BeginArray();
  for (const TMeshButton& button : MainMenu.Buttons) DumpButton(json, button);
  json.EndArray();
  json.EndObject();
  json.Key("panels");
  json.BeginObject();
  json.Field("options_shown", OptMenu.Shown);
  json.Field("help_shown", HelpMenu.Shown);
  json.Field("records_shown", RecordsMenu.Shown);
  json.Field("exit_dialog_shown", ExitMenu.Shown);
  json.Field("exit_dialog_selected", unsigned{ExitMenu.Selected});
  json.EndObject();
  DumpRecordsAndDialogsState(json);
  DumpOptMenuState(json);
  DumpEngineSounds(json);
}
