// The level editor's document: reading and writing level sources, the checks, undo and redo, set operations.
#include "editor/level_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include "common/whole_number.h"
#include "levelkit/level_set.h"

namespace editor {
namespace fs = std::filesystem;

namespace {

// End drops the oldest undo step once the history grows past this count, so memory stays bounded
// in long sessions; redo is never capped here.
constexpr size_t kMostUndoSteps = 500;

// Cell values 0 to 9 get their own character, and any other value is written as 'X', which
// ReadLeniently reads back as kSteelType.
char CellChar(int value) {
  if (value == 0) return '.';
  if (value >= 1 && value <= 9) return static_cast<char>('0' + value);
  return 'X';
}

// Strips a trailing carriage return as well as blanks, so files with CRLF line ends read like LF
// files.
std::string Trim(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
  size_t lead = 0;
  while (lead < text.size() && (text[lead] == ' ' || text[lead] == '\t')) ++lead;
  return text.substr(lead);
}

// A title is one line of printable text.
std::string CleanTitle(std::string text) {
  // Control characters and DEL become spaces before trimming, so "A\nB" turns into "A B" and a
  // title can never break the one-line comment FormatLevel writes.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return Trim(text);
}

// What a source the compiler refuses still says: its grid rows and the waypoints that make sense.
void ReadLeniently(const std::string& text, Level& level) {
  std::istringstream in(text);
  std::string raw;
  int row = 0;
  while (std::getline(in, raw)) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    // A "move" line holds a block type followed by waypoints; if the type is outside
    // 1..kHighestMovingType, the whole line is skipped.
    if (line.rfind("move", 0) == 0) {
      std::istringstream words(line.substr(4));
      levelkit::LevelPath path;
      std::string type;
      words >> type;
      const auto parsedType = ParseWhole<int>(type, 1, levelkit::kHighestMovingType);
      if (!parsedType) continue;
      path.BlockType = *parsedType;
      std::string word;
      while (words >> word) {
        // COLUMN,ROW,MS with each number in its range; anything else is left out.
        const size_t c1 = word.find(','), c2 = c1 == std::string::npos ? c1 : word.find(',', c1 + 1);
        if (c2 == std::string::npos) continue;
        const std::string_view w(word);
        // For "3,5,400" the three parts are column 3, row 5 and 400 ms; a part outside its range
        // drops only that waypoint, not the path.
        const auto column = ParseWhole<int>(w.substr(0, c1), 1, kGrid);
        const auto row = ParseWhole<int>(w.substr(c1 + 1, c2 - c1 - 1), 1, kLowestRow);
        const auto ms = ParseWhole<int>(w.substr(c2 + 1), 1, std::numeric_limits<int32_t>::max());
        if (column && row && ms) path.Waypoints.push_back(levelkit::LevelWaypoint{*column, *row, *ms});
      }
      // A path with no valid waypoints left is not kept.
      if (!path.Waypoints.empty()) level.Paths.push_back(path);
      continue;
    }
    // Only the first kGrid grid lines count, because comment and move lines do not advance row.
    if (row >= kGrid) continue;
    // A line shorter than kGrid leaves the rest of that row as it was; characters beyond kGrid are
    // ignored.
    for (int c = 0; c < kGrid && c < static_cast<int>(line.size()); ++c) {
      const char ch = line[c];
      int v = 0;
      // Any character other than the digits, 'X' or 'x' reads as an empty cell.
      if (ch >= '1' && ch <= '9') v = ch - '0';
      else if (ch == '0' || ch == 'X' || ch == 'x') v = kSteelType;
      // row is zero-based, so row + 1 is the level row; cells below kLowestRow are always emptied.
      if (row + 1 > kLowestRow) v = 0;
      level.Cells[row][c] = v;
    }
    ++row;
  }
}

// Writes `text` to `path` atomically: a temporary file beside it, flushed to disk, renamed over it, and the
// folder flushed, so that the old source stays whole until the new one is complete.
bool WriteAtomically(const fs::path& path, const std::string& text, std::string& error) {
  // The template sits in the target's own folder so the rename stays on one filesystem, and
  // mkstemp replaces the XXXXXX in place, which is why the string must be writable.
  std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = "cannot write in " + path.parent_path().string() + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    // write may store fewer bytes than asked, so the loop resumes at done; an interrupted call is
    // retried.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure, so the loop cannot spin forever.
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // mkstemp creates the file with owner-only permissions, so it is widened to 0644 before the
  // flush.
  ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  // errno is kept before close and rename can overwrite it, so the message names the first
  // failure.
  const int saved = errno;
  // close runs even after a failure, so the descriptor is never leaked.
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    // On any failure the temporary file is removed and the old source is left untouched.
    error = "cannot write " + path.string() + ": " + std::strerror(saved ? saved : errno);
    ::unlink(temporary.c_str());
    return false;
  }
  // Flushing the folder makes the rename itself durable; failures here are ignored because the new
  // file is already in place.
  const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

// Used by Document::End to decide whether an edit changed anything; waypoints are compared field
// by field, and a path's Line is not compared.
bool Level::operator==(const Level& other) const {
  if (Title != other.Title || Notes != other.Notes || Cells != other.Cells || Paths.size() != other.Paths.size())
    return false;
  for (size_t i = 0; i < Paths.size(); ++i) {
    const auto& a = Paths[i];
    const auto& b = other.Paths[i];
    if (a.BlockType != b.BlockType || a.Waypoints.size() != b.Waypoints.size()) return false;
    for (size_t w = 0; w < a.Waypoints.size(); ++w)
      if (a.Waypoints[w].Column != b.Waypoints[w].Column || a.Waypoints[w].Row != b.Waypoints[w].Row ||
          a.Waypoints[w].DurationMs != b.Waypoints[w].DurationMs)
        return false;
  }
  return true;
}

std::string FormatLevel(const Level& level) {
  std::string out = "# " + CleanTitle(level.Title) + "\n";
  // An empty note is written as a bare "#", and others as "# note", matching the single space
  // ReadLevel strips.
  for (const std::string& note : level.Notes) out += "#" + (note.empty() ? "" : " " + note) + "\n";
  for (const auto& row : level.Cells) {
    for (int v : row) out += CellChar(v);
    out += '\n';
  }
  for (const levelkit::LevelPath& path : level.Paths) {
    out += "move " + std::to_string(path.BlockType);
    for (const levelkit::LevelWaypoint& p : path.Waypoints)
      out += "  " + std::to_string(p.Column) + "," + std::to_string(p.Row) + "," + std::to_string(p.DurationMs);
    out += '\n';
  }
  return out;
}

Level ReadLevel(const std::string& text, const std::string& fileName, std::string& problem) {
  Level level;
  // The comments: the first is the title, the others are kept as notes.
  std::istringstream in(text);
  std::string raw;
  bool titled = false;
  // The first comment anywhere in the text becomes the title, even if it comes after the grid.
  while (std::getline(in, raw)) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] != '#') continue;
    std::string comment = line.substr(1);
    if (!comment.empty() && comment[0] == ' ') comment.erase(0, 1);
    if (!titled) level.Title = CleanTitle(comment);
    else level.Notes.push_back(comment);
    titled = true;
  }
  levelkit::LevelSource source;
  problem.clear();
  // Cells and paths come from the strict parser when it accepts the text; otherwise ReadLeniently
  // keeps what it can, and problem holds the parser's message.
  if (levelkit::ParseLevel(text, fileName, source, problem)) {
    for (int r = 0; r < kGrid; ++r)
      for (int c = 0; c < kGrid; ++c) level.Cells[r][c] = source.Cells[r][c];
    level.Paths = source.Paths;
  } else {
    ReadLeniently(text, level);
  }
  // Line is reset to 0 on every path, whichever parser read it.
  for (auto& path : level.Paths) path.Line = 0;
  return level;
}

