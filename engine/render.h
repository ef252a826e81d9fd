// What a frame draws: quads in drawing order, each a textured, coloured SDL vertex quad in picture pixels.
// Built from the store by render_scene.cpp, drawn by render_sdl.cpp on a window or a picture surface.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/internal.h"

namespace eng {

struct DrawQuad {
  TextureSource* source;                                // never null; its picture is decoded
  bool additive;                                        // particle glow; otherwise alpha blending
  SDL_Vertex corners[4];                                // clockwise from the top left of the picture
};

struct DrawList {
  std::vector<DrawQuad> quads;
  double pixels = 0;                                    // picture pixels covered by all quads (overdraw)
  uint64_t Hash() const;                                // changes whenever the picture would change
};

}  // namespace eng
