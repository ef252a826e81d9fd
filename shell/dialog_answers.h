// What each answer of the yes/no dialog does, by the question it answered (the screen state that asked it).
#pragma once

#include <cstdint>

// Carries out `answer` (1 yes, 2 no) to the question of the current screen; 0 does nothing.
void AnswerQuestion(uint8_t answer);
