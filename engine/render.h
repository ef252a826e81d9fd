// What a frame draws: quads in drawing order, each a textured, coloured SDL vertex quad in picture pixels.
// Built from the store by render_scene.cpp, drawn by render_sdl.cpp on a window or a picture surface.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/internal.h"

namespace eng {

enum class Blend : uint8_t { Alpha, Add, Opaque };   // Opaque: fully opaque pixels, copied without blending

struct DrawQuad {
  TextureSource* source;                                // its picture is decoded; null = the glow layer
  Blend blend;
  SDL_Vertex corners[4];                                // clockwise from the top left of the picture
};

// A glowing particle: drawn by the engine itself into one additive layer, because thousands of tiny quads
// cost far more in a renderer's per-quad set-up than in their few pixels.
struct GlowSprite {
  const TextureSource* source;
  const Image* image;
  float x0, y0, x1, y1;                                 // picture pixels
  uint16_t r, g, b;                                     // colour x alpha x brightness, 0..256
};

struct DrawList {
  std::vector<DrawQuad> quads;
  std::vector<GlowSprite> glows;                        // drawn where the quad with no source stands
  float glowX0 = 0, glowY0 = 0, glowX1 = 0, glowY1 = 0; // the box of all glows, inside the picture
  double pixels = 0;                                    // picture pixels covered by all quads (overdraw)
  uint64_t Hash() const;                                // changes whenever the picture would change
};

}  // namespace eng
