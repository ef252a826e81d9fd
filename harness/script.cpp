// Reading the harness's input script.
#include "harness/script.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "common/whole_number.h"
#include "engine/engine_host.h"

namespace {
// Takes the next whitespace-separated word and keeps it only when ParseWhole accepts it within
// [low, high]. A missing word or a rejected one gives false and leaves `value` as it was.
bool ReadInt(std::istringstream& in, int& value, int low, int high) {
  std::string word;
  if (!(in >> word)) return false;
  const std::optional<int> parsed = ParseWhole<int>(word, low, high);
  if (parsed) value = *parsed;
  return parsed.has_value();
}
}  // namespace

// Appends to `events` and sorts the whole vector, so events already in it are merged with the
// script's by frame and line.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error, int windowWidth,
                 int windowHeight) {
  std::istringstream lines(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(lines, raw)) {
    ++lineNumber;
    // Everything from '#' on is dropped, so a comment can follow an event on the same line.
    if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream in(raw);
    std::string first;
    // Skipped lines are still counted, so the numbers in messages and in ScriptEvent::line match
    // the file.
    if (!(in >> first)) continue;    // blank or comment
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    // The first word gets its own stream so that ReadInt can read and range-check it like any
    // other argument.
    std::istringstream frameText(first);
    int frame = 0;
    if (!ReadInt(frameText, frame, 1, 100000000)) return fail("the frame must be a number from 1");
    std::string what, how;
    in >> what;
    // Close only fills the field until a branch sets the action; every branch that reaches the
    // push below sets it.
    ScriptEvent event{frame, lineNumber, ScriptAction::Close};
    if (what == "key") {
      in >> how;
      // The code is read before `how` is checked, so "key tap 300" fails on the code's range, not
      // on the verb.
      if (!ReadInt(in, event.a, 1, 255)) return fail("a key needs an EngineKeyCode from 1 to 255");
      if (how == "down") event.action = ScriptAction::KeyDown;
      else if (how == "up") event.action = ScriptAction::KeyUp;
      else if (how == "press") {
        event.action = ScriptAction::KeyDown;
        // The up goes in first, at frame + 1 with the same line number; the sort below still puts
        // it after the down, which is pushed once the line is checked to the end.
        events.push_back(ScriptEvent{frame + 1, lineNumber, ScriptAction::KeyUp, event.a});
      } else return fail("key events are down, up and press");
    } else if (what == "mouse") {
      in >> how;
      if (how == "move") {
        event.action = ScriptAction::MouseMove;
        // The ranges come from the window: with the default 800 x 600, X runs from 0 to 799 and Y
        // from 0 to 599.
        if (!ReadInt(in, event.a, 0, windowWidth - 1) || !ReadInt(in, event.b, 0, windowHeight - 1))
          return fail("mouse move needs X from 0 to " + std::to_string(windowWidth - 1) + " and Y from 0 to " +
                      std::to_string(windowHeight - 1));
      } else {
        // Any verb other than move reads a button first, so "mouse drag" fails on the button while
        // "mouse drag 0" fails on the verb.
        if (!ReadInt(in, event.a, 0, 1)) return fail("a mouse button is 0 (left) or 1 (right)");
        if (how == "down") event.action = ScriptAction::MouseDown;
        else if (how == "up") event.action = ScriptAction::MouseUp;
        else if (how == "click") {
          event.action = ScriptAction::MouseDown;
          events.push_back(ScriptEvent{frame + 1, lineNumber, ScriptAction::MouseUp, event.a});
        } else return fail("mouse events are move, down, up and click");
      }
    } else if (what == "pad") {
      in >> how;
      if (how == "attach") {
        event.action = ScriptAction::PadAttach;
      } else if (how == "detach") {
        event.action = ScriptAction::PadDetach;
      } else if (how == "axis") {
        std::string name;
        in >> name;
        event.action = ScriptAction::PadAxis;
        // A negative result means the name is unknown, and the line fails.
        event.a = iHostPadAxisFromName(name.c_str());
        if (event.a < 0) return fail("unknown pad axis \"" + name + "\" (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
        if (!ReadInt(in, event.b, -32768, 32767)) return fail("a pad axis needs a value from -32768 to 32767");
      } else if (how == "down" || how == "up" || how == "press") {
        std::string name;
        in >> name;
        event.a = iHostPadButtonFromName(name.c_str());
        if (event.a < 0) return fail("unknown pad button \"" + name + "\" (a, b, x, y, back, start, dpup, ...)");
        // Both down and press give PadDown; press also adds the PadUp one frame later.
        event.action = how == "up" ? ScriptAction::PadUp : ScriptAction::PadDown;
        if (how == "press") events.push_back(ScriptEvent{frame + 1, lineNumber, ScriptAction::PadUp, event.a});
      } else {
        return fail("pad events are attach, detach, down, up, press and axis");
      }
    } else if (what == "close") {
      event.action = ScriptAction::Close;
    } else if (what == "terminate") {
      event.action = ScriptAction::Terminate;
    } else if (what == "focus") {
      in >> how;
      if (how == "lost") event.action = ScriptAction::FocusLost;
      else if (how == "gained") event.action = ScriptAction::FocusGained;
      else return fail("focus events are lost and gained");
    } else {
      return fail("unknown event \"" + what + "\" (key, mouse, focus, pad, close or terminate)");
    }
    // Any word left over after the arguments makes the line fail.
    std::string extra;
    if (in >> extra) return fail("unexpected \"" + extra + "\" at the end");
    events.push_back(event);
  }
  std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& x, const ScriptEvent& y) {
    return x.frame != y.frame ? x.frame < y.frame : x.line < y.line;
  });
  return true;
}
