// The level editor driven as a player drives it: scripted keys and pointer, headless, its state read back. A
// level is drawn, a block walled in and marked, the change undone, a moving block added, the set saved, and the
// saved sources compile as the game and the generator compile them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "harness_run.h"
#include "levelkit/compiler.h"
#include "levelkit/level_set.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kCtrl = Key::LeftCtrl, kShift = Key::LeftShift;
constexpr int kKeyS = 31, kKeyY = 21, kKeyD = 32, kKeyF2 = 60, kKeyLeftBracket = 26, kKeyRightBracket = 27,
              kKeyPageUp = 201, kKeyPageDown = 209, kKeyDelete = 211, kKeyB = 48, kKeyO = 24, kKeyX = 45;

// The editor's grid on its 800 x 600 picture: the middle of a cell (column and row 1..20).
int CellX(int column) { return 14 + (column - 1) * 26 + 13; }
int CellY(int row) { return 46 + (row - 1) * 20 + 10; }

// A script of the editor, a step every other frame; Dump() asks for the state after the current frame.
class EditorScript {
public:
  EditorScript& Key(int code) { return Add("key press " + std::to_string(code)); }
  EditorScript& Ctrl(int code) {
    Add("key down " + std::to_string(kCtrl), 0);
    Add("key press " + std::to_string(code));
    return Add("key up " + std::to_string(kCtrl));
  }
  EditorScript& Shifted(int code) {
    Add("key down " + std::to_string(kShift), 0);
    Add("key press " + std::to_string(code));
    return Add("key up " + std::to_string(kShift));
  }
  EditorScript& Click(int column, int row, int button = 0) {
    Add("mouse move " + std::to_string(CellX(column)) + " " + std::to_string(CellY(row)), 1);
    return Add("mouse click " + std::to_string(button));
  }
  EditorScript& Move(int column, int row) {
    return Add("mouse move " + std::to_string(CellX(column)) + " " + std::to_string(CellY(row)));
  }
  // A drag through the cells named, button held from the first to the last.
  EditorScript& Drag(const std::vector<std::pair<int, int>>& cells, int button = 0) {
    Add("mouse move " + std::to_string(CellX(cells[0].first)) + " " + std::to_string(CellY(cells[0].second)), 1);
    Add("mouse down " + std::to_string(button), 1);
    for (size_t i = 1; i < cells.size(); ++i)
      Add("mouse move " + std::to_string(CellX(cells[i].first)) + " " + std::to_string(CellY(cells[i].second)), 1);
    return Add("mouse up " + std::to_string(button));
  }
  int Dump() { return frame_ - 1; }
  std::vector<std::string> lines;

private:
  EditorScript& Add(const std::string& event, int gap = 2) {
    lines.push_back(std::to_string(frame_) + " " + event);
    frame_ += gap;
    return *this;
  }
  int frame_ = 2;
};

struct EditorRun {
  int status = -1;
  std::string err;
  std::map<int, json> states;       // by frame
};

// Runs the editor headless on `set` with the script; the states after the frames asked for are read back.
EditorRun RunEditor(const fs::path& scratch, const fs::path& set, const EditorScript& script,
                    const std::vector<int>& dumpFrames, const std::vector<std::string>& extra = {}) {
  {
    std::ofstream out(scratch / "script.txt");
    for (const std::string& line : script.lines) out << line << "\n";
  }
  std::vector<std::string> argv = {QUORVANE_EDITOR_BIN, set.string(), "--lang", "en", "--script",
                                   (scratch / "script.txt").string()};
  for (int frame : dumpFrames)
    argv.push_back("--dump-at=" + std::to_string(frame) + ":" + (scratch / ("state-" + std::to_string(frame) + ".json")).string());
  argv.insert(argv.end(), extra.begin(), extra.end());
  const testrun::Outcome outcome = testrun::Run(argv, scratch / "run");
  EditorRun run{outcome.status, outcome.err, {}};
  for (int frame : dumpFrames) {
    std::ifstream in(scratch / ("state-" + std::to_string(frame) + ".json"));
    if (in) run.states[frame] = json::parse(in, nullptr, false);
  }
  return run;
}

std::string Row(const json& state, int row) { return state["levels"][state["current"].get<int>()]["grid"][row - 1]; }

