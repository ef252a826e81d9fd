// Plain copies of pictures, computed as SDL's software renderer computes them (see soft_blit.h): the same
// float-to-integer steps from a quad to a blit, the same clipping, and the same arithmetic per pixel as its
// copy and its per-pixel alpha blit (the rows in soft_rows.cpp).
#include "engine/soft_blit.h"

#include "engine/soft_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

// The quad's one colour in `tint`; false when its corners differ (SDL then shades each pixel).
bool OneColour(const SDL_Vertex corners[4], SDL_Color& tint) {
  tint = corners[0].color;
  for (int i = 1; i < 4; ++i) {
    const SDL_Color& c = corners[i].color;
    if (c.r != tint.r || c.g != tint.g || c.b != tint.b || c.a != tint.a) return false;
  }
  return true;
}

// The part of the surface a draw may write: `clip` cut to the surface, or all of it. False: none.
bool ClipBounds(const SDL_Surface* surface, const SDL_Rect* clip, SDL_Rect& bounds) {
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  bounds = whole;
  return !clip || SDL_IntersectRect(clip, &whole, &bounds);
}

// Where SDL's software renderer copies an upright quad from and to, at any scale (see PlainCopyOf).
bool CopyBoxesOf(const SDL_Vertex corners[4], int textureW, int textureH, int surfaceW, int surfaceH, SDL_Rect& from,
                 SDL_Rect& to, SDL_Color& tint) {
  const SDL_FPoint &p0 = corners[0].position, &p1 = corners[1].position, &p2 = corners[2].position,
                   &p3 = corners[3].position;
  const SDL_FPoint &t0 = corners[0].tex_coord, &t1 = corners[1].tex_coord, &t2 = corners[2].tex_coord,
                   &t3 = corners[3].tex_coord;
  // Upright, clockwise from the top left, the picture not turned in it.
  if (p1.y != p0.y || p1.x != p2.x || p3.y != p2.y || p3.x != p0.x || !(p0.x < p2.x) || !(p0.y < p2.y)) return false;
  if (t1.y != t0.y || t1.x != t2.x || t3.y != t2.y || t3.x != t0.x) return false;
  if (!OneColour(corners, tint)) return false;
  // The source box as SDL reads it off the texture coordinates of the top-left and bottom-right corners
  // (float times int, truncated), then cut to the texture.
  SDL_Rect source;
  source.x = int(t0.x * textureW);
  source.y = int(t0.y * textureH);
  source.w = int(t2.x * textureW - source.x);
  source.h = int(t2.y * textureH - source.y);
  if (source.w <= 0 || source.h <= 0) return false;   // nothing, a fill or a mirrored copy: SDL's own business
  const SDL_Rect texture{0, 0, textureW, textureH};
  if (!SDL_IntersectRect(&source, &texture, &from)) return false;
  const SDL_FRect place{p0.x, p0.y, p2.x - p0.x, p2.y - p0.y};
  const SDL_FRect view{0, 0, float(surfaceW), float(surfaceH)};
  if (!SDL_HasIntersectionF(&place, &view)) return false;
  to = SDL_Rect{int(place.x), int(place.y), int(place.w), int(place.h)};
  return true;
}
}  // namespace

bool PlainCopyOf(const SDL_Vertex corners[4], int textureW, int textureH, int surfaceW, int surfaceH, SDL_Rect& from,
                 SDL_Rect& to, SDL_Color& tint) {
  return CopyBoxesOf(corners, textureW, textureH, surfaceW, surfaceH, from, to, tint) && from.w == to.w &&
         from.h == to.h;
}

bool ScaledCopyOf(const SDL_Vertex corners[4], int textureW, int textureH, int surfaceW, int surfaceH, SDL_Rect& from,
                  SDL_Rect& to, SDL_Color& tint) {
  return CopyBoxesOf(corners, textureW, textureH, surfaceW, surfaceH, from, to, tint) &&
         (from.w != to.w || from.h != to.h) && to.w > 0 && to.h > 0;
}

