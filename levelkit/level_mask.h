// The scramble constant of the level file: every cell of "data\Levels.dat" is stored XOR-ed with it.
// Shared by the game's level reader and the asset generator that writes the file.
#pragma once

#include <cstdint>

constexpr int32_t LevelMask = 0x2B7D19C5;
