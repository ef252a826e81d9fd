// One row of a menu's picture table (pack entry, texture id, size, corner, priority, hit margins) and the
// making of a sprite or a button from it, so each menu lists its pictures as data.
#pragma once

#include <cstdint>

#include "sprites/mesh_sprite.h"

struct MenuPicture {
  uint16_t Face, Glow;               // entries of the pack (Glow unused for a plain sprite)
  int32_t FaceTextureId, GlowTextureId;
  float Width, Height;               // screen pixels
  float X, Y;                        // top-left corner, screen pixels (the centre when Centred)
  int Priority;                      // a button's glow goes one higher
  float MarginX = 0, MarginY = 0;    // inset of a button's hit rectangle
  bool Centred = false;
};

constexpr const char* kFormsPack = "data\\Forms.dat";

// From the Forms pack unless another pack is named; hidden; a button's margins set.
void CreateMenuSprite(TMeshSprite& sprite, const MenuPicture& picture, const char* pack = kFormsPack);
void CreateMenuButton(TMeshButton& button, const MenuPicture& picture, const char* pack = kFormsPack);
