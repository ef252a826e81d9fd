// The grid the level's blocks stand in: rows and columns numbered from 1, row 1 at the top.
#pragma once

#include <cstdint>

constexpr int kGridRows = 20;
constexpr int kGridColumns = 20;

// What stands in each cell: 0 for nothing, else the block type (or a reserve's mark). The game owns the one grid
// of play; the pieces read and change it through their world.
struct TBlockGrid {
  int32_t Cells[kGridRows][kGridColumns] = {};  // [row - 1][column - 1], kept in step with the blocks

  static bool Inside(int32_t row, int32_t column) {
    return row >= 1 && row <= kGridRows && column >= 1 && column <= kGridColumns;
  }
  int32_t At(int32_t row, int32_t column) const { return Inside(row, column) ? Cells[row - 1][column - 1] : 0; }
  void Set(int32_t row, int32_t column, int32_t value) {  // ignored outside the grid
    if (Inside(row, column)) Cells[row - 1][column - 1] = value;
  }
};
