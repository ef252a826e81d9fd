// The harness's state dump: the keys in their order and the values' kinds that the build comparison and the
// scenario tests read, on the main menu and in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness_run.h"

namespace {
using Json = nlohmann::ordered_json;
using Keys = std::vector<std::string>;

// Collects an object's keys in iteration order. With ordered_json that is the order the dump wrote
// them, so comparisons check order as well as names.
Keys KeysOf(const Json& object) {
  Keys keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// With exceptions off, parsing returns a discarded value on malformed or missing input. The test
// checks that with is_discarded instead of failing inside parse.
Json ReadDump(const std::filesystem::path& file) {
  std::ifstream in(file);
  return Json::parse(in, nullptr, false);
}

TEST(HarnessStateDump, HoldsTheKeysInOrderWithTheirKindsOfValue) {
  testrun::PrivateRoot root("state-dump");
  const std::filesystem::path menuDump = root.Path() / "menu.json";
  // The script presses key 28 at frame 300, holds 205 from 340 to 400 and presses 57 at 410.
  // --state-at adds a dump at frame 150, while the run's last dump goes to state.json, checked
  // below to be frame 480.
  const testrun::ScriptedRun run =
      testrun::RunScripted(root.Path(), {"300 key press 28", "340 key down 205", "400 key up 205", "410 key press 57"},
                           5, 2, 480, "--state-at '150:" + menuDump.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json play = ReadDump(root.Path() / "state.json"), menu = ReadDump(menuDump);
  ASSERT_FALSE(play.is_discarded());
  ASSERT_FALSE(menu.is_discarded());

  // Both the menu dump and the play dump must carry exactly this list in this order. A key is
  // written even on a screen where its part is idle.
  const Keys top = {"frame", "screen_state", "screen_state_name", "language", "settings", "settings_draft", "records",
                    "records_set", "level_set", "shell", "window", "pad",
                    "scene_created", "menu_backdrop_shown", "light_level", "light_rising", "light_colour",
                    "button_fade", "fade_in", "quit_after_fade", "cursor_frame", "ornament_phase", "clock_second",
                    "pointer_x", "pointer_y", "pointer_pixel_x", "pointer_pixel_y", "pointer_has_position",
                    "mouse_click_state", "modifier_mask", "restart_engine", "hidden_by_boss_key", "handles",
                    "end_pictures", "sounds",
                    "main_menu", "panels", "records_menu", "set_menu", "record_input", "help_menu", "exit_dialog", "opt_menu",
                    "engine_sounds", "game", "share_screen", "replay", "watch"};
  EXPECT_EQ(KeysOf(menu), top);
  EXPECT_EQ(KeysOf(play), top);

  // A JSON pointer into the play dump and the keys expected there, in order. A pointer such as
  // "/records/0" addresses the first element of an array.
  struct Part {
    Json::json_pointer at;
    Keys keys;
  };
  const Part parts[] = {
      {Json::json_pointer("/settings"),
       {"windowed", "sound_volume", "music_volume", "add_text", "boss_key", "boss_shift", "boss_alt", "boss_ctrl",
        "key_left", "key_right", "key_fire"}},
      {Json::json_pointer("/records/0"), {"name", "name_bytes", "score"}},
      {Json::json_pointer("/shell"),
       {"frame_step", "messages_enabled", "hidden_by_boss_key", "restart_engine", "quit_for_good",
        "display_mode_changed", "full_screen", "engine_openings", "termination_requested"}},
      {Json::json_pointer("/main_menu/buttons/0"),
       {"face_mesh", "glow_mesh", "face_texture", "glow_alpha", "fade_dir", "visible", "enabled"}},
      {Json::json_pointer("/record_input"),
       {"selected", "insert_rank", "name_field", "name", "add_text_field", "add_text", "cursor_on", "pad_on_letter"}},
      {Json::json_pointer("/opt_menu"),
       {"selected", "page", "tab_focus", "slide", "shown", "music_dragging", "effects_dragging",
        "display_mode_changed", "key_rows", "key_rows_text", "key_rows_place"}},
      {Json::json_pointer("/engine_sounds/0"), {"file", "playing", "looping", "volume", "starts"}},
      {Json::json_pointer("/game"),
       {"resources_created", "score", "level", "lives", "ammo", "level_time", "level_intro", "level_complete",
        "bat_entering", "game_over_pending", "game_over_timer", "background_kind", "counted_blocks_alive",
        "block_count", "path_count", "active_fragments", "active_explosions", "bat", "balls", "blocks_alive", "grid",
        "bonuses", "missiles", "enemies", "enemy_bursts_active", "drone", "floor", "asteroid_timer", "arc_time",
        "arc_time_start", "asteroids"}},
      {Json::json_pointer("/game/bat"), {"x", "y", "size", "mode", "exploding", "move_dir", "mouse_dir"}},
      {Json::json_pointer("/game/balls/0"), {"alive", "flying", "x", "y", "angle", "speed", "kind", "stuck"}},
      {Json::json_pointer("/share_screen"),
       {"valid", "button_count", "countdown", "text_size", "exit_active", "pad_focus", "background_shown", "buttons",
        "countdown_printed", "shell_opens"}},
      {Json::json_pointer("/replay"), {"recording", "games_recorded", "last_ended_at_frame", "last_frames", "last_score"}},
  };
  for (const Part& part : parts) {
    // contains is checked first, so a missing path fails with its pointer named before it is
    // indexed.
    ASSERT_TRUE(play.contains(part.at)) << part.at.to_string();
    EXPECT_EQ(KeysOf(play[part.at]), part.keys) << part.at.to_string();
  }

  // The values: whole numbers, fractions, flags and text as the game holds them.
  EXPECT_EQ(menu["frame"], 150);
  // At frame 150 the menu is still fading in; by frame 480 the script has started play.
  EXPECT_EQ(menu["screen_state_name"], "ssMenuFade");
  EXPECT_EQ(play["frame"], 480);
  EXPECT_EQ(play["screen_state_name"], "ssPlaying");
  EXPECT_EQ(play["settings"]["boss_key"], 88);
  EXPECT_EQ(play["settings"]["key_fire"], 57);
  EXPECT_EQ(play["records"][0]["name"], "ИВАН");
  // The record name is dumped both as text and as its raw bytes, the same four bytes the default
  // records file holds.
  EXPECT_EQ(play["records"][0]["name_bytes"], Json::parse("[136, 130, 128, 141]"));
  EXPECT_EQ(play["records"][0]["score"], 10000);
  EXPECT_EQ(play["game"]["level"], 1);
  EXPECT_EQ(play["game"]["lives"], 3);
  EXPECT_TRUE(play["game"]["balls"][0]["alive"].is_boolean());
  EXPECT_TRUE(play["game"]["bat"]["x"].is_number());
  // blocks_alive is an object whose keys are block types written as text.
  EXPECT_EQ(play["game"]["blocks_alive"], Json::parse(R"({"1": 32, "2": 16})"));
  // A fraction kept in single precision is written as the same number read back.
  ASSERT_EQ(play["light_colour"].size(), 4u);
  const float alpha = play["light_colour"][3].get<float>();
  // The float is widened to double and compared with the value read as double, so the written text
  // must be exact. A float near 0.1 written as "0.1" would read back as the double 0.1, while the
  // float widens to 0.10000000149011612, and the check would fail.
  EXPECT_EQ(play["light_colour"][3].get<double>(), static_cast<double>(alpha));
  // The button array of the main menu is dumped even during play, with eight entries.
  EXPECT_EQ(play["main_menu"]["buttons"].size(), 8u);
}
}  // namespace
