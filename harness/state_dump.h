// The harness's state dump: one JSON object written after the last frame. The shell's part is here;
// the screens and the game add their own sections by defining the two functions below (the definitions
// in state_dump.cpp are weak defaults that write nothing). Keys are snake_case of the game's names.
#pragma once

#include <string>

#include "harness/json_writer.h"

void DumpScreensState(JsonWriter& json);   // screen globals, main_menu.selected, light, button fades, pointer
void DumpGameState(JsonWriter& json);      // the key "game"
void DumpOptMenuState(JsonWriter& json);   // the key "opt_menu"
void CaptureLastFrameSounds();             // called once the last frame is over, while the engine is open
void DumpEngineSounds(JsonWriter& json);   // the key "engine_sounds": what the capture saw
void DumpShareScreenState(JsonWriter& json); // the key "share_screen": the closing screen and the shell opens
void DumpLiveSendingState(JsonWriter& json); // the key "live_sending", only with --live-sending
void DumpReplayState(JsonWriter& json);     // the key "replay": the games recorded so far
void WatchReplayAfterFrame(int frame);      // notes the frame a recorded game ends in
void NoteWindowAfterFrame();                // notes the window's size and place for the key "window"

// Writes {frame, screen_state, screen_state_name, settings, records, shell, ...screens, game} to `file`.
bool WriteStateFile(const std::string& file, int frame);
