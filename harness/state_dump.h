// The harness's state dump: one JSON object written after the last frame. The shell's part is here;
// the screens and the game add their own sections by defining the two functions below (the definitions
// in state_dump.cpp are weak defaults that write nothing). Each function adds its keys to the object `json`.
// Keys are snake_case of the game's names.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "online/game_text.h"

// Game text as the dump shows it: a byte with no letter as '?'.
inline std::string FontTextToUtf8(std::string_view fontText) { return FontTextToUtf8(fontText, "?"); }

// The dump's objects keep their keys in the order written.
using Json = nlohmann::ordered_json;

// Game text as its bytes in the fonts' code, one number each.
inline Json FontBytes(const std::string& text) {
  Json bytes = Json::array();
  for (unsigned char c : text) bytes.push_back(c);
  return bytes;
}

void DumpScreensState(Json& json);   // screen globals, main_menu.selected, light, button fades, pointer
void DumpGameState(Json& json);      // the key "game"
void DumpOptMenuState(Json& json);   // the key "opt_menu"
void CaptureLastFrameSounds();             // called once the last frame is over, while the engine is open
void DumpEngineSounds(Json& json);   // the key "engine_sounds": what the capture saw
void DumpShareScreenState(Json& json); // the key "share_screen": the closing screen and the shell opens
void DumpLiveSendingState(Json& json); // the key "live_sending", only with --live-sending
void DumpReplayState(Json& json);     // the key "replay": the games recorded so far
void WatchReplayAfterFrame(int frame);      // notes the frame a recorded game ends in
void NoteWindowAfterFrame();                // notes the window's size and place for the key "window"

// Writes {frame, screen_state, screen_state_name, settings, records, shell, ...screens, game} to `file`.
bool WriteStateFile(const std::string& file, int frame);
