// One frame of the game.
#include "shell/frame_dispatch.h"

#include "engine/engine.h"

long double FrameStep = 0;

void FrameDispatch() { iRender(); }
