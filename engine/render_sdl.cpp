// Drawing a frame's quads with an SDL renderer (the window's, or a software one on a picture surface for
// screenshots): textures uploaded once per renderer, runs of the same texture and blending in one call.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unordered_map>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/render.h"
#include "engine/soft_blit.h"
#include "engine/soft_rows.h"
#include "platform/platform.h"
#include "platform/shared_picture.h"

namespace eng {

struct RenderContext {
  SDL_Renderer* renderer = nullptr;
  SDL_Window* window = nullptr;                         // the window whose surface a software renderer draws on
  // A software window's picture in memory the display reads itself: drawn on instead of SDL's window surface
  // when the window has the picture's size (null: SDL's window surface).
  platform::SharedPicture* shared = nullptr;
  SDL_Surface* surface = nullptr;                       // the picture of a screenshot context
  struct Uploaded {
    SDL_Texture* texture = nullptr;                     // made when SDL first draws the picture
    bool textureTried = false;                          // texture null after a try: it could not be made
    SoftPicture pixels;                                 // kept when the engine first copies the picture itself
    bool pixelsFailed = false;
    struct Scaled {
      SDL_Rect from;
      SoftPicture picture;
    };
    std::vector<Scaled> scaled;                         // parts of it at the sizes they were last drawn at
    double lastShown = 0;                               // real seconds when a frame last held the picture
  };
  std::unordered_map<uint64_t, Uploaded> textures;      // by TextureSource serial
  double nextEviction = 0;                              // real seconds of the next look for pictures out of sight
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Texture* glowLayer = nullptr;                     // 800 x 600, rewritten where glows are each frame
  bool dropped = false;                                 // decoded pixels were let go during this frame
  TileHashes shownTiles{};                              // what the window shows now, tile by tile
  bool tilesShown = false;                              // false: the window must be drawn whole
  // A window of another size than the picture: the picture is drawn into `picture` (tiles as above, for the
  // picture) and then scaled into the window.
  SDL_Texture* picture = nullptr;
  TileHashes pictureTiles{};
  bool pictureShown = false;                            // false: the picture must be drawn whole
  int shownW = 0, shownH = 0;                           // the window size the scaled picture was last shown at
  // Software, at another size: the picture is drawn by a software renderer of its own on an 800 x 600 surface
  // (as a screenshot is), where the engine may write the pixels itself, then scaled into the window.
  RenderContext* scaledDrawing = nullptr;
  std::vector<SDL_Rect> toClear, covering;              // DrawRegions' working lists, kept for their memory
  std::vector<size_t> coveringAt;
};

static RenderContext* ScreenshotContext = nullptr;

static RenderContext* NewContext(SDL_Renderer* renderer, SDL_Surface* surface) {
  auto* context = new RenderContext;
  context->renderer = renderer;
  context->surface = surface;
  return context;
}

// A software renderer on an 800 x 600 picture of its own (screenshots, a scaled software window); nullptr when
// SDL cannot make one.
static RenderContext* NewPictureContext() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return NewContext(renderer, surface);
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
  platform::SharedPicture* shared = nullptr;
  if (!renderer) {
    // The software picture goes to the window without OpenGL in between (no llvmpipe threads at all), from
    // memory the display reads itself where it can.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    shared = platform::OpenSharedPicture(window, kScreenW, kScreenH);
    if (shared && !(renderer = SDL_CreateSoftwareRenderer(platform::SharedPictureSurface(*shared))))
      platform::CloseSharedPicture(shared);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) return nullptr;
  RenderContext* context = NewContext(renderer, nullptr);
  context->window = window;
  context->shared = shared;
  return context;
}

// Every picture the renderer holds goes, its SDL texture and the engine's copy.
static void LetAllTexturesGo(RenderContext& context) {
  for (auto& [serial, uploaded] : context.textures)
    if (uploaded.texture) SDL_DestroyTexture(uploaded.texture);
  context.textures.clear();
}

void DestroyRenderContext(RenderContext*& context) {
  if (!context) return;
  LetAllTexturesGo(*context);
  if (context->glowLayer) SDL_DestroyTexture(context->glowLayer);
  if (context->picture) SDL_DestroyTexture(context->picture);
  DestroyRenderContext(context->scaledDrawing);
  SDL_DestroyRenderer(context->renderer);
  platform::CloseSharedPicture(context->shared);
  if (context->surface) SDL_FreeSurface(context->surface);
  delete context;
  context = nullptr;
}

