// Drawing a frame's quads with an SDL renderer (the window's, or a software one on a picture surface for
// screenshots): textures uploaded once per renderer, runs of the same texture and blending in one call.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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
};

static RenderContext* ScreenshotContext = nullptr;

static RenderContext* NewContext(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_RenderSetLogicalSize(renderer, kScreenW, kScreenH);   // full screen: scaled and letterboxed
  auto* context = new RenderContext;
  context->renderer = renderer;
  context->surface = surface;
  return context;
}

RenderContext* CreateWindowContext(SDL_Window* window) {
  SDL_Renderer* renderer = nullptr;
  if (!Engine.forceSoftware) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return nullptr;
  return NewContext(renderer, nullptr);
}

void DestroyRenderContext(RenderContext*& context) {
  if (!context) return;
  for (auto& [serial, texture] : context->textures) SDL_DestroyTexture(texture);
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

// Clears and draws the quads; the caller presents or reads the picture.
static void DrawQuads(RenderContext& context, const DrawList& list) {
  SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
  SDL_RenderClear(context.renderer);
  int batches = 0;
  size_t i = 0;
  while (i < list.quads.size()) {
    TextureSource* source = list.quads[i].source;
    bool additive = list.quads[i].additive;
    size_t end = i;
    context.vertices.clear();
    context.indices.clear();
    while (end < list.quads.size() && list.quads[end].source == source && list.quads[end].additive == additive) {
      int base = int(context.vertices.size());
      context.vertices.insert(context.vertices.end(), list.quads[end].corners, list.quads[end].corners + 4);
      for (int corner : {0, 1, 2, 0, 2, 3}) context.indices.push_back(base + corner);
      ++end;
    }
    if (SDL_Texture* texture = TextureFor(context, *source)) {
      SDL_SetTextureBlendMode(texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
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
