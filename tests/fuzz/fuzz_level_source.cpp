// The level compiler on any source text: parse, the playability proof, the two files it writes, and those
// files read back by the compiler's own decoder and by the game's readers.
#include "levelkit/compiler.h"
#include "play/level_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  levelkit::LevelSource level;
  std::string error;
  if (!levelkit::ParseLevel(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", level, error)) {
    if (error.empty()) __builtin_trap();                 // a refusal always says why
    return 0;
  }
  levelkit::CheckLevelPlayable(level, error);
  const std::vector<levelkit::LevelSource> levels = {level};
  const levelkit::Bytes levelsDat = levelkit::EncodeLevelsDat(levels), dynamicDat = levelkit::EncodeDynamicDat(levels);
  std::vector<levelkit::LevelSource> decoded;
  if (!levelkit::DecodeLevelsDat(levelsDat, decoded, error) || !levelkit::DecodeDynamicDat(dynamicDat, decoded, error))
    __builtin_trap();                                   // the compiler reads back what it wrote
  if (decoded.size() != 1 || decoded[0].Cells != level.Cells) __builtin_trap();
  int32_t grid[kGridRows][kGridColumns];
  LevelGridOf(levelsDat, 1, grid);
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c)
      if (grid[r][c] != level.Cells[r][c]) __builtin_trap();   // the game sees the cells the source gave
  LevelPathsOf(dynamicDat, 1);
  return 0;
}
