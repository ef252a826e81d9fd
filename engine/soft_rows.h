// One row of a picture onto one row of a 32-bit surface (red 0xFF0000, green 0xFF00, blue 0xFF), pixel for pixel
// as SDL's software renderer computes its copies and blends. SoftBlit draws every upright copy with these.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace eng {

// SDL's per-pixel alpha blit of one pixel, and its blend of a tinted one (see soft_rows.cpp).
uint32_t BlendPixel(uint32_t source, uint32_t surface);
uint32_t TintedBlendPixel(uint32_t source, uint32_t surface, SDL_Color tint, bool surfaceAlpha);

// `count` pixels from `from` onto `to`. A copy keeps only the bits of `keep` (the colour, on a surface without
// alpha); a tinted copy scales each channel by the tint; the blends as the pixels above.
void CopyRow(const uint32_t* from, uint32_t* to, int count, uint32_t keep);
void TintedCopyRow(const uint32_t* from, uint32_t* to, int count, SDL_Color tint, bool surfaceAlpha);
void BlendRow(const uint32_t* from, uint32_t* to, int count);
void TintedBlendRow(const uint32_t* from, uint32_t* to, int count, SDL_Color tint, bool surfaceAlpha);

// SDL's per-pixel alpha blit of a picture prepared once: each pixel's part of the blend that does not depend on the
// surface (`premultiplied`, each channel x a >> 8, the alpha channel's x 255) and the surface's weight (`inverse`,
// 255 - a; 0 for an opaque pixel, whose premultiplied part is the pixel itself; 256 for a transparent one, which
// keeps the surface as it is). The blend is then premultiplied + (surface x inverse >> 8), channel by channel:
// the same pixels as BlendRow's, with half the arithmetic and no case for transparent or opaque pixels.
void Premultiply(const uint32_t* from, uint32_t* premultiplied, uint16_t* inverse, int count);
void PremultipliedBlendRow(const uint32_t* premultiplied, const uint16_t* inverse, uint32_t* to, int count);

// A glow added to `count` pixels: each of its premultiplied colour bytes (blue, green, red, unused) scaled by
// the glow's colour (0 to 256: x c >> 8) and added to the pixel's, stopping at 255; the fourth byte stays.
void AddGlowRow(const uint32_t* glow, uint32_t* to, int count, uint16_t b, uint16_t g, uint16_t r);

// The rows go eight pixels at a time where the processor can (AVX2), four otherwise; the same pixels either way.
// Returns whether eight at a time is in use after the call (never where the processor cannot).
bool UseWideRows(bool wide);

}  // namespace eng
