// The level readers: the scrambled grid of "data\Levels.dat" and the moving-block paths of "data\Dynamic.dat",
// including files that are missing, short or outside the format.
#include <gtest/gtest.h>

#include <filesystem>

#include "play_fixture.h"
#include "play/level_files.h"

namespace {

using playtest::Folder;
using playtest::LevelCells;

std::string FileIn(const std::string& folder, const char* name) { return Folder(folder) + "/data/" + name; }

TEST(LevelGrid, ReadsAndUnmasksTheCellsOfTheAskedLevel) {
  const std::string file = FileIn("grid", "Levels.dat");
  LevelCells first, second;
  first.Set(1, 1, 3).Set(20, 20, 10);
  second.Set(1, 1, 9).Set(5, 7, 8).Set(20, 1, 11);
  playtest::WriteLevels(file, {first, second});

  EXPECT_EQ(ReadLevelCount(file), 2);
  int32_t grid[kGridRows][kGridColumns];
  ReadLevelGrid(file, 2, grid);
  EXPECT_EQ(grid[0][0], 9);
  EXPECT_EQ(grid[4][6], 8);
  EXPECT_EQ(grid[19][0], 11);  // kept as it is; it makes no block
  EXPECT_EQ(grid[19][19], 0);
  ReadLevelGrid(file, 1, grid);
  EXPECT_EQ(grid[0][0], 3);
  EXPECT_EQ(grid[19][19], 10);
}

TEST(LevelGrid, MissingOrShortFilesGiveEmptyCells) {
  const std::string file = FileIn("short", "Levels.dat");
  LevelCells level;
  for (int r = 1; r <= kGridRows; ++r)
    for (int c = 1; c <= kGridColumns; ++c) level.Set(r, c, 2);
  playtest::WriteLevels(file, {level});
  // Cut the file after row 3 and two cells of row 4.
  std::filesystem::resize_file(file, 4 + (3 * kGridColumns + 2) * 4 + 2);

  int32_t grid[kGridRows][kGridColumns];
  ReadLevelGrid(file, 1, grid);
  EXPECT_EQ(grid[2][19], 2);
  EXPECT_EQ(grid[3][1], 2);
  EXPECT_EQ(grid[3][2], 0);   // the half-written cell and everything after it are empty
  EXPECT_EQ(grid[19][19], 0);

  for (int32_t beyond : {2, 30, 0, -1}) {
    ReadLevelGrid(file, beyond, grid);
    for (auto& row : grid)
      for (int32_t cell : row) ASSERT_EQ(cell, 0) << "level " << beyond;
  }
  ReadLevelGrid(FileIn("short", "NoSuchFile.dat"), 1, grid);
  EXPECT_EQ(grid[0][0], 0);
  EXPECT_EQ(ReadLevelCount(FileIn("short", "NoSuchFile.dat")), 0);
}

TEST(LevelGrid, CellValuesMakeTheirBlocks) {
  struct Case { int32_t value, main, reserves, reserveType; };
  const Case cases[] = {
    {0, 0, 0, 0}, {1, 1, 0, 0}, {6, 6, 0, 0}, {7, 7, 8, 4}, {8, 8, 8, 5}, {9, 9, 8, 6},
    {10, 10, 0, 0}, {11, 0, 0, 0}, {-3, 0, 0, 0}, {1000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const CellBlocks cell = BlocksOfCell(c.value);
    EXPECT_EQ(cell.MainType, c.main) << c.value;
    EXPECT_EQ(cell.ReserveCount, c.reserves) << c.value;
    EXPECT_EQ(cell.ReserveType, c.reserveType) << c.value;
  }
}

TEST(LevelPaths, ReadsEachLevelsList) {
  const std::string file = FileIn("paths", "Dynamic.dat");
  playtest::WriteDynamic(file, {
    {11, 1, 1, 500, 5, 1, 1500, -1, 0, 0,   12, 3, 4, 1000, -1, 7, 7},
    {},
  });
  const auto level1 = ReadLevelPaths(file, 1);
  ASSERT_EQ(level1.size(), 2u);
  EXPECT_EQ(level1[0].BlockType, 11);
  ASSERT_EQ(level1[0].Path.Waypoints.size(), 2u);
  EXPECT_EQ(level1[0].Path.Waypoints[1].Column, 5);
  EXPECT_EQ(level1[0].Path.Waypoints[1].DurationMs, 1500);
  EXPECT_EQ(level1[0].Path.Current, 0);
  EXPECT_NEAR(double(level1[0].Path.Timer), 0.5, 1e-12);
  EXPECT_EQ(level1[1].BlockType, 12);
  EXPECT_EQ(level1[1].Path.Waypoints[0].Row, 4);
  EXPECT_TRUE(ReadLevelPaths(file, 2).empty());           // only the -1
  EXPECT_TRUE(ReadLevelPaths(FileIn("paths", "None.dat"), 1).empty());
}

TEST(LevelPaths, RecordsOutsideTheFormatAreLeftOut) {
  const std::string file = FileIn("bad_paths", "Dynamic.dat");
  playtest::WriteDynamic(file, {{
    11, 21, 1, 500, -1, 0, 0,            // a column outside the grid
    11, 1, 0, 500, -1, 0, 0,             // a row outside the grid
    11, 2, 2, 0, 3, 2, 400, -1, 0, 0,    // a leg of no duration
    11, 2, 2, -5, -1, 0, 0,              // a leg of negative duration
    0, 2, 2, 500, -1, 0, 0,              // a block type with no picture
    39, 2, 2, 500, -1, 0, 0,             // a block type with no debris picture
    11, -1, 0, 0,                        // no waypoint at all
    38, 4, 4, 250, -1, 0, 0,             // the only good record
  }});
  const auto paths = ReadLevelPaths(file, 1);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].BlockType, 38);
  EXPECT_EQ(paths[0].Path.Waypoints[0].Column, 4);
}

TEST(LevelPaths, ACutFileKeepsTheWholeRecordsBeforeTheCut) {
  const std::string file = FileIn("cut_paths", "Dynamic.dat");
  playtest::WriteNumbers(file, {4, 11, 1, 1, 500, -1, 0, 0, 12, 2, 2, 500, 3});
  const auto paths = ReadLevelPaths(file, 1);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].BlockType, 11);
  // An offset pointing nowhere, or a negative one, gives no paths.
  playtest::WriteNumbers(file, {4000});
  EXPECT_TRUE(ReadLevelPaths(file, 1).empty());
  playtest::WriteNumbers(file, {-8, 11});
  EXPECT_TRUE(ReadLevelPaths(file, 1).empty());
  EXPECT_TRUE(ReadLevelPaths(file, 5).empty());  // no entry for that level
}

}  // namespace
