// Readers of "data\Levels.dat" and "data\Dynamic.dat".
#include "play/level_files.h"

#include <fstream>

#include "play/level_mask.h"

namespace {

bool ReadInt(std::ifstream& in, int32_t& value) {
  unsigned char bytes[4];
  if (!in.read(reinterpret_cast<char*>(bytes), 4)) return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

bool InGrid(int32_t column, int32_t row) {
  return column >= 1 && column <= kGridColumns && row >= 1 && row <= kGridRows;
}

}  // namespace

int32_t ReadLevelCount(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  int32_t count = 0;
  if (!in || !ReadInt(in, count)) return 0;
  return count;
}

void ReadLevelGrid(const std::string& file, int32_t level, int32_t grid[kGridRows][kGridColumns]) {
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) grid[r][c] = 0;
  if (level < 1) return;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  const std::streamoff start = 4 + static_cast<std::streamoff>(level - 1) * kLevelBytes;
  if (!in.seekg(start)) return;
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) {
      int32_t cell = 0;
      if (!ReadInt(in, cell)) return;  // the rest of the level lies beyond the end: empty cells
      grid[r][c] = cell ^ LevelMask;
    }
}

std::vector<MovingBlockSpec> ReadLevelPaths(const std::string& file, int32_t level) {
  std::vector<MovingBlockSpec> result;
  if (level < 1) return result;
  std::ifstream in(file, std::ios::binary);
  if (!in) return result;
  int32_t offset = 0;
  if (!in.seekg(static_cast<std::streamoff>(level - 1) * 4) || !ReadInt(in, offset) || offset < 0) return result;
  if (!in.seekg(offset)) return result;
  for (;;) {
    int32_t blockType = 0;
    if (!ReadInt(in, blockType) || blockType == -1) break;
    MovingBlockSpec spec;
    spec.BlockType = blockType;
    bool sound = blockType >= 1 && blockType <= kMaxMovingBlockType;
    bool complete = false;
    for (;;) {
      Waypoint point;
      if (!ReadInt(in, point.Column)) break;
      if (point.Column == -1) { complete = true; break; }
      if (!ReadInt(in, point.Row) || !ReadInt(in, point.DurationMs)) break;
      if (!InGrid(point.Column, point.Row) || point.DurationMs <= 0) sound = false;
      spec.Path.Waypoints.push_back(point);
    }
    int32_t skipped = 0;
    if (!complete || !ReadInt(in, skipped) || !ReadInt(in, skipped)) break;  // cut short: the record is lost
    if (!sound || spec.Path.Waypoints.empty()) continue;
    spec.Path.Current = 0;
    spec.Path.Timer = spec.Path.Waypoints[0].DurationMs / 1000.0L;
    result.push_back(std::move(spec));
  }
  return result;
}

CellBlocks BlocksOfCell(int32_t value) {
  if (value >= 1 && value <= 6) return {value, 0, 0};
  if (value >= 7 && value <= 9) return {value, 8, value - 3};
  if (value == 10) return {10, 0, 0};
  return {};
}