Verdict CheckLevel(const Level& level, const std::string& fileName) {
  Verdict verdict;
  levelkit::LevelSource source;
  // The formatted text is what gets checked, so the verdict matches what Save would write;
  // playability is only checked once parsing succeeds, and both steps add cells to verdict.Cells.
  if (levelkit::ParseLevel(FormatLevel(level), fileName, source, verdict.Error, &verdict.Cells))
    levelkit::CheckLevelPlayable(source, verdict.Error, &verdict.Cells);
  // A cell is marked once, whatever number of faults it has.
  std::vector<levelkit::LevelCell> unique;
  // Duplicates are removed while keeping the order in which each cell was first reported.
  for (const auto& cell : verdict.Cells)
    if (std::find(unique.begin(), unique.end(), cell) == unique.end()) unique.push_back(cell);
  verdict.Cells = std::move(unique);
  return verdict;
}

// Opening resets the document and its whole undo and redo history; a folder that does not exist
// yet opens as one empty level.
bool Document::Open(const std::string& folder, std::vector<std::string>& notes, std::string& error) {
  Folder = folder;
  Levels.clear();
  Current = 0;
  undo_.clear();
  redo_.clear();
  std::error_code ec;
  if (fs::exists(folder, ec)) {
    std::vector<std::string> files;
    if (!levelkit::SetLevelFiles(folder, files, error)) return false;
    for (const std::string& file : files) {
      // Files must be numbered 1, 2, 3 and so on; with files 1, 2 and 4, only levels 1 and 2 open.
      if (static_cast<int>(Levels.size()) + 1 != levelkit::LevelNumberOfFile(file)) {
        notes.push_back(file + ": the levels after a gap in the numbering are not opened");
        break;
      }
      std::string text, why;
      // One unreadable file fails the whole open, while a file the parser refuses still opens
      // through ReadLevel and adds a note.
      if (!levelkit::ReadSourceFile((fs::path(folder) / file).string(), levelkit::kLargestLevelSource, text, why)) {
        error = file + " " + why;
        return false;
      }
      std::string problem;
      Levels.push_back(ReadLevel(text, file, problem));
      if (!problem.empty()) notes.push_back(problem);
      if (static_cast<int>(Levels.size()) == levelkit::kMostLevelsInSet) break;
    }
  }
  // The document always has at least one level, so Current 0 is valid.
  if (Levels.empty()) Levels.push_back(Level{});
  changedSinceSave_ = false;
  return true;
}

