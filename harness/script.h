// The harness's input script: one event a line, "FRAME EVENT ARGS", applied before that frame's run phase.
#pragma once

#include <string>
#include <vector>

enum class ScriptAction {
  KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Close, Terminate, FocusLost, FocusGained,
  PadAttach, PadDetach, PadDown, PadUp, PadAxis,
};

struct ScriptEvent {
  int frame;                         // counted from 1
  int line;                          // of the script, for ordering and messages
  ScriptAction action;
  int a = 0, b = 0;                  // key code; button; x, y in pixels of the window's client area; pad button;
                                     // pad axis and its value
};

// Reads the script; "key press", "mouse click" and "pad press" become a down at FRAME and an up at FRAME + 1.
// On a bad line: false, and `error` names the line.
// Pointer places lie in a window of windowWidth x windowHeight.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error, int windowWidth = 800,
                 int windowHeight = 600);
