#include "build_paths.h"

// The build passes each path on this file's command line alone (see tests/CMakeLists.txt).
namespace build_paths {
const char* const GameDir = BUILD_GAME_DIR;
const char* const SourceDir = BUILD_SOURCE_DIR;
const char* const BinaryDir = BUILD_BINARY_DIR;
const char* const ForgeBin = BUILD_FORGE_BIN;
const char* const ScoresBin = BUILD_SCORES_BIN;
const char* const EditorBin = BUILD_EDITOR_BIN;
const char* const Version = BUILD_VERSION;
const char* const CMakeCommand = BUILD_CMAKE_COMMAND;
const char* const CPackCommand = BUILD_CPACK_COMMAND;
}  // namespace build_paths
