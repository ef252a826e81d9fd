// The pieces' part of the harness's state dump: bonuses, missiles, enemies, drone, floor, background and
// asteroids, written as more keys inside the object "game" (the definition in state_game.cpp is a weak
// default that writes nothing).
#pragma once

#include "harness/state_dump.h"

void DumpGamePiecesState(Json& json);
