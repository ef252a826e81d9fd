// Drawing a frame's quads with an SDL renderer (the window's, or a software one on a picture surface for
// screenshots): textures uploaded once per renderer, runs of the same texture and blending in one call.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>
#include <filesystem>
#include <unordered_map>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/render.h"

namespace eng {

struct RenderContext {
  SDL_Renderer* renderer = nullptr;
  SDL_Window* window = nullptr;                         // the window whose surface a software renderer draws on
  SDL_Surface* surface = nullptr;                       // the picture of a screenshot context
  std::unordered_map<uint64_t, SDL_Texture*> textures;  // by TextureSource serial
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Texture* glowLayer = nullptr;                     // 800 x 600, rewritten where glows are each frame
  bool dropped = false;                                 // decoded pixels were let go during this frame
  TileHashes shownTiles{};                              // what the window shows now, tile by tile
  bool tilesShown = false;                              // false: the window must be drawn whole
};

static RenderContext* ScreenshotContext = nullptr;

static RenderContext* NewContext(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_RenderSetLogicalSize(renderer, kScreenW, kScreenH);   // full screen: scaled and letterboxed
  auto* context = new RenderContext;
  context->renderer = renderer;
  context->surface = surface;
  return context;
}

// An OpenGL renderer drawn by the CPU (llvmpipe and the like, as under Xvfb) is slower than SDL's own
// software renderer for flat pictures: the engine then takes the software one.
static bool DrawnByTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, cpu)) return true;
  return false;
}

// Without a graphics device every OpenGL driver draws on the CPU, and merely trying one maps a software
// rasterizer of some 50 MB into the process for good: the software renderer is then taken at once.
static bool HasGraphicsDevice() {
  std::error_code error;
  return std::filesystem::directory_iterator("/dev/dri", error) != std::filesystem::directory_iterator();
}

RenderContext* CreateWindowContext(SDL_Window* window) {
  SDL_Renderer* renderer = nullptr;
  if (!Engine.forceSoftware && HasGraphicsDevice()) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer && DrawnByTheCpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer) {
    // The software picture goes to the window without OpenGL in between (no llvmpipe threads at all).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) return nullptr;
  RenderContext* context = NewContext(renderer, nullptr);
  context->window = window;
  return context;
}

void DestroyRenderContext(RenderContext*& context) {
  if (!context) return;
  for (auto& [serial, texture] : context->textures) SDL_DestroyTexture(texture);
  if (context->glowLayer) SDL_DestroyTexture(context->glowLayer);
  SDL_DestroyRenderer(context->renderer);
  if (context->surface) SDL_FreeSurface(context->surface);
  delete context;
  context = nullptr;
}

void DestroyScreenshotContext() { DestroyRenderContext(ScreenshotContext); }

// The visible box of a picture as a texture of this renderer.
static SDL_Texture* TextureFor(RenderContext& context, TextureSource& source) {
  if (auto found = context.textures.find(source.serial); found != context.textures.end()) return found->second;
  const Image* image = ImageWithPixels(source);
  SDL_Texture* texture = nullptr;
  if (image && image->trimW > 0) {
    texture = SDL_CreateTexture(context.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image->trimW,
                                image->trimH);
    if (texture) {
      std::vector<uint8_t> argb(size_t(image->trimW) * image->trimH * 4);
      const uint8_t* first = image->rgba.data() + (size_t(image->trimY) * image->width + image->trimX) * 4;
      SDL_ConvertPixels(image->trimW, image->trimH, SDL_PIXELFORMAT_RGBA32, first, image->width * 4,
                        SDL_PIXELFORMAT_ARGB8888, argb.data(), image->trimW * 4);
      SDL_UpdateTexture(texture, nullptr, argb.data(), image->trimW * 4);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
  }
  context.textures[source.serial] = texture;
  if (texture && context.window) {   // the window's renderer keeps its own copy
    DropPixels(source);
    context.dropped = true;
  }
  return texture;
}

// A particle picture scaled to w x h pixels (box filtered), premultiplied by its alpha, in the layer's byte
// order (B, G, R, unused). Kept for the whole process: particles come in few sizes.
static const std::vector<uint8_t>& ScaledGlow(const TextureSource& source, const Image& image, int w, int h) {
  static std::unordered_map<uint64_t, std::vector<uint8_t>> cache;
  uint64_t key = source.serial << 24 | uint64_t(w) << 12 | uint64_t(h);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  std::vector<uint8_t>& out = cache[key];
  out.assign(size_t(w) * h * 4, 0);
  for (int y = 0; y < h; ++y) {
    int sy0 = image.trimY + y * image.trimH / h, sy1 = std::max(sy0 + 1, image.trimY + (y + 1) * image.trimH / h);
    for (int x = 0; x < w; ++x) {
      int sx0 = image.trimX + x * image.trimW / w, sx1 = std::max(sx0 + 1, image.trimX + (x + 1) * image.trimW / w);
      uint32_t sum[3] = {0, 0, 0}, count = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx, ++count) {
          const uint8_t* t = image.rgba.data() + (size_t(sy) * image.width + sx) * 4;
          for (int c = 0; c < 3; ++c) sum[c] += t[c] * t[3] / 255;
        }
      uint8_t* o = out.data() + (size_t(y) * w + x) * 4;
      o[0] = uint8_t(sum[2] / count);
      o[1] = uint8_t(sum[1] / count);
      o[2] = uint8_t(sum[0] / count);
    }
  }
  return out;
}

