// The level compiler: parses level sources, proves each level can be finished, encodes the two level files.
#include "levelkit/compiler.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>

#include "common/little_endian.h"
#include "common/whole_number.h"
#include "levelkit/level_mask.h"

namespace levelkit {
namespace {

// Grid blocks from this type up to kHighestCountedType drop reserves. ParseLevel keeps them out of
// kLowestBlockRow, and CheckLevelPlayable requires the empty cells around them to be reachable.
constexpr int kReserveTypesFrom = 7;  // 7, 8, 9 bring eight reserves around them when first hit

// Reads the whole file in binary mode; it returns false only when the file cannot be opened.
bool ReadBytes(const std::string& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Error prefix in the form file:line: , for example "03.txt:12: ".
std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

std::string CellName(int column, int row) {
  return "column " + std::to_string(column) + ", row " + std::to_string(row);
}

// On failure value is left untouched and false is returned.
bool ParseInt(std::string_view text, int32_t& value) {
  const std::optional<int32_t> parsed = ParseWhole<int32_t>(text);
  if (parsed) value = *parsed;
  return parsed.has_value();
}

// Cell character to cell value; -1 for a character that names no block.
int CellValue(char c) {
  // '.' is empty, '1' to '9' are their own types, and '0', 'X' and 'x' all give the wall type.
  if (c == '.') return 0;
  if (c >= '1' && c <= '9') return c - '0';
  if (c == '0' || c == 'X' || c == 'x') return kWallType;
  return -1;
}

// Splits on spaces and tabs only, and runs of them give no empty words: "move  3\t2,4,500" yields
// "move", "3" and "2,4,500". The words are views into line, which must outlive them.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

bool ParseMoveLine(std::string_view line, const std::string& file, int lineNo, LevelPath& path,
                   std::string& error) {
  const auto words = SplitWords(line);
  const std::string at = Where(file, lineNo);
  // Needs three words at least: the keyword, the type and one waypoint.
  if (words.size() < 3) {
    error = at + "a move line needs a block type and at least one waypoint: move TYPE COLUMN,ROW,MS ...";
    return false;
  }
  if (!ParseInt(words[1], path.BlockType)) {
    error = at + "the block type '" + std::string(words[1]) + "' is not a number";
    return false;
  }
  if (path.BlockType < 1 || path.BlockType > kHighestMovingType) {
    error = at + "block type " + std::to_string(path.BlockType) + " cannot be drawn (moving blocks take 1 to " +
            std::to_string(kHighestMovingType) + ")";
    return false;
  }
  for (size_t w = 2; w < words.size(); ++w) {
    const std::string_view word = words[w];
    // A waypoint word needs two commas; when the first is missing c2 stays npos and the word is
    // rejected. For "4,2,500" the parts are column 4, row 2 and 500 ms.
    const size_t c1 = word.find(',');
    const size_t c2 = c1 == std::string_view::npos ? c1 : word.find(',', c1 + 1);
    LevelWaypoint p;
    if (c2 == std::string_view::npos || !ParseInt(word.substr(0, c1), p.Column) ||
        !ParseInt(word.substr(c1 + 1, c2 - c1 - 1), p.Row) || !ParseInt(word.substr(c2 + 1), p.DurationMs)) {
      error = at + "the waypoint '" + std::string(word) + "' is not COLUMN,ROW,MS";
      return false;
    }
    if (p.Column < 1 || p.Column > kGridSize || p.Row < 1 || p.Row > kGridSize) {
      error = at + "the waypoint " + CellName(p.Column, p.Row) + " lies outside the grid (1 to 20)";
      return false;
    }
    if (p.Row > kLowestBlockRow) {
      error = at + "the waypoint " + CellName(p.Column, p.Row) + " is in the bat's lane (rows below " +
              std::to_string(kLowestBlockRow) + ")";
      return false;
    }
    if (p.DurationMs <= 0) {
      error = at + "the waypoint " + CellName(p.Column, p.Row) + " has a duration of " +
              std::to_string(p.DurationMs) + " ms; a leg must last at least 1 ms";
      return false;
    }
    path.Waypoints.push_back(p);
  }
  // The source line is kept so later errors about this path can point to it.
  path.Line = lineNo;
  return true;
}

// Every grid cell a moving block passes over on its closed loop, sampled along each straight leg.
std::vector<std::pair<int, int>> CellsOnPath(const LevelPath& path) {
  // The loop is closed: the last waypoint leads back to the first through (i + 1) % n, and a
  // single waypoint makes one leg onto itself. Each leg takes eight samples per cell along its
  // longer axis, with at least eight. For a leg from (2,3) to (5,3) that is 24 samples, with c
  // stepping 2, 2.125 and so on up to 5. Flooring and ceiling each coordinate, with a small margin
  // against rounding noise, give both cells a sample sits between. Duplicates are dropped, and the
  // cells keep the order they were first visited in.
  std::vector<std::pair<int, int>> cells;  // (column, row)
  const size_t n = path.Waypoints.size();
  for (size_t i = 0; i < n; ++i) {
    const LevelWaypoint& a = path.Waypoints[i];
    const LevelWaypoint& b = path.Waypoints[(i + 1) % n];
    const int steps = 8 * std::max({std::abs(b.Column - a.Column), std::abs(b.Row - a.Row), 1});
    for (int s = 0; s <= steps; ++s) {
      const double t = static_cast<double>(s) / steps;
      const double c = a.Column + (b.Column - a.Column) * t;
      const double r = a.Row + (b.Row - a.Row) * t;
      // A block between two cells covers both of them.
      for (int cc : {static_cast<int>(std::floor(c + 1e-9)), static_cast<int>(std::ceil(c - 1e-9))})
        for (int rr : {static_cast<int>(std::floor(r + 1e-9)), static_cast<int>(std::ceil(r - 1e-9))})
          if (std::find(cells.begin(), cells.end(), std::make_pair(cc, rr)) == cells.end())
            cells.emplace_back(cc, rr);
    }
  }
  return cells;
}

bool PathStaysPut(const LevelPath& path) {
  // True when every waypoint names the first one's cell; durations do not matter.
  for (const LevelWaypoint& p : path.Waypoints)
    if (p.Column != path.Waypoints[0].Column || p.Row != path.Waypoints[0].Row) return false;
  return true;
}

}  // namespace

bool ParseLevel(const std::string& text, const std::string& file, LevelSource& level, std::string& error,
                std::vector<LevelCell>* faultCells) {
  // Records a 1-based cell only when the caller passed faultCells.
  auto mark = [faultCells](int column, int row) {
    if (faultCells) faultCells->push_back(LevelCell{column, row});
  };
  // The result is reset first, so on failure it holds whatever was parsed before the error.
  level = LevelSource{};
  level.File = file;
  int rows = 0, lineNo = 0, lastLine = 0;
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string_view line(raw);
    // Trimming the trailing \r lets files with CRLF line ends parse the same.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    size_t lead = 0;
    while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
    line.remove_prefix(lead);
    // Blank lines and # comments are skipped anywhere, also between grid rows.
    if (line.empty() || line[0] == '#') continue;
    lastLine = lineNo;
    const std::string at = Where(file, lineNo);
    // Move lines may come anywhere among the grid rows. A bare "move" reaches ParseMoveLine and
    // fails there for lack of words, while "moved" is read as a grid row.
    if (line.substr(0, 5) == "move " || line.substr(0, 5) == "move\t" || line == "move") {
      LevelPath path;
      if (!ParseMoveLine(line, file, lineNo, path, error)) return false;
      level.Paths.push_back(std::move(path));
      continue;
    }
    // This is checked before the row length, so any 21st row is reported as such.
    if (rows == kGridSize) {
      error = at + "a 21st grid row (a level has 20 rows; moving blocks start with 'move')";
      return false;
    }
    if (line.size() != kGridSize) {
      error = at + "a grid row has " + std::to_string(line.size()) + " cells, 20 needed";
      return false;
    }
    for (int c = 0; c < kGridSize; ++c) {
      const int value = CellValue(line[c]);
      if (value < 0) {
        error = at + "'" + std::string(1, line[c]) + "' at column " + std::to_string(c + 1) +
                " is no cell value (use . for empty, 1-9 for block types 1 to 9, 0 or X for type 10)";
        return false;
      }
      const int row = rows + 1;
      if (value != 0 && row > kLowestBlockRow) {
        mark(c + 1, row);
        error = at + "a block in row " + std::to_string(row) + ", the bat's lane (rows below " +
                std::to_string(kLowestBlockRow) + " stay empty)";
        return false;
      }
      // Only the lowest block row needs this check, because blocks below it were already refused.
      if (value >= kReserveTypesFrom && value <= kHighestCountedType && row == kLowestBlockRow) {
        mark(c + 1, row);
        error = at + "a type-" + std::to_string(value) + " block in row " + std::to_string(row) +
                " would drop its reserves into the bat's lane";
        return false;
      }
      level.Cells[rows][c] = value;
    }
    // RowLine maps each grid row to its source line, which CheckLevelPlayable uses in its
    // messages.
    level.RowLine[rows] = lineNo;
    ++rows;
  }
  if (rows < kGridSize) {
    error = Where(file, std::max(lastLine, 1)) + "the grid has " + std::to_string(rows) + " rows, 20 needed";
    return false;
  }
  // Moving blocks must not pass over grid blocks: the game clears every cell a moving block leaves.
  for (const LevelPath& path : level.Paths)
    for (auto [c, r] : CellsOnPath(path))
      if (level.Cells[r - 1][c - 1] != 0) {
        // Only the first overlap is reported. CellsOnPath gives cells between waypoints that were
        // checked to lie on the grid, so the indexing above stays in range.
        mark(c, r);
        error = Where(file, path.Line) + "the moving block passes over the grid block at " + CellName(c, r);
        return false;
      }
  return true;
}

bool CheckLevelPlayable(const LevelSource& level, std::string& error, std::vector<LevelCell>* faultCells) {
  // The first fault is the error; with faultCells every later one is looked for too, for its cells.
  bool failed = false;
  // The first message wins. Every fault adds its cells when faultCells is given, and the return
  // value tells the caller whether to stop now.
  auto fault = [&](const std::string& message, std::initializer_list<LevelCell> cells) {
    if (!failed) error = message;
    failed = true;
    if (faultCells) faultCells->insert(faultCells->end(), cells);
    return faultCells == nullptr;          // true: stop at the first
  };
  // Walls: type-10 grid blocks and unbreakable moving blocks that never leave their cell.
  bool wall[kGridSize][kGridSize] = {};
  for (int r = 0; r < kGridSize; ++r)
    for (int c = 0; c < kGridSize; ++c) wall[r][c] = level.Cells[r][c] == kWallType;
  // A moving uncounted block that changes cells is not treated as a wall.
  for (const LevelPath& path : level.Paths)
    if (path.BlockType > kHighestCountedType && PathStaysPut(path))
      wall[path.Waypoints[0].Row - 1][path.Waypoints[0].Column - 1] = true;

  // Flood fill from below the grid (the bat's side) through everything a normal ball can clear.
  bool reached[kGridSize][kGridSize] = {};
  std::vector<std::pair<int, int>> stack;
  // Seeds are the non-wall cells of the bottom row, at index kGridSize - 1; if all of them are
  // walls, nothing is reached and every counted block faults.
  for (int c = 0; c < kGridSize; ++c)
    if (!wall[kGridSize - 1][c]) {
      reached[kGridSize - 1][c] = true;
      stack.emplace_back(kGridSize - 1, c);
    }
  // Depth-first fill with an explicit stack over four neighbours. Marking a cell before pushing it
  // puts each cell on the stack at most once. Block cells are passable, so a block counts as
  // reached whenever a path through clearable cells leads to it.
  while (!stack.empty()) {
    auto [r, c] = stack.back();
    stack.pop_back();
    constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& s : kSteps) {
      const int nr = r + s[0], nc = c + s[1];
      if (nr < 0 || nr >= kGridSize || nc < 0 || nc >= kGridSize || wall[nr][nc] || reached[nr][nc]) continue;
      reached[nr][nc] = true;
      stack.emplace_back(nr, nc);
    }
  }