void DestroyScreenshotContext() { DestroyRenderContext(ScreenshotContext); }

static double RealSeconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

static RenderContext::Uploaded& UploadedFor(RenderContext& context, const TextureSource& source) {
  auto [found, added] = context.textures.try_emplace(source.serial);
  if (added) found->second.lastShown = RealSeconds();
  return found->second;
}

// The visible box of a picture in the order of SDL's textures (ARGB8888).
static bool ArgbOf(TextureSource& source, SoftPicture& out) {
  const Image* image = ImageWithPixels(source);
  if (!image || image->trimW <= 0) return false;
  out.w = image->trimW;
  out.h = image->trimH;
  out.argb.resize(size_t(out.w) * out.h);
  const uint8_t* first = image->rgba.data() + (size_t(image->trimY) * image->width + image->trimX) * 4;
  SDL_ConvertPixels(out.w, out.h, SDL_PIXELFORMAT_RGBA32, first, image->width * 4, SDL_PIXELFORMAT_ARGB8888,
                    out.argb.data(), out.w * 4);
  return true;
}

// The window's renderer keeps its own copy: the decoded pixels may go.
static void LetDecodedPixelsGo(RenderContext& context, TextureSource& source) {
  if (!context.window) return;
  DropPixels(source);
  context.dropped = true;
}