// Adds one glow into the layer's locked pixels (the layer box starts at (left, top)).
static void DrawGlow(const GlowSprite& glow, uint8_t* pixels, int pitch, int left, int top, int right, int bottom) {
  constexpr int kLargestGlow = 512;
  int gx = int(std::floor(glow.x0 + 0.5f)), gy = int(std::floor(glow.y0 + 0.5f));
  int w = std::clamp(int(std::floor(glow.x1 + 0.5f)) - gx, 1, kLargestGlow);   // a tiny glow still shows as a pixel
  int h = std::clamp(int(std::floor(glow.y1 + 0.5f)) - gy, 1, kLargestGlow);
  int x0 = std::max(left, gx), x1 = std::min(right, gx + w), y0 = std::max(top, gy), y1 = std::min(bottom, gy + h);
  if (x1 <= x0 || y1 <= y0) return;
  const std::vector<uint8_t>& sprite = ScaledGlow(*glow.source, *glow.image, w, h);
  const uint16_t colour[4] = {glow.b, glow.g, glow.r, 0};
  int count = (x1 - x0) * 4;
#ifdef __SSE2__
  // Four pixels at a time: widen to 16 bits, scale by the colour, narrow, add with saturation.
  const __m128i factors = _mm_setr_epi16(glow.b, glow.g, glow.r, 0, glow.b, glow.g, glow.r, 0);
  const __m128i zero = _mm_setzero_si128();
#endif
  for (int y = y0; y < y1; ++y) {
    const uint8_t* from = sprite.data() + (size_t(y - gy) * w + (x0 - gx)) * 4;
    uint8_t* to = pixels + size_t(y - top) * pitch + size_t(x0 - left) * 4;
    int i = 0;
#ifdef __SSE2__
    for (; i + 16 <= count; i += 16) {
      __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(source, zero), factors), 8);
      __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(source, zero), factors), 8);
      __m128i* target = reinterpret_cast<__m128i*>(to + i);
      _mm_storeu_si128(target, _mm_adds_epu8(_mm_loadu_si128(target), _mm_packus_epi16(low, high)));
    }
#endif
    for (; i < count; ++i) {
      unsigned sum = to[i] + ((from[i] * colour[i & 3]) >> 8);
      to[i] = uint8_t(sum > 255 ? 255 : sum);
    }
  }
}

// The glow layer: every glowing particle added up on the CPU, then added to the picture in one copy, within
// `region` of the picture.
static void DrawGlowLayer(RenderContext& context, const DrawList& list, const SDL_Rect& region) {
  if (!context.glowLayer) {
    context.glowLayer =
        SDL_CreateTexture(context.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenW, kScreenH);
    if (!context.glowLayer) return;
    SDL_SetTextureBlendMode(context.glowLayer, SDL_BLENDMODE_ADD);
  }
  SDL_Rect all{int(list.glowX0), int(list.glowY0), int(list.glowX1 - list.glowX0), int(list.glowY1 - list.glowY0)};
  SDL_Rect box;
  if (!SDL_IntersectRect(&all, &region, &box)) return;
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(context.glowLayer, &box, &locked, &pitch) != 0) return;
  uint8_t* pixels = static_cast<uint8_t*>(locked);
  for (int y = 0; y < box.h; ++y) std::fill_n(reinterpret_cast<uint32_t*>(pixels + size_t(y) * pitch), box.w, 0xFF000000u);
  for (const GlowSprite& glow : list.glows) DrawGlow(glow, pixels, pitch, box.x, box.y, box.x + box.w, box.y + box.h);
  SDL_UnlockTexture(context.glowLayer);
  SDL_RenderCopy(context.renderer, context.glowLayer, &box, &box);
}