bool PlanScaledCopy(SDL_Rect from, SDL_Rect to, int textureW, int textureH, const SDL_Surface* surface,
                    const SDL_Rect* clip, ScaledCopyPlan& plan) {
  // A place past the surface's edges: the whole source box scaled to the place's size, then copied and clipped.
  if (to.x < 0 || to.y < 0 || to.x + to.w > surface->w || to.y + to.h > surface->h) {
    plan = ScaledCopyPlan{from, to.w, to.h, to};
    return true;
  }
  // Otherwise SDL's scaled blit: both boxes clipped (in doubles, by the picture and by the clip), rounded, and
  // the clipped source box scaled to the clipped place's size.
  SDL_Rect bounds;
  if (!ClipBounds(surface, clip, bounds)) return false;
  const double scaleW = double(to.w) / from.w, scaleH = double(to.h) / from.h;
  double srcX0 = from.x, srcY0 = from.y, srcX1 = srcX0 + from.w, srcY1 = srcY0 + from.h;
  double dstX0 = to.x, dstY0 = to.y, dstX1 = dstX0 + to.w, dstY1 = dstY0 + to.h;
  if (srcX0 < 0) dstX0 -= srcX0 * scaleW, srcX0 = 0;
  if (srcX1 > textureW) dstX1 -= (srcX1 - textureW) * scaleW, srcX1 = textureW;
  if (srcY0 < 0) dstY0 -= srcY0 * scaleH, srcY0 = 0;
  if (srcY1 > textureH) dstY1 -= (srcY1 - textureH) * scaleH, srcY1 = textureH;
  dstX0 -= bounds.x, dstX1 -= bounds.x, dstY0 -= bounds.y, dstY1 -= bounds.y;
  if (dstX0 < 0) srcX0 -= dstX0 / scaleW, dstX0 = 0;
  if (dstX1 > bounds.w) srcX1 -= (dstX1 - bounds.w) / scaleW, dstX1 = bounds.w;
  if (dstY0 < 0) srcY0 -= dstY0 / scaleH, dstY0 = 0;
  if (dstY1 > bounds.h) srcY1 -= (dstY1 - bounds.h) / scaleH, dstY1 = bounds.h;
  dstX0 += bounds.x, dstX1 += bounds.x, dstY0 += bounds.y, dstY1 += bounds.y;
  SDL_Rect source{int(std::round(srcX0)), int(std::round(srcY0)), int(std::round(srcX1 - srcX0)),
                  int(std::round(srcY1 - srcY0))};
  SDL_Rect place{int(std::round(dstX0)), int(std::round(dstY0)), int(std::round(dstX1 - dstX0)),
                 int(std::round(dstY1 - dstY0))};
  const SDL_Rect texture{0, 0, textureW, textureH};
  SDL_IntersectRect(&texture, &source, &source);
  SDL_IntersectRect(&bounds, &place, &place);
  if (place.w == 0 || place.h == 0 || source.w <= 0 || source.h <= 0) return false;
  plan = ScaledCopyPlan{source, place.w, place.h, place};
  return true;
}

bool ScaleLinearly(const SoftPicture& picture, SDL_Rect from, int w, int h, SoftPicture& out) {
  out.w = w;
  out.h = h;
  out.argb.resize(size_t(w) * h);   // every pixel is written: a buffer of the same size is reused as it stands
  out.rowRuns.clear();
  out.visible.clear();
  out.runPremultiplied.clear();
  out.runInverse.clear();
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.argb.data()), picture.w,
                                                           picture.h, 32, picture.w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormatFrom(out.argb.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect whole{0, 0, w, h};
  const bool scaled = source && target && SDL_SoftStretchLinear(source, &from, target, &whole) == 0;
  SDL_FreeSurface(source);
  SDL_FreeSurface(target);
  if (!scaled) out = {};
  return scaled;
}

