// The shared yes/no dialog: quit the game, clear the records, leave the game in progress, send the score, retry
// a failed sending; while a sending runs it stays on screen, inactive, under a wait line. It answers; the caller
// carries the answer out (shell/dialog_answers.h).
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "sprites/mesh_sprite.h"

class TExitMenu {
public:
  uint8_t Selected = 0;              // 1 yes, 2 no; kept from one question to the next
  TMeshSprite Frame;
  TMeshButton YesButton, NoButton;
  bool Shown = false;                // from Show to Hide

  void Init();
  void Build();
  void Show();
  void Hide();
  void Toggle();
  void Update();                     // the five question states: the buttons' glow
  void DrawQuestion();               // the five question states and ssSubmitting: the question's lines
  // The answer given this frame in one of the five question states: 1 yes, 2 no (also Esc), 0 none yet.
  uint8_t HandleKeys();
  void PointerMoved(int x, int y);   // screen pixels
  uint8_t PointerClicked(int x, int y);
};

extern TExitMenu ExitMenu;

// One printed line of a question: the state that asks it, the key of its text, place (text space: where the
// game's own wording starts), scale and colour.
struct QuestionLine {
  uint8_t State;
  const char* Key;
  float X, Y, Scale;
  iColor4 Colour;
};
constexpr int kQuestionLineCount = 8;
extern const QuestionLine kQuestionLines[kQuestionLineCount];
constexpr float kQuestionSize = 0.15f;
