// Plain copies of a picture into a 32-bit picture in memory, done by the engine instead of SDL's software
// renderer: the quads of most frames (backgrounds, blocks, the frame around the field, the bat) are copies of
// a picture at its own size, and SDL spends most of a frame in its general per-pixel blitters on them. These
// give the very same pixels as SDL's software renderer for those quads; anything else (scaled, turned,
// mirrored, tinted, added) stays with SDL.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

// A picture's pixels in SDL's ARGB8888 order, as its texture would hold them.
struct SoftPicture {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
  // Where a blend must read it: row y's runs of pixels that are not all transparent are
  // visible[rowRuns[y]] .. visible[rowRuns[y + 1]] (a blend leaves the surface alone under the rest), their
  // pixels also kept one run after another, premultiplied for the blend (Premultiply), read in one stream.
  // Empty: read every pixel. A star layer or the frame around the field is mostly holes.
  struct Run {
    uint16_t from, to;                                  // columns, `to` past the last
    uint32_t first;                                     // where the pixel at `from` is in the premultiplied runs
  };
  std::vector<uint32_t> rowRuns;
  std::vector<Run> visible;
  std::vector<uint32_t> runPremultiplied;
  std::vector<uint16_t> runInverse;
};

// Notes the picture's visible runs when they are under half of it; leaves them empty otherwise.
void FindVisibleRuns(SoftPicture& picture);

constexpr SDL_Color kUntinted{255, 255, 255, 255};
inline bool IsUntinted(SDL_Color tint) { return tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255; }

// Where SDL's software renderer puts a quad of RenderGeometry (corners clockwise from the top left, indices
// 0 1 2 0 2 3) of a w x h texture on a surfaceW x surfaceH picture, when it draws it as a copy at the
// picture's own size: the source box in the texture, the place on the picture before clipping, and the
// quad's one colour (`tint`, kUntinted for none). False when SDL would scale, turn or mirror it, shade it
// from corner to corner, or draw nothing.
bool PlainCopyOf(const SDL_Vertex corners[4], int textureW, int textureH, int surfaceW, int surfaceH, SDL_Rect& from,
                 SDL_Rect& to, SDL_Color& tint);

// Where SDL's software renderer puts such a quad when it scales it (upright, not mirrored, one colour): the
// source box, the place before clipping (at least a pixel each way) and the tint. False for any other quad.
bool ScaledCopyOf(const SDL_Vertex corners[4], int textureW, int textureH, int surfaceW, int surfaceH, SDL_Rect& from,
                  SDL_Rect& to, SDL_Color& tint);

// How SDL draws such a scaled copy on the surface, clipped by `clip` (or none): `source` of the picture scaled to
// w x h (ScaleLinearly), then copied whole to `place` as SoftBlit copies, with the same clip. False when SDL
// draws nothing.
struct ScaledCopyPlan {
  SDL_Rect source;
  int w, h;
  SDL_Rect place;
};
bool PlanScaledCopy(SDL_Rect from, SDL_Rect to, int textureW, int textureH, const SDL_Surface* surface,
                    const SDL_Rect* clip, ScaledCopyPlan& plan);

// `from` of the picture scaled to w x h as SDL's linear stretch scales it, into `out` (whose memory is reused when
// it has the size already); false, and `out` empty, when SDL cannot.
bool ScaleLinearly(const SoftPicture& picture, SDL_Rect from, int w, int h, SoftPicture& out);

// Copies `from` of the picture to `to` on the surface (32-bit, red 0xFF0000, green 0xFF00, blue 0xFF), clipped
// by `clip` and the surface as SDL clips a blit. `blend`: blended by the picture's alpha as SDL's alpha blits
// do, the picture tinted by `tint` (colour and alpha); otherwise copied, tinted as SDL tints a copy (the alpha
// kept only where the surface has an alpha channel).
void SoftBlit(const SoftPicture& picture, SDL_Rect from, SDL_Rect to, SDL_Surface* surface, const SDL_Rect* clip,
              bool blend, SDL_Color tint = kUntinted);

// Whether SDL's software renderer draws the quad (as above) as its two triangles (0 1 2, 0 2 3), turned or
// otherwise not upright, rather than as a rectangle; with `tint`, its one colour. False also when the corners'
// colours differ (SDL then shades each pixel).
bool TurnedQuadOf(const SDL_Vertex corners[4], SDL_Color& tint);

// Draws such a quad of a textureW x textureH picture on the surface (as SoftBlit's), clipped by `clip` and the
// surface, pixel for pixel as SDL's triangles: `blend` as SDL's blend of a tinted picture, otherwise copied
// (untinted only). False, drawing nothing, when SDL would read outside the picture (the engine leaves it to SDL).
bool SoftTurnedQuad(const SoftPicture& picture, const SDL_Vertex corners[4], SDL_Surface* surface,
                    const SDL_Rect* clip, bool blend, SDL_Color tint);

// Whether the boxes together cover every pixel of `whole` (each box inside it).
bool CoversWhole(std::span<const SDL_Rect> boxes, const SDL_Rect& whole);

}  // namespace eng