bool TurnedQuadOf(const SDL_Vertex corners[4], SDL_Color& tint) {
  if (!OneColour(corners, tint)) return false;
  // SDL's test of the second triangle (0 2 3) against the first (0 1 2): the top-left corner A, the
  // bottom-right B, the third corners C (of this one) and C2 (of the first), and whether both triangles have
  // their right angle at an axis-aligned corner.
  auto x = [&](int k) { return corners[k].position.x; };
  auto y = [&](int k) { return corners[k].position.y; };
  const int k0 = 0, k1 = 2, k2 = 3;
  int a, b;
  if (x(k0) <= x(k1) && y(k0) <= y(k1)) a = x(k0) <= x(k2) && y(k0) <= y(k2) ? k0 : k2;
  else a = x(k1) <= x(k2) && y(k1) <= y(k2) ? k1 : k2;
  if (x(k0) >= x(k1) && y(k0) >= y(k1)) b = x(k0) >= x(k2) && y(k0) >= y(k2) ? k0 : k2;
  else b = x(k1) >= x(k2) && y(k1) >= y(k2) ? k1 : k2;
  const int c = k0 != a && k0 != b ? k0 : k1 != a && k1 != b ? k1 : k2;
  const int c2 = 0 != a && 0 != b ? 0 : 1 != a && 1 != b ? 1 : 2;
  auto rightAngled = [&](int third) {
    return (x(a) == x(third) && y(b) == y(third)) || (y(a) == y(third) && x(b) == x(third));
  };
  return !(rightAngled(c) && rightAngled(c2));
}

