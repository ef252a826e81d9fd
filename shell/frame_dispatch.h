// One frame of the game: time, opening animations, input, menus, play, overlay, render.
#pragma once

void FrameDispatch();
