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
// Gives one button's mesh handles, its face texture, its glow fade values and its flags; only the
// face's texture is recorded.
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
  // Values wrapped in unsigned{} are written as plain numbers.
  json["scene_created"] = unsigned{Scene.SceneCreated};
  json["menu_backdrop_shown"] = unsigned{Frames.MenuBackdropShown};
  json["light_level"] = Frames.LightLevel;
  json["light_rising"] = unsigned{Frames.LightRising};
  json["light_colour"] = Json::array();
  // Four floats in the order r, g, b, a.
  for (float c : {Frames.LightColour.r, Frames.LightColour.g, Frames.LightColour.b, Frames.LightColour.a}) json["light_colour"].push_back(c);
  json["button_fade"] = Json::array();  // in the game's order: item 7, item 8, items 1 .. 6
  // Each long double fade is narrowed to double for the JSON.
  for (long double fade : Frames.ButtonFade) json["button_fade"].push_back(static_cast<double>(fade));
  json["fade_in"] = unsigned{Frames.FadeIn};
  json["quit_after_fade"] = unsigned{Frames.QuitAfterFade};
  json["cursor_frame"] = Frames.CursorFrame;
  json["ornament_phase"] = Frames.OrnamentPhase;
  json["clock_second"] = Game.ClockSecond;
  json["pointer_x"] = Pointer.PointerX;
  json["pointer_y"] = Pointer.PointerY;
  json["pointer_pixel_x"] = Pointer.PointerPixelX;
  json["pointer_pixel_y"] = Pointer.PointerPixelY;
  json["pointer_has_position"] = Pointer.PointerHasPosition;
  json["mouse_click_state"] = unsigned{Pointer.MouseClickState};
  json["modifier_mask"] = unsigned{Pointer.ModifierMask};
  json["restart_engine"] = Requests.RestartEngine;
  json["hidden_by_boss_key"] = unsigned{Requests.HiddenByBossKey};
  // Engine handles for the scene's objects, with mesh-backed pictures giving their Mesh handle.
  // The object is filled on both sides of the end_pictures key through this reference.
  Json& handles = json["handles"] = Json::object();
  handles["camera"] = Scene.Camera;
  handles["cursor_sprite"] = Scene.CursorSprite;
  handles["loading_picture"] = Scene.LoadingPicture.Mesh;
  handles["menu_background"] = Scene.MenuBackground.Mesh;
  handles["ornament1"] = Scene.Ornament1.Mesh;
  handles["ornament2"] = Scene.Ornament2.Mesh;
  handles["ornament3"] = Scene.Ornament3.Mesh;
  handles["game_over_picture"] = Scene.GameOverPicture.Mesh;
  handles["congrats_picture"] = Scene.CongratsPicture.Mesh;
  handles["menu_music"] = Scene.MenuMusic;
  // Whether the end-of-game pictures are on screen now.
  const auto shown = [](int32_t mesh) {
    // Scans the engine's meshes for the handle and reports the first match's visibility; a handle
    // the engine does not list counts as hidden.
    for (const EngineMeshView& view : iHostMeshes())
      if (view.handle == mesh) return view.visible;
    return false;
  };
  json["end_pictures"] = Json{{"game_over_visible", shown(Scene.GameOverPicture.Mesh)},
                              {"congrats_visible", shown(Scene.CongratsPicture.Mesh)}};
  handles["game_music"] = Scene.GameMusic;
  handles["menu_move_sound"] = Scene.MenuMoveSound;
  handles["click_sound"] = Scene.ClickSound;
  handles["text_font"] = Scene.TextFont;
  handles["hud_font"] = Scene.HudFont;
  // the menus' sounds started in this opening of the engine
  json["sounds"] = Json{{"menu_move_starts", EffectPlays(Scene.MenuMoveSound)}, {"click_starts", EffectPlays(Scene.ClickSound)},
                        {"music", CurrentMusic()}};
  Json& menu = json["main_menu"] = Json::object();
  menu["selected"] = unsigned{MainMenu.Selected};
  Json& buttons = menu["buttons"] = Json::array();
  for (const TMeshButton& button : MainMenu.Buttons) buttons.push_back(DumpButton(button));
  // These repeat the four panels' shown flags and the exit dialog's selection under one key, next
  // to their full sections added below.
  json["panels"] = Json{{"options_shown", OptMenu.Shown},
                        {"help_shown", HelpMenu.Shown},
                        {"records_shown", RecordsMenu.Shown},
                        {"exit_dialog_shown", ExitMenu.Shown},
                        {"exit_dialog_selected", unsigned{ExitMenu.Selected}}};
  // Adds records_menu, set_menu, record_input, help_menu and exit_dialog to the same object.
  DumpRecordsAndDialogsState(json);
  // Adds the opt_menu section.
  DumpOptMenuState(json);
  // Writes engine_sounds from the copy CaptureLastFrameSounds took, so it shows the last frame
  // only if that capture ran during it; with no capture at all the array is empty.
  DumpEngineSounds(json);
}