levelkit::Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return levelkit::Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(LevelEditor, DrawsMarksTheWalledInBlockUndoesAddsAMovingBlockAndSavesWhatTheGeneratorCompiles) {
  const fs::path scratch = testrun::FreshFolder("editor-draw");
  const fs::path set = scratch / "moon";             // not there yet: the first save makes it

  EditorScript s;
  s.Key(Key::Digit1 + 1)                             // type 2
      .Drag({{3, 5}, {17, 5}})                       // a row of blocks, drawn in one stroke
      .Click(4, 18);                                 // the bat's lane takes nothing
  const int drawn = s.Dump();
  // A steel box around a type-3 block: the block cannot be reached.
  s.Key(Key::Digit0).Drag({{9, 9}, {11, 9}, {11, 11}, {9, 11}, {9, 10}}).Key(Key::Digit1 + 2).Click(10, 10);
  const int walledIn = s.Dump();
  s.Ctrl(Key::Z);
  const int undone = s.Dump();
  s.Ctrl(kKeyY);
  const int redone = s.Dump();
  s.Ctrl(Key::Z);
  // A moving type-1 block between two waypoints, its first leg made longer while it is drawn.
  s.Key(Key::M).Key(Key::Digit1).Click(3, 8).Key(kKeyRightBracket).Click(15, 8).Key(Key::Enter).Key(Key::M);
  // Its second leg made shorter afterwards: the pointer on the waypoint, then [.
  s.Move(15, 8).Key(kKeyLeftBracket);
  // The title, then save.
  s.Key(kKeyF2).Shifted(kKeyB).Key(kKeyO).Key(kKeyX).Key(Key::Enter).Ctrl(kKeyS);
  const int saved = s.Dump();

  const EditorRun run = RunEditor(scratch, set, s, {drawn, walledIn, undone, redone, saved});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.states.size(), 5u) << run.err;

  const json& a = run.states.at(drawn);
  EXPECT_EQ(Row(a, 5), "..222222222222222...");
  EXPECT_EQ(Row(a, 18), "....................");
  EXPECT_EQ(a["undo_steps"], 1) << "one stroke is one step of undo";

  const json& b = run.states.at(walledIn);
  EXPECT_EQ(Row(b, 9), "........XXX.........");
  EXPECT_EQ(Row(b, 10), "........X3X.........");
  EXPECT_EQ(Row(b, 11), "........XXX.........");
  EXPECT_NE(b["shown"]["error"].get<std::string>().find("01.txt:"), std::string::npos);
  EXPECT_NE(b["shown"]["error"].get<std::string>().find("column 10, row 10 cannot be reached"), std::string::npos)
      << b["shown"]["error"];
  EXPECT_EQ(b["shown"]["fault_cells"], json::parse("[[10, 10]]"));

  const json& c = run.states.at(undone);
  EXPECT_EQ(Row(c, 10), "........X.X.........");
  EXPECT_EQ(c["shown"]["error"], "");
  EXPECT_TRUE(c["shown"]["fault_cells"].empty());
  EXPECT_EQ(c["redo_steps"], 1);
  EXPECT_EQ(run.states.at(redone)["levels"][0], b["levels"][0]) << "redo brings the block and its fault back";

  const json& d = run.states.at(saved);
  EXPECT_EQ(d["unsaved"], false);
  const json& level = d["levels"][0];
  EXPECT_EQ(level["title"], "Box");
  EXPECT_EQ(level["paths"], json::parse(R"([{"type": 1, "waypoints": [[3, 8, 1250], [15, 8, 1000]]}])"));
  EXPECT_EQ(level["error"], "");

  // Only the level sources are in the folder: no temporary file of the save is left.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(set)) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"01.txt"});

  // The saved sources compile, in the game and in the generator, to the same level files, which hold what was drawn.
  const levelkit::CompiledSet compiled = levelkit::CompileSet(set.string());
  ASSERT_EQ(compiled.Error, "");
  const fs::path out = scratch / "forged";
  const testrun::Outcome forge =
      testrun::Run({QUORVANE_FORGE_BIN, "--out", out.string(), "--levels", set.string()}, scratch / "forge");
  ASSERT_EQ(forge.status, 0) << forge.err;
  const levelkit::Bytes levelsDat = ReadBytes(out / "data" / "Levels.dat");
  const levelkit::Bytes dynamicDat = ReadBytes(out / "data" / "Dynamic.dat");
  EXPECT_EQ(levelsDat, compiled.LevelsDat);
  EXPECT_EQ(dynamicDat, compiled.DynamicDat);
  std::vector<levelkit::LevelSource> back;
  std::string error;
  ASSERT_TRUE(levelkit::DecodeLevelsDat(levelsDat, back, error)) << error;
  ASSERT_TRUE(levelkit::DecodeDynamicDat(dynamicDat, back, error)) << error;
  ASSERT_EQ(back.size(), 1u);
  for (int r = 1; r <= 20; ++r) {
    std::string row;
    for (int v : back[0].Cells[r - 1]) row += v == 0 ? '.' : v == 10 ? 'X' : static_cast<char>('0' + v);
    EXPECT_EQ(row, Row(d, r)) << "row " << r;
  }
  ASSERT_EQ(back[0].Paths.size(), 1u);
  EXPECT_EQ(back[0].Paths[0].BlockType, 1);
  ASSERT_EQ(back[0].Paths[0].Waypoints.size(), 2u);
  EXPECT_EQ(back[0].Paths[0].Waypoints[1].Column, 15);
  EXPECT_EQ(back[0].Paths[0].Waypoints[1].DurationMs, 1000);
  fs::remove_all(scratch);
}

