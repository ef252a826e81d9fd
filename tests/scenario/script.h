// A harness input script written as steps: "wait for the menu, press Enter, hold Left for 40 frames" instead of
// frame numbers and raw key codes. Each step lands on the current frame and moves it on by a gap (3 frames unless
// said otherwise, enough for the game to take one key before the next); At() and Wait() move it by hand.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "menu_harness.h"

namespace scenario {

// Self is the script type the steps return, so that a script with steps of its own (the options' KeyRow) chains.
template <class Self>
class ScriptSteps {
public:
  // The first frame at which the main menu reads keys after a first start.
  Self& WaitMenuReady() { return At(menu_harness::kMenuReady); }
  Self& At(int frame) {
    frame_ = frame;
    return self();
  }
  Self& Wait(int frames) { return At(frame_ + frames); }

  Self& Press(int key, int gap = kGap) { return Add("key press " + std::to_string(key), gap); }
  Self& KeyDown(int key, int gap = 2) { return Add("key down " + std::to_string(key), gap); }
  Self& KeyUp(int key, int gap = 2) { return Add("key up " + std::to_string(key), gap); }
  Self& Hold(int key, int frames) {
    Add("key down " + std::to_string(key), frames);
    return Add("key up " + std::to_string(key));
  }

  Self& Move(int x, int y, int gap = kGap) {
    return Add("mouse move " + std::to_string(x) + " " + std::to_string(y), gap);
  }
  Self& Click(int button = 0, int gap = kGap) { return Add("mouse click " + std::to_string(button), gap); }
  Self& ClickAt(int x, int y) { return Move(x, y, 0).Click(); }
  Self& ButtonDown(int x, int y) { return Move(x, y, 0).Add("mouse down 0"); }
  Self& ButtonUp() { return Add("mouse up 0"); }

  // A step written as a short word and its numbers, for tables of cases: "press N", "down N", "up N",
  // "move X Y", "click X Y". Anything else is left to the caller.
  bool Step(const std::string& event) {
    char verb[8] = {};
    int a = 0, b = 0;
    std::sscanf(event.c_str(), "%7s %d %d", verb, &a, &b);
    const std::string what = verb;
    if (what == "press") Press(a);
    else if (what == "down") KeyDown(a);
    else if (what == "up") KeyUp(a);
    else if (what == "move") Move(a, b);
    else if (what == "click") ClickAt(a, b);
    else return false;
    return true;
  }

  // One event on the current frame, then `gap` frames on (0: the next step shares the frame).
  Self& Add(const std::string& event, int gap = kGap) {
    lines_.push_back(std::to_string(frame_) + " " + event);
    frame_ += gap;
    return self();
  }

  const std::vector<std::string>& Lines() const { return lines_; }
  int Frame() const { return frame_; }          // the frame of the next step
  int End() const { return frame_ + 2; }        // a run long enough to see the last step done

private:
  static constexpr int kGap = 3;
  Self& self() { return static_cast<Self&>(*this); }
  int frame_ = 0;
  std::vector<std::string> lines_;
};

class Script : public ScriptSteps<Script> {};

}  // namespace scenario
