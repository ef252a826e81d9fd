// The calls the shell hands down to the layers below it, so that the game can reach the screens above it
// without knowing them.
#pragma once

void ConnectRoutes();                // before the first frame; a game over then reaches the records
