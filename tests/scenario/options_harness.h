// Running the options panel through the harness: a script of steps that opens the panel and goes on from there,
// a private working folder that may start with settings of its own, and the settings file read back.
#pragma once

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "menu_harness.h"
#include "shell/saved_files.h"

namespace options_harness {

// Pointer places on the panel (screen pixels) and the keys the steps use.
constexpr int kMusicRowY = 375, kEffectsRowY = 415;
constexpr int kEsc = 1, kEnter = 28, kUp = 200, kDown = 208, kLeft = 203, kRight = 205;

// The steps of one run, three frames apart unless said otherwise. It starts by opening the options (Down to
// item 2, Enter) as soon as the menu reads keys; the panel then has the focus on row 1 of page 1.
class Steps {
public:
  Steps() {
    Press(kDown);
    Press(kEnter);
  }
  Steps& Press(int key) { return Add("key press " + std::to_string(key)); }
  Steps& KeyDown(int key) { return Add("key down " + std::to_string(key), 2); }
  Steps& KeyUp(int key) { return Add("key up " + std::to_string(key), 2); }
  Steps& Hold(int key, int frames) {
    Add("key down " + std::to_string(key), frames);
    return Add("key up " + std::to_string(key));
  }
  Steps& Move(int x, int y) { return Add("mouse move " + std::to_string(x) + " " + std::to_string(y)); }
  Steps& Click(int x, int y) {
    Add("mouse move " + std::to_string(x) + " " + std::to_string(y), 0);
    return Add("mouse click 0");
  }
  Steps& ButtonDown(int x, int y) {
    Add("mouse move " + std::to_string(x) + " " + std::to_string(y), 0);
    return Add("mouse down 0");
  }
  Steps& ButtonUp() { return Add("mouse up 0"); }
  Steps& Wait(int frames) {
    frame_ += frames;
    return *this;
  }
  // Page 2 with the focus on `row`: Up to the tab row, Right to the keys, Down to the row.
  Steps& KeyRow(int row) {
    Press(kUp).Press(kRight);
    for (int i = 0; i < row; ++i) Press(kDown);
    return *this;
  }
  // The events `gap` frames apart on the same frame as the previous step when `gap` is 0.
  Steps& Add(const std::string& event, int gap = 3) {
    lines_.push_back(std::to_string(frame_) + " " + event);
    frame_ += gap;
    return *this;
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  int Frame() const { return frame_; }          // the frame of the next step
  int End() const { return frame_ + 2; }        // a run long enough to see the last step done

private:
  int frame_ = menu_harness::kMenuReady;
  std::vector<std::string> lines_;
};

inline std::string Bytes(const GameSettings& settings) {
  return std::string(reinterpret_cast<const char*>(&settings), sizeof(settings));
}

struct OptionsRun {
  testrun::ScriptedRun run;
  std::string settingsFile;          // data/settings.dat after the run
};

// Runs the steps for `frames` frames (default: just past the last step) from a working folder whose settings are
// `start` (the defaults when null), each frame one FrameStep.
inline OptionsRun RunOptions(const Steps& steps, const GameSettings* start = nullptr, int frames = 0,
                             const std::string& extra = "") {
  menu_harness::PrivateRoot root;
  if (start) std::ofstream(root.Path() / "data" / "settings.dat", std::ios::binary) << Bytes(*start);
  OptionsRun result;
  result.run = testrun::RunScripted(root.Path(), steps.Lines(), 7, 1, frames ? frames : steps.End(), extra);
  result.settingsFile = testrun::ReadText(root.Path() / "data" / "settings.dat");
  return result;
}

// The engine volume the game gave the sound read from `file` in the last frame, or -1 when there is none.
inline double EngineVolume(const nlohmann::json& state, const std::string& file) {
  for (const nlohmann::json& sound : state["engine_sounds"])
    if (sound["file"].get<std::string>().find(file) != std::string::npos) return sound["volume"];
  return -1;
}

}  // namespace options_harness
