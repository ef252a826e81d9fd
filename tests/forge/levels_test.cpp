// The level compiler: the shipped levels, the sources it refuses, the finishability proof, and the two
// level files read back with the game's layouts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "forge/lib/output.h"
#include "levelkit/compiler.h"
#include "levelkit/level_mask.h"

namespace {

using levelkit::LevelSource;

// A valid level: rows 1..20, `rows` replaces the listed rows (1-based), `extra` is appended.
std::string Source(std::initializer_list<std::pair<int, const char*>> rows, const std::string& extra = "") {
  std::string grid[20];
  for (auto& g : grid) g = "....................";
  grid[4] = "..1111111111111111..";
  for (auto [r, text] : rows) grid[r - 1] = text;
  std::string out = "# test level\n";
  for (const auto& g : grid) out += g + "\n";
  return out + extra;
}

// The && runs the playability check only after a successful parse, and either step leaves its
// reason in error.
bool Compile(const std::string& text, LevelSource& level, std::string& error) {
  return levelkit::ParseLevel(text, "t.txt", level, error) && levelkit::CheckLevelPlayable(level, error);
}

TEST(LevelSources, AllShippedLevelsCompileAndCanBeFinished) {
  std::vector<LevelSource> levels;
  std::string error;
  ASSERT_TRUE(levelkit::LoadLevelFolder(std::string(QUORVANE_SOURCE_DIR) + "/levels", levels, error)) << error;
  // At least 30 levels must load, and the first one loaded must be 01.txt.
  EXPECT_GE(levels.size(), 30u);
  std::set<int> cellTypes;
  int withMoving = 0;
  for (const LevelSource& level : levels) {
    for (const auto& row : level.Cells)
      for (int v : row) cellTypes.insert(v);
    withMoving += level.Paths.empty() ? 0 : 1;
  }
  for (int type = 1; type <= 10; ++type) EXPECT_TRUE(cellTypes.count(type)) << "no level uses block type " << type;
  // Multiplying instead of dividing avoids integer rounding: with 30 levels, at least 10 must have
  // a moving block.
  EXPECT_GE(withMoving * 3, static_cast<int>(levels.size())) << "moving blocks in fewer than a third of the levels";
  EXPECT_EQ(levels.front().File, "01.txt");
}

TEST(LevelSources, RefusesWhatTheGameCannotPlay) {
  struct Case {
    const char* Name;
    std::string Text;
    int Line;            // expected line in the message
    const char* Reason;  // part of the message
  };
  const Case cases[] = {
      {"unknown cell", Source({{3, "....Q..............."}}), 4, "'Q' at column 5 is no cell value"},
      {"short grid", [] {
         std::string s = "# 19 rows\n";
         for (int i = 0; i < 19; ++i) s += i == 0 ? "..1.................\n" : "....................\n";
         return s;
       }(),
       20, "the grid has 19 rows"},
      {"long row", Source({{2, "....................."}}), 3, "21 cells"},
      {"block in the bat's lane", Source({{17, "1..................."}}), 18, "bat's lane"},
      {"reserves into the lane", Source({{16, ".....8.............."}}), 17, "reserves into the bat's lane"},
      {"moving type 0", Source({}, "move 0  3,8,500\n"), 22, "block type 0 cannot be drawn"},
      {"moving type 39", Source({}, "move 39  3,8,500\n"), 22, "block type 39 cannot be drawn"},
      {"type not a number", Source({}, "move abc  3,8,500\n"), 22, "not a number"},
      {"column 21", Source({}, "move 12  21,8,500\n"), 22, "outside the grid"},
      {"row 0", Source({}, "move 12  3,8,500  3,0,500\n"), 22, "outside the grid"},
      {"zero duration", Source({}, "move 12  3,8,500  9,8,0\n"), 22, "duration of 0"},
      {"negative duration", Source({}, "move 12  3,8,-5\n"), 22, "duration of -5"},
      {"waypoint in the lane", Source({}, "move 12  3,18,500\n"), 22, "bat's lane"},
      {"bad waypoint", Source({}, "move 12  3;8;500\n"), 22, "not COLUMN,ROW,MS"},
      {"no waypoint", Source({}, "move 12\n"), 22, "at least one waypoint"},
      {"path over a block", Source({}, "move 12  1,9,500  10,3,500\n"), 22, "passes over the grid block"},
      {"walled in", Source({{5, "...................."}, {2, "....XXX............."}, {3, "....X3X............."},
                            {4, "....XXX............."}}),
       4, "type-3 block at column 6, row 3 cannot be reached"},
      {"reserve cell walled in", Source({{5, "...................."}, {2, "XXXXXXX............."},
                                         {3, "XX.XXXX............."}, {4, "XXX8XXX............."}}),
       5, "would land at column 3, row 3"},
      {"moving block out of reach",
       Source({{2, "XXXXX..............."}, {3, "X...X..............."}, {4, "XXXXX..............."}},
              "move 2  2,3,400  4,3,400\n"),
       22, "never comes where the ball can reach it"},
      {"a standing sentry seals the gate",
       Source({{5, "...................."}, {1, "1..................."}, {2, "XXXXXXXXXX.XXXXXXXXX"}},
              "move 11  11,2,1000\n"),
       2, "cannot be reached"},
      {"nothing to break", Source({{5, "....XXXX............"}}), 2, "no block of type 1 to 9"},
  };
  // Each case must fail, and the message must contain both "t.txt:LINE: " and the expected reason.
  for (const Case& c : cases) {
    LevelSource level;
    std::string error;
    EXPECT_FALSE(Compile(c.Text, level, error)) << c.Name;
    EXPECT_NE(error.find("t.txt:" + std::to_string(c.Line) + ": "), std::string::npos) << c.Name << ": " << error;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
  }
}

// The editor marks the cells at fault: every one of them, not only the first fault's, where the level has several.
TEST(LevelSources, NamesEveryCellAtFault) {
  using Cells = std::vector<levelkit::LevelCell>;
  struct Case {
    const char* Name;
    std::string Text;
    Cells Expected;
  };
  // Cells are {column, row}, both 1-based. In the first case, "X3X" and "X1X" on row 3 put the
  // walled-in blocks at columns 2 and 10. The expected vectors also fix the order in which the
  // cells are reported.
  const Case cases[] = {
      {"two blocks walled in",
       Source({{2, "XXX.....XXX........."}, {3, "X3X.....X1X........."}, {4, "XXX.....XXX........."}}),
       Cells{{2, 3}, {10, 3}}},
      {"a reserve landing cell out of reach",
       Source({{5, "...................."}, {2, "XXXXXXX............."}, {3, "XX.XXXX............."},
               {4, "XXX8XXX............."}}),
       Cells{{4, 4}, {3, 3}}},
      {"a moving block out of reach: its waypoints",
       Source({{2, "XXXXX..............."}, {3, "X...X..............."}, {4, "XXXXX..............."}},
              "move 2  2,3,400  4,3,400\n"),
       Cells{{2, 3}, {4, 3}}},
      // On its way the block stands between cells and covers each one it overlaps: (5, 5) is the first block so met.
      {"a path over a grid block", Source({}, "move 12  1,9,500  10,3,500\n"), Cells{{5, 5}}},
      {"a block in the bat's lane", Source({{17, "..1................."}}), Cells{{3, 17}}},
  };
  for (const Case& c : cases) {
    LevelSource level;
    std::string error;
    Cells cells;
    // The cell list is filled by whichever step fails. A parse failure, such as a block in the
    // bat's lane, skips the playability check.
    const bool parsed = levelkit::ParseLevel(c.Text, "t.txt", level, error, &cells);
    if (parsed) {
      EXPECT_FALSE(levelkit::CheckLevelPlayable(level, error, &cells)) << c.Name;
    }
    EXPECT_EQ(cells, c.Expected) << c.Name << ": " << error;
  }
}

// Each text must compile. The second one uses corner waypoints (1,1) and (20,16), a 1 ms leg, a
// 60000 ms leg, and then a comment line and a blank line after the moves. The third one has CRLF
// line ends and two trailing spaces on its first row.
TEST(LevelSources, AcceptsNarrowGatesMovingGuardsAndEdgeValues) {
  const std::string texts[] = {
      // A fortress with a one-cell gate and a sentry gliding through it.
      Source({{1, "9..................8"}, {2, "XXXXXXXXXX.XXXXXXXXX"}, {5, "..11111111.11111111."}},
             "move 11  11,2,1000  11,7,1000\n"),
      // The edges of the format: types 1 and 38 on the move, corner waypoints, row 16, a 1 ms leg.
      Source({{16, "1..................."}},
             "move 1  1,1,1\nmove 38  20,16,60000  20,15,1\n# comment\n\n"),
      // Windows line ends and trailing blanks are fine.
      "# crlf\r\n" + std::string("..1.................  \r\n") + [] {
        std::string s;
        for (int i = 0; i < 19; ++i) s += "....................\r\n";
        return s;
      }(),
  };
  for (const std::string& text : texts) {
    LevelSource level;
    std::string error;
    EXPECT_TRUE(Compile(text, level, error)) << error;
  }
}

TEST(LevelSources, CompiledFilesReadBackAsTheGameReadsThem) {
  std::vector<LevelSource> levels;
  std::string error;
  ASSERT_TRUE(levelkit::LoadLevelFolder(std::string(QUORVANE_SOURCE_DIR) + "/levels", levels, error)) << error;
  // Both files are encoded from the same loaded levels, so their level counts and order agree.
  const levelkit::Bytes levelsDat = levelkit::EncodeLevelsDat(levels);
  const levelkit::Bytes dynamicDat = levelkit::EncodeDynamicDat(levels);

  // Spot-check the raw layout: count plain, cells masked, row 1 first.
  int32_t count = 0, cell = 0;
  ASSERT_TRUE(forge::GetI32(levelsDat, 0, count));
  EXPECT_EQ(count, static_cast<int32_t>(levels.size()));
  // Levels.dat is a 4-byte count followed by 1600 bytes per level: 20 rows of 20 cells of 4 bytes,
  // so each row is 80 bytes.
  ASSERT_EQ(levelsDat.size(), 4 + levels.size() * 1600);
  // 4 + 1600 + 160 + 36 = 1800 bytes skips the count, level 1, and two rows and nine cells of
  // level 2.
  ASSERT_TRUE(forge::GetI32(levelsDat, 4 + 1600 * 1 + 2 * 80 + 9 * 4, cell));  // level 2, row 3, column 10
  // Cells are stored XORed with LevelMask, and a second XOR restores the source value.
  EXPECT_EQ(cell ^ LevelMask, levels[1].Cells[2][9]);
  int32_t firstOffset = 0, last = 0;
  ASSERT_TRUE(forge::GetI32(dynamicDat, 0, firstOffset));
  // Dynamic.dat opens with one 4-byte offset per level, so the first level's data starts right
  // after that table, at count * 4. The file's last number is -1.
  EXPECT_EQ(firstOffset, count * 4);
  ASSERT_TRUE(forge::GetI32(dynamicDat, dynamicDat.size() - 4, last));
  EXPECT_EQ(last, -1);

  std::vector<LevelSource> back;
  ASSERT_TRUE(levelkit::DecodeLevelsDat(levelsDat, back, error)) << error;
  // DecodeDynamicDat runs second, on the vector DecodeLevelsDat has just filled.
  ASSERT_TRUE(levelkit::DecodeDynamicDat(dynamicDat, back, error)) << error;
  ASSERT_EQ(back.size(), levels.size());
  // Each level's cells, path count, block types and waypoints must come back exactly as they were
  // compiled.
  for (size_t n = 0; n < levels.size(); ++n) {
    EXPECT_EQ(back[n].Cells, levels[n].Cells) << "level " << n + 1;
    ASSERT_EQ(back[n].Paths.size(), levels[n].Paths.size()) << "level " << n + 1;
    for (size_t p = 0; p < levels[n].Paths.size(); ++p) {
      const auto& a = levels[n].Paths[p];
      const auto& b = back[n].Paths[p];
      EXPECT_EQ(a.BlockType, b.BlockType);
      ASSERT_EQ(a.Waypoints.size(), b.Waypoints.size());
      for (size_t w = 0; w < a.Waypoints.size(); ++w) {
        EXPECT_EQ(a.Waypoints[w].Column, b.Waypoints[w].Column);
        EXPECT_EQ(a.Waypoints[w].Row, b.Waypoints[w].Row);
        EXPECT_EQ(a.Waypoints[w].DurationMs, b.Waypoints[w].DurationMs);
      }
    }
  }
}

TEST(LevelSources, DynamicFileOfOneMovingBlockHasTheExactLayout) {
  LevelSource a, b;
  std::string error;
  ASSERT_TRUE(levelkit::ParseLevel(Source({}, "move 12  3,8,1500  17,8,2500\n"), "a.txt", a, error)) << error;
  ASSERT_TRUE(levelkit::ParseLevel(Source({}), "b.txt", b, error)) << error;
  const levelkit::Bytes bytes = levelkit::EncodeDynamicDat({a, b});
  // With two levels the offset table is 8 bytes. Level 1 holds 11 numbers: type 12, two waypoints
  // of three numbers each, a -1 ending the path, two zeros and a -1 ending the level. Level 2
  // therefore starts at 8 + 44, and the file is 14 numbers, or 56 bytes.
  const std::vector<int32_t> expected = {8, 8 + 4 * 11,                    // offsets of levels 1 and 2
                                         12, 3, 8, 1500, 17, 8, 2500, -1,  // type, waypoints, end
                                         0, 0,                             // the two skipped numbers
                                         -1,                               // end of level 1
                                         -1};                              // level 2: no moving blocks
  ASSERT_EQ(bytes.size(), expected.size() * 4);
  // Each 4-byte number is compared in turn, so a failure names the index of the first number that
  // differs.
  for (size_t i = 0; i < expected.size(); ++i) {
    int32_t v = 0;
    forge::GetI32(bytes, i * 4, v);
    EXPECT_EQ(v, expected[i]) << "number " << i;
  }
}

}  // namespace
