// The two level files: "data\Levels.dat" (the scrambled block grid of every level) and
// "data\Dynamic.dat" (the paths of the moving blocks). Plain readers over real file paths and over bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pieces/block_grid.h"

constexpr int kLevelCells = kGridRows * kGridColumns;
constexpr int kLevelBytes = kLevelCells * 4;   // one level in "data\Levels.dat"

// Block types a level may hold: 1 .. 10 in the grid; moving blocks may use any type with a picture and a
// debris picture (the pictures run BlockTex, BlockShardTex, ExploTex, AsteroidTex: 48 in all, debris from
// the eleventh on, so a type above 38 has no debris picture).
constexpr int kMaxMovingBlockType = 38;

// Field coordinates of the centre of grid cell (row, column), both from 1; row 1 is the top.
inline long double CellCentreX(int column) { return (column - 1) * 1.6L - 15.2L; }
inline long double CellCentreY(int row) { return 10.8L - (row - 1) * 1.2L; }

struct Waypoint {
  int32_t Column = 0, Row = 0;       // grid cell, 1 .. 20 each
  int32_t DurationMs = 0;            // milliseconds the leg from this waypoint to the next one takes
};

// One moving block's closed path.
struct MovingPath {
  std::vector<Waypoint> Waypoints;
  long double Timer = 0;             // seconds left on the current leg
  int32_t Current = 0;               // index of the waypoint the block is leaving, from 0
};

struct MovingBlockSpec {
  int32_t BlockType = 0;
  MovingPath Path;
};

// The readers below over the bytes of a file already read (each reader opens its file anew: the level files
// are small and read once per level).
int32_t LevelCountOf(const std::vector<uint8_t>& levelsDat);
void LevelGridOf(const std::vector<uint8_t>& levelsDat, int32_t level, int32_t grid[kGridRows][kGridColumns]);
std::vector<MovingBlockSpec> LevelPathsOf(const std::vector<uint8_t>& dynamicDat, int32_t level);

// Only a regular file of at most a few megabytes is read; anything else (a device, a pipe) reads as missing.
// Number of levels (the first four bytes of the file, stored plainly); 0 when it cannot be read.
int32_t ReadLevelCount(const std::string& file);

// The 400 cells of level `level` (from 1), unmasked, [row - 1][column - 1]. A missing file, or a level that
// lies (partly) beyond the end of the file, leaves the cells that cannot be read empty (0).
void ReadLevelGrid(const std::string& file, int32_t level, int32_t grid[kGridRows][kGridColumns]);

// The moving blocks of level `level`, in file order. A missing file or a level without an entry gives none.
// A record that names a cell outside the grid, a leg of no duration, a block type without pictures, or has
// no waypoint at all is left out (its block is not made); reading stops at the end of the file.
std::vector<MovingBlockSpec> ReadLevelPaths(const std::string& file, int32_t level);

// What one grid cell makes: the main block type (0 = none) and how many reserves of which type follow it.
struct CellBlocks {
  int32_t MainType = 0;
  int32_t ReserveCount = 0;
  int32_t ReserveType = 0;
};
CellBlocks BlocksOfCell(int32_t value);
