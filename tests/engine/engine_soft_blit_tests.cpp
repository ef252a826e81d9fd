// The engine's own copies of pictures against SDL's software renderer: for random pictures (every kind of
// alpha), random places (fractional, half off the picture, clipped), random tints and both kinds of window
// picture (with and without an alpha channel), a quad the engine copies or turns itself gives the very pixels
// SDL gives for it, and the quads it leaves to SDL (mirrored, shaded) are recognised as such.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/soft_blit.h"
#include "engine/soft_rows.h"

namespace {
using eng::PlainCopyOf;
using eng::SoftBlit;
using eng::SoftPicture;

constexpr int kW = 160, kH = 120;

// A picture with opaque, transparent and half-transparent pixels, as sprites have; every other one mostly holes
// (long transparent runs with short visible ones, as a star layer or the frame around the field), which the
// engine's blend skips.
SoftPicture RandomPicture(std::mt19937& random, int w, int h) {
  SoftPicture picture;
  picture.w = w;
  picture.h = h;
  picture.argb.resize(size_t(w) * h);
  std::uniform_int_distribution<uint32_t> colour(0, 0xFFFFFF), kind(0, 3), alpha(1, 254), runLength(1, 40), coin(0, 1);
  const bool holes = coin(random);
  uint32_t left = 0, a = 0;
  for (uint32_t& pixel : picture.argb) {
    if (!holes || left == 0) {
      const uint32_t k = kind(random);
      a = k == 0 || (holes && coin(random)) ? 0 : k == 1 ? 255 : alpha(random);
      left = a == 0 ? runLength(random) : runLength(random) / 8 + 1;
    }
    --left;
    pixel = (a == 0 || a == 255 ? a : alpha(random)) << 24 | colour(random);
  }
  eng::FindVisibleRuns(picture);
  return picture;
}

SDL_Surface* RandomSurface(std::mt19937& random, Uint32 format) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
  std::uniform_int_distribution<uint32_t> any;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch)[x] = any(random);
  return surface;
}

std::vector<uint32_t> PixelsOf(const SDL_Surface* surface) {
  std::vector<uint32_t> pixels(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    std::memcpy(pixels.data() + y * kW, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch, kW * 4);
  return pixels;
}

// A quad as the engine hands it over: corners clockwise from the top left.
struct Quad {
  SDL_Vertex corners[4];
};

Quad QuadAt(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, SDL_Color colour) {
  Quad quad;
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1}, us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) quad.corners[i] = SDL_Vertex{{xs[i], ys[i]}, colour, {us[i], vs[i]}};
  return quad;
}

// SDL's software renderer draws the quad on a copy of the surface.
std::vector<uint32_t> DrawnBySdl(const SDL_Surface* base, const SoftPicture& picture, const Quad& quad, bool blend,
                                 const SDL_Rect* clip) {
  SDL_Surface* surface = SDL_DuplicateSurface(const_cast<SDL_Surface*>(base));
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, picture.w, picture.h);
  SDL_UpdateTexture(texture, nullptr, picture.argb.data(), picture.w * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderSetClipRect(renderer, clip);
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, texture, quad.corners, 4, indices, 6);
  SDL_RenderPresent(renderer);
  const std::vector<uint32_t> pixels = PixelsOf(surface);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return pixels;
}

std::vector<uint32_t> DrawnByTheEngine(const SDL_Surface* base, const SoftPicture& picture, const SDL_Rect& from,
                                       const SDL_Rect& to, bool blend, const SDL_Rect* clip, SDL_Color tint) {
  SDL_Surface* surface = SDL_DuplicateSurface(const_cast<SDL_Surface*>(base));
  SoftBlit(picture, from, to, surface, clip, blend, tint);
  const std::vector<uint32_t> pixels = PixelsOf(surface);
  SDL_FreeSurface(surface);
  return pixels;
}