// A set of three levels: copied, moved, deleted and saved, the files following the list; a level that cannot be
// finished is not played, one that can is handed to the game as a set of its own; leaving with unsaved changes
// needs a second Esc.
TEST(LevelEditor, KeepsTheSetsListInItsFilesAndPlaysOnlyALevelThatCanBeFinished) {
  const fs::path scratch = testrun::FreshFolder("editor-list");
  const fs::path set = scratch / "trio";
  fs::create_directories(set);
  const fs::path levels = fs::path(QUORVANE_SOURCE_DIR) / "levels";
  for (int i = 1; i <= 3; ++i) fs::copy_file(levels / levelkit::LevelFileName(i), set / levelkit::LevelFileName(i));
  std::string text, error;
  ASSERT_TRUE(levelkit::ReadSourceFile((levels / levelkit::LevelFileName(2)).string(), 16384, text, error));

  EditorScript s;
  s.Key(kKeyPageDown)                                // level 2 shown
      .Ctrl(kKeyD)                                   // copied: the copy is level 3
      .Ctrl(kKeyPageUp)                              // and moved before level 2
      .Key(kKeyPageDown).Key(kKeyPageDown)           // the old level 3, now 4
      .Ctrl(kKeyDelete);                             // deleted
  const int edited = s.Dump();
  s.Ctrl(kKeyS).Key(kKeyPageUp);
  // Walled in at the top left: a level that cannot be finished is not played.
  s.Key(Key::Digit0).Drag({{1, 2}, {2, 2}, {2, 1}}).Key(Key::Digit1).Click(1, 1).Key(Key::F5);
  const int refused = s.Dump();
  s.Ctrl(Key::Z).Ctrl(Key::Z).Key(Key::F5);
  const int played = s.Dump();
  s.Key(Key::Digit1 + 4).Click(20, 16).Key(Key::Esc);
  const int warned = s.Dump();
  s.Key(Key::Esc).Key(Key::Digit1 + 5);

  const EditorRun run = RunEditor(scratch, set, s, {edited, refused, played, warned},
                                  {"--frames", "1000", "--dump", (scratch / "last.json").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.states.count(warned), 1u) << run.err;
  std::ifstream lastFile(scratch / "last.json");
  const json last = json::parse(lastFile, nullptr, false);
  EXPECT_EQ(last["frame"], warned + 1) << "the second Esc ends the editor";

  const json& a = run.states.at(edited);
  EXPECT_EQ(a["level_count"], 3);
  EXPECT_EQ(a["levels"][1]["grid"], a["levels"][2]["grid"]) << "the copy and the level it was made of";

  // Saved: three files, the second and third both the old level 2.
  levelkit::CompiledSet compiled = levelkit::CompileSet(set.string());
  EXPECT_EQ(compiled.Error, "");
  EXPECT_EQ(compiled.LevelCount, 3);
  EXPECT_FALSE(fs::exists(set / "04.txt"));
  std::string second, third;
  ASSERT_TRUE(levelkit::ReadSourceFile((set / "02.txt").string(), 16384, second, error));
  ASSERT_TRUE(levelkit::ReadSourceFile((set / "03.txt").string(), 16384, third, error));
  EXPECT_EQ(second, third);
  EXPECT_NE(second.find(text.substr(0, text.find('\n'))), std::string::npos) << "the title line is kept";

  const json& b = run.states.at(refused);
  EXPECT_NE(b["shown"]["error"], "");
  EXPECT_TRUE(b["plays"].empty());
  EXPECT_NE(b["messages"].back().get<std::string>().find("cannot be finished"), std::string::npos);

  const json& c = run.states.at(played);
  ASSERT_EQ(c["plays"].size(), 1u);
  const json& play = c["plays"][0];
  const std::string folder = play["folder"];
  EXPECT_EQ(play["arguments"], json::array({std::string(QUORVANE_GAME_DIR) + "/quorvane", "--levels", folder, "--play",
                                            "--windowed", "--lang", "en"}));
  const levelkit::CompiledSet one = levelkit::CompileSet(folder);
  EXPECT_EQ(one.Error, "");
  EXPECT_EQ(one.LevelCount, 1);
  // The game so started (its headless twin, with the same set and --play) is in play once its opening is over,
  // without a key pressed.
  testrun::PrivateRoot root("editor_play");
  const testrun::ScriptedRun game =
      testrun::RunScripted(root.Path(), {}, 7, 1, 450, "--levels '" + folder + "' --play --lang en");
  EXPECT_EQ(game.exitCode, 0) << game.output;
  EXPECT_EQ(game.state["screen_state_name"], "ssPlaying") << game.output;
  EXPECT_EQ(game.state["level_set"]["levels"], 1);
  fs::remove_all(folder);

  const json& d = run.states.at(warned);
  EXPECT_EQ(d["unsaved"], true);
  EXPECT_NE(d["messages"].back().get<std::string>().find("not saved"), std::string::npos);
  fs::remove_all(scratch);
}

// A set the game refuses still opens: a moving block over a grid block is shown with its error and the cell
// marked, an unknown cell is read as empty (said in a message), and erasing the moving block mends it.
TEST(LevelEditor, OpensLevelsTheGameRefusesAndMendsThemByErasing) {
  const fs::path scratch = testrun::FreshFolder("editor-refused");
  const fs::path set = scratch / "broken";
  fs::create_directories(set);
  std::string grid;
  for (int r = 1; r <= 20; ++r) grid += r == 5 ? "..1111111111111111..\n" : "....................\n";
  {
    std::ofstream(set / "01.txt") << "# Over the wall\n# a second comment\n" << grid << "move 12  1,9,500  10,3,500\n";
    std::string bad = grid;
    bad[3] = 'Q';                                          // row 1, column 4
    std::ofstream(set / "02.txt") << "# Odd cell\n" << bad;
  }
  EditorScript s;
  const int opened = s.Dump();
  s.Click(1, 9, 1);                                        // the right button on a waypoint erases the moving block
  const int mended = s.Dump();
  const EditorRun run = RunEditor(scratch, set, s, {opened, mended});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.states.size(), 2u) << run.err;

  const json& a = run.states.at(opened);
  EXPECT_EQ(a["level_count"], 2);
  EXPECT_EQ(a["levels"][0]["paths"], json::parse(R"([{"type": 12, "waypoints": [[1, 9, 500], [10, 3, 500]]}])"));
  EXPECT_NE(a["shown"]["error"].get<std::string>().find("01.txt:23: the moving block passes over the grid block"),
            std::string::npos) << a["shown"]["error"];
  EXPECT_EQ(a["shown"]["fault_cells"], json::parse("[[5, 5]]"));
  EXPECT_EQ(a["levels"][1]["grid"][0], "....................");
  EXPECT_EQ(a["levels"][1]["error"], "");
  EXPECT_NE(a["messages"].dump().find("02.txt:2: 'Q' at column 4"), std::string::npos) << a["messages"];

  const json& b = run.states.at(mended);
  EXPECT_EQ(b["levels"][0]["grid"][4], "..1111111111111111..");
  EXPECT_TRUE(b["levels"][0]["paths"].empty());
  EXPECT_EQ(b["shown"]["error"], "");
  EXPECT_EQ(b["undo_steps"], 1);
  fs::remove_all(scratch);
}

}  // namespace
