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
#include "shell/input.h"
#include "shell/main_loop.h"

namespace {
Json DumpButton(const TMeshButton& button) {
  Json json = Json::object();
  json["face_mesh"] = button.Face.Mesh;
  json["glow_mesh"] = button.Glow.Mesh;
  json["face_texture"] = button.Face.Texture;
  json["glow_alpha"] = button.GlowAlpha;
  json["fade_dir"] = button.FadeDir;
  json["visible"] = button.Visible;
  json["enabled"] = button.Enabled;
  return json;
}
}  // namespace

void DumpScreensState(Json& json) {
  json["scene_created"] = unsigned{SceneCreated};
  json["menu_backdrop_shown"] = unsigned{MenuBackdropShown};
  json["light_level"] = LightLevel;
  json["light_rising"] = unsigned{LightRising};
  json["light_colour"] = Json::array();
  for (float c : {LightColour.r, LightColour.g, LightColour.b, LightColour.a}) json["light_colour"].push_back(c);
  json["button_fade"] = Json::array();  // in the game's order: item 7, item 8, items 1 .. 6
  for (long double fade : ButtonFade) json["button_fade"].push_back(static_cast<double>(fade));
  json["fade_in"] = unsigned{FadeIn};
  json["quit_after_fade"] = unsigned{QuitAfterFade};
  json["cursor_frame"] = CursorFrame;
  json["ornament_phase"] = OrnamentPhase;
  json["clock_second"] = ClockSecond;
  json["pointer_x"] = PointerX;
  json["pointer_y"] = PointerY;
  json["pointer_pixel_x"] = PointerPixelX;
  json["pointer_pixel_y"] = PointerPixelY;
  json["pointer_has_position"] = PointerHasPosition;
  json["mouse_click_state"] = unsigned{MouseClickState};
  json["modifier_mask"] = unsigned{ModifierMask};
  json["restart_engine"] = RestartEngine;
  json["hidden_by_boss_key"] = unsigned{HiddenByBossKey};
  Json& handles = json["handles"] = Json::object();
  handles["camera"] = Camera;
  handles["cursor_sprite"] = CursorSprite;
  handles["loading_picture"] = LoadingPicture.Mesh;
  handles["menu_background"] = MenuBackground.Mesh;
  handles["ornament1"] = Ornament1.Mesh;
  handles["ornament2"] = Ornament2.Mesh;
  handles["ornament3"] = Ornament3.Mesh;
  handles["game_over_picture"] = GameOverPicture.Mesh;
  handles["congrats_picture"] = CongratsPicture.Mesh;
  handles["menu_music"] = MenuMusic;
  // Whether the end-of-game pictures are on screen now.
  const auto shown = [](int32_t mesh) {
    for (const EngineMeshView& view : iHostMeshes())
      if (view.handle == mesh) return view.visible;
    return false;
  };
  json["end_pictures"] = Json{{"game_over_visible", shown(GameOverPicture.Mesh)},
                              {"congrats_visible", shown(CongratsPicture.Mesh)}};
  handles["game_music"] = GameMusic;
  handles["menu_move_sound"] = MenuMoveSound;
  handles["click_sound"] = ClickSound;
  handles["text_font"] = TextFont;
  handles["hud_font"] = HudFont;
  // the menus' sounds started in this opening of the engine
  json["sounds"] = Json{{"menu_move_starts", EffectPlays(MenuMoveSound)}, {"click_starts", EffectPlays(ClickSound)},
                        {"music", CurrentMusic()}};
  Json& menu = json["main_menu"] = Json::object();
  menu["selected"] = unsigned{MainMenu.Selected};
  Json& buttons = menu["buttons"] = Json::array();
  for (const TMeshButton& button : MainMenu.Buttons) buttons.push_back(DumpButton(button));
  json["panels"] = Json{{"options_shown", OptMenu.Shown},
                        {"help_shown", HelpMenu.Shown},
                        {"records_shown", RecordsMenu.Shown},
                        {"exit_dialog_shown", ExitMenu.Shown},
                        {"exit_dialog_selected", unsigned{ExitMenu.Selected}}};
  DumpRecordsAndDialogsState(json);
  DumpOptMenuState(json);
  DumpEngineSounds(json);
}