TEST(SoftBlit, APlainCopyGivesTheSamePixelsAsSdlsSoftwareRenderer) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-40, kW + 10), fraction(0, 1);
  std::uniform_int_distribution<int> size(1, 70), coin(0, 1), pictureSize(1, 90);
  int copied = 0, blendedByRuns = 0;
  for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    for (int round = 0; round < 600; ++round) {
      // Rows eight pixels at a time (where this processor can) and four at a time, turn about.
      const bool wide = eng::UseWideRows(round % 2 == 0);
      const int pw = pictureSize(random), ph = pictureSize(random);
      const SoftPicture picture = RandomPicture(random, pw, ph);
      SDL_Surface* base = RandomSurface(random, format);
      // A part of the picture at its own size, at a place with or without fractions, as the engine's quads are.
      const int sx = std::uniform_int_distribution<int>(0, pw - 1)(random), sy = std::uniform_int_distribution<int>(0, ph - 1)(random);
      const int sw = std::uniform_int_distribution<int>(1, pw - sx)(random), sh = std::uniform_int_distribution<int>(1, ph - sy)(random);
      float x = place(random), y = place(random) * kH / kW;
      if (coin(random)) x = float(int(x)), y = float(int(y));
      const bool blend = coin(random);
      // Pictures come tinted or faded too: copies as well (the opening's light dims the background).
      std::uniform_int_distribution<int> channel(0, 255);
      SDL_Color colour = eng::kUntinted;
      if (coin(random)) colour = SDL_Color{Uint8(channel(random)), Uint8(channel(random)), Uint8(channel(random)), Uint8(channel(random))};
      if (coin(random)) colour.r = colour.g = colour.b = 255;   // a fade only
      const Quad quad = QuadAt(x, y, x + float(sw), y + float(sh), float(sx) / float(pw), float(sy) / float(ph),
                               float(sx + sw) / float(pw), float(sy + sh) / float(ph), colour);
      SDL_Rect clipBox{size(random) - 20, size(random) - 20, size(random) * 2, size(random) * 2};
      const SDL_Rect* clip = coin(random) ? &clipBox : nullptr;
      SDL_Rect from, to;
      SDL_Color tint;
      const std::vector<uint32_t> expected = DrawnBySdl(base, picture, quad, blend, clip);
      if (PlainCopyOf(quad.corners, pw, ph, kW, kH, from, to, tint)) {
        ++copied;
        if (blend && !picture.rowRuns.empty()) ++blendedByRuns;
        ASSERT_EQ(DrawnByTheEngine(base, picture, from, to, blend, clip, tint), expected)
            << "format " << SDL_GetPixelFormatName(format) << ", round " << round << (wide ? ", wide" : "") << ", at " << x << "," << y
            << ", tint " << int(tint.r) << " " << int(tint.g) << " " << int(tint.b) << " " << int(tint.a);
      }
      SDL_FreeSurface(base);
    }
  }
  eng::UseWideRows(true);
  EXPECT_GT(copied, 600);   // most of these quads are plain copies
  EXPECT_GT(blendedByRuns, 100);   // and many blends read only the visible runs of their picture
}

// A turned quad (flying fragments, the drone): the engine's two triangles against SDL's, pixel for pixel.
TEST(SoftBlit, ATurnedQuadGivesTheSamePixelsAsSdlsTriangles) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> angle(0, 6.2832f), place(-30, kW + 30), size(2, 60), fraction(0, 1);
  std::uniform_int_distribution<int> coin(0, 1), pictureSize(1, 50), channel(0, 255), clipSize(1, 140);
  int drawn = 0;
  for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    for (int round = 0; round < 500; ++round) {
      eng::UseWideRows(round % 2 == 0);
      const int pw = pictureSize(random), ph = pictureSize(random);
      const SoftPicture picture = RandomPicture(random, pw, ph);
      SDL_Surface* base = RandomSurface(random, format);
      const float cx = place(random), cy = place(random) * kH / kW, hw = size(random) / 2, hh = size(random) / 2;
      const float a = angle(random), c = std::cos(a), sn = std::sin(a);
      const bool blend = coin(random);
      SDL_Color colour = eng::kUntinted;
      if (blend && coin(random)) colour = SDL_Color{Uint8(channel(random)), Uint8(channel(random)), Uint8(channel(random)), Uint8(channel(random))};
      // A part of the picture or all of it, corners clockwise from the top left before the turn.
      const float u0 = coin(random) ? 0 : fraction(random) / 2, v0 = coin(random) ? 0 : fraction(random) / 2;
      const float u1 = coin(random) ? 1 : 0.5f + fraction(random) / 2, v1 = coin(random) ? 1 : 0.5f + fraction(random) / 2;
      Quad quad;
      const float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {-hh, -hh, hh, hh}, us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
      for (int i = 0; i < 4; ++i)
        quad.corners[i] = SDL_Vertex{{cx + xs[i] * c - ys[i] * sn, cy + xs[i] * sn + ys[i] * c}, colour, {us[i], vs[i]}};
      SDL_Rect clipBox{clipSize(random) - 20, clipSize(random) - 20, clipSize(random), clipSize(random)};
      const SDL_Rect* clip = coin(random) ? &clipBox : nullptr;
      const std::vector<uint32_t> expected = DrawnBySdl(base, picture, quad, blend, clip);
      SDL_Color tint;
      if (eng::TurnedQuadOf(quad.corners, tint)) {
        SDL_Surface* surface = SDL_DuplicateSurface(base);
        if (eng::SoftTurnedQuad(picture, quad.corners, surface, clip, blend, tint)) {
          ++drawn;
          ASSERT_EQ(PixelsOf(surface), expected) << "format " << SDL_GetPixelFormatName(format) << ", round " << round;
        }
        SDL_FreeSurface(surface);
      }
      SDL_FreeSurface(base);
    }
  }
  eng::UseWideRows(true);
  EXPECT_GT(drawn, 800);   // nearly every turned quad is the engine's
}

