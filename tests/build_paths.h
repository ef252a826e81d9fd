// Where this build put its programs and files, for the tests and the benchmarks.
//
// The paths are compiled into one small source (build_paths.cpp) and nowhere else: every other test source then
// compiles to the same object in every checkout, so a fresh clone takes its test objects and precompiled headers
// from the compiler cache instead of building them again.
#pragma once

namespace build_paths {
extern const char* const GameDir;       // the working folder: data/, sound/, wdata/ and the programs
extern const char* const SourceDir;     // the checkout
extern const char* const BinaryDir;     // the build folder
extern const char* const ForgeBin;      // the asset generator
extern const char* const ScoresBin;     // the score server
extern const char* const EditorBin;     // the level editor
extern const char* const Version;       // the project's version, as the programs print it
extern const char* const CMakeCommand;
extern const char* const CPackCommand;
}  // namespace build_paths

#define QUORVANE_GAME_DIR (::build_paths::GameDir)
#define QUORVANE_SOURCE_DIR (::build_paths::SourceDir)
#define QUORVANE_BINARY_DIR (::build_paths::BinaryDir)
#define QUORVANE_FORGE_BIN (::build_paths::ForgeBin)
#define QUORVANE_SCORES_BIN (::build_paths::ScoresBin)
#define QUORVANE_EDITOR_BIN (::build_paths::EditorBin)
#define QUORVANE_VERSION (::build_paths::Version)
#define QUORVANE_CMAKE_COMMAND (::build_paths::CMakeCommand)
#define QUORVANE_CPACK_COMMAND (::build_paths::CPackCommand)