constexpr SDL_Rect kWholePicture{0, 0, kScreenW, kScreenH};

// One geometry call for the quads `use` picks out of list.quads[from, to).
template <typename Use>
static bool DrawRun(RenderContext& context, const DrawList& list, size_t from, size_t to, Use use) {
  context.vertices.clear();
  context.indices.clear();
  for (size_t i = from; i < to; ++i) {
    if (!use(list.quads[i])) continue;
    int base = int(context.vertices.size());
    context.vertices.insert(context.vertices.end(), list.quads[i].corners, list.quads[i].corners + 4);
    for (int corner : {0, 1, 2, 0, 2, 3}) context.indices.push_back(base + corner);
  }
  if (context.vertices.empty()) return false;
  SDL_Texture* texture = TextureFor(context, *list.quads[from].source);
  if (!texture) return false;
  Blend blend = list.quads[from].blend;
  SDL_SetTextureBlendMode(texture, blend == Blend::Add      ? SDL_BLENDMODE_ADD
                                   : blend == Blend::Opaque ? SDL_BLENDMODE_NONE
                                                            : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(context.renderer, texture, context.vertices.data(), int(context.vertices.size()),
                     context.indices.data(), int(context.indices.size()));
  return true;
}

// Clears the regions of the picture (parts that do not overlap) and draws the quads that reach into them;
// the caller presents or reads the picture. Returns the geometry calls made.
static int DrawRegions(RenderContext& context, const DrawList& list, const std::vector<SDL_Rect>& regions) {
  const bool whole = regions.size() == 1 && SDL_RectEquals(&regions[0], &kWholePicture);
  SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
  SDL_RenderSetClipRect(context.renderer, nullptr);
  if (whole) {
    SDL_RenderClear(context.renderer);
  } else {
    SDL_SetRenderDrawBlendMode(context.renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRects(context.renderer, regions.data(), int(regions.size()));
  }
  int batches = 0;
  size_t i = 0;
  while (i < list.quads.size()) {
    const DrawQuad& first = list.quads[i];
    if (!first.source) {
      SDL_RenderSetClipRect(context.renderer, nullptr);
      for (const SDL_Rect& region : regions) DrawGlowLayer(context, list, region);
      ++batches;
      ++i;
      continue;
    }
    // A run: quads of one picture, blending and way of clipping, one call per region they reach.
    size_t end = i + 1;
    while (end < list.quads.size() && list.quads[end].source == first.source && list.quads[end].blend == first.blend &&
           (whole || list.quads[end].clipsExactly == first.clipsExactly))
      ++end;
    if (whole) {
      batches += DrawRun(context, list, i, end, [](const DrawQuad&) { return true; });
    } else if (!first.clipsExactly) {
      // Every pixel of these lies in the regions (see WidenToWholeQuads): drawn whole, unclipped.
      SDL_RenderSetClipRect(context.renderer, nullptr);
      batches += DrawRun(context, list, i, end, [&](const DrawQuad& quad) {
        for (const SDL_Rect& region : regions)
          if (SDL_HasIntersection(&quad.box, &region)) return true;
        return false;
      });
    } else {
      for (const SDL_Rect& region : regions) {
        SDL_RenderSetClipRect(context.renderer, &region);
        batches += DrawRun(context, list, i, end, [&](const DrawQuad& quad) { return SDL_HasIntersection(&quad.box, &region); });
      }
    }
    i = end;
  }
  SDL_RenderSetClipRect(context.renderer, nullptr);
  return batches;
}

static void NoteFrame(const DrawList& list, int batches, double redrawn) {
  Engine.stats.lastPixels = list.pixels;
  Engine.stats.lastQuads = int(list.quads.size());
  Engine.stats.lastBatches = batches;
  Engine.stats.lastRedrawn = redrawn;
}

// Clears and draws the whole picture.
static void DrawQuads(RenderContext& context, const DrawList& list) {
  NoteFrame(list, DrawRegions(context, list, {kWholePicture}), double(kScreenW) * kScreenH);
}

// A software renderer draws into the window's own surface, which keeps its pixels from frame to frame when
// the picture is shown unscaled: only the changed tiles are then drawn and handed to the window.
static bool KeepsItsPixels(RenderContext& context) {
  SDL_RendererInfo info;
  int w = 0, h = 0;
  return context.window && SDL_GetRendererInfo(context.renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_SOFTWARE) && SDL_GetRendererOutputSize(context.renderer, &w, &h) == 0 &&
         w == kScreenW && h == kScreenH;
}

// Each part costs a call per run of quads and a pass over them: many parts, or most of the picture, are
// drawn faster as one whole frame.
static bool WorthDrawingInParts(const std::vector<SDL_Rect>& regions) {
  constexpr size_t kMostParts = 8;
  double area = 0;
  for (const SDL_Rect& region : regions) area += double(region.w) * region.h;
  return regions.size() <= kMostParts && area <= 0.5 * kScreenW * kScreenH;
}

// The pictures decoded and let go while a screen loads leave holes in the heap that the C library keeps
// unless asked to give them back.
static void ReturnFreedMemory(RenderContext& context) {
  if (!context.dropped) return;
  context.dropped = false;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

bool DrawWindowFrame() {
  static DrawList list;
  static TileHashes tiles;
  RenderContext& context = *Engine.windowContext;
  BuildDrawList(list, true, Engine.prints);
  struct AfterFrame {
    RenderContext& context;
    ~AfterFrame() { ReturnFreedMemory(context); }
  } afterFrame{context};
  if (!KeepsItsPixels(context)) {
    context.tilesShown = false;
    uint64_t hash = list.Hash();
    if (!Engine.redrawNeeded && hash == Engine.lastPictureHash) return false;
    DrawQuads(context, list);
    SDL_RenderPresent(context.renderer);
    Engine.lastPictureHash = hash;
    Engine.redrawNeeded = false;
    return true;
  }
  HashTiles(list, tiles);
  std::vector<SDL_Rect> regions{kWholePicture};
  if (!Engine.redrawNeeded && context.tilesShown) {
    TileMask changed = ChangedTiles(context.shownTiles, tiles);
    WidenToWholeQuads(list, changed);
    regions = RegionsOf(changed);
    if (!WorthDrawingInParts(regions)) regions = {kWholePicture};
  }
  if (regions.empty()) return false;
  int batches = DrawRegions(context, list, regions);
  double redrawn = 0;
  for (const SDL_Rect& region : regions) redrawn += double(region.w) * region.h;
  NoteFrame(list, batches, redrawn);
  SDL_RenderFlush(context.renderer);
  SDL_UpdateWindowSurfaceRects(context.window, regions.data(), int(regions.size()));
  context.shownTiles = tiles;
  context.tilesShown = true;
  Engine.redrawNeeded = false;
  return true;
}

static double RealSeconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// Waits for the next display period unless the present already did (vsync); never spins.
void PaceFrame() {
  double now = RealSeconds();
  double next = Engine.nextFrameTime + Engine.displayPeriod;
  if (now > next + Engine.displayPeriod || now < Engine.nextFrameTime - 1.0) next = now;   // fell behind: resync
  while (now + 0.0005 < next) {
    SDL_Delay(Uint32(std::max(1.0, (next - now) * 1000.0 - 0.5)));
    now = RealSeconds();
  }
  Engine.nextFrameTime = next;
}

}  // namespace eng

using namespace eng;

bool iHostScreenshot(const char* pngFile) {
  if (!Engine.open || !pngFile) return false;
  StepParticles();
  if (!ScreenshotContext) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
      SDL_FreeSurface(surface);
      return false;
    }
    ScreenshotContext = NewContext(renderer, surface);
  }
  static DrawList list;
  BuildDrawList(list, true, Engine.printedSinceRender ? Engine.prints : Engine.shownPrints);
  DrawQuads(*ScreenshotContext, list);
  SDL_RenderPresent(ScreenshotContext->renderer);
  ++Engine.stats.framesDrawn;
  return IMG_SavePNG(ScreenshotContext->surface, pngFile) == 0;
}

EngineRenderStats iHostRenderStats() { return Engine.stats; }

const char* iHostRendererName() {
  static SDL_RendererInfo info;
  if (!Engine.windowContext || SDL_GetRendererInfo(Engine.windowContext->renderer, &info) != 0) return "";
  return info.name;
}
