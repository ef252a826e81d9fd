// Readers of "data\Levels.dat" and "data\Dynamic.dat".
#include "play/level_files.h"


#include "platform/platform.h"
#include "levelkit/level_mask.h"

namespace {

// Far beyond any level set: 4 bytes of count and 1600 bytes per level, or a few paths per level.
constexpr size_t kLargestLevelFile = 16u << 20;

// Reads little-endian 32-bit values from the bytes of a level file; false once the bytes run out.
struct Cursor {
  // Holds a reference, not a copy, so the byte vector must outlive the cursor. Every reader here
  // builds one over its own argument and drops it before returning.
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  // An offset equal to the size is allowed. It leaves the cursor at the end, and the next ReadInt
  // then fails. One byte further fails here.
  bool Seek(uint64_t offset) {
    if (offset > bytes.size()) return false;
    at = static_cast<size_t>(offset);
    return true;
  }
  bool ReadInt(int32_t& value) {
    // Cannot wrap, because Seek and ReadInt never move `at` past the size. For example, at 4 in a
    // 6-byte buffer only 2 bytes remain, so this returns false.
    if (bytes.size() - at < 4) return false;
    const uint8_t* p = bytes.data() + at;
    // Little-endian: bytes 01 00 00 00 give 1, and FF FF FF FF give -1, the end marker in
    // Dynamic.dat.
    value = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    at += 4;
    return true;
  }
};

std::vector<uint8_t> FileBytes(const std::string& file) {
  std::vector<uint8_t> bytes;
  platform::ReadGameFile(file, kLargestLevelFile, bytes);   // unreadable: no bytes, so no levels
  return bytes;
}

bool InGrid(int32_t column, int32_t row) {
  return column >= 1 && column <= kGridColumns && row >= 1 && row <= kGridRows;
}

}  // namespace

// The count is stored unmasked and returned as read. An empty or shorter-than-4-byte buffer gives
// 0.
int32_t LevelCountOf(const std::vector<uint8_t>& levelsDat) {
  Cursor in{levelsDat};
  int32_t count = 0;
  return in.ReadInt(count) ? count : 0;
}

// The grid is cleared first, so every early return below leaves the unread cells at 0.
void LevelGridOf(const std::vector<uint8_t>& levelsDat, int32_t level, int32_t grid[kGridRows][kGridColumns]) {
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) grid[r][c] = 0;
  if (level < 1) return;
  Cursor in{levelsDat};
  // The first level starts after the 4-byte count, and each further level is kLevelBytes on. Level
  // 3 starts at 4 + 2 * kLevelBytes. The offset is computed in 64 bits, so a huge level number
  // fails Seek instead of wrapping.
  if (!in.Seek(4 + static_cast<uint64_t>(level - 1) * kLevelBytes)) return;
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) {
      int32_t cell = 0;
      if (!in.ReadInt(cell)) return;  // the rest of the level lies beyond the end: empty cells
      // Cells are stored XORed with LevelMask, and XORing again restores the value.
      grid[r][c] = cell ^ LevelMask;
    }
}

// Byte 4 * (level - 1) holds the offset of the level's records. Each record is a block type, then
// (column, row, duration) waypoints closed by column -1, then two ignored ints. Type -1 or the end
// of the bytes ends the run.
std::vector<MovingBlockSpec> LevelPathsOf(const std::vector<uint8_t>& dynamicDat, int32_t level) {
  std::vector<MovingBlockSpec> result;
  if (level < 1) return result;
  Cursor in{dynamicDat};
  int32_t offset = 0;
  if (!in.Seek(static_cast<uint64_t>(level - 1) * 4) || !in.ReadInt(offset) || offset < 0) return result;
  if (!in.Seek(static_cast<uint64_t>(offset))) return result;
  for (;;) {
    int32_t blockType = 0;
    if (!in.ReadInt(blockType) || blockType == -1) break;
    MovingBlockSpec spec;
    spec.BlockType = blockType;
    // A refused record is still read through to its end, so the next record starts at the right
    // place.
    bool sound = blockType >= 1 && blockType <= kMaxMovingBlockType;
    bool complete = false;
    for (;;) {
      Waypoint point;
      if (!in.ReadInt(point.Column)) break;
      if (point.Column == -1) { complete = true; break; }
      if (!in.ReadInt(point.Row) || !in.ReadInt(point.DurationMs)) break;
      if (!InGrid(point.Column, point.Row) || point.DurationMs <= 0) sound = false;
      if (sound) spec.Path.Waypoints.push_back(point);   // a record already refused keeps nothing
    }
    int32_t skipped = 0;
    // A record without its closing -1 and two trailing ints stops the whole read. Records already
    // taken are kept.
    if (!complete || !in.ReadInt(skipped) || !in.ReadInt(skipped)) break;  // cut short: the record is lost
    if (!sound || spec.Path.Waypoints.empty()) continue;
    spec.Path.Current = 0;
    // The first leg's milliseconds become seconds on the timer: 1500 ms gives 1.5.
    spec.Path.Timer = spec.Path.Waypoints[0].DurationMs / 1000.0L;
    result.push_back(std::move(spec));
  }
  return result;
}

int32_t ReadLevelCount(const std::string& file) { return LevelCountOf(FileBytes(file)); }

void ReadLevelGrid(const std::string& file, int32_t level, int32_t grid[kGridRows][kGridColumns]) {
  LevelGridOf(FileBytes(file), level, grid);
}

std::vector<MovingBlockSpec> ReadLevelPaths(const std::string& file, int32_t level) {
  return LevelPathsOf(FileBytes(file), level);
}

CellBlocks BlocksOfCell(int32_t value) {
  if (value >= 1 && value <= 6) return {value, 0, 0};
  if (value >= 7 && value <= 9) return {value, 8, value - 3};
  if (value == 10) return {10, 0, 0};
  return {};
}