// A scaled picture (the balls, the panel's figures, the bat's flames at the bottom edge), inside the picture or
// past its edges, clipped or not: the engine's linear scaling (each into the memory of the one before) and copy
// against SDL's, pixel for pixel.
TEST(SoftBlit, AScaledCopyGivesTheSamePixelsAsSdl) {
  std::mt19937 random(13);
  std::uniform_real_distribution<float> scale(0.3f, 3.0f), fraction(0, 1), edgePlace(-30, 30);
  std::uniform_int_distribution<int> coin(0, 1), side(0, 5), pictureSize(2, 60), channel(0, 255), clipSize(1, 140);
  int drawn = 0, nothing = 0;
  SoftPicture scaled;
  for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    for (int round = 0; round < 600; ++round) {
      const int pw = pictureSize(random), ph = pictureSize(random);
      const SoftPicture picture = RandomPicture(random, pw, ph);
      SDL_Surface* base = RandomSurface(random, format);
      const float w = float(pw) * scale(random), h = float(ph) * scale(random);
      // Inside the picture (sides 4 and 5) or across one of its edges.
      float x = fraction(random) * (kW - w), y = fraction(random) * (kH - h);
      const int edge = side(random);
      if (edge == 0) x = edgePlace(random) - w / 2;
      if (edge == 1) x = kW + edgePlace(random) - w / 2;
      if (edge == 2) y = edgePlace(random) - h / 2;
      if (edge == 3) y = kH + edgePlace(random) - h / 2;
      if (coin(random)) x = float(int(x)), y = float(int(y));
      const bool blend = coin(random);
      SDL_Color colour = eng::kUntinted;
      if (coin(random)) colour = SDL_Color{Uint8(channel(random)), Uint8(channel(random)), Uint8(channel(random)), Uint8(channel(random))};
      const float u0 = coin(random) ? 0 : fraction(random) / 2, v0 = coin(random) ? 0 : fraction(random) / 2;
      const Quad quad = QuadAt(x, y, x + w, y + h, u0, v0, 1, 1, colour);
      SDL_Rect clipBox{clipSize(random) - 20, clipSize(random) - 20, clipSize(random), clipSize(random)};
      const SDL_Rect* clip = coin(random) ? &clipBox : nullptr;
      const std::vector<uint32_t> expected = DrawnBySdl(base, picture, quad, blend, clip);
      SDL_Rect from, to;
      SDL_Color tint;
      eng::ScaledCopyPlan plan;
      if (eng::ScaledCopyOf(quad.corners, pw, ph, kW, kH, from, to, tint)) {
        if (eng::PlanScaledCopy(from, to, pw, ph, base, clip, plan)) {
          ++drawn;
          ASSERT_TRUE(eng::ScaleLinearly(picture, plan.source, plan.w, plan.h, scaled));   // into the last one's memory
          ASSERT_FALSE(scaled.argb.empty());
          ASSERT_EQ(DrawnByTheEngine(base, scaled, SDL_Rect{0, 0, plan.w, plan.h}, plan.place, blend, clip, tint), expected)
              << "format " << SDL_GetPixelFormatName(format) << ", round " << round << ", at " << x << "," << y << " "
              << w << "x" << h;
        } else {
          ++nothing;
          ASSERT_EQ(PixelsOf(base), expected) << "SDL drew a copy planned as nothing, round " << round;
        }
      }
      SDL_FreeSurface(base);
    }
  }
  EXPECT_GT(drawn, 800);   // nearly all of them are drawn
  EXPECT_GT(nothing, 5);   // some lie wholly outside the clip
}

