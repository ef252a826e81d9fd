// One frame of the game: time, opening animations, input, menus, play, overlay, render.
#pragma once

#include <cstdint>

extern long double FrameStep;        // the previous frame in units of 13 ms; 0 for frames above 1 s or below 1 us

void FrameDispatch();
