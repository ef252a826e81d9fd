// Runs the built harness on a private copy of the working folder and reads its state dump.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "harness_run.h"

namespace menu_harness {
namespace fs = std::filesystem;

// A working folder that shares the generated pictures and sounds but keeps its own saved files.
class PrivateRoot : public testrun::PrivateRoot {
public:
  PrivateRoot() : testrun::PrivateRoot("menu_run") {}
};

using HarnessRun = testrun::ScriptedRun;

// Runs `frames` frames of one FrameStep each with the script's lines; `extra` is added to the command line.
inline HarnessRun RunHarness(const std::vector<std::string>& script, int frames, const std::string& extra = "") {
  PrivateRoot root;
  return testrun::RunScripted(root.Path(), script, 7, 1, frames, extra);
}

// After a first start with FrameStep 1: 149 frames of light, then 140 of button fade; the next frame sees
// the fade complete and turns to ssMainMenu, and the one after is the first to read input.
constexpr int kLastFadeFrame = 149 + 140;
constexpr int kMenuReady = kLastFadeFrame + 2;
}  // namespace menu_harness