bool Document::Save(std::string& error) {
  std::error_code ec;
  fs::create_directories(Folder, ec);
  if (ec) {
    error = "cannot make the folder " + Folder + ": " + ec.message();
    return false;
  }
  for (size_t i = 0; i < Levels.size(); ++i) {
    // Levels are written by position, so a moved level's file name follows its new place.
    const std::string name = levelkit::LevelFileName(static_cast<int>(i) + 1);
    if (!WriteAtomically(fs::path(Folder) / name, FormatLevel(Levels[i]), error)) return false;
  }
  // Levels deleted since the last save: their files go, from the end, so that a set never has a gap.
  std::vector<std::string> files;
  if (levelkit::SetLevelFiles(Folder, files, error)) {
    // Sorting in reverse removes the highest numbers first, so a removal that stops partway never
    // leaves a gap; removal errors are ignored.
    std::sort(files.rbegin(), files.rend());
    for (const std::string& file : files)
      if (levelkit::LevelNumberOfFile(file) > static_cast<int>(Levels.size())) fs::remove(fs::path(Folder) / file, ec);
  }
  changedSinceSave_ = false;
  return true;
}

void Document::Put(const Snapshot& s) {
  Levels = s.Levels;
  // Current is clamped because the snapshot's index may not fit the restored list.
  Current = std::clamp(s.Current, 0, static_cast<int>(Levels.size()) - 1);
}

// Each edit is wrapped in Begin and End: Begin snapshots the state, and End records it only if
// Levels actually changed.
void Document::Begin() {
  pending_ = Take();
  open_ = true;
}