// The visible box of a picture as a texture of this renderer.
static SDL_Texture* TextureFor(RenderContext& context, TextureSource& source) {
  RenderContext::Uploaded& uploaded = UploadedFor(context, source);
  if (uploaded.textureTried) return uploaded.texture;
  uploaded.textureTried = true;
  SoftPicture converted;
  const SoftPicture* pixels = &uploaded.pixels;
  if (pixels->argb.empty()) {
    if (!ArgbOf(source, converted)) return nullptr;
    pixels = &converted;
  }
  uploaded.texture =
      SDL_CreateTexture(context.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
  if (uploaded.texture) {
    SDL_UpdateTexture(uploaded.texture, nullptr, pixels->argb.data(), pixels->w * 4);
    SDL_SetTextureScaleMode(uploaded.texture, SDL_ScaleModeLinear);
    LetDecodedPixelsGo(context, source);
  }
  return uploaded.texture;
}

// The visible box of a picture for the engine's own copies, kept by this renderer.
static const SoftPicture* SoftPictureFor(RenderContext& context, TextureSource& source) {
  RenderContext::Uploaded& uploaded = UploadedFor(context, source);
  if (!uploaded.pixels.argb.empty()) return &uploaded.pixels;
  if (uploaded.pixelsFailed) return nullptr;
  if (!ArgbOf(source, uploaded.pixels)) {
    uploaded.pixelsFailed = true;
    return nullptr;
  }
  FindVisibleRuns(uploaded.pixels);
  LetDecodedPixelsGo(context, source);
  return &uploaded.pixels;
}

// `from` of a picture at w x h, as SDL scales it. A part drawn whole is kept for the next frames, which mostly
// draw the same few parts at the same few sizes (the balls, the figures of the panel, the flames of the bat); a
// part cut by the region drawn is scaled afresh, as SDL does. A part too large to keep stays until another large
// one replaces it: a background picture whose place falls between two pixels comes out a row short and is scaled
// on frame after frame alike, and its memory is held anyway, so that the next one is scaled into it.
static const SoftPicture* ScaledPictureFor(RenderContext& context, TextureSource& source, SDL_Rect from, int w, int h,
                                           bool keep) {
  constexpr size_t kScaledKept = 64;                    // per picture: a font's figures, a ball at a few sizes
  constexpr size_t kLargestKept = 256 * 1024;           // bytes; larger ones are scaled each time
  struct LastLarge {
    uint64_t serial = 0;                                // 0: none (serials start at 1)
    SDL_Rect from{};
    SoftPicture picture;
  };
  static LastLarge last;
  const SoftPicture* pixels = SoftPictureFor(context, source);
  if (!pixels) return nullptr;
  std::vector<RenderContext::Uploaded::Scaled>& kept = UploadedFor(context, source).scaled;
  for (const RenderContext::Uploaded::Scaled& scaled : kept)
    if (SDL_RectEquals(&scaled.from, &from) && scaled.picture.w == w && scaled.picture.h == h) return &scaled.picture;
  if (last.serial == source.serial && SDL_RectEquals(&last.from, &from) && last.picture.w == w && last.picture.h == h)
    return &last.picture;
  if (!keep || size_t(w) * h * 4 > kLargestKept) {
    last.serial = 0;
    if (!ScaleLinearly(*pixels, from, w, h, last.picture)) return nullptr;
    last.serial = source.serial;
    last.from = from;
    return &last.picture;
  }
  SoftPicture picture;
  if (!ScaleLinearly(*pixels, from, w, h, picture)) return nullptr;
  if (kept.size() == kScaledKept) kept.erase(kept.begin());
  kept.push_back({from, std::move(picture)});
  return &kept.back().picture;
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
  for (int y = y0; y < y1; ++y) {
    const uint8_t* from = sprite.data() + (size_t(y - gy) * w + (x0 - gx)) * 4;
    uint8_t* to = pixels + size_t(y - top) * pitch + size_t(x0 - left) * 4;
    AddGlowRow(reinterpret_cast<const uint32_t*>(from), reinterpret_cast<uint32_t*>(to), x1 - x0, glow.b, glow.g, glow.r);
  }
}

// The pixels a software renderer draws on, when the engine may add the glows into them itself: 32-bit pixels
// whose bytes run blue, green, red, then alpha or nothing. Null otherwise (a texture drawn on, a graphics device).
static SDL_Surface* GlowableSurface(SDL_Surface* surface) {
  if (!surface || SDL_BYTEORDER != SDL_LIL_ENDIAN) return nullptr;
  const SDL_PixelFormat* format = surface->format;
  return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000u && format->Gmask == 0xFF00u && format->Bmask == 0xFFu
             ? surface
             : nullptr;
}

// Every glowing particle, added with saturation within `region` of the picture. Adding each glow straight
// into the picture gives the same pixels as adding them up first and the sum then (each channel ends at
// min(255, picture + every glow)), so a picture the engine can write costs only the glows' own pixels; on
// any other the glows are added up on the CPU in a layer that is then added to the picture in one copy.
static void DrawGlows(RenderContext& context, const DrawList& list, const SDL_Rect& region, SDL_Surface* picture) {
  SDL_Rect all{int(list.glowX0), int(list.glowY0), int(list.glowX1 - list.glowX0), int(list.glowY1 - list.glowY0)};
  SDL_Rect box;
  if (!SDL_IntersectRect(&all, &region, &box)) return;
  if (picture) {
    SDL_RenderFlush(context.renderer);   // what lies under the glows is drawn first
    if (SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) != 0) return;
    uint8_t* pixels = static_cast<uint8_t*>(picture->pixels) + size_t(box.y) * picture->pitch + size_t(box.x) * 4;
    for (const GlowSprite& glow : list.glows)
      DrawGlow(glow, pixels, picture->pitch, box.x, box.y, box.x + box.w, box.y + box.h);
    if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
    return;
  }
  if (!context.glowLayer) {
    context.glowLayer =
        SDL_CreateTexture(context.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenW, kScreenH);
    if (!context.glowLayer) return;
    SDL_SetTextureBlendMode(context.glowLayer, SDL_BLENDMODE_ADD);
  }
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

// The quads `use` picks out of list.quads[from, to), all of one picture and blending, in order: copies at the
// picture's own size and turned quads into a surface the engine may write (`picture`, clipped by `clip`) by the
// engine itself, the rest in geometry calls of SDL. Returns whether anything was drawn.
template <typename Use>
static bool DrawRun(RenderContext& context, const DrawList& list, size_t from, size_t to, Use use,
                    SDL_Surface* picture, const SDL_Rect* clip) {
  TextureSource& source = *list.quads[from].source;
  const Blend blend = list.quads[from].blend;
  const Image* image = picture && blend != Blend::Add ? DecodedImage(source) : nullptr;   // for its size
  bool drew = false;
  const SoftPicture* runPixels = nullptr;                 // the run's picture, as the engine copies it
  bool runLookedUp = false;
  context.vertices.clear();
  context.indices.clear();
  auto drawQueued = [&] {
    if (context.vertices.empty()) return;
    if (SDL_Texture* texture = TextureFor(context, source)) {
      SDL_SetTextureBlendMode(texture, blend == Blend::Add      ? SDL_BLENDMODE_ADD
                                       : blend == Blend::Opaque ? SDL_BLENDMODE_NONE
                                                                : SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(context.renderer, texture, context.vertices.data(), int(context.vertices.size()),
                         context.indices.data(), int(context.indices.size()));
      drew = true;
    }
    context.vertices.clear();
    context.indices.clear();
  };
  for (size_t i = from; i < to; ++i) {
    const DrawQuad& quad = list.quads[i];
    if (!use(quad)) continue;
    // A copy at the picture's own size or scaled, blended or copied, tinted or not; a turned quad, blended (tinted
    // or not) or copied (untinted only).
    SDL_Rect box, place;
    SDL_Color tint;
    const bool plain =
        image && PlainCopyOf(quad.corners, image->trimW, image->trimH, picture->w, picture->h, box, place, tint);
    const bool scaled = image && !plain &&
                        ScaledCopyOf(quad.corners, image->trimW, image->trimH, picture->w, picture->h, box, place, tint);
    const bool turned = image && !plain && !scaled && TurnedQuadOf(quad.corners, tint);
    const SoftPicture* pixels = nullptr;
    if (scaled) {
      ScaledCopyPlan plan;
      if (!PlanScaledCopy(box, place, image->trimW, image->trimH, picture, clip, plan)) continue;   // SDL draws nothing
      pixels = ScaledPictureFor(context, source, plan.source, plan.w, plan.h, SDL_RectEquals(&plan.source, &box));
      box = SDL_Rect{0, 0, plan.w, plan.h};   // the scaled part is then copied whole
      place = plan.place;
    } else if (plain || (turned && (blend == Blend::Alpha || IsUntinted(tint)))) {
      if (!runLookedUp) runPixels = SoftPictureFor(context, source), runLookedUp = true;   // once per run
      pixels = runPixels;
    }
    if (pixels) {
      drawQueued();
      SDL_RenderFlush(context.renderer);   // what lies under it is drawn first
      const bool alpha = blend == Blend::Alpha;
      if (!turned) SoftBlit(*pixels, box, place, picture, clip, alpha, tint);
      if (!turned || SoftTurnedQuad(*pixels, quad.corners, picture, clip, alpha, tint)) {
        drew = true;
        continue;
      }
    }
    const int base = int(context.vertices.size());
    context.vertices.insert(context.vertices.end(), quad.corners, quad.corners + 4);
    for (int corner : {0, 1, 2, 0, 2, 3}) context.indices.push_back(base + corner);
  }
  drawQueued();
  return drew;
}

// Where the engine's own opaque copies of the frame write every pixel of `region` of `picture`, nothing drawn
// before the last of them that do so can be seen there, and clearing the region first would change nothing
// (they overwrite whatever lies under them, in any order). Returns the first quad that may show in `region`:
// the first of the fewest last opaque copies that cover it, or 0 when they do not cover it (`covered` false).
static size_t FirstShownQuad(RenderContext& context, const DrawList& list, const SDL_Rect& region,
                             SDL_Surface* picture, bool& covered) {
  std::vector<SDL_Rect>& parts = context.covering;
  std::vector<size_t>& at = context.coveringAt;
  parts.clear();
  at.clear();
  for (size_t i = 0; i < list.quads.size(); ++i) {
    const DrawQuad& quad = list.quads[i];
    if (!quad.source || quad.blend != Blend::Opaque) continue;
    const Image* image = DecodedImage(*quad.source);
    SDL_Rect box, place, part;
    SDL_Color tint;
    if (image && PlainCopyOf(quad.corners, image->trimW, image->trimH, picture->w, picture->h, box, place, tint) &&
        SDL_IntersectRect(&place, &region, &part) && SoftPictureFor(context, *quad.source)) {
      parts.push_back(part);
      at.push_back(i);
    }
  }
  covered = CoversWhole(parts, region);
  if (!covered) return 0;
  // The copies from the k-th on cover the region for every k up to some last one: found by halving.
  size_t lo = 0, hi = parts.size() - 1;
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (CoversWhole(std::span(parts).subspan(mid), region))
      lo = mid;
    else
      hi = mid - 1;
  }
  return at[lo];
}

// Clears the regions of the picture (parts that do not overlap) and draws the quads that reach into them;
// the caller presents or reads the picture. `picture`: the surface drawn on, when the engine may write it
// (GlowableSurface). Returns the geometry calls made.
static int DrawRegions(RenderContext& context, const DrawList& list, const std::vector<SDL_Rect>& regions,
                       SDL_Surface* picture = nullptr) {
  const bool whole = regions.size() == 1 && SDL_RectEquals(&regions[0], &kWholePicture);
  SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
  SDL_RenderSetClipRect(context.renderer, nullptr);
  std::vector<SDL_Rect>& toClear = context.toClear;
  toClear.clear();
  size_t firstShown = regions.empty() ? 0 : list.quads.size();   // what comes before is hidden in every region
  for (const SDL_Rect& region : regions) {
    bool covered = false;
    firstShown = std::min(firstShown, picture ? FirstShownQuad(context, list, region, picture, covered) : 0);
    if (!covered) toClear.push_back(region);
  }
  if (whole && !toClear.empty()) {
    SDL_RenderClear(context.renderer);
  } else if (!toClear.empty()) {
    SDL_SetRenderDrawBlendMode(context.renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRects(context.renderer, toClear.data(), int(toClear.size()));
  }
  int batches = 0;
  size_t i = firstShown;
  while (i < list.quads.size()) {
    const DrawQuad& first = list.quads[i];
    if (!first.source) {
      SDL_RenderSetClipRect(context.renderer, nullptr);
      for (const SDL_Rect& region : regions) DrawGlows(context, list, region, picture);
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
      batches += DrawRun(context, list, i, end, [](const DrawQuad&) { return true; }, picture, nullptr);
    } else if (!first.clipsExactly) {
      // Every pixel of these lies in the regions (see WidenToWholeQuads): drawn whole, unclipped.
      SDL_RenderSetClipRect(context.renderer, nullptr);
      batches += DrawRun(context, list, i, end, [&](const DrawQuad& quad) {
        for (const SDL_Rect& region : regions)
          if (SDL_HasIntersection(&quad.box, &region)) return true;
        return false;
      }, picture, nullptr);
    } else {
      for (const SDL_Rect& region : regions) {
        SDL_RenderSetClipRect(context.renderer, &region);
        batches += DrawRun(context, list, i, end, [&](const DrawQuad& quad) { return SDL_HasIntersection(&quad.box, &region); },
                           picture, &region);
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
static void DrawQuads(RenderContext& context, const DrawList& list, SDL_Surface* picture = nullptr) {
  NoteFrame(list, DrawRegions(context, list, {kWholePicture}, picture), double(kScreenW) * kScreenH);
}

static bool IsSoftware(RenderContext& context) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(context.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Each part costs a call per run of quads and a pass over them: many parts, or most of the picture, are
// drawn faster as one whole frame.
static bool WorthDrawingInParts(const std::vector<SDL_Rect>& regions) {
  constexpr size_t kMostParts = 8;
  double area = 0;
  for (const SDL_Rect& region : regions) area += double(region.w) * region.h;
  return regions.size() <= kMostParts && area <= 0.5 * kScreenW * kScreenH;
}

// A picture no frame of the window has held for this long is let go by the window's renderer (the menu's
// pictures during play, play's in the menu); should it come back, it is decoded and handed over again.
constexpr double kUnshownSeconds = 3;

// Notes the pictures the frame holds, shown or not, and lets go of those out of sight for kUnshownSeconds.
static void EvictUnshownTextures(RenderContext& context, const DrawList& list) {
  const double now = RealSeconds();
  const uint64_t* last = nullptr;
  for (const DrawQuad& quad : list.quads) {
    if (!quad.source || (last && *last == quad.source->serial)) continue;   // runs of one picture: noted once
    last = &quad.source->serial;
    if (auto found = context.textures.find(quad.source->serial); found != context.textures.end())
      found->second.lastShown = now;
  }
  if (now < context.nextEviction) return;
  context.nextEviction = now + 1;
  for (auto it = context.textures.begin(); it != context.textures.end();) {
    if (now - it->second.lastShown < kUnshownSeconds) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = context.textures.erase(it);
    context.dropped = true;
  }
}

// The pictures decoded and let go while a screen loads leave holes in the heap that the C library keeps
// unless asked to give them back.
static void ReturnFreedMemory(RenderContext& context) {
  if (DropUndrawnPixels()) context.dropped = true;
  if (!context.dropped) return;
  context.dropped = false;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// The parts of the picture to draw this frame, by the tiles that changed since `shown`; the whole picture
// when it must be drawn whole or the parts would cost more.
static std::vector<SDL_Rect> PartsToDraw(const DrawList& list, const TileHashes& shown, bool shownValid,
                                         const TileHashes& tiles) {
  if (Engine.redrawNeeded || !shownValid) return {kWholePicture};
  TileMask changed = ChangedTiles(shown, tiles);
  WidenToWholeQuads(list, changed);
  std::vector<SDL_Rect> regions = RegionsOf(changed);
  if (!regions.empty() && !WorthDrawingInParts(regions)) regions = {kWholePicture};
  return regions;
}

static void NoteRedrawn(const DrawList& list, int batches, const std::vector<SDL_Rect>& regions) {
  double redrawn = 0;
  for (const SDL_Rect& region : regions) redrawn += double(region.w) * region.h;
  NoteFrame(list, batches, redrawn);
}

// Scales the picture's pixels into `surface` (32-bit, any channel order) over `areas` of it.
static void ScaleIntoSurface(const uint32_t* picture, SDL_Surface* surface,
                             const EnginePicturePlace& place, const std::vector<SDL_Rect>& areas) {
  const SDL_PixelFormat* format = surface->format;
  const bool sameLayout = format->BytesPerPixel == 4 && format->Rmask == 0xFF0000u && format->Gmask == 0xFF00u &&
                          format->Bmask == 0xFFu;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (sameLayout) {
    for (const SDL_Rect& area : areas)
      ScalePicture(picture, static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, place, area);
  } else {
    // Another layout: scaled in ours, then converted row by row.
    std::vector<uint32_t> row;
    for (const SDL_Rect& area : areas) {
      SDL_Rect box, placeBox{place.x, place.y, place.w, place.h};
      if (!SDL_IntersectRect(&area, &placeBox, &box)) continue;
      row.assign(size_t(box.x + box.w), 0);
      for (int y = box.y; y < box.y + box.h; ++y) {
        SDL_Rect line{box.x, y, box.w, 1};
        ScalePicture(picture, row.data(), 0, place, line);   // pitch 0: every row lands in `row`
        uint8_t* to = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(box.x) * format->BytesPerPixel;
        SDL_ConvertPixels(box.w, 1, SDL_PIXELFORMAT_ARGB8888, row.data() + box.x, box.w * 4, format->format, to,
                          surface->pitch);
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// The software renderer and 800 x 600 surface a scaled software window draws its picture with.
static RenderContext* ScaledDrawingContext(RenderContext& context) {
  if (context.scaledDrawing) return context.scaledDrawing;
  context.scaledDrawing = NewPictureContext();
  if (!context.scaledDrawing) return nullptr;
  context.scaledDrawing->window = context.window;   // it keeps the copies the window would: pixels may go
  LetAllTexturesGo(context);                        // the window's own copies are not drawn while it is scaled
  context.pictureShown = false;
  return context.scaledDrawing;
}

// A window of another size than the picture (resized, maximised, full screen, a high-density display): the
// picture is drawn as a window of its size would be, tile by tile, then scaled into the window. A software
// renderer draws it on a surface of its own (ScaledDrawingContext) and hands the window only the scaled parts
// that changed; a graphics device draws it into a texture and copies the whole picture each frame, which costs
// it next to nothing.
static bool DrawScaledFrame(RenderContext& context, const DrawList& list, int outW, int outH) {
  const bool software = IsSoftware(context);
  RenderContext* drawing = software ? ScaledDrawingContext(context) : nullptr;
  if (software && !drawing) return false;
  if (!software && !context.picture) {
    context.picture =
        SDL_CreateTexture(context.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kScreenW, kScreenH);
    context.pictureShown = false;
    if (!context.picture) return false;
  }
  static TileHashes tiles;
  HashTiles(list, tiles);
  const bool windowWhole = Engine.redrawNeeded || !context.pictureShown || outW != context.shownW || outH != context.shownH;
  std::vector<SDL_Rect> regions = PartsToDraw(list, context.pictureTiles, context.pictureShown, tiles);
  if (regions.empty() && !windowWhole) return false;
  const EnginePicturePlace place = PlacePicture(outW, outH);
  if (software) {
    const int batches = regions.empty() ? 0 : DrawRegions(*drawing, list, regions, GlowableSurface(drawing->surface));
    SDL_RenderFlush(drawing->renderer);
    NoteRedrawn(list, batches, regions);
    SDL_Surface* surface = SDL_GetWindowSurface(context.window);
    if (!surface) return false;
    std::vector<SDL_Rect> areas;
    if (windowWhole) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      areas = {SDL_Rect{0, 0, surface->w, surface->h}};
    } else {
      for (const SDL_Rect& region : regions) areas.push_back(ScaledBox(place, region));
    }
    ScaleIntoSurface(static_cast<const uint32_t*>(drawing->surface->pixels), surface, place, areas);
    SDL_UpdateWindowSurfaceRects(context.window, areas.data(), int(areas.size()));
  } else {
    SDL_SetRenderTarget(context.renderer, context.picture);
    const int batches = regions.empty() ? 0 : DrawRegions(context, list, regions);
    NoteRedrawn(list, batches, regions);
    SDL_SetRenderTarget(context.renderer, nullptr);
    SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
    SDL_RenderClear(context.renderer);
    SDL_SetTextureScaleMode(context.picture, place.whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(context.picture, SDL_BLENDMODE_NONE);
    const SDL_Rect to{place.x, place.y, place.w, place.h};
    SDL_RenderCopy(context.renderer, context.picture, nullptr, &to);
    SDL_RenderPresent(context.renderer);
  }
  context.pictureTiles = tiles;
  context.pictureShown = true;
  context.shownW = outW;
  context.shownH = outH;
  context.tilesShown = false;
  Engine.redrawNeeded = false;
  return true;
}

// The window's size in pixels (its renderer's output, unless that is the shared picture).
static bool WindowPixels(RenderContext& context, int& w, int& h) {
  if (!context.shared) return SDL_GetRendererOutputSize(context.renderer, &w, &h) == 0;
  SDL_GetWindowSizeInPixels(context.window, &w, &h);
  return true;
}

bool DrawWindowFrame() {
  static DrawList list;
  static TileHashes tiles;
  RenderContext& context = *Engine.windowContext;
  BuildDrawList(list, true, Engine.prints);
  struct AfterFrame {
    RenderContext& context;
    const DrawList& list;
    ~AfterFrame() {
      EvictUnshownTextures(context, list);
      if (RenderContext* drawing = context.scaledDrawing) {
        EvictUnshownTextures(*drawing, list);
        context.dropped |= std::exchange(drawing->dropped, false);
      }
      ReturnFreedMemory(context);
    }
  } afterFrame{context, list};
  int outW = kScreenW, outH = kScreenH;
  WindowPixels(context, outW, outH);
  if (outW != kScreenW || outH != kScreenH) return DrawScaledFrame(context, list, outW, outH);
  context.pictureShown = false;
  DestroyRenderContext(context.scaledDrawing);   // its copies of the pictures are not drawn at this size
  // A window of the picture's size. A software renderer draws into the window's own surface, which keeps its
  // pixels from frame to frame: only the changed tiles are then drawn and handed to the window.
  if (!IsSoftware(context)) {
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
  std::vector<SDL_Rect> regions = PartsToDraw(list, context.shownTiles, context.tilesShown, tiles);
  if (regions.empty()) return false;
  if (context.shared) platform::AwaitSharedPicture(*context.shared);   // the display has read the last frame
  SDL_Surface* shown = context.shared ? platform::SharedPictureSurface(*context.shared) : SDL_GetWindowSurface(context.window);
  int batches = DrawRegions(context, list, regions, GlowableSurface(shown));
  NoteRedrawn(list, batches, regions);
  SDL_RenderFlush(context.renderer);
  if (context.shared)
    platform::PresentSharedPicture(*context.shared, regions.data(), int(regions.size()));
  else
    SDL_UpdateWindowSurfaceRects(context.window, regions.data(), int(regions.size()));
  context.shownTiles = tiles;
  context.tilesShown = true;
  Engine.redrawNeeded = false;
  return true;
}

// A restful screen that nobody has touched for this long is drawn at about film's rate: a frame every so many
// display periods as fit in kRestFramePeriod (at least one).
constexpr uint32_t kRestAfterMs = 1000;
constexpr double kRestFramePeriod = 1.0 / 25;

bool AtRest() {
  return Engine.restful && SDL_TICKS_PASSED(SDL_GetTicks(), Engine.lastInputTicks + kRestAfterMs) &&
         platform::CanWaitForInput();
}

// Display periods from one frame to the next at rest: 3 at 75 Hz, 2 at 60 Hz, 5 at 144 Hz.
int RestPeriods() { return std::max(1, int(kRestFramePeriod / Engine.displayPeriod + 1e-6)); }

// Waits for the next display period unless the present already did (vsync); never spins. One sleep of the
// whole wait wakes the game once a frame (a sleep in whole milliseconds would take two). At rest the wait is
// a few periods, and watches for input instead of sleeping: input ends it, and the next frame reads it at once.
void PaceFrame() {
  const bool resting = AtRest();
  double now = RealSeconds();
  double next = Engine.nextFrameTime + Engine.displayPeriod * (resting ? RestPeriods() : 1);
  if (now > next + Engine.displayPeriod || now < Engine.nextFrameTime - 1.0) next = now;   // fell behind: resync
  while (now + 0.0005 < next) {
    if (!resting) {
      std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
    } else if (platform::WaitForInput(int(std::ceil((next - now) * 1000)))) {
      next = RealSeconds();
      break;
    }
    now = RealSeconds();
  }
  Engine.nextFrameTime = next;
}

}  // namespace eng

using namespace eng;

bool iHostScreenshotAtSize(const char* pngFile, int width, int height) {
  if (!Engine.open || !pngFile) return false;
  StepParticles();
  if (!ScreenshotContext) ScreenshotContext = NewPictureContext();
  if (!ScreenshotContext) return false;
  static DrawList list;
  BuildDrawList(list, true, Engine.printedSinceRender ? Engine.prints : Engine.shownPrints);
  DrawQuads(*ScreenshotContext, list, GlowableSurface(ScreenshotContext->surface));
  SDL_RenderPresent(ScreenshotContext->renderer);
  ++Engine.stats.framesDrawn;
  SDL_Surface* picture = ScreenshotContext->surface;
  if (width <= 0 || height <= 0 || (width == kScreenW && height == kScreenH)) return IMG_SavePNG(picture, pngFile) == 0;
  // As a window of that size shows it.
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!window) return false;
  SDL_FillRect(window, nullptr, SDL_MapRGBA(window->format, 0, 0, 0, 255));
  std::vector<uint32_t> pixels(size_t(kScreenW) * kScreenH);
  for (int y = 0; y < kScreenH; ++y)
    std::memcpy(pixels.data() + size_t(y) * kScreenW, static_cast<uint8_t*>(picture->pixels) + size_t(y) * picture->pitch,
                kScreenW * 4);
  ScalePicture(pixels.data(), static_cast<uint32_t*>(window->pixels), window->pitch / 4, PlacePicture(width, height),
               SDL_Rect{0, 0, width, height});
  const bool saved = IMG_SavePNG(window, pngFile) == 0;
  SDL_FreeSurface(window);
  return saved;
}

bool iHostScreenshot(const char* pngFile) { return iHostScreenshotAtSize(pngFile, 0, 0); }

EngineRenderStats iHostRenderStats() { return Engine.stats; }

bool iHostReadWindowPicture(uint8_t* rgba) {
  RenderContext* context = Engine.windowContext;
  int w = 0, h = 0;
  if (!context || !rgba || !WindowPixels(*context, w, h) || w != kScreenW || h != kScreenH) return false;
  return SDL_RenderReadPixels(context->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, kScreenW * 4) == 0;
}

const char* iHostRendererName() {
  static SDL_RendererInfo info;
  if (!Engine.windowContext || SDL_GetRendererInfo(Engine.windowContext->renderer, &info) != 0) return "";
  return info.name;
}