  // counted covers grid blocks of type 1 to kHighestCountedType and moving blocks of those types;
  // a total of zero is an error below.
  int counted = 0;
  for (int r = 0; r < kGridSize; ++r)
    for (int c = 0; c < kGridSize; ++c) {
      const int v = level.Cells[r][c];
      if (v < 1 || v > kHighestCountedType) continue;
      ++counted;
      const std::string at = Where(level.File, level.RowLine[r]);
      if (!reached[r][c]) {
        if (fault(at + "the type-" + std::to_string(v) + " block at " + CellName(c + 1, r + 1) +
                      " cannot be reached by the ball (walled in)",
                  {LevelCell{c + 1, r + 1}}))
          return false;
        continue;
      }
      // Only reserve types look at their eight neighbours, and an occupied neighbour is not
      // checked. For example, a type-8 block at column 5, row 3 beside an unreached empty cell at
      // column 6, row 2 faults with both cells.
      if (v < kReserveTypesFrom) continue;
      // Its reserves land on the empty cells around it: each of those must be reachable too.
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int nr = r + dr, nc = c + dc;
          if ((dr == 0 && dc == 0) || nr < 0 || nr >= kGridSize || nc < 0 || nc >= kGridSize) continue;
          if (level.Cells[nr][nc] == 0 && !reached[nr][nc] &&
              fault(at + "a reserve of the type-" + std::to_string(v) + " block at " + CellName(c + 1, r + 1) +
                        " would land at " + CellName(nc + 1, nr + 1) + ", which the ball cannot reach",
                    {LevelCell{c + 1, r + 1}, LevelCell{nc + 1, nr + 1}}))
            return false;
        }
    }
  // A moving counted block passes when any of its waypoint cells is reached; cells between
  // waypoints are not considered.
  for (const LevelPath& path : level.Paths) {
    if (path.BlockType > kHighestCountedType) continue;
    ++counted;
    bool any = false;
    for (const LevelWaypoint& p : path.Waypoints) any = any || reached[p.Row - 1][p.Column - 1];
    if (!any) {
      const std::string message = Where(level.File, path.Line) + "the moving type-" +
                                  std::to_string(path.BlockType) + " block never comes where the ball can reach it";
      // The message goes in with no cells, and the waypoints are added after it because their
      // count varies.
      if (fault(message, {})) return false;
      if (faultCells)
        for (const LevelWaypoint& p : path.Waypoints) faultCells->push_back(LevelCell{p.Column, p.Row});
    }
  }
  // The empty-level check runs only when no other fault was found.
  if (failed) return false;
  if (counted == 0) {
    error = Where(level.File, level.RowLine[0]) + "the level has no block of type 1 to 9: it would end at once";
    return false;
  }
  return true;
}