bool Document::End() {
  if (!open_) return false;
  open_ = false;
  // A change to Current alone, as from ShowLevel, is never recorded as an undo step.
  if (pending_.Levels == Levels) return false;
  undo_.push_back(std::move(pending_));
  if (undo_.size() > kMostUndoSteps) undo_.erase(undo_.begin());
  // A new edit discards the redo history.
  redo_.clear();
  changedSinceSave_ = true;
  return true;
}

bool Document::Undo() {
  if (undo_.empty()) return false;
  // The present state goes to redo before the snapshot is restored, and changedSinceSave_ is set
  // even when undo returns to the saved state.
  redo_.push_back(Take());
  Put(undo_.back());
  undo_.pop_back();
  changedSinceSave_ = true;
  return true;
}

bool Document::Redo() {
  if (redo_.empty()) return false;
  undo_.push_back(Take());
  Put(redo_.back());
  redo_.pop_back();
  changedSinceSave_ = true;
  return true;
}

void Document::AddLevel() {
  // At the cap nothing happens, and Begin is not called, so no step is left open.
  if (static_cast<int>(Levels.size()) >= levelkit::kMostLevelsInSet) return;
  Begin();
  // The new level goes right after the current one and becomes current.
  Levels.insert(Levels.begin() + Current + 1, Level{});
  ++Current;
  End();
}

void Document::CopyLevel() {
  if (static_cast<int>(Levels.size()) >= levelkit::kMostLevelsInSet) return;
  Begin();
  Levels.insert(Levels.begin() + Current + 1, Levels[Current]);
  ++Current;
  End();
}

bool Document::DeleteLevel() {
  if (Levels.size() <= 1) return false;
  Begin();
  Levels.erase(Levels.begin() + Current);
  // Removing the last level moves Current back one; with three levels and Current 2, two levels
  // remain and Current becomes 1.
  Current = std::min(Current, static_cast<int>(Levels.size()) - 1);
  return End();
}

bool Document::MoveLevel(int by) {
  // With by = -1 the current level swaps with the one above it and stays selected; moves past
  // either end return false.
  const int to = Current + by;
  if (to < 0 || to >= static_cast<int>(Levels.size())) return false;
  Begin();
  std::swap(Levels[Current], Levels[to]);
  Current = to;
  return End();
}

void Document::ShowLevel(int index) {
  Current = std::clamp(index, 0, static_cast<int>(Levels.size()) - 1);
}

// Column and row are 1-based; false is returned for an out-of-range cell or type, or when the cell
// already holds that type.
bool PutBlock(Level& level, int column, int row, int type) {
  if (column < 1 || column > kGrid || row < 1 || row > kLowestRow || type < 0 || type > kSteelType) return false;
  int& cell = level.Cells[row - 1][column - 1];
  if (cell == type) return false;
  cell = type;
  return true;
}

bool EraseAt(Level& level, int column, int row) {
  // Rows up to kGrid are accepted here, but PutBlock refuses rows below kLowestRow, so there only
  // paths are removed.
  if (column < 1 || column > kGrid || row < 1 || row > kGrid) return false;
  bool changed = PutBlock(level, column, row, 0);
  const auto before = level.Paths.size();
  // A whole path goes if any of its waypoints lies on the cell.
  std::erase_if(level.Paths, [&](const levelkit::LevelPath& path) {
    return std::any_of(path.Waypoints.begin(), path.Waypoints.end(),
                       [&](const levelkit::LevelWaypoint& p) { return p.Column == column && p.Row == row; });
  });
  return changed || level.Paths.size() != before;
}

bool AddPath(Level& level, int type, const std::vector<levelkit::LevelWaypoint>& waypoints) {
  // Only the type and a non-empty waypoint list are checked here; the waypoints are stored as
  // given.
  if (waypoints.empty() || type < 1 || type > levelkit::kHighestMovingType) return false;
  levelkit::LevelPath path;
  path.BlockType = type;
  path.Waypoints = waypoints;
  level.Paths.push_back(path);
  return true;
}

}  // namespace editor
