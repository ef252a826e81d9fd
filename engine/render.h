// What a frame draws: quads in drawing order, each a textured, coloured SDL vertex quad in picture pixels.
// Built from the store by render_scene.cpp, drawn by render_sdl.cpp on a window or a picture surface.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/internal.h"
#include "engine/picture_place.h"

namespace eng {

enum class Blend : uint8_t { Alpha, Add, Opaque };   // Opaque: fully opaque pixels, copied without blending

struct DrawQuad {
  TextureSource* source;                                // its picture is decoded; null = the glow layer
  Blend blend;
  SDL_Vertex corners[4];                                // clockwise from the top left of the picture
  SDL_Rect box;                                         // the picture pixels it may touch, inside the picture
  bool clipsExactly;                                    // drawn in parts, it gives the same pixels as drawn whole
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

// The picture in tiles: a tile's hash sums up everything drawn over it, in order, so a window whose pixels
// stay between frames (the software renderer's) redraws and presents only the tiles whose hash changed.
constexpr int kTile = 32;
constexpr int kTilesX = (kScreenW + kTile - 1) / kTile, kTilesY = (kScreenH + kTile - 1) / kTile;
using TileHashes = std::array<uint64_t, kTilesX * kTilesY>;
void HashTiles(const DrawList& list, TileHashes& out);
using TileMask = std::array<bool, kTilesX * kTilesY>;
TileMask ChangedTiles(const TileHashes& before, const TileHashes& after);
// A quad that does not clip exactly and reaches a changed tile is drawn whole: every tile it covers changes.
void WidenToWholeQuads(const DrawList& list, TileMask& changed);
// The changed tiles joined into few rectangles of picture pixels (none when nothing changed).
std::vector<SDL_Rect> RegionsOf(const TileMask& changed);

// The picture in a window of another size (picture_scale.cpp).
EnginePicturePlace PlacePicture(int width, int height);
// The window pixels that show the picture's `box` (with the neighbours that smoothing lets it reach).
SDL_Rect ScaledBox(const EnginePicturePlace& place, const SDL_Rect& box);
// Writes the window pixels of `area` (clipped to the picture's place) from the 800 x 600 picture; both hold
// 32-bit pixels of one layout, `windowPitch` in pixels.
void ScalePicture(const uint32_t* picture, uint32_t* window, int windowPitch, const EnginePicturePlace& place,
                  const SDL_Rect& area);

}  // namespace eng