// Takes the folder's regular .txt files but not subfolders, sorted by file name as text, so
// "10.txt" comes before "2.txt". Each file is parsed and checked in turn. The first failure
// returns with levels holding the ones before it, and errors name the file by its bare name.
bool LoadLevelFolder(const std::string& folder, std::vector<LevelSource>& levels, std::string& error) {
  levels.clear();
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  // A folder that cannot be opened sets ec and leaves the loop above empty.
  if (ec) {
    error = "cannot read the level folder " + folder + ": " + ec.message();
    return false;
  }
  if (files.empty()) {
    error = "no level sources (*.txt) in " + folder;
    return false;
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
  for (const auto& path : files) {
    Bytes bytes;
    if (!ReadBytes(path.string(), bytes)) {
      error = "cannot read " + path.string();
      return false;
    }
    LevelSource level;
    const std::string name = path.filename().string();
    if (!ParseLevel(std::string(bytes.begin(), bytes.end()), name, level, error)) return false;
    if (!CheckLevelPlayable(level, error)) return false;
    levels.push_back(std::move(level));
  }
  return true;
}

// The layout is the level count, then for each level its 20 by 20 cells row by row, each cell a
// 32-bit number XORed with LevelMask. Moving blocks are not stored here.
Bytes EncodeLevelsDat(const std::vector<LevelSource>& levels) {
  Bytes out;
  out.reserve(4 + levels.size() * kLevelBytes);
  PutI32(out, static_cast<int32_t>(levels.size()));  // LevelCount is stored plainly
  for (const LevelSource& level : levels)
    for (const auto& row : level.Cells)
      for (int32_t cell : row) PutI32(out, cell ^ LevelMask);
  return out;
}

Bytes EncodeDynamicDat(const std::vector<LevelSource>& levels) {
  // The offset table first, then each level's list of paths, each list ended by -1.
  Bytes lists;
  std::vector<int32_t> offsets;
  // Offsets count from the start of the file, so each is the table size plus the lists written so
  // far. With two levels where the first has no paths, the table is 8 bytes, level 1's list is the
  // lone -1 at offset 8, and level 2 starts at 12.
  const size_t tableBytes = levels.size() * 4;
  for (const LevelSource& level : levels) {
    offsets.push_back(static_cast<int32_t>(tableBytes + lists.size()));
    for (const LevelPath& path : level.Paths) {
      // A path is its type, then column, row and milliseconds for each waypoint, then -1 and two
      // zeros.
      PutI32(lists, path.BlockType);
      for (const LevelWaypoint& p : path.Waypoints) {
        PutI32(lists, p.Column);
        PutI32(lists, p.Row);
        PutI32(lists, p.DurationMs);
      }
      PutI32(lists, -1);
      PutI32(lists, 0);  // the two numbers the game skips after each path
      PutI32(lists, 0);
    }
    PutI32(lists, -1);
  }
  Bytes out;
  for (int32_t offset : offsets) PutI32(out, offset);
  out.insert(out.end(), lists.begin(), lists.end());
  return out;
}

bool DecodeLevelsDat(const Bytes& levelsDat, std::vector<LevelSource>& levels, std::string& error) {
  levels.clear();
  int32_t count = 0;
  // The size must equal exactly the count header plus count whole levels, and a negative count is
  // refused.
  if (!GetI32(levelsDat, 0, count) || count < 0 ||
      levelsDat.size() != 4 + static_cast<size_t>(count) * kLevelBytes) {
    error = "Levels.dat: the size does not match LevelCount";
    return false;
  }
  levels.resize(count);
  for (int32_t n = 0; n < count; ++n)
    for (int r = 0; r < kGridSize; ++r)
      for (int c = 0; c < kGridSize; ++c) {
        int32_t v = 0;
        // Each row takes 80 bytes: 20 cells of 4 bytes.
        GetI32(levelsDat, 4 + static_cast<size_t>(n) * kLevelBytes + r * 80 + c * 4, v);
        // XOR with the same mask undoes EncodeLevelsDat. Paths stay empty until DecodeDynamicDat,
        // which works on the levels sized here.
        levels[n].Cells[r][c] = v ^ LevelMask;
      }
  return true;
}

bool DecodeDynamicDat(const Bytes& dynamicDat, std::vector<LevelSource>& levels, std::string& error) {
  // levels must already have its size, normally from DecodeLevelsDat; each level's offset is read
  // from the table at n times 4.
  for (size_t n = 0; n < levels.size(); ++n) {
    levels[n].Paths.clear();
    int32_t pos = 0;
    if (!GetI32(dynamicDat, n * 4, pos) || pos < 0) {
      error = "Dynamic.dat: no offset for level " + std::to_string(n + 1);
      return false;
    }
    size_t at = static_cast<size_t>(pos);
    // next advances at by 4 even when the read fails, so running off the end leaves at past the
    // size for the check after the loop.
    auto next = [&](int32_t& v) {
      const bool ok = GetI32(dynamicDat, at, v);
      at += 4;
      return ok;
    };
    for (;;) {
      int32_t type = 0;
      if (!next(type)) break;
      if (type == -1) break;
      LevelPath path;
      path.BlockType = type;
      // Waypoints are read until a column of -1. A triple cut off by the file's end stops the
      // path, and the two skipped numbers then fail to read.
      for (;;) {
        LevelWaypoint p;
        if (!next(p.Column)) break;
        if (p.Column == -1) break;
        if (!next(p.Row) || !next(p.DurationMs)) break;
        path.Waypoints.push_back(p);
      }
      int32_t skipped = 0;
      if (!next(skipped) || !next(skipped)) {
        error = "Dynamic.dat: level " + std::to_string(n + 1) + " ends inside a path";
        return false;
      }
      levels[n].Paths.push_back(std::move(path));
    }
    // A list that ran out of bytes before its -1 leaves at beyond the size. A -1 that is the
    // file's last number leaves at equal to the size and passes.
    if (at > dynamicDat.size()) {
      error = "Dynamic.dat: level " + std::to_string(n + 1) + " has no closing -1";
      return false;
    }
  }
  return true;
}

}  // namespace levelkit
