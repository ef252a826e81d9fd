// The level editor's screen: drawing with the game's pictures and font through the engine, and the player's keys
// and pointer.
#include "editor/editor_screen.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "assets/pack_table.h"
#include "engine/engine.h"
#include "levelkit/level_set.h"
#include "sprites/pack_pictures.h"
#include "texts/texts.h"

// posix_spawn in Play passes this environment on, so the game it starts sees the same variables as
// the editor.
extern char** environ;

namespace editor {
namespace fs = std::filesystem;

namespace {

// ---- Layout, in pixels of the 800 x 600 picture ------------------------------------------------------------------
constexpr int kGridX = 14, kGridY = 46, kCellW = 26, kCellH = 20;    // the 20 x 20 grid: 520 x 400
constexpr int kPanelX = 552;                                          // the right-hand panel
constexpr int kPaletteX = 558, kPaletteY = 76, kSwatchW = 40, kSwatchH = 30, kSwatchPitchX = 46, kSwatchPitchY = 36;
constexpr int kObstaclesY = 170;
constexpr int kMovingY = 256;                                         // the moving-block line
constexpr int kListY = 304, kListPitch = 19, kListRows = 5;           // the level list
// 304 + 5 × 19 + 12 = 411 is the centre line of the list buttons. The actions sit 28 below at 439,
// and save and play 26 lower at 465.
constexpr int kListButtonsY = kListY + kListRows * kListPitch + 12;
constexpr int kActionsY = kListButtonsY + 28;                         // undo, redo, save, play
constexpr int kTitleY = 466;                                          // the title line, under the grid
constexpr int kVerdictY = 494;
constexpr int kStatusY = 549;                                         // the last word to the player
constexpr int kHintY = 568;
// Build makes exactly this many meshes once, and Draw puts quad i onto mesh i, so quads queued
// past this count are not shown.
constexpr int kMostQuads = 1400;
// ChangeLeg moves a leg's length by 250 ms and keeps it between 250 ms and 20 s.
constexpr int kLegStepMs = 250, kShortestLegMs = 250, kLongestLegMs = 20000;

constexpr float kSize = 0.2f;
constexpr float kHeadingScale = 0.5f, kScale = 0.34f, kSmallScale = 0.28f;
constexpr float kHeading[3] = {0.1f, 0.85f, 1};
constexpr float kLabel[3] = {0.35f, 0.75f, 1};
constexpr float kPlain[3] = {0.85f, 0.9f, 0.95f};
constexpr float kChosen[3] = {1, 0.6f, 0.1f};
constexpr float kDetail[3] = {0.6f, 0.7f, 0.8f};
constexpr float kError[3] = {1, 0.35f, 0.3f};
constexpr float kGood[3] = {0.45f, 0.9f, 0.55f};

// Maps pixels to print coordinates at 25 pixels per unit: x 0 → -16 and 800 → 16.
float TextX(float pixelX) { return pixelX / 25.0f - 16.0f; }
// y runs the other way: pixel 0 → 12 and 600 → -12.
float TextY(float pixelY) { return 12.0f - pixelY / 25.0f; }

// A picture of one colour, or its frame only (`edge` pixels wide), as an uncompressed DDS the engine reads.
int ColourTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int edge = 0) {
  constexpr int kSide = 16;
  // A 128-byte header followed by 16 × 16 pixels of 4 bytes each.
  std::vector<uint8_t> bytes(128 + kSide * kSide * 4, 0);
  auto put = [&bytes](size_t at, uint32_t v) {
    // Writes v low byte first. Fields and pixels are therefore stored little-endian whatever the
    // host order is.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  bytes[0] = 'D', bytes[1] = 'D', bytes[2] = 'S', bytes[3] = ' ';
  put(4, 124);
  put(8, 0x100F);
  put(12, kSide);
  put(16, kSide);
  put(20, kSide * 4);
  put(76, 32);
  put(80, 0x41);
  put(88, 32);
  put(92, 0x00FF0000);
  put(96, 0x0000FF00);
  put(100, 0x000000FF);
  put(104, 0xFF000000);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Example: edge 2 on the 16-pixel side clears x and y in 2 .. 13 and keeps a two-pixel
      // frame.
      const bool inside = edge > 0 && x >= edge && y >= edge && x < kSide - edge && y < kSide - edge;
      // A pixel packed as a<<24 | r<<16 | g<<8 | b is stored by put as the bytes b, g, r, a.
      const uint32_t pixel = inside ? 0u : (uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b);
      put(128 + (y * kSide + x) * 4, pixel);
    }
  return iTextureCreateFromMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
}

// Only the first '#' is replaced. A line without one comes back unchanged.
std::string Replace(std::string line, const std::string& value) {
  const size_t at = line.find('#');
  if (at != std::string::npos) line.replace(at, 1, value);
  return line;
}

std::string P(const char* key) { return texts::Printed(key); }

// Half-open box: left and top are inside, left + width and top + height are not.
bool Inside(int x, int y, int left, int top, int width, int height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

// The engine key codes of the keys a title is typed with, and the letters they give (US layout).
struct TypedKey {
  int code;
  char plain, shifted;
};
constexpr TypedKey kTypedKeys[] = {
    {2, '1', '!'},  {3, '2', '@'},  {4, '3', '#'},  {5, '4', '$'},  {6, '5', '%'},  {7, '6', '^'},  {8, '7', '&'},
    {9, '8', '*'},  {10, '9', '('}, {11, '0', ')'}, {12, '-', '_'}, {13, '=', '+'}, {16, 'q', 'Q'}, {17, 'w', 'W'},
    {18, 'e', 'E'}, {19, 'r', 'R'}, {20, 't', 'T'}, {21, 'y', 'Y'}, {22, 'u', 'U'}, {23, 'i', 'I'}, {24, 'o', 'O'},
    {25, 'p', 'P'}, {30, 'a', 'A'}, {31, 's', 'S'}, {32, 'd', 'D'}, {33, 'f', 'F'}, {34, 'g', 'G'}, {35, 'h', 'H'},
    {36, 'j', 'J'}, {37, 'k', 'K'}, {38, 'l', 'L'}, {39, ';', ':'}, {40, '\'', '"'}, {44, 'z', 'Z'}, {45, 'x', 'X'},
    {46, 'c', 'C'}, {47, 'v', 'V'}, {48, 'b', 'B'}, {49, 'n', 'N'}, {50, 'm', 'M'}, {51, ',', '<'}, {52, '.', '>'},
    {53, '/', '?'}, {57, ' ', ' '},
};

constexpr int kKeyY = 21, kKeyS = 31, kKeyD = 32, kKeyN = 49, kKeyLeftBracket = 26, kKeyRightBracket = 27,
              kKeyPageUp = 201, kKeyPageDown = 209, kKeyDelete = 211, kKeyF2 = 60, kKeyMinus = 12, kKeyEquals = 13;

// The level list's buttons and the actions under it: where they stand.
struct Button {
  const char* key;
  int x, y, w;
};
// Each button is centred vertically on its y. Its box runs from y - kButtonH / 2 for kButtonH
// pixels, which PointerInput and Draw both use.
constexpr Button kListButtons[] = {
    {"print.editor.new", 552, kListButtonsY, 50},  {"print.editor.copy", 604, kListButtonsY, 52},
    {"print.editor.up", 658, kListButtonsY, 40},   {"print.editor.down", 700, kListButtonsY, 50},
    {"print.editor.delete", 752, kListButtonsY, 42},
};
constexpr Button kActionButtons[] = {
    {"print.editor.undo", 552, kActionsY, 119}, {"print.editor.redo", 675, kActionsY, 119},
    {"print.editor.save", 552, kActionsY + 26, 119}, {"print.editor.play", 675, kActionsY + 26, 119},
};
constexpr int kButtonH = 22;

// Example: "move 12  3,4,250  5,4,500", which is the block type and then column,row,milliseconds
// for each waypoint.
std::string PathText(const levelkit::LevelPath& path) {
  std::string text = "move " + std::to_string(path.BlockType);
  for (const auto& p : path.Waypoints)
    text += "  " + std::to_string(p.Column) + "," + std::to_string(p.Row) + "," + std::to_string(p.DurationMs);
  return text;
}

}  // namespace

// ---- Set-up ---------------------------------------------------------------------------------------------------------

void Screen::Build() {
  // With Esc turned off for the engine, KeyInput can use Esc to drop a path, leave moving mode or
  // ask to leave.
  iEscEnable(0);                             // Esc is the editor's own key
  font_ = iFontCreate("data\\_fontg\\Trebuchet MS.wid", iCameraCreate(0, 0, 1.0f, 1.0f));
  iLightDirectionalSet(iVector3{1, -1, 1}, iColor4{2, 2, 2, 0.3f});   // pictures at their own brightness
  for (int i = 0; i < 10; ++i) {
    blockTex_[i] = LoadRunTexture(assets::kBlocks, i);
    obstacleTex_[i] = LoadRunTexture(assets::kBlockDebris, i);
  }
  backdrop_ = LoadRunTexture(assets::kMenuBackdrop, 0);
  dark_ = ColourTexture(4, 8, 20, 255);
  edge_ = ColourTexture(70, 130, 200, 255, 1);
  panel_ = ColourTexture(10, 22, 48, 255);
  lane_ = ColourTexture(40, 120, 200, 255);
  line_ = ColourTexture(70, 110, 160, 255);
  fault_ = ColourTexture(255, 40, 30, 255);
  faultEdge_ = ColourTexture(255, 70, 50, 255, 3);
  cursor_ = ColourTexture(255, 255, 255, 255, 2);
  chosen_ = ColourTexture(255, 150, 25, 255, 2);
  path_ = ColourTexture(120, 230, 255, 255);
  building_ = ColourTexture(255, 200, 60, 255);
  white_ = ColourTexture(255, 255, 255, 255);
  // Draw reuses these meshes every frame instead of making new ones.
  for (int i = 0; i < kMostQuads; ++i) {
    const int mesh = iMeshCreate("data/sprite.x");
    meshes_.push_back(mesh);
  }
  // The verdict exists before the first frame draws it.
  Recheck();
}

void Screen::Shutdown() {
  // WNOHANG only reaps games that have already ended. A game still running is left running.
  for (int child : children_) waitpid(child, nullptr, WNOHANG);
  for (const PlayRequest& play : plays_) {
    std::error_code ignored;
    // The play folders are removed only when programs are started. Otherwise they stay for the
    // state dump to list.
    if (StartsPrograms) fs::remove_all(play.Folder, ignored);
  }
}

// ---- One frame ----------------------------------------------------------------------------------------------------

bool Screen::Frame() {
  // Games started to play a level: the ended ones are reaped.
  std::erase_if(children_, [](int child) { return waitpid(child, nullptr, WNOHANG) == child; });
  // Recheck runs after the input, so the frame's drawing shows the verdict of the edit just made.
  Input();
  Recheck();
  Draw();
  // Becomes false once Leave or CloseRequested has set ending_.
  return !ending_;
}

// The line shows on the status row until the next Say. It is also kept in Messages, which the
// state dump reports, and echoed to stderr.
void Screen::Say(const std::string& line, bool problem) {
  status_ = line;
  statusProblem_ = problem;
  Messages.push_back(line);
  std::fprintf(stderr, "quorvane-editor: %s\n", line.c_str());
}

// The verdict depends on the file name as well as the source (the level's place in the set), so
// both make the key. CheckLevel runs only when either one changes.
void Screen::Recheck() {
  const std::string source = FormatLevel(Doc.Shown());
  const std::string file = levelkit::LevelFileName(Doc.Current + 1);
  if (source + file == checkedSource_) return;
  checkedSource_ = source + file;
  verdict_ = CheckLevel(Doc.Shown(), file);
}

// The cache grows on demand to index n. An entry is checked again when the level's source or its
// file name changes, for example after a level moves up or down.
const Verdict& Screen::ListVerdict(int n) {
  // Checked again only when the level or its place changed.
  if (static_cast<int>(listChecks_.size()) <= n) listChecks_.resize(n + 1);
  const std::string key = levelkit::LevelFileName(n + 1) + FormatLevel(Doc.Levels[n]);
  if (listChecks_[n].first != key) listChecks_[n] = {key, CheckLevel(Doc.Levels[n], levelkit::LevelFileName(n + 1))};
  return listChecks_[n].second;
}

void Screen::Input() {
  // The pointer is read as a fraction of the window and scaled to the 800 × 600 layout.
  const int x = static_cast<int>(std::floor(iMouseX() * 800)), y = static_cast<int>(std::floor(iMouseY() * 600));
  // While the title is being typed, letter and digit keys go to the title instead of acting as
  // shortcuts. The pointer still works.
  if (titleEditing_) {
    TitleKeys();
  } else {
    KeyInput();
  }
  PointerInput(x, y);
}

void Screen::PointerInput(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
  const bool left = iMouseButtonDown(0) != 0, right = iMouseButtonDown(1) != 0;
  const bool leftClick = iMouseButtonClick(0) != 0, rightClick = iMouseButtonClick(1) != 0;
  // Example: x = 40 gives (40 - 14) / 26 + 1 = column 2. Column and row are 1-based, and 0 when
  // the pointer is off the grid.
  const bool onGrid = Inside(x, y, kGridX, kGridY, kGrid * kCellW, kGrid * kCellH);
  const int column = onGrid ? (x - kGridX) / kCellW + 1 : 0, row = onGrid ? (y - kGridY) / kCellH + 1 : 0;

  // A drag under way: every cell the pointer passes over, one step of undo for the whole stroke.
  if (strokeButton_ >= 0) {
    // strokeButton_ is 0 for a left drag, 1 for a right drag and -1 when no drag is under way.
    const bool held = strokeButton_ == 0 ? left : right;
    if (held && onGrid) {
      // Every cell on the way from the last one: a quick drag leaves no gaps.
      const int steps = std::max(std::abs(column - strokeColumn_), std::abs(row - strokeRow_));
      for (int i = 1; i <= steps; ++i) {
        const int c = strokeColumn_ + static_cast<int>(std::lround((column - strokeColumn_) * i / double(steps)));
        const int r = strokeRow_ + static_cast<int>(std::lround((row - strokeRow_) * i / double(steps)));
        strokeButton_ == 0 ? PutAt(c, r) : EraseCell(c, r);
      }
      strokeColumn_ = column;
      strokeRow_ = row;
    }
    // Letting go closes the undo step opened when the drag began, below.
    if (!held) {
      Doc.End();
      strokeButton_ = -1;
    }
    // While a drag lasts, clicks do nothing else.
    return;
  }
  if (!leftClick && !rightClick) return;
  // A click anywhere but the title line ends the title typing and keeps the text, then goes on to
  // act as usual.
  if (titleEditing_ && !Inside(x, y, kGridX, kTitleY - 11, 520, 22)) EndTitle(true);

  if (onGrid) {
    cursorColumn_ = column;
    cursorRow_ = row;
    // In moving mode a left click adds a waypoint. A right click finishes the path being drawn,
    // or, when there is none, erases the cell as one undo step.
    if (moving_) {
      if (leftClick) PutAt(column, row);       // a waypoint
      else if (!building_path_.empty()) FinishPath();
      else {
        Doc.Begin();
        EraseCell(column, row);
        Doc.End();
      }
      return;
    }
    // An obstacle is placed by one click, as its own undo step. It is never dragged.
    if (leftClick && tool_ > kSteelType) {     // an obstacle stands where it is put
      PutAt(column, row);
      return;
    }
    // A block drag begins. The undo step opened here is closed when the button is released.
    strokeButton_ = leftClick ? 0 : 1;
    strokeColumn_ = column;
    strokeRow_ = row;
    Doc.Begin();
    leftClick ? PutAt(column, row) : EraseCell(column, row);
    return;
  }
  // The panel reacts only to the left button.
  if (!leftClick) return;
  // The palette.
  for (int type = 1; type <= kLastObstacleType; ++type) {
    // Blocks fill the upper palette and obstacles the lower one, five per row. Example: index 6 is
    // column 1, row 1, at x = 558 + 46 = 604 and top = 76 + 36 = 112 for a block.
    const int index = type <= kSteelType ? type - 1 : type - kFirstObstacleType;
    const int top = type <= kSteelType ? kPaletteY + (index / 5) * kSwatchPitchY : kObstaclesY + (index / 5) * kSwatchPitchY;
    if (Inside(x, y, kPaletteX + (index % 5) * kSwatchPitchX, top, kSwatchW, kSwatchH)) {
      Choose(type);
      return;
    }
  }
  // The moving switch, then the minus and plus of the leg length, which Draw prints at 696 and
  // 780.
  if (Inside(x, y, kPanelX, kMovingY - 11, 120, 22)) return ToggleMoving();
  if (Inside(x, y, 692, kMovingY - 11, 18, 22)) return ChangeLeg(-1, false);
  if (Inside(x, y, 774, kMovingY - 11, 22, 22)) return ChangeLeg(1, false);
  // The level list.
  for (int r = 0; r < kListRows; ++r)
    if (Inside(x, y, kPanelX, kListY + r * kListPitch - kListPitch / 2, 240, kListPitch) &&
        listTop_ + r < static_cast<int>(Doc.Levels.size())) {
      // The path being drawn belongs to the level shown, so it is dropped before another level is
      // shown or the list changes.
      DropPath();
      Doc.ShowLevel(listTop_ + r);
      return;
    }
  for (const Button& b : kListButtons)
    if (Inside(x, y, b.x, b.y - kButtonH / 2, b.w, kButtonH)) {
      DropPath();
      const std::string key = b.key;
      if (key == "print.editor.new") Doc.AddLevel();
      else if (key == "print.editor.copy") Doc.CopyLevel();
      else if (key == "print.editor.up") Doc.MoveLevel(-1);
      else if (key == "print.editor.down") Doc.MoveLevel(1);
      else if (!Doc.DeleteLevel()) Say(texts::Text("print.editor.last_level"), true);
      return;
    }
  for (const Button& b : kActionButtons)
    if (Inside(x, y, b.x, b.y - kButtonH / 2, b.w, kButtonH)) {
      const std::string key = b.key;
      if (key == "print.editor.undo") Undo();
      else if (key == "print.editor.redo") Redo();
      else if (key == "print.editor.save") Save();
      else Play();
      return;
    }
  // A click on the title line starts typing; a click there while already typing does nothing.
  if (Inside(x, y, kGridX, kTitleY - 11, 520, 22) && !titleEditing_) StartTitle();
}

// With Ctrl held only the Ctrl shortcuts are read, and the return keeps the plain meanings of the
// same keys (digits, Delete, PageUp) from firing as well.
void Screen::KeyInput() {
  const bool ctrl = iKeyDown(Key::LeftCtrl) || iKeyDown(Key::RightCtrl);
  const bool shift = iKeyDown(Key::LeftShift) || iKeyDown(Key::RightShift);
  if (ctrl) {
    // Ctrl+Shift+Z redoes, like Ctrl+Y.
    if (iKeyClick(Key::Z)) shift ? Redo() : Undo();
    if (iKeyClick(kKeyY)) Redo();
    if (iKeyClick(kKeyS)) Save();
    if (iKeyClick(kKeyN)) { DropPath(); Doc.AddLevel(); }
    if (iKeyClick(kKeyD)) { DropPath(); Doc.CopyLevel(); }
    if (iKeyClick(kKeyDelete)) {
      DropPath();
      if (!Doc.DeleteLevel()) Say(texts::Text("print.editor.last_level"), true);
    }
    if (iKeyClick(kKeyPageUp)) { DropPath(); Doc.MoveLevel(-1); }
    if (iKeyClick(kKeyPageDown)) { DropPath(); Doc.MoveLevel(1); }
    return;
  }
  // PageUp and PageDown without Ctrl show the previous or next level. With Ctrl they move the
  // shown level in the list.
  if (iKeyClick(kKeyPageUp)) { DropPath(); Doc.ShowLevel(Doc.Current - 1); }
  if (iKeyClick(kKeyPageDown)) { DropPath(); Doc.ShowLevel(Doc.Current + 1); }
  // Block types: 1..9, 0 for steel; with Shift, the obstacles 11..19.
  for (int digit = 1; digit <= 10; ++digit)
    if (iKeyClick(Key::Digit1 + digit - 1)) {
      // Shift with 1 .. 9 chooses kFirstObstacleType + 0 .. 8. The tenth key, with or without
      // Shift, chooses type 10.
      if (shift && digit <= 9) Choose(kFirstObstacleType + digit - 1);
      else Choose(digit);
    }
  if (iKeyClick(Key::M)) ToggleMoving();
  // With | both key clicks are read every frame, and either one shortens the leg.
  if (iKeyClick(kKeyLeftBracket) | iKeyClick(kKeyMinus)) ChangeLeg(-1, true);
  if (iKeyClick(kKeyRightBracket) | iKeyClick(kKeyEquals)) ChangeLeg(1, true);
  // The keyboard's cell stays within columns and rows 1 .. kGrid.
  if (iKeyClick(Key::Left)) cursorColumn_ = std::max(1, cursorColumn_ - 1);
  if (iKeyClick(Key::Right)) cursorColumn_ = std::min(kGrid, cursorColumn_ + 1);
  if (iKeyClick(Key::Up)) cursorRow_ = std::max(1, cursorRow_ - 1);
  if (iKeyClick(Key::Down)) cursorRow_ = std::min(kGrid, cursorRow_ + 1);
  // Space places at the keyboard's cell as one undo step. In moving mode it adds a waypoint to the
  // path being drawn instead.
  if (iKeyClick(Key::Space)) {
    Doc.Begin();
    PutAt(cursorColumn_, cursorRow_);
    Doc.End();
  }
  if (iKeyClick(kKeyDelete) | iKeyClick(Key::Backspace)) {
    Doc.Begin();
    EraseCell(cursorColumn_, cursorRow_);
    Doc.End();
  }
  if (iKeyClick(Key::Enter) && moving_) FinishPath();
  if (iKeyClick(kKeyF2)) StartTitle();
  if (iKeyClick(Key::F5)) Play();
  // Esc backs out one layer at a time: the path being drawn, then moving mode, then the editor
  // itself (which may only warn).
  if (iKeyClick(Key::Esc)) {
    if (!building_path_.empty()) DropPath();
    else if (moving_) moving_ = false;
    else Leave();
  }
}

void Screen::TitleKeys() {
  const bool shift = iKeyDown(Key::LeftShift) || iKeyDown(Key::RightShift);
  std::string& title = Doc.Shown().Title;
  for (const TypedKey& k : kTypedKeys)
    if (iKeyClick(k.code) && static_cast<int>(title.size()) < kLongestTitle) title += shift ? k.shifted : k.plain;
  if (iKeyClick(Key::Backspace) && !title.empty()) {
    // A whole UTF-8 letter goes.
    size_t end = title.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
    title.erase(end);
  }
  // Enter keeps the typed title. Esc puts back the one saved by StartTitle, inside the same undo
  // step.
  if (iKeyClick(Key::Enter)) EndTitle(true);
  else if (iKeyClick(Key::Esc)) EndTitle(false);
}

// ---- Actions --------------------------------------------------------------------------------------------------------

void Screen::Choose(int type) {
  // Choosing the tool already held keeps the path being drawn. Any other type drops it, since the
  // path would be added with the new tool_ as its type.
  if (type == tool_) return;
  if (!building_path_.empty()) DropPath();
  tool_ = type;
}

void Screen::ToggleMoving() {
  // Leaving moving mode with a path under way adds that path first.
  if (moving_ && !building_path_.empty()) FinishPath();
  moving_ = !moving_;
}

void Screen::ChangeLeg(int by, bool fromKeys) {
  // Not drawing a path: the leg of the waypoint under the pointer changes (from the keys, the one on the keyboard's
  // cell when the pointer is on none), one step of undo.
  if (building_path_.empty()) {
    if (Inside(pointerX_, pointerY_, kGridX, kGridY, kGrid * kCellW, kGrid * kCellH)) {
      const int column = (pointerX_ - kGridX) / kCellW + 1, row = (pointerY_ - kGridY) / kCellH + 1;
      if (WaypointAt(column, row)) return ChangeWaypointLeg(column, row, by);
    }
    if (fromKeys && WaypointAt(cursorColumn_, cursorRow_)) return ChangeWaypointLeg(cursorColumn_, cursorRow_, by);
  }
  // Example: 250 - 250 = 0 is held at 250, and 19900 + 250 is held at 20000.
  legMs_ = std::clamp(legMs_ + by * kLegStepMs, kShortestLegMs, kLongestLegMs);
  // The leg being drawn takes the new length at once.
  if (!building_path_.empty()) building_path_.back().DurationMs = legMs_;
}

// The first waypoint at the cell, in the order of Paths. Paths with a single waypoint are skipped.
levelkit::LevelWaypoint* Screen::WaypointAt(int column, int row) {
  for (auto& path : Doc.Shown().Paths)
    if (path.Waypoints.size() > 1)                 // a block standing still has no leg
      for (auto& p : path.Waypoints)
        if (p.Column == column && p.Row == row) return &p;
  return nullptr;
}

// The waypoint is looked up again after Doc.Begin. The caller has only checked that one exists.
void Screen::ChangeWaypointLeg(int column, int row, int by) {
  Doc.Begin();
  levelkit::LevelWaypoint* p = WaypointAt(column, row);
  // A leg written shorter than the editor's steps stays as it is going down.
  p->DurationMs = std::clamp(p->DurationMs + by * kLegStepMs, std::min(p->DurationMs, kShortestLegMs), kLongestLegMs);
  Doc.End();
}

void Screen::PutAt(int column, int row) {
  // Rows below kLowestRow belong to the bat's lane. Nothing is put there, not even a waypoint.
  if (row > kLowestRow) return;                // the bat's lane takes nothing
  if (moving_) {
    const levelkit::LevelWaypoint last = building_path_.empty() ? levelkit::LevelWaypoint{} : building_path_.back();
    // The same cell twice in a row adds no waypoint. A drag that stays in one cell adds it once.
    if (!building_path_.empty() && last.Column == column && last.Row == row) return;
    building_path_.push_back(levelkit::LevelWaypoint{column, row, legMs_});
    return;
  }
  // An obstacle becomes a path of one waypoint of type tool_, in an undo step of its own.
  if (tool_ > kSteelType) {
    Doc.Begin();
    AddPath(Doc.Shown(), tool_, {levelkit::LevelWaypoint{column, row, legMs_}});
    Doc.End();
    return;
  }
  // A block goes into whatever undo step the caller has opened (a stroke, or Space).
  PutBlock(Doc.Shown(), column, row, tool_);
}

// Like PutBlock, this adds no undo step of its own, so the caller brackets it with Doc.Begin and
// Doc.End.
void Screen::EraseCell(int column, int row) { EraseAt(Doc.Shown(), column, row); }

// The path is added with the current tool_ as its block type, as one undo step. An empty path adds
// nothing.
void Screen::FinishPath() {
  if (building_path_.empty()) return;
  Doc.Begin();
  AddPath(Doc.Shown(), tool_, building_path_);
  Doc.End();
  building_path_.clear();
}

void Screen::DropPath() { building_path_.clear(); }

void Screen::Undo() {
  DropPath();
  if (!Doc.Undo()) Say(texts::Text("print.editor.nothing_to_undo"), false);
}

void Screen::Redo() {
  DropPath();
  if (!Doc.Redo()) Say(texts::Text("print.editor.nothing_to_redo"), false);
}

// The path under way is added first, so it is part of what is written. A successful save re-arms
// the unsaved-changes warning for the next leave.
void Screen::Save() {
  FinishPath();
  std::string error;
  if (!Doc.Save(error)) {
    Say(texts::Text("print.editor.not_saved") + " " + error, true);
    return;
  }
  leaveWarned_ = false;
  Say(Replace(texts::Text("print.editor.saved"), Doc.Folder), false);
}

void Screen::Play() {
  FinishPath();
  // A level with an error in its verdict is not started. The play button is also drawn dimmed in
  // that case.
  if (!verdict_.Error.empty()) {
    Say(texts::Text("print.editor.fix_first"), true);
    return;
  }
  // The level alone, as a set of one level in a folder of its own, played by the game with --levels.
  std::string folder = (fs::temp_directory_path() / "quorvane-editor-play-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the string itself with a new folder's unique name, or fails
  // with null.
  if (!::mkdtemp(folder.data())) {
    Say(texts::Text("print.editor.not_played"), true);
    return;
  }
  {
    std::ofstream ini(fs::path(folder) / "set.ini", std::ios::binary);
    ini << "title=" << (Doc.Shown().Title.empty() ? std::string("Level") : Doc.Shown().Title) << "\n";
    std::ofstream source(fs::path(folder) / "01.txt", std::ios::binary);
    source << FormatLevel(Doc.Shown());
  }
  PlayRequest play{folder, {GameProgram, "--levels", folder, "--play", "--windowed", "--lang", Language}};
  // The request is kept even when no program is started, and the state dump lists it.
  plays_.push_back(play);
  if (!StartsPrograms) {
    Say(texts::Text("print.editor.playing"), false);
    return;
  }
  std::vector<char*> argv;
  // argv points into play's strings, which live until posix_spawn has returned.
  for (std::string& a : play.Arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  // posix_spawn uses argv[0] (GameProgram) as the path itself, without searching PATH.
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    Say(texts::Text("print.editor.not_played") + " " + GameProgram, true);
    return;
  }
  // The child is kept so that Frame and Shutdown can reap it once it ends.
  children_.push_back(child);
  Say(texts::Text("print.editor.playing"), false);
}

// The undo step opened here stays open while the title is typed and is closed by EndTitle. The
// whole edit, or its cancelling, is one step.
void Screen::StartTitle() {
  DropPath();
  titleEditing_ = true;
  titleBefore_ = Doc.Shown().Title;
  Doc.Begin();
}

void Screen::EndTitle(bool keep) {
  // Called from clicks and keys alike. A second call finds nothing open and leaves the undo step
  // alone.
  if (!titleEditing_) return;
  titleEditing_ = false;
  if (!keep) Doc.Shown().Title = titleBefore_;
  Doc.End();
}

void Screen::Leave() {
  if (CloseRequested()) ending_ = true;
}

// The first close with unsaved changes only warns and returns false. The next one ends the editor,
// as does any close when nothing is unsaved.
bool Screen::CloseRequested() {
  if (Doc.Changed() && !leaveWarned_) {
    leaveWarned_ = true;
    Say(texts::Text("print.editor.unsaved"), true);
    return false;
  }
  ending_ = true;
  return true;
}

// ---- Drawing -------------------------------------------------------------------------------------------------------

void Screen::Rect(float x, float y, float w, float h, int texture, int priority, float alpha) {
  // Quads are only queued here. Draw hands them to the meshes at the end of the frame.
  quads_.push_back(Quad{x, y, w, h, texture, priority, alpha});
}

// A filled quad one pixel larger on every side. It shows as a frame only with a frame-only texture
// (edge_, faultEdge_, cursor_, chosen_).
void Screen::Outline(float x, float y, float w, float h, int texture, int priority) {
  Rect(x - 1, y - 1, w + 2, h + 2, texture, priority);
}

// Types 1 .. 10 are blocks and kFirstObstacleType .. 20 are obstacles. Any other type gets texture
// 0.
int Screen::BlockTexture(int type) const {
  if (type >= 1 && type <= 10) return blockTex_[type - 1];
  if (type >= kFirstObstacleType && type <= 20) return obstacleTex_[type - kFirstObstacleType];
  return 0;
}

void Screen::Text(const std::string& fontText, float x, float y, float scale, const float colour[3], float right) {
  std::string line = fontText;
  // The width is in print units (25 pixels each), the same units iPrintWidth measures in.
  const float width = TextX(right) - TextX(x);
  // A line that does not fit loses characters from its end until the rest plus "..." fits.
  if (iPrintWidth(line.c_str(), scale, font_) > width) {
    while (!line.empty() && iPrintWidth((line + "...").c_str(), scale, font_) > width) line.pop_back();
    line += "...";
  }
  iPrintColorSet(colour[0], colour[1], colour[2], 1);
  iPrint(line.c_str(), iVector2{TextX(x), TextY(y)}, iVector2{scale, scale}, kSize, font_);
}

void Screen::Draw() {
  // Everything is rebuilt each frame. iPrintsHide clears the previous frame's texts before new
  // ones are printed.
  quads_.clear();
  iPrintsHide();
  const Level& level = Doc.Shown();

  // The game's backdrop, dimmed under the grid and the panel.
  Rect(0, 0, 800, 600, backdrop_, 0);
  Rect(kGridX - 6, kGridY - 6, kGrid * kCellW + 12, kGrid * kCellH + 12, dark_, 1);
  Rect(kPanelX - 6, 36, 800 - kPanelX + 2, 444, dark_, 1, 0.85f);
  Rect(kGridX - 6, 452, kGrid * kCellW + 12, 30, dark_, 1, 0.85f);
  Rect(kGridX - 6, 482, 800 - kGridX + 2, 114, dark_, 1, 0.85f);

  // The grid: lines, the bat's lane, blocks, moving blocks.
  const float gridW = kGrid * kCellW, gridH = kGrid * kCellH;
  Rect(kGridX, kGridY + kLowestRow * kCellH, gridW, (kGrid - kLowestRow) * kCellH, lane_, 2, 0.28f);
  // Every fifth line is drawn brighter.
  for (int c = 0; c <= kGrid; ++c) Rect(kGridX + c * kCellW, kGridY, 1, gridH, line_, 2, c % 5 == 0 ? 0.7f : 0.3f);
  for (int r = 0; r <= kGrid; ++r) Rect(kGridX, kGridY + r * kCellH, gridW, 1, line_, 2, r % 5 == 0 ? 0.7f : 0.3f);
  Rect(kGridX, kGridY + kLowestRow * kCellH - 1, gridW, 2, lane_, 3);
  for (int r = 0; r < kGrid; ++r)
    for (int c = 0; c < kGrid; ++c)
      if (const int v = level.Cells[r][c]; v != 0)
        Rect(kGridX + c * kCellW + 1, kGridY + r * kCellH + 1, kCellW - 1, kCellH - 1, BlockTexture(v), 4);

  auto cellX = [](int column) { return static_cast<float>(kGridX + (column - 1) * kCellW); };
  auto cellY = [](int row) { return static_cast<float>(kGridY + (row - 1) * kCellH); };
  // A closed path (open false) also joins its last waypoint back to the first. A path still being
  // drawn does not.
  auto drawPath = [&](int type, const std::vector<levelkit::LevelWaypoint>& points, int dotTexture, bool open) {
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
      if (open && i + 1 == n) break;
      const auto& a = points[i];
      const auto& b = points[(i + 1) % n];
      const float ax = cellX(a.Column) + kCellW / 2.0f, ay = cellY(a.Row) + kCellH / 2.0f;
      const float bx = cellX(b.Column) + kCellW / 2.0f, by = cellY(b.Row) + kCellH / 2.0f;
      // About one dot per 7 pixels. Example: neighbouring columns 26 px apart give 3 spaces and
      // dots at 1/3 and 2/3. A single waypoint joined to itself gives none.
      const int dots = static_cast<int>(std::hypot(bx - ax, by - ay) / 7);
      for (int d = 1; d < dots; ++d) {
        const float t = static_cast<float>(d) / dots;
        Rect(ax + (bx - ax) * t - 1.5f, ay + (by - ay) * t - 1.5f, 3, 3, dotTexture, 6, 0.9f);
      }
    }
    for (size_t i = 0; i < n; ++i) {
      const auto& p = points[i];
      // The first waypoint is drawn solid and the others faint. Numbers are shown only when there
      // is more than one waypoint.
      Rect(cellX(p.Column) + 1, cellY(p.Row) + 1, kCellW - 1, kCellH - 1, BlockTexture(type), 5, i == 0 ? 1.0f : 0.45f);
      if (n > 1) Text(std::to_string(i + 1), cellX(p.Column) + 2, cellY(p.Row) + 7, 0.22f, i == 0 ? kChosen : kPlain);
    }
  };
  for (const levelkit::LevelPath& path : level.Paths) drawPath(path.BlockType, path.Waypoints, path_, false);
  if (!building_path_.empty()) drawPath(tool_, building_path_, building_, true);

  // The cells at fault, marked over everything on the grid.
  for (const levelkit::LevelCell& cell : verdict_.Cells) {
    Rect(cellX(cell.Column) + 1, cellY(cell.Row) + 1, kCellW - 1, kCellH - 1, fault_, 7, 0.35f);
    Outline(cellX(cell.Column), cellY(cell.Row), kCellW + 1, kCellH + 1, faultEdge_, 8);
  }
  // The keyboard's cell, and the pointer's.
  Outline(cellX(cursorColumn_), cellY(cursorRow_), kCellW + 1, kCellH + 1, cursor_, 9);
  if (Inside(pointerX_, pointerY_, kGridX, kGridY, static_cast<int>(gridW), static_cast<int>(gridH))) {
    const int column = (pointerX_ - kGridX) / kCellW + 1, row = (pointerY_ - kGridY) / kCellH + 1;
    Rect(cellX(column) + 1, cellY(row) + 1, kCellW - 1, kCellH - 1, white_, 9, 0.15f);
  }

  // Heading: the set and the level.
  Text(P("print.editor.caption"), kGridX, 20, kHeadingScale, kHeading, 330);
  // Example: the '#' of the text becomes "3/12" for the third of twelve levels.
  const std::string where = Replace(P("print.editor.level"), std::to_string(Doc.Current + 1) + "/" +
                                                                  std::to_string(Doc.Levels.size()));
  Text(where + "   " + P("print.editor.set") + " " + texts::ToFontCode(fs::path(Doc.Folder).filename().string()) +
           (Doc.Changed() ? "  *" : ""),
       340, 20, kScale, kLabel);
  Text(P("print.editor.lane"), kGridX + 6, kGridY + kLowestRow * kCellH + 12, kSmallScale, kLabel);

  // The palette.
  Text(P("print.editor.blocks"), kPaletteX, kPaletteY - 16, kSmallScale, kLabel);
  Text(P("print.editor.obstacles"), kPaletteX, kObstaclesY - 16, kSmallScale, kLabel);
  for (int type = 1; type <= kLastObstacleType; ++type) {
    const int index = type <= kSteelType ? type - 1 : type - kFirstObstacleType;
    const float x = kPaletteX + (index % 5) * kSwatchPitchX;
    const float y = (type <= kSteelType ? kPaletteY : kObstaclesY) + (index / 5) * kSwatchPitchY;
    Rect(x, y, kSwatchW, kSwatchH, BlockTexture(type), 4);
    if (type == tool_) {
      Outline(x - 2, y - 2, kSwatchW + 4, kSwatchH + 4, chosen_, 5);
      Outline(x - 1, y - 1, kSwatchW + 2, kSwatchH + 2, chosen_, 5);
    }
    const std::string label = type == kSteelType ? "X" : std::to_string(type);
    Text(label, x + 1, y + kSwatchH - 6, 0.22f, type == tool_ ? kChosen : kPlain);
  }
  // Moving blocks: the switch and the leg's length.
  Text((moving_ ? "[x] " : "[ ] ") + P("print.editor.moving"), kPanelX, kMovingY, kSmallScale, moving_ ? kChosen : kPlain,
       692);
  Text("-", 696, kMovingY, kScale, kGood);
  Text(Replace(P("print.editor.leg"), std::to_string(legMs_)), 708, kMovingY, kSmallScale, kPlain, 778);
  Text("+", 780, kMovingY, kScale, kGood);
  if (!building_path_.empty())
    Text(Replace(P("print.editor.path"), std::to_string(building_path_.size())), kPanelX, kMovingY + 20, kSmallScale,
         kChosen);

  // The level list.
  Text(P("print.editor.levels"), kPanelX, kListY - 22, kSmallScale, kLabel);
  // First the shown level is kept inside the five visible rows, then the window is kept inside the
  // list. Example: current 7, listTop_ 0 and 9 levels give 3, showing levels 3 .. 7.
  listTop_ = std::clamp(listTop_, std::max(0, Doc.Current - kListRows + 1), Doc.Current);
  listTop_ = std::clamp(listTop_, 0, std::max(0, static_cast<int>(Doc.Levels.size()) - kListRows));
  for (int r = 0; r < kListRows && listTop_ + r < static_cast<int>(Doc.Levels.size()); ++r) {
    const int n = listTop_ + r;
    const bool shown = n == Doc.Current;
    // The shown level uses the verdict kept up to date by Recheck. The others use the cache.
    const Verdict& v = shown ? verdict_ : ListVerdict(n);
    const std::string name = levelkit::LevelFileName(n + 1).substr(0, 2) + " " +
                             texts::ToFontCode(Doc.Levels[n].Title.empty() ? "-" : Doc.Levels[n].Title);
    if (shown) Rect(kPanelX - 2, kListY + r * kListPitch - kListPitch / 2, 242, kListPitch, lane_, 2, 0.35f);
    Text((shown ? "> " : "  ") + name, kPanelX, kListY + r * kListPitch, kSmallScale,
         !v.Error.empty() ? kError : shown ? kChosen : kPlain, 790);
  }
  if (listTop_ > 0) Text("^", 782, kListY, kSmallScale, kGood);
  if (listTop_ + kListRows < static_cast<int>(Doc.Levels.size()))
    Text("v", 782, kListY + (kListRows - 1) * kListPitch, kSmallScale, kGood);
  auto drawButton = [&](const Button& b, bool enabled, float scale) {
    const bool hover = Inside(pointerX_, pointerY_, b.x, b.y - kButtonH / 2, b.w, kButtonH);
    Rect(b.x, b.y - kButtonH / 2, b.w, kButtonH, panel_, 2, !enabled ? 0.4f : hover ? 1.0f : 0.85f);
    Outline(b.x, b.y - kButtonH / 2, b.w - 1, kButtonH - 1, hover && enabled ? chosen_ : edge_, 3);
    // The label is centred in pixels, as print units × 25, and starts at least 2 px in.
    const float width = iPrintWidth(P(b.key).c_str(), scale, font_) * 25;
    Text(P(b.key), b.x + std::max(2.0f, (b.w - width) / 2), b.y, scale,
         !enabled ? kDetail : hover ? kChosen : kPlain, b.x + b.w);
  };
  for (const Button& b : kListButtons) drawButton(b, true, 0.24f);
  for (const Button& b : kActionButtons) {
    const std::string key = b.key;
    // Undo and redo look enabled only when there are steps. Play looks enabled only with a clean
    // verdict. Clicks reach them either way.
    drawButton(b, key == "print.editor.undo"   ? Doc.UndoSteps() > 0
                  : key == "print.editor.redo" ? Doc.RedoSteps() > 0
                  : key == "print.editor.play" ? verdict_.Error.empty()
                                               : true,
               kSmallScale);
  }

  // The title line.
  Text(P("print.editor.title"), kGridX, kTitleY, kScale, kLabel);
  // The title text starts 8 px after the label's printed width.
  const float titleX = kGridX + iPrintWidth(P("print.editor.title").c_str(), kScale, font_) * 25 + 8;
  if (titleEditing_) Rect(titleX - 4, kTitleY - 11, 534 - titleX + 4, 22, panel_, 2);
  Text(texts::ToFontCode(level.Title) + (titleEditing_ ? "_" : ""), titleX, kTitleY, kScale,
       titleEditing_ ? kChosen : kPlain, 534);

  // The compiler's verdict.
  if (verdict_.Error.empty()) {
    Text(P("print.editor.ok"), kGridX, kVerdictY, kScale, kGood);
  } else {
    // The reason on up to two lines, broken between words.
    const std::string error = texts::ToFontCode(verdict_.Error);
    const float width = TextX(790) - TextX(kGridX);
    // split moves left from space to space until the first part fits. The rest, after the space,
    // is the second line, which Text shortens with "..." if needed.
    size_t split = error.size();
    while (iPrintWidth(error.substr(0, split).c_str(), kScale, font_) > width) {
      const size_t space = error.rfind(' ', split - 1);
      // A reason with no space to break at, or only a leading one, stays on one line, shortened
      // with "...".
      if (space == std::string::npos || space == 0) break;
      split = space;
    }
    Text(error.substr(0, split), kGridX, kVerdictY, kScale, kError, 790);
    int y = kVerdictY + 19;
    if (split < error.size()) {
      Text(error.substr(split + 1), kGridX, y, kScale, kError, 790);
      y += 19;
    }
    if (!verdict_.Cells.empty())
      Text(Replace(P("print.editor.marked"), std::to_string(verdict_.Cells.size())), kGridX, y, kSmallScale, kDetail);
  }
  // What the pointer is over: a moving block's path, else the last word to the player.
  std::string detail;
  // The path of any waypoint under the pointer is shown. Of several, the last in Paths wins.
  if (Inside(pointerX_, pointerY_, kGridX, kGridY, static_cast<int>(gridW), static_cast<int>(gridH))) {
    const int column = (pointerX_ - kGridX) / kCellW + 1, row = (pointerY_ - kGridY) / kCellH + 1;
    for (const auto& path : level.Paths)
      for (const auto& p : path.Waypoints)
        if (p.Column == column && p.Row == row) detail = PathText(path);
  }
  if (!detail.empty()) Text(detail, kGridX, kStatusY, kSmallScale, kDetail, 790);
  else if (!status_.empty()) Text(texts::ToFontCode(status_), kGridX, kStatusY, kSmallScale, statusProblem_ ? kError : kDetail, 790);
  Text(P("print.editor.hint.1"), kGridX, kHintY, kSmallScale, kGood, 790);
  Text(P("print.editor.hint.2"), kGridX, kHintY + 18, kSmallScale, kGood, 790);
  iPrintColorSet(1, 1, 1, 1);

  // The quads onto the engine's meshes; the meshes left over are hidden.
  for (size_t i = 0; i < meshes_.size(); ++i) {
    const int mesh = meshes_[i];
    if (i >= quads_.size()) {
      iMeshHide(mesh);
      continue;
    }
    const Quad& q = quads_[i];
    iMeshTextureSet(mesh, q.texture);
    // The quad's centre is moved so that pixel (400,300) is the origin and y points up, then
    // divided by 8. Example: the 800 × 600 backdrop sits at (0,0) with scale 62.5 × 46.875.
    iMeshLocationSet(mesh, iVector3{(q.x + q.w / 2 - 400) / 8, (300 - (q.y + q.h / 2)) / 8, 1});
    iMeshScaleSet(mesh, iVector3{q.w * 20 / 256, q.h * 20 / 256, 1});
    iMeshRenderPrioritySet(mesh, q.priority);
    iMeshAlphaSet(mesh, q.alpha);
    iMeshShow(mesh);
  }
}

// ---- The state dump ------------------------------------------------------------------------------------------------

nlohmann::json Screen::State() const {
  using nlohmann::json;
  json levels = json::array();
  for (size_t n = 0; n < Doc.Levels.size(); ++n) {
    const Level& level = Doc.Levels[n];
    json grid = json::array();
    for (const auto& row : level.Cells) {
      std::string line;
      // '.' is empty and 'X' is steel. Any other value v is the character '0' + v, so 10 and above
      // print as the characters after '9'.
      for (int v : row) line += v == 0 ? '.' : v == kSteelType ? 'X' : static_cast<char>('0' + v);
      grid.push_back(line);
    }
    json paths = json::array();
    for (const auto& path : level.Paths) {
      json points = json::array();
      for (const auto& p : path.Waypoints) points.push_back({p.Column, p.Row, p.DurationMs});
      paths.push_back({{"type", path.BlockType}, {"waypoints", points}});
    }
    const Verdict v = CheckLevel(level, levelkit::LevelFileName(static_cast<int>(n) + 1));
    json faults = json::array();
    for (const auto& cell : v.Cells) faults.push_back({cell.Column, cell.Row});
    levels.push_back({{"file", levelkit::LevelFileName(static_cast<int>(n) + 1)},
                      {"title", level.Title},
                      {"grid", grid},
                      {"paths", paths},
                      {"error", v.Error},
                      {"fault_cells", faults}});
  }
  json building = json::array();
  for (const auto& p : building_path_) building.push_back({p.Column, p.Row, p.DurationMs});
  json plays = json::array();
  for (const PlayRequest& play : plays_) plays.push_back({{"folder", play.Folder}, {"arguments", play.Arguments}});
  // The fault cells come from the fresh check of the shown level. The error comes from verdict_.
  json shown = levels[static_cast<size_t>(Doc.Current)];
  return json{{"folder", Doc.Folder},
              {"current", Doc.Current},
              {"level_count", Doc.Levels.size()},
              {"levels", levels},
              {"shown", {{"error", verdict_.Error}, {"fault_cells", shown["fault_cells"]}}},
              {"tool", tool_},
              {"moving", moving_},
              {"leg_ms", legMs_},
              {"building_path", building},
              {"cursor", {cursorColumn_, cursorRow_}},
              {"title_editing", titleEditing_},
              {"undo_steps", Doc.UndoSteps()},
              {"redo_steps", Doc.RedoSteps()},
              {"unsaved", Doc.Changed()},
              {"plays", plays},
              {"messages", Messages},
              {"language", Language}};
}

}  // namespace editor
