// Which parts of the picture changed since the last drawn frame: a menu whose only motion is one glowing
// button costs the pixels of that button, not a whole frame.
#include <algorithm>
#include <cstring>

#include "engine/render.h"

namespace eng {

namespace {

constexpr uint64_t kEmptyTile = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;

// Eight bytes a step (a frame hashes every quad's corners, some 80 bytes each), each step folding the high bits
// back down so that a change anywhere in a word reaches every bit of the hash.
uint64_t Mix(uint64_t hash, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (; size >= 8; size -= 8, bytes += 8) {
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    hash = (hash ^ word) * kPrime;
    hash ^= hash >> 29;
  }
  for (; size > 0; --size) hash = (hash ^ *bytes++) * kPrime;
  return hash;
}

// Folds `hash` into every tile that the pixel box touches; the order of folding is the drawing order.
void FoldInto(TileHashes& tiles, const SDL_Rect& box, uint64_t hash) {
  if (box.w <= 0 || box.h <= 0) return;
  int tx0 = box.x / kTile, ty0 = box.y / kTile;
  int tx1 = std::min(kTilesX - 1, (box.x + box.w - 1) / kTile), ty1 = std::min(kTilesY - 1, (box.y + box.h - 1) / kTile);
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) {
      uint64_t& tile = tiles[size_t(ty) * kTilesX + tx];
      tile = (tile ^ hash) * kPrime + (hash >> 29);
    }
}

SDL_Rect GlowBox(const GlowSprite& glow) {
  int left = std::max(0, int(glow.x0) - 1), top = std::max(0, int(glow.y0) - 1);
  int right = std::min(kScreenW, int(glow.x1) + 2), bottom = std::min(kScreenH, int(glow.y1) + 2);
  return SDL_Rect{left, top, right - left, bottom - top};
}

}  // namespace

void HashTiles(const DrawList& list, TileHashes& out) {
  out.fill(kEmptyTile);
  for (const DrawQuad& quad : list.quads) {
    if (!quad.source) {   // the glow layer: each glow counts where it lies
      for (const GlowSprite& glow : list.glows) {
        uint64_t hash = Mix(kEmptyTile, &glow.source, sizeof glow.source);
        hash = Mix(hash, &glow.x0, sizeof glow.x0 * 4);
        hash = Mix(hash, &glow.r, sizeof glow.r * 3);
        FoldInto(out, GlowBox(glow), hash);
      }
      continue;
    }
    uint64_t hash = Mix(kEmptyTile, &quad.source->serial, sizeof quad.source->serial);
    hash = Mix(hash, &quad.blend, sizeof quad.blend);
    hash = Mix(hash, quad.corners, sizeof quad.corners);
    FoldInto(out, quad.box, hash);
  }
}

TileMask ChangedTiles(const TileHashes& before, const TileHashes& after) {
  TileMask changed;
  for (size_t i = 0; i < changed.size(); ++i) changed[i] = before[i] != after[i];
  return changed;
}

void WidenToWholeQuads(const DrawList& list, TileMask& changed) {
  for (bool grew = true; grew;) {   // a widened quad may reach further quads
    grew = false;
    for (const DrawQuad& quad : list.quads) {
      if (quad.clipsExactly || quad.box.w <= 0 || quad.box.h <= 0) continue;
      int tx0 = quad.box.x / kTile, ty0 = quad.box.y / kTile;
      int tx1 = std::min(kTilesX - 1, (quad.box.x + quad.box.w - 1) / kTile);
      int ty1 = std::min(kTilesY - 1, (quad.box.y + quad.box.h - 1) / kTile);
      bool reached = false, whole = true;
      for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
          reached |= changed[size_t(ty) * kTilesX + tx];
          whole &= changed[size_t(ty) * kTilesX + tx];
        }
      if (!reached || whole) continue;
      for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) changed[size_t(ty) * kTilesX + tx] = true;
      grew = true;
    }
  }
}

std::vector<SDL_Rect> RegionsOf(const TileMask& changed) {
  std::vector<SDL_Rect> done;
  std::vector<SDL_Rect> open;   // rectangles that reach the row above, in tiles (h grows while runs repeat)
  for (int ty = 0; ty <= kTilesY; ++ty) {
    std::vector<SDL_Rect> runs;
    for (int tx = 0; ty < kTilesY && tx < kTilesX;) {
      if (!changed[size_t(ty) * kTilesX + tx]) {
        ++tx;
        continue;
      }
      int start = tx;
      while (tx < kTilesX && changed[size_t(ty) * kTilesX + tx]) ++tx;
      runs.push_back(SDL_Rect{start, ty, tx - start, 1});
    }
    // A run as wide as a rectangle of the row above makes it one row taller; the others end there.
    std::vector<SDL_Rect> next;
    for (SDL_Rect run : runs) {
      auto same = std::find_if(open.begin(), open.end(), [&](const SDL_Rect& r) { return r.x == run.x && r.w == run.w; });
      if (same != open.end()) {
        run.y = same->y;
        run.h = same->h + 1;
        open.erase(same);
      }
      next.push_back(run);
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  for (SDL_Rect& r : done) {
    r.x *= kTile;
    r.y *= kTile;
    r.w = std::min(r.w * kTile, kScreenW - r.x);
    r.h = std::min(r.h * kTile, kScreenH - r.y);
  }
  return done;
}

}  // namespace eng
