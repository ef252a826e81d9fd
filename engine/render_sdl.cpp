// Drawing a frame's quads with an SDL renderer (the window's, or a software one on a picture surface for
// screenshots): textures uploaded once per renderer, runs of the same texture and blending in one call.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/render.h"

namespace eng {

struct RenderContext {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;                       // the picture of a screenshot context
  std::unordered_map<uint64_t, SDL_Texture*> textures;  // by TextureSource serial
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Texture* glowLayer = nullptr;                     // 800 x 600, rewritten where glows are each frame
  std::vector<int> columns;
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

RenderContext* CreateWindowContext(SDL_Window* window) {
  SDL_Renderer* renderer = nullptr;
  if (!Engine.forceSoftware) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer && DrawnByTheCpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return nullptr;
  return NewContext(renderer, nullptr);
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
  const Image* image = DecodedImage(source);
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
  return texture;
}

// Adds one glow into the layer's locked pixels (ARGB, the layer box starting at (left, top)).
static void DrawGlow(RenderContext& context, const GlowSprite& glow, uint8_t* pixels, int pitch, int left, int top,
                     int right, int bottom) {
  const Image& image = *glow.image;
  int x0 = std::max(left, int(std::floor(glow.x0 + 0.5f))), x1 = std::min(right, int(std::floor(glow.x1 + 0.5f)));
  int y0 = std::max(top, int(std::floor(glow.y0 + 0.5f))), y1 = std::min(bottom, int(std::floor(glow.y1 + 0.5f)));
  if (x1 <= x0 && x0 < right) x1 = x0 + 1;   // a glow smaller than a pixel still shows as one
  if (y1 <= y0 && y0 < bottom) y1 = y0 + 1;
  if (x1 <= x0 || y1 <= y0) return;
  float stepX = image.trimW / std::max(glow.x1 - glow.x0, 0.01f), stepY = image.trimH / std::max(glow.y1 - glow.y0, 0.01f);
  context.columns.resize(size_t(x1 - x0));
  for (int x = x0; x < x1; ++x)
    context.columns[size_t(x - x0)] = std::clamp(int((x + 0.5f - glow.x0) * stepX), 0, image.trimW - 1) + image.trimX;
  for (int y = y0; y < y1; ++y) {
    int ty = std::clamp(int((y + 0.5f - glow.y0) * stepY), 0, image.trimH - 1) + image.trimY;
    const uint8_t* texels = image.rgba.data() + size_t(ty) * image.width * 4;
    uint32_t* out = reinterpret_cast<uint32_t*>(pixels + size_t(y - top) * pitch) - left;
    for (int x = x0; x < x1; ++x) {
      const uint8_t* t = texels + size_t(context.columns[size_t(x - x0)]) * 4;
      uint32_t a = t[3];
      if (!a) continue;
      uint32_t r = (t[0] * a * glow.r) >> 16, g = (t[1] * a * glow.g) >> 16, b = (t[2] * a * glow.b) >> 16;
      uint32_t d = out[x];
      r = std::min(255u, ((d >> 16) & 255) + r);
      g = std::min(255u, ((d >> 8) & 255) + g);
      b = std::min(255u, (d & 255) + b);
      out[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
}

// The glow layer: every glowing particle added up on the CPU, then added to the picture in one copy.
static void DrawGlowLayer(RenderContext& context, const DrawList& list) {
  if (!context.glowLayer) {
    context.glowLayer =
        SDL_CreateTexture(context.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenW, kScreenH);
    if (!context.glowLayer) return;
    SDL_SetTextureBlendMode(context.glowLayer, SDL_BLENDMODE_ADD);
  }
  SDL_Rect box{int(list.glowX0), int(list.glowY0), int(list.glowX1 - list.glowX0), int(list.glowY1 - list.glowY0)};
  if (box.w <= 0 || box.h <= 0) return;
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(context.glowLayer, &box, &locked, &pitch) != 0) return;
  uint8_t* pixels = static_cast<uint8_t*>(locked);
  for (int y = 0; y < box.h; ++y) std::fill_n(reinterpret_cast<uint32_t*>(pixels + size_t(y) * pitch), box.w, 0xFF000000u);
  for (const GlowSprite& glow : list.glows) DrawGlow(context, glow, pixels, pitch, box.x, box.y, box.x + box.w, box.y + box.h);
  SDL_UnlockTexture(context.glowLayer);
  SDL_RenderCopy(context.renderer, context.glowLayer, &box, &box);
}

// Clears and draws the quads; the caller presents or reads the picture.
static void DrawQuads(RenderContext& context, const DrawList& list) {
  SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
  SDL_RenderClear(context.renderer);
  int batches = 0;
  size_t i = 0;
  while (i < list.quads.size()) {
    TextureSource* source = list.quads[i].source;
    if (!source) {
      DrawGlowLayer(context, list);
      ++batches;
      ++i;
      continue;
    }
    Blend blend = list.quads[i].blend;
    size_t end = i;
    context.vertices.clear();
    context.indices.clear();
    while (end < list.quads.size() && list.quads[end].source == source && list.quads[end].blend == blend) {
      int base = int(context.vertices.size());
      context.vertices.insert(context.vertices.end(), list.quads[end].corners, list.quads[end].corners + 4);
      for (int corner : {0, 1, 2, 0, 2, 3}) context.indices.push_back(base + corner);
      ++end;
    }
    if (SDL_Texture* texture = TextureFor(context, *source)) {
      SDL_SetTextureBlendMode(texture, blend == Blend::Add      ? SDL_BLENDMODE_ADD
                                       : blend == Blend::Opaque ? SDL_BLENDMODE_NONE
                                                                : SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(context.renderer, texture, context.vertices.data(), int(context.vertices.size()),
                         context.indices.data(), int(context.indices.size()));
      ++batches;
    }
    i = end;
  }
  Engine.stats.lastPixels = list.pixels;
  Engine.stats.lastQuads = int(list.quads.size());
  Engine.stats.lastBatches = batches;
}

bool DrawWindowFrame() {
  static DrawList list;
  BuildDrawList(list, true, Engine.prints);
  uint64_t hash = list.Hash();
  if (!Engine.redrawNeeded && hash == Engine.lastPictureHash) return false;
  DrawQuads(*Engine.windowContext, list);
  SDL_RenderPresent(Engine.windowContext->renderer);
  Engine.lastPictureHash = hash;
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
