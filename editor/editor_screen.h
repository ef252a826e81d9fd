// The level editor's one screen: the grid with the bat's lane, the palette, the level list, the title line, the
// compiler's verdict with the cells at fault marked, and every key and pointer action.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "editor/level_document.h"

namespace editor {

// How "play this level" reaches the game: the program and its arguments, after the level was written into a
// set folder of its own. The editor starts it; a headless run only notes it.
struct PlayRequest {
  std::string Folder;                      // the one-level set
  std::vector<std::string> Arguments;      // argv, the program first
};

class Screen {
public:
  Document Doc;
  std::string Language = "ru";             // passed on to the game
  std::string GameProgram;                 // the game beside the editor
  bool StartsPrograms = true;              // false: "play" is only noted (headless runs)

  // Once the engine is open: textures, meshes and the font.
  void Build();
  // One frame: the input of this frame, then the picture. False when the editor is to end.
  bool Frame();
  // A close request of the window (or Esc): the first one with unsaved changes only warns.
  bool CloseRequested();
  void Shutdown();                         // the temporary play folders go

  nlohmann::json State() const;            // the state dump
  std::vector<std::string> Messages;       // said to the player this run (also on stderr)

private:
  struct Quad {
    float x, y, w, h;
    int texture;
    int priority;
    float alpha;
  };
  void Input();
  void PointerInput(int x, int y);
  void KeyInput();
  void TitleKeys();
  void Draw();
  void Say(const std::string& line, bool problem);
  void Recheck();
  const Verdict& ListVerdict(int n);      // a level of the list, checked once per change

  // Actions
  void Choose(int type);
  void ToggleMoving();
  void ChangeLeg(int by, bool fromKeys);
  levelkit::LevelWaypoint* WaypointAt(int column, int row);   // of a moving block of the shown level
  void ChangeWaypointLeg(int column, int row, int by);
  void PutAt(int column, int row);
  void EraseCell(int column, int row);
  void FinishPath();
  void DropPath();
  void Save();
  void Play();
  void Undo();
  void Redo();
  void StartTitle();
  void EndTitle(bool keep);
  void Leave();

  // Drawing
  void Rect(float x, float y, float w, float h, int texture, int priority, float alpha = 1);
  void Text(const std::string& fontText, float x, float y, float scale, const float colour[3], float right = 796);
  void Outline(float x, float y, float w, float h, int texture, int priority);
  int BlockTexture(int type) const;

  std::vector<int> meshes_;
  std::vector<Quad> quads_;
  int font_ = 0;
  int blockTex_[10] = {};
  int obstacleTex_[10] = {};
  int backdrop_ = 0;
  int dark_ = 0, edge_ = 0, panel_ = 0, lane_ = 0, line_ = 0, fault_ = 0, faultEdge_ = 0, cursor_ = 0, chosen_ = 0, path_ = 0,
      building_ = 0, white_ = 0;

  int tool_ = 1;                           // block type drawn: 1..10 in the grid, 11..19 obstacles
  bool moving_ = false;                    // clicks place waypoints of a moving block
  int legMs_ = kDefaultLegMs;
  std::vector<levelkit::LevelWaypoint> building_path_;
  int cursorColumn_ = 10, cursorRow_ = 8;  // the keyboard's cell
  int pointerX_ = -1, pointerY_ = -1;
  int strokeButton_ = -1;                  // the button of the drag under way
  int strokeColumn_ = 0, strokeRow_ = 0;   // and the cell it was last in
  bool titleEditing_ = false;
  std::string titleBefore_;
  bool leaveWarned_ = false;
  bool ending_ = false;
  int listTop_ = 0;

  Verdict verdict_;
  std::vector<std::pair<std::string, Verdict>> listChecks_;
  std::string checkedSource_;
  std::string status_;                     // the last word to the player
  bool statusProblem_ = false;
  std::vector<PlayRequest> plays_;
  std::vector<int> children_;
};

}  // namespace editor
