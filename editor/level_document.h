// The level editor's document: the levels of one set as the player draws them, written back as level
// sources (levels/README.md) and checked with the compiler the game and the generator use. Plain data and
// functions, without the screen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "levelkit/compiler.h"

namespace editor {

constexpr int kGrid = levelkit::kGridSize;
constexpr int kLowestRow = levelkit::kLowestBlockRow;   // rows below are the bat's lane
constexpr int kSteelType = levelkit::kWallType;
constexpr int kFirstObstacleType = 11;
constexpr int kLastObstacleType = 19;                   // the cell-sized obstacles (debris pictures)
constexpr int kDefaultLegMs = 1000;
constexpr int kLongestTitle = 60;                       // bytes of the title line

struct Level {
  std::string Title;                                    // the first comment line, without "# "
  std::vector<std::string> Notes;                       // the other comment lines, kept as they were
  std::array<std::array<int, kGrid>, kGrid> Cells{};   // [row - 1][column - 1]: 0 empty, 1..9, 10 steel
  std::vector<levelkit::LevelPath> Paths;               // moving blocks and obstacles, as in the source
  bool operator==(const Level& other) const;
};

// The level as a source file, as the editor writes it: the title, the notes, the 20 rows, the move lines.
std::string FormatLevel(const Level& level);
// A source read back. A source the compiler refuses is still read as far as it can be (unknown cells empty,
// bad waypoints left out), with the compiler's reason in `problem`; an empty problem: it parsed as it is.
Level ReadLevel(const std::string& text, const std::string& fileName, std::string& problem);

// What the compiler's checks say of a level: the first fault, "NN.txt:LINE: reason", and the cells at fault.
struct Verdict {
  std::string Error;                                    // empty: the level can be played
  std::vector<levelkit::LevelCell> Cells;
};
Verdict CheckLevel(const Level& level, const std::string& fileName);

// The set being edited, with undo and redo of every change.
class Document {
public:
  std::string Folder;                                   // the set's folder
  std::vector<Level> Levels;                            // level n is NN.txt
  int Current = 0;                                      // the level shown (index into Levels)

  Level& Shown() { return Levels[Current]; }
  const Level& Shown() const { return Levels[Current]; }

  // Opens the set's folder: every NN.txt in order (a folder without levels, or one not made yet, opens with one
  // empty level). False and why when the folder cannot be read; `notes` gets what was wrong with a level.
  bool Open(const std::string& folder, std::vector<std::string>& notes, std::string& error);
  // Writes every level as NN.txt (each atomically: a temporary file, flushed, renamed over the old one) and
  // removes the NN.txt files beyond the last level. The folder is made when missing. False and why on failure.
  bool Save(std::string& error);

  // Each change: Begin() before it, then End(): the change is one step of undo when it changed anything.
  void Begin();
  bool End();
  bool Undo();
  bool Redo();
  int UndoSteps() const { return static_cast<int>(undo_.size()); }
  int RedoSteps() const { return static_cast<int>(redo_.size()); }
  bool Changed() const { return changedSinceSave_; }

  // Set operations, each one step of undo.
  void AddLevel();                                      // an empty level after the current one
  void CopyLevel();                                     // a copy of the current one after it
  bool DeleteLevel();                                   // false for the last level left
  bool MoveLevel(int by);                               // -1 earlier, +1 later; false at the end
  void ShowLevel(int index);                            // not a change

private:
  struct Snapshot {
    std::vector<Level> Levels;
    int Current = 0;
  };
  Snapshot Take() const { return Snapshot{Levels, Current}; }
  void Put(const Snapshot& s);
  std::vector<Snapshot> undo_, redo_;
  Snapshot pending_;
  bool open_ = false;
  bool changedSinceSave_ = false;
};

// Cell edits of the shown level. A cell in the bat's lane takes no block (a type-7..9 block in the row above it
// is taken, and the checks say why it cannot stay). True when the level changed.
bool PutBlock(Level& level, int column, int row, int type);
// Removes the grid block and every moving block passing a waypoint through the cell.
bool EraseAt(Level& level, int column, int row);
// A moving block of `type` with its waypoints (a single waypoint: it stands still).
bool AddPath(Level& level, int type, const std::vector<levelkit::LevelWaypoint>& waypoints);

}  // namespace editor
