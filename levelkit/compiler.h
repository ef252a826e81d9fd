// The level compiler: plain-text level sources (levels/*.txt) into the bytes of "data\Levels.dat" and
// "data\Dynamic.dat". The source format is described in levels/README.md. Shared by the asset generator (the
// built-in levels), the game (the player's level sets) and the level editor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>


namespace levelkit {

using Bytes = std::vector<uint8_t>;

constexpr int kGridSize = 20;             // rows and columns of a level, numbered 1..20 in files
constexpr int kWallType = 10;             // only an armoured ball or a missile breaks it: never counted
constexpr int kHighestCountedType = 9;    // a level is done when no block of type <= 9 is alive
constexpr int kHighestMovingType = 38;    // types above have no debris picture
constexpr int kLowestBlockRow = 16;       // rows below are the bat's lane: no block may stand or move there
constexpr int kLevelBytes = kGridSize * kGridSize * 4;

struct LevelWaypoint {
  int32_t Column = 0, Row = 0;  // grid cell, 1..20
  int32_t DurationMs = 0;       // the leg from this waypoint to the next one
};

struct LevelPath {
  int32_t BlockType = 0;
  std::vector<LevelWaypoint> Waypoints;
  int Line = 0;  // source line, for messages
};

struct LevelSource {
  std::string File;                                            // for messages
  std::array<std::array<int32_t, kGridSize>, kGridSize> Cells{};  // [row - 1][column - 1], the cell values
  std::array<int, kGridSize> RowLine{};                        // source line of each grid row
  std::vector<LevelPath> Paths;
};

// A grid cell named by a fault, numbered as in files (column and row 1..20).
struct LevelCell {
  int Column = 0, Row = 0;
  bool operator==(const LevelCell&) const = default;
};

// Parses one level source. On a fault, false and error = "file:line: reason"; with `faultCells`, the cells the
// fault lies in are added there (none for a fault of the text itself, such as a short row).
bool ParseLevel(const std::string& text, const std::string& file, LevelSource& level, std::string& error,
                std::vector<LevelCell>* faultCells = nullptr);
// Proves the level can be finished: every counted block (static, reserve landing cell or moving) can be
// reached by the ball from below the grid through empty cells and breakable blocks. On a fault, false and
// error = "file:line: reason" (the first fault); with `faultCells`, every cell at fault is added there, not
// only the first one's: each walled-in block, each reserve landing cell out of reach, the waypoints of each
// moving block out of reach.
bool CheckLevelPlayable(const LevelSource& level, std::string& error, std::vector<LevelCell>* faultCells = nullptr);
// Reads every *.txt of the folder in file-name order, parses and checks each.
bool LoadLevelFolder(const std::string& folder, std::vector<LevelSource>& levels, std::string& error);

Bytes EncodeLevelsDat(const std::vector<LevelSource>& levels);
Bytes EncodeDynamicDat(const std::vector<LevelSource>& levels);
// The reverse, as the game reads the files (used by the tests to prove the layouts).
bool DecodeLevelsDat(const Bytes& levelsDat, std::vector<LevelSource>& levels, std::string& error);
bool DecodeDynamicDat(const Bytes& dynamicDat, std::vector<LevelSource>& levels, std::string& error);


}  // namespace levelkit