TEST(SoftBlit, QuadsThatAreNoPlainCopyAreLeftToSdl) {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Rect from, to;
  SDL_Color tint;
  struct Case { const char* what; Quad quad; bool plain; } cases[] = {
      {"a copy at its own size", QuadAt(10, 10, 42, 26, 0, 0, 1, 1, white), true},
      {"at a fraction of a pixel", QuadAt(10.5f, 10.25f, 42.5f, 26.25f, 0, 0, 1, 1, white), true},
      {"scaled", QuadAt(10, 10, 74, 26, 0, 0, 1, 1, white), false},
      {"mirrored", QuadAt(10, 10, 42, 26, 1, 0, 0, 1, white), false},
      {"faded", QuadAt(10, 10, 42, 26, 0, 0, 1, 1, SDL_Color{255, 255, 255, 128}), true},
      {"tinted", QuadAt(10, 10, 42, 26, 0, 0, 1, 1, SDL_Color{255, 0, 0, 255}), true},
      {"wholly off the picture", QuadAt(-50, 10, -18, 26, 0, 0, 1, 1, white), false},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainCopyOf(c.quad.corners, 32, 16, kW, kH, from, to, tint), c.plain) << c.what;
  Quad shaded = QuadAt(10, 10, 42, 26, 0, 0, 1, 1, white);
  shaded.corners[2].color.a = 100;
  EXPECT_FALSE(PlainCopyOf(shaded.corners, 32, 16, kW, kH, from, to, tint)) << "shaded";
  Quad turned = QuadAt(10, 10, 42, 26, 0, 0, 1, 1, white);
  turned.corners[1].position.y += 3;
  turned.corners[2].position.x -= 3;
  EXPECT_FALSE(PlainCopyOf(turned.corners, 32, 16, kW, kH, from, to, tint)) << "turned";
}

TEST(SoftBlit, OpaqueCopiesCoverARegionOnlyWhenNoPixelIsLeft) {
  const SDL_Rect region{0, 0, 800, 600};
  struct Case { const char* what; std::vector<SDL_Rect> boxes; bool covered; } cases[] = {
      {"nothing", {}, false},
      {"one box, all of it", {{0, 0, 800, 600}}, true},
      {"two halves of a scrolled layer", {{0, 0, 800, 217}, {0, 217, 800, 383}}, true},
      {"two halves a row apart", {{0, 0, 800, 217}, {0, 218, 800, 382}}, false},
      {"overlapping boxes", {{0, 0, 500, 600}, {300, 0, 500, 600}}, true},
      {"a corner left", {{0, 0, 800, 599}, {0, 599, 799, 1}}, false},
      {"four quarters", {{0, 0, 400, 300}, {400, 0, 400, 300}, {0, 300, 400, 300}, {400, 300, 400, 300}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::CoversWhole(c.boxes, region), c.covered) << c.what;
}

}  // namespace

// A glow is added byte by byte (blue, green, red: glow byte x colour >> 8, the colour up to 256) and stops at
// 255; the fourth byte stays. Rows of every length from 1 to 40, eight and four pixels at a time.
TEST(SoftBlit, AGlowAddsItsScaledColourAndStopsAtWhite) {
  std::mt19937 random(5);
  std::uniform_int_distribution<uint32_t> any;
  std::uniform_int_distribution<int> colour(0, 256);
  auto expected = [](uint32_t glow, uint32_t pixel, const int factors[3]) {
    uint32_t out = pixel & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
      const uint32_t sum = ((pixel >> (8 * c)) & 0xFF) + ((((glow >> (8 * c)) & 0xFF) * uint32_t(factors[c])) >> 8);
      out |= std::min<uint32_t>(sum, 255) << (8 * c);
    }
    return out;
  };
  for (bool wide : {true, false}) {
    eng::UseWideRows(wide);
    for (int count = 1; count <= 40; ++count) {
      const int factors[3] = {count == 1 ? 256 : colour(random), colour(random), count == 2 ? 0 : colour(random)};
      std::vector<uint32_t> glow(size_t(count) + 1), pixels(size_t(count) + 1);
      for (int i = 0; i <= count; ++i) glow[i] = any(random), pixels[i] = any(random);
      glow[0] = 0xFFFFFFFFu;   // the whole glow onto a white pixel and onto a black one
      pixels[0] = count % 2 ? 0xFFFFFFFFu : 0;
      std::vector<uint32_t> drawn = pixels;
      eng::AddGlowRow(glow.data(), drawn.data(), count, uint16_t(factors[0]), uint16_t(factors[1]), uint16_t(factors[2]));
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(drawn[i], expected(glow[i], pixels[i], factors)) << "pixel " << i << " of " << count << (wide ? ", wide" : "");
      EXPECT_EQ(drawn[count], pixels[count]) << "the pixel after the row stays";
    }
  }
  eng::UseWideRows(true);
}
