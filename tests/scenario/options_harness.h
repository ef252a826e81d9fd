// Running the options panel through the harness: a script of steps that opens the panel and goes on from there,
// a private working folder that may start with settings of its own, and the settings file read back.
#pragma once

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/saved_files.h"
#include "menu_harness.h"
#include "script.h"

namespace options_harness {

// Pointer places on the panel (screen pixels) and the keys the steps use.
constexpr int kMusicRowY = 375, kEffectsRowY = 415;
constexpr int kEsc = Key::Esc, kEnter = Key::Enter, kUp = Key::Up, kDown = Key::Down, kLeft = Key::Left,
              kRight = Key::Right;

// The steps of one run, three frames apart unless said otherwise. It starts by opening the options (Down to
// item 2, Enter) as soon as the menu reads keys; the panel then has the focus on row 1 of page 1.
class Steps : public scenario::ScriptSteps<Steps> {
public:
  Steps() { WaitMenuReady().Press(Key::Down).Press(Key::Enter); }
  // Page 2 with the focus on `row`: Up to the tab row, Right to the keys, Down to the row.
  Steps& KeyRow(int row) {
    Press(Key::Up).Press(Key::Right);
    for (int i = 0; i < row; ++i) Press(Key::Down);
    return *this;
  }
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
