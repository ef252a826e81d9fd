// The game's pictures from the runs of the pack table: a run's textures, and sprites shown at the size the
// run's pictures are drawn at.
#pragma once

#include <cstdint>
#include <span>

#include "assets/pack_table.h"
#include "sprites/mesh_sprite.h"

// Picture i of a run (entry First + i, texture id FirstTextureId + i); 0 when it cannot be read.
int LoadRunTexture(const assets::PackRun& run, int i);
// Pictures 0 .. n - 1 of a run into textures[0 .. n - 1], n the smaller of the run's count and the span's size.
void LoadRunTextures(const assets::PackRun& run, std::span<int32_t> textures);
// A sprite of picture i of a run at the run's size, (x, y) its corner in screen pixels (its centre when centred).
void CreateRunSprite(TMeshSprite& sprite, const assets::PackRun& run, int i, float x, float y, int priority,
                     bool centred);