namespace {

// One triangle as SDL's software renderer rasterises it: corners at whole pixels (the fractions cut off) in
// fixed point with one bit, pixel centres inside by the top-left rule, and each pixel's picture point
// interpolated from the corners' (the largest ones moved in by one), rounding towards zero.
struct TrianglePoint {
  int x, y;                                       // fixed point
  int u, v;                                       // picture pixels
};

int Cross(const TrianglePoint& a, const TrianglePoint& b, int cx, int cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool IsTopLeft(const TrianglePoint& a, const TrianglePoint& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// The picture points SDL reads a triangle's pixels between: the largest moved in by one.
void MoveInLargest(TrianglePoint& d0, TrianglePoint& d1, TrianglePoint& d2) {
  const int maxU = std::max({d0.u, d1.u, d2.u}), maxV = std::max({d0.v, d1.v, d2.v});
  const int minU = std::min({d0.u, d1.u, d2.u}), minV = std::min({d0.v, d1.v, d2.v});
  for (TrianglePoint* p : {&d0, &d1, &d2}) {
    if (maxU > minU && p->u == maxU) --p->u;
    if (maxV > minV && p->v == maxV) --p->v;
  }
}

bool InsidePicture(const SoftPicture& picture, const TrianglePoint& p) {
  return p.u >= 0 && p.v >= 0 && p.u < picture.w && p.v < picture.h;
}

// n / d rounded down, for a positive d.
int64_t FloorDiv(int64_t n, int64_t d) { return n / d - (n % d != 0 && n < 0); }

// n / d for a positive d as a floored quotient and a remainder in [0, d), stepped by another such pair.
struct Carried {
  int64_t quotient, remainder;
  Carried(int64_t n, int64_t d) : quotient(n / d), remainder(n % d) {
    if (remainder < 0) --quotient, remainder += d;
  }
  void Add(const Carried& step, int64_t d) {
    quotient += step.quotient;
    remainder += step.remainder;
    if (remainder >= d) ++quotient, remainder -= d;
  }
};

// Asks for the part of the picture two triangles read, row by row, before they read it. A turned picture reads it
// along its slant, where the processor foresees nothing, and a small picture drawn once a frame has left the
// caches by then (the frame's background streams through them): each of its lines would be waited for in turn.
void PrefetchPart(const SoftPicture& picture, const std::array<TrianglePoint, 3> (&triangles)[2]) {
  int u0 = picture.w, u1 = 0, v0 = picture.h, v1 = 0;
  for (const auto& triangle : triangles)
    for (const TrianglePoint& p : triangle) {
      u0 = std::min(u0, p.u), u1 = std::max(u1, p.u);
      v0 = std::min(v0, p.v), v1 = std::max(v1, p.v);
    }
  constexpr int kLinePixels = 16;                       // 64 bytes
  for (int v = v0; v <= v1; ++v) {
    const uint32_t* row = picture.argb.data() + size_t(v) * picture.w;
    for (int u = u0; u <= u1; u += kLinePixels) __builtin_prefetch(row + u);
    __builtin_prefetch(row + u1);
  }
}

// Draws a triangle whose picture points MoveInLargest has already moved in (it moves none of the corners). Each
// row's picture pixels are gathered first, then drawn by `row` (from, to, count) as an upright copy's are.
template <typename Row>
void DrawTriangle(const TrianglePoint& d0, const TrianglePoint& d1, const TrianglePoint& d2,
                  const SoftPicture& picture, SDL_Surface* surface, const SDL_Rect& bounds, Row row) {
  int area = Cross(d0, d1, d2.x, d2.y);
  if (area == 0) return;
  const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
  const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
  SDL_Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
  SDL_IntersectRect(&box, &bounds, &box);          // an empty box draws nothing
  if (box.w <= 0 || box.h <= 0) return;
  const bool clockwise = area > 0;
  area = std::abs(area);
  const int sign = clockwise ? 1 : -1;
  const int stepX0 = sign * ((d1.y - d2.y) << 1), stepX1 = sign * ((d2.y - d0.y) << 1), stepX2 = sign * ((d0.y - d1.y) << 1);
  const int stepY0 = sign * ((d2.x - d1.x) << 1), stepY1 = sign * ((d0.x - d2.x) << 1), stepY2 = sign * ((d1.x - d0.x) << 1);
  const int px = (box.x << 1) + 1, py = (box.y << 1) + 1;   // the first pixel's centre
  int row0 = sign * Cross(d1, d2, px, py), row1 = sign * Cross(d2, d0, px, py), row2 = sign * Cross(d0, d1, px, py);
  const int bias0 = IsTopLeft(d1, d2, clockwise) ? 0 : -1, bias1 = IsTopLeft(d2, d0, clockwise) ? 0 : -1,
            bias2 = IsTopLeft(d0, d1, clockwise) ? 0 : -1;
  const int64_t du0 = d0.u - d2.u, du1 = d1.u - d2.u, dv0 = d0.v - d2.v, dv1 = d1.v - d2.v;
  // In 32 bits, as SDL multiplies them (no picture of the game comes near their limit).
  const int64_t u2 = int32_t(uint32_t(d2.u) * uint32_t(area)), v2 = int32_t(uint32_t(d2.v) * uint32_t(area));
  // Along a row each picture point's numerator grows by the same step: its quotient by the area is carried
  // with the remainder instead of dividing at every pixel. Inside the triangle the numerators are never
  // negative, so the carried floor is SDL's truncated quotient.
  const int64_t stepNu = stepX0 * du0 + stepX1 * du1, stepNv = stepX0 * dv0 + stepX1 * dv1;
  const Carried stepU(stepNu, area), stepV(stepNv, area);
  for (int y = 0; y < box.h; ++y) {
    uint32_t* target = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(box.y + y) * surface->pitch) + box.x;
    // The row's pixels inside all three edges (each edge's value grows by its step along the row): from `first`
    // to `last`, so that the pixels of the box outside the triangle cost nothing.
    int first = 0, last = box.w - 1;
    auto inside = [&](int64_t w, int64_t step, int bias) {   // w + x step + bias >= 0
      if (step > 0) first = int(std::max<int64_t>(first, -FloorDiv(w + bias, step)));
      else if (step < 0) last = int(std::min<int64_t>(last, FloorDiv(w + bias, -step)));
      else if (w + bias < 0) last = -1;
    };
    inside(row0, stepX0, bias0);
    inside(row1, stepX1, bias1);
    inside(row2, stepX2, bias2);
    if (first <= last) {
      Carried u(row0 * du0 + row1 * du1 + u2 + first * stepNu, area), v(row0 * dv0 + row1 * dv1 + v2 + first * stepNv, area);
      constexpr int kGathered = 256;
      uint32_t gathered[kGathered];
      for (int x = first; x <= last;) {
        const int count = std::min(kGathered, last + 1 - x);
        for (int k = 0; k < count; ++k, u.Add(stepU, area), v.Add(stepV, area))
          gathered[k] = picture.argb[size_t(v.quotient) * picture.w + size_t(u.quotient)];
        row(gathered, target + x, count);
        x += count;
      }
    }
    row0 += stepY0;
    row1 += stepY1;
    row2 += stepY2;
  }
}

}  // namespace

bool SoftTurnedQuad(const SoftPicture& picture, const SDL_Vertex corners[4], SDL_Surface* surface,
                    const SDL_Rect* clip, bool blend, SDL_Color tint) {
  SDL_Rect bounds;
  if (!ClipBounds(surface, clip, bounds)) return true;
  TrianglePoint points[4];
  for (int i = 0; i < 4; ++i) {
    const SDL_Vertex& corner = corners[i];
    points[i] = TrianglePoint{int(corner.position.x * 1.0f) * 2, int(corner.position.y * 1.0f) * 2,
                              int(corner.tex_coord.x * float(picture.w)), int(corner.tex_coord.y * float(picture.h))};
  }
  // Each triangle has its own copy of the corners, as SDL queues them. Both are checked before either is drawn:
  // a quad SDL would read outside the picture for is SDL's.
  std::array<TrianglePoint, 3> triangles[2] = {{points[0], points[1], points[2]}, {points[0], points[2], points[3]}};
  for (auto& [a, b, c] : triangles) {
    MoveInLargest(a, b, c);
    if (!InsidePicture(picture, a) || !InsidePicture(picture, b) || !InsidePicture(picture, c)) return false;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return true;
  PrefetchPart(picture, triangles);
  const bool surfaceAlpha = surface->format->Amask != 0;
  const uint32_t keep = surfaceAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
  for (const auto& [a, b, c] : triangles) {
    if (blend)
      DrawTriangle(a, b, c, picture, surface, bounds, [&](const uint32_t* from, uint32_t* to, int count) {
        TintedBlendRow(from, to, count, tint, surfaceAlpha);
      });
    else
      DrawTriangle(a, b, c, picture, surface, bounds,
                   [&](const uint32_t* from, uint32_t* to, int count) { CopyRow(from, to, count, keep); });
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

void SoftBlit(const SoftPicture& picture, SDL_Rect from, SDL_Rect to, SDL_Surface* surface, const SDL_Rect* clip,
              bool blend, SDL_Color tint) {
  SDL_Rect bounds;
  if (!ClipBounds(surface, clip, bounds)) return;
  // Cut to the picture, then to the clip, moving the other side along as SDL does.
  int sx = from.x, sy = from.y, w = from.w, h = from.h;
  if (sx < 0) {
    w += sx;
    to.x -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    to.y -= sy;
    sy = 0;
  }
  w = std::min(w, picture.w - sx);
  h = std::min(h, picture.h - sy);
  if (int d = bounds.x - to.x; d > 0) {
    w -= d;
    to.x += d;
    sx += d;
  }
  if (int d = to.x + w - bounds.x - bounds.w; d > 0) w -= d;
  if (int d = bounds.y - to.y; d > 0) {
    h -= d;
    to.y += d;
    sy += d;
  }
  if (int d = to.y + h - bounds.y - bounds.h; d > 0) h -= d;
  if (w <= 0 || h <= 0) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const bool surfaceAlpha = surface->format->Amask != 0;
  const uint32_t keep = surfaceAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
  const bool tinted = !IsUntinted(tint);
  auto blendRow = [&](const uint32_t* source, uint32_t* target, int count) {
    if (tinted)
      TintedBlendRow(source, target, count, tint, surfaceAlpha);
    else
      BlendRow(source, target, count);
  };
  // A tinted blend clears the unused byte of a surface without alpha even under a hole: such a blend reads all.
  const bool byRuns = blend && !picture.rowRuns.empty() && (!tinted || surfaceAlpha);
  for (int y = 0; y < h; ++y) {
    const uint32_t* source = picture.argb.data() + size_t(sy + y) * picture.w + sx;
    uint32_t* target = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(to.y + y) * surface->pitch) + to.x;
    if (byRuns) {
      for (uint32_t k = picture.rowRuns[sy + y]; k < picture.rowRuns[sy + y + 1]; ++k) {
        const SoftPicture::Run run = picture.visible[k];
        if (run.from >= sx + w) break;
        const int x0 = std::max<int>(run.from, sx), x1 = std::min<int>(run.to, sx + w);
        if (x0 >= x1) continue;
        if (tinted)   // on a surface with alpha only (see byRuns): from the picture itself
          TintedBlendRow(source + (x0 - sx), target + (x0 - sx), x1 - x0, tint, surfaceAlpha);
        else
          PremultipliedBlendRow(picture.runPremultiplied.data() + run.first + (x0 - run.from),
                                picture.runInverse.data() + run.first + (x0 - run.from), target + (x0 - sx), x1 - x0);
      }
    } else if (blend)
      blendRow(source, target, w);
    else if (tinted)
      TintedCopyRow(source, target, w, tint, surfaceAlpha);
    else
      CopyRow(source, target, w, keep);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void FindVisibleRuns(SoftPicture& picture) {
  picture.rowRuns.clear();
  picture.visible.clear();
  picture.runPremultiplied.clear();
  picture.runInverse.clear();
  if (picture.w > 0xFFFF) return;
  constexpr int kShortestHole = 16;   // a shorter hole is read through: a run of its own costs more than that
  std::vector<uint32_t> rowRuns;
  std::vector<SoftPicture::Run> visible;
  rowRuns.reserve(size_t(picture.h) + 1);
  size_t read = 0;
  auto hole = [](uint32_t pixel) { return (pixel >> 24) == 0; };
  for (int y = 0; y < picture.h; ++y) {
    rowRuns.push_back(uint32_t(visible.size()));
    const uint32_t* row = picture.argb.data() + size_t(y) * picture.w;
    int x = 0;
    while (x < picture.w) {
      while (x < picture.w && hole(row[x])) ++x;
      if (x == picture.w) break;
      const int from = x;
      int to = x;
      while (x < picture.w) {
        if (!hole(row[x])) {
          to = ++x;
          continue;
        }
        const int holeFrom = x;
        while (x < picture.w && hole(row[x])) ++x;
        if (x - holeFrom >= kShortestHole) break;
      }
      visible.push_back({uint16_t(from), uint16_t(to), uint32_t(read)});
      read += size_t(to - from);
    }
  }
  rowRuns.push_back(uint32_t(visible.size()));
  // Half or more read anyway: the runs (and their copy of the pixels) would not pay.
  if (read * 2 > size_t(picture.w) * picture.h) return;
  picture.runPremultiplied.resize(read);
  picture.runInverse.resize(read);
  for (int y = 0; y < picture.h; ++y)
    for (uint32_t k = rowRuns[size_t(y)]; k < rowRuns[size_t(y) + 1]; ++k) {
      const uint32_t* row = picture.argb.data() + size_t(y) * picture.w;
      Premultiply(row + visible[k].from, picture.runPremultiplied.data() + visible[k].first,
                  picture.runInverse.data() + visible[k].first, visible[k].to - visible[k].from);
    }
  picture.rowRuns = std::move(rowRuns);
  picture.visible = std::move(visible);
}

bool CoversWhole(std::span<const SDL_Rect> boxes, const SDL_Rect& whole) {
  if (boxes.empty()) return false;
  // The boxes' edges cut `whole` into cells; each cell must lie in some box. A frame has a few opaque copies.
  std::vector<int> xs{whole.x, whole.x + whole.w}, ys{whole.y, whole.y + whole.h};
  for (const SDL_Rect& box : boxes) {
    xs.insert(xs.end(), {box.x, box.x + box.w});
    ys.insert(ys.end(), {box.y, box.y + box.h});
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    if (ys[i] == ys[i + 1] || ys[i] < whole.y || ys[i + 1] > whole.y + whole.h) continue;
    for (size_t j = 0; j + 1 < xs.size(); ++j) {
      if (xs[j] == xs[j + 1] || xs[j] < whole.x || xs[j + 1] > whole.x + whole.w) continue;
      const bool inBox = std::any_of(boxes.begin(), boxes.end(), [&](const SDL_Rect& box) {
        return box.x <= xs[j] && xs[j + 1] <= box.x + box.w && box.y <= ys[i] && ys[i + 1] <= box.y + box.h;
      });
      if (!inBox) return false;
    }
  }
  return true;
}

}  // namespace eng
