// Turns the scene store into the frame's quads in drawing order: meshes by priority with the particle layer
// among them, sprites of priority 0, printed text, then the sprites above the text (the pointer).
// Whatever cannot be seen (hidden, transparent, off the picture, transparent margins) is left out here.
#include <algorithm>
#include <cmath>

#include "engine/render.h"

namespace eng {

// An affine map from picture pixels of an image to screen pixels: screen = origin + px * ax + py * ay.
struct ImageMap {
  float ox, oy, axx, axy, ayx, ayy;
  // Where picture pixel (px, py) lands on the screen: a quad's corners and the test of a whole picture against
  // the screen (AddPicture) take the same arithmetic, so that a part never reaches past its picture's corners.
  SDL_FPoint At(float px, float py) const { return {ox + px * axx + py * ayx, oy + px * axy + py * ayy}; }
};

// The screen box of some points, and whether it lies wholly off the picture.
struct ScreenBox {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  void Add(SDL_FPoint p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  bool OffThePicture() const { return maxX <= 0 || maxY <= 0 || minX >= kScreenW || minY >= kScreenH; }
};

// std::lround for a value from 0 to 255 (halves away from zero) without a call into the library, four a picture:
// the part after the point is exact for so small a float.
static Uint8 RoundedByte(float x) {
  const int whole = int(x);
  return Uint8(whole + (x - float(whole) >= 0.5f));
}

static SDL_Color Colour(float r, float g, float b, float a) {
  auto byte = [](float v) { return RoundedByte(std::clamp(v, 0.0f, 1.0f) * 255); };
  return SDL_Color{byte(r), byte(g), byte(b), byte(a)};
}

// The whole pixels a shape within (x0, y0)-(x1, y1) may touch, one pixel wider for filtering, within the picture.
static SDL_Rect PixelBox(float x0, float y0, float x1, float y1) {
  int left = std::max(0, int(std::floor(x0)) - 1), top = std::max(0, int(std::floor(y0)) - 1);
  int right = std::min(kScreenW, int(std::ceil(x1)) + 1), bottom = std::min(kScreenH, int(std::ceil(y1)) + 1);
  return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Adds one quad for the picture pixels (x0, y0)-(x1, y1).
static void AddQuad(DrawList& list, TextureSource* source, const Image& image, Blend blend, const ImageMap& map,
                    float x0, float y0, float x1, float y1, SDL_Color colour) {
  const float px[4] = {x0, x1, x1, x0}, py[4] = {y0, y0, y1, y1};
  DrawQuad quad{source, blend, {}, {}, true};
  ScreenBox screen;
  for (int i = 0; i < 4; ++i) {
    SDL_Vertex& v = quad.corners[i];
    v.position = map.At(px[i], py[i]);
    v.tex_coord.x = (px[i] - image.trimX) / image.trimW;
    v.tex_coord.y = (py[i] - image.trimY) / image.trimH;
    v.color = colour;
    screen.Add(v.position);
  }
  if (screen.OffThePicture()) return;
  const float minX = screen.minX, minY = screen.minY, maxX = screen.maxX, maxY = screen.maxY;
  float boxArea = (maxX - minX) * (maxY - minY);
  if (boxArea <= 0) return;
  bool straight = map.axy == 0 && map.ayx == 0;
  if (blend == Blend::Opaque && straight && minX <= 0 && minY <= 0 && maxX >= kScreenW && maxY >= kScreenH) {
    list.quads.clear();   // covers the whole picture: nothing drawn so far can be seen
    list.pixels = 0;
  }
  float shownArea = (std::min(maxX, float(kScreenW)) - std::max(minX, 0.0f)) *
                    (std::min(maxY, float(kScreenH)) - std::max(minY, 0.0f));
  float quadArea = std::fabs((x1 - x0) * (y1 - y0) * (map.axx * map.ayy - map.axy * map.ayx));
  list.pixels += quadArea * shownArea / boxArea;
  quad.box = PixelBox(minX, minY, maxX, maxY);
  // A software renderer copies a straight quad as a scaled blit, and a clipped scaled blit picks its source
  // pixels a little differently from the whole one; turned quads and unscaled copies clip exactly.
  quad.clipsExactly = !straight || (std::fabs(map.axx - 1) < 1e-4f && std::fabs(map.ayy - 1) < 1e-4f);
  list.quads.push_back(quad);
}

// Adds the part (x0, y0)-(x1, y1) of an image, cut down to the pieces of it that hold something
// (or, for `whole`, to its visible box only).
static void AddImageRect(DrawList& list, TextureSource* source, bool additive, const ImageMap& map, float x0,
                         float y0, float x1, float y1, SDL_Color colour, bool whole = false) {
  if (colour.a == 0 || (additive && colour.r == 0 && colour.g == 0 && colour.b == 0)) return;
  const Image* image = DecodedImage(*source);
  if (!image || image->trimW == 0) return;
  if (whole) {
    x0 = std::max(x0, float(image->trimX));
    y0 = std::max(y0, float(image->trimY));
    x1 = std::min(x1, float(image->trimX + image->trimW));
    y1 = std::min(y1, float(image->trimY + image->trimH));
    if (x1 > x0 && y1 > y0) AddQuad(list, source, *image, additive ? Blend::Add : Blend::Alpha, map, x0, y0, x1, y1, colour);
    return;
  }
  for (const ImagePiece& piece : image->pieces) {
    float px0 = std::max(x0, float(piece.x0)), py0 = std::max(y0, float(piece.y0));
    float px1 = std::min(x1, float(piece.x1)), py1 = std::min(y1, float(piece.y1));
    if (px1 <= px0 || py1 <= py0) continue;
    Blend blend = additive ? Blend::Add : piece.opaque && colour.a == 255 ? Blend::Opaque : Blend::Alpha;
    AddQuad(list, source, *image, blend, map, px0, py0, px1, py1, colour);
  }
}

// A whole picture on a quad centred at (cx, cy) pixels with half sizes (hw, hh) pixels, turned by `turn`
// degrees counter-clockwise on screen.
static void AddPicture(DrawList& list, TextureSource* source, bool additive, float cx, float cy, float hw, float hh,
                       float turn, SDL_Color colour) {
  int width, height;
  if (!PictureSize(*source, width, height)) return;
  float c = 1, s = 0;   // most pictures are not turned: the same numbers as the cosine and sine of 0
  if (turn != 0) {
    float radians = turn * 3.14159265f / 180.0f;
    c = std::cos(radians);
    s = std::sin(radians);
  }
  // Screen y runs down, so a counter-clockwise turn maps the local (x, y) to (x c + y s, -x s + y c).
  auto rx = [&](float x, float y) { return cx + x * c + y * s; };
  auto ry = [&](float x, float y) { return cy - x * s + y * c; };
  float w = float(width), h = float(height);
  ImageMap map;
  map.ox = rx(-hw, -hh);
  map.oy = ry(-hw, -hh);
  map.axx = (rx(hw, -hh) - map.ox) / w;
  map.axy = (ry(hw, -hh) - map.oy) / w;
  map.ayx = (rx(-hw, hh) - map.ox) / h;
  map.ayy = (ry(-hw, hh) - map.oy) / h;
  // A picture wholly off the screen (a background layer waiting above it, an asteroid before it flies in) has
  // no part on it either: it is not decoded until it comes into sight, and then only once. Its corners are
  // worked out as its parts' are, and a part's lie between them.
  ScreenBox screen;
  for (float px : {0.0f, w})
    for (float py : {0.0f, h}) screen.Add(map.At(px, py));
  if (screen.OffThePicture()) return;
  AddImageRect(list, source, additive, map, 0, 0, w, h, colour);
}

static TextureSource* TextureOf(int handle) {
  auto found = Engine.textures.find(handle);
  return found == Engine.textures.end() ? nullptr : found->second.source.get();
}

static void AddMesh(DrawList& list, const Mesh& mesh, TextureSource* source, float brightness) {
  if (!mesh.visible || !source || !(mesh.alpha > 0)) return;
  float cx = kScreenW / 2 + mesh.location.x * kMeshPixelsPerUnit;
  float cy = kScreenH / 2 - mesh.location.y * kMeshPixelsPerUnit;
  float hw = mesh.halfW * mesh.scale.x * kMeshPixelsPerUnit, hh = mesh.halfH * mesh.scale.y * kMeshPixelsPerUnit;
  AddPicture(list, source, false, cx, cy, hw, hh, mesh.turn, Colour(brightness, brightness, brightness, mesh.alpha));
}

static void AddParticles(DrawList& list, float brightness) {
  list.glows.clear();
  float bx0 = kScreenW, by0 = kScreenH, bx1 = 0, by1 = 0;
  for (auto& [handle, system] : Engine.systems) {
    if (!system.visible || !system.texture) continue;
    bool additive = system.renderMode == 0;
    const Image* image = ImageWithPixels(*system.texture);
    if (!image || image->trimW == 0) continue;
    for (const Particle& p : system.particles) {
      float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
      float size = (p.sizeStart + (p.sizeEnd - p.sizeStart) * t) * kParticlePixelsPerScale / 2;
      const iColor3& a = system.colourStart;
      const iColor3& b = system.colourEnd;
      float r = (a.r + (b.r - a.r) * t) * brightness, g = (a.g + (b.g - a.g) * t) * brightness;
      float bl = (a.b + (b.b - a.b) * t) * brightness, alpha = 1 - t;
      float cx = kScreenW / 2 + p.x * kMeshPixelsPerUnit, cy = kScreenH / 2 - p.y * kMeshPixelsPerUnit;
      if (!additive) {
        AddPicture(list, system.texture.get(), false, cx, cy, size, size, 0, Colour(r, g, bl, alpha));
        continue;
      }
      // The visible box of the particle's picture, placed within the particle's square.
      float scaleX = 2 * size / image->width, scaleY = 2 * size / image->height;
      GlowSprite glow{system.texture.get(), image, cx - size + image->trimX * scaleX, cy - size + image->trimY * scaleY, 0, 0, 0, 0, 0};
      glow.x1 = glow.x0 + image->trimW * scaleX;
      glow.y1 = glow.y0 + image->trimH * scaleY;
      auto level = [alpha](float v) { return uint16_t(std::clamp(v * alpha, 0.0f, 1.0f) * 256); };
      glow.r = level(r);
      glow.g = level(g);
      glow.b = level(bl);
      if (glow.x1 <= 0 || glow.y1 <= 0 || glow.x0 >= kScreenW || glow.y0 >= kScreenH || size <= 0) continue;
      if ((glow.r | glow.g | glow.b) == 0) continue;
      list.glows.push_back(glow);
      list.pixels += (glow.x1 - glow.x0) * (glow.y1 - glow.y0);
      bx0 = std::min(bx0, glow.x0);
      by0 = std::min(by0, glow.y0);
      bx1 = std::max(bx1, glow.x1);
      by1 = std::max(by1, glow.y1);
    }
  }
  if (list.glows.empty()) return;
  list.glowX0 = std::max(0.0f, std::floor(bx0));
  list.glowY0 = std::max(0.0f, std::floor(by0));
  list.glowX1 = std::min(float(kScreenW), std::ceil(bx1));
  list.glowY1 = std::min(float(kScreenH), std::ceil(by1));
  list.pixels += (list.glowX1 - list.glowX0) * (list.glowY1 - list.glowY0);
  list.quads.push_back(
      DrawQuad{nullptr, Blend::Add, {}, PixelBox(list.glowX0, list.glowY0, list.glowX1, list.glowY1), true});
}

static void AddSprite(DrawList& list, const Sprite& sprite) {
  TextureSource* source = TextureOf(sprite.texture);
  if (!sprite.visible || !source) return;
  float cx = (sprite.location.x + 16) * kSpritePixelsPerUnit, cy = (12 - sprite.location.y) * kSpritePixelsPerUnit;
  AddPicture(list, source, false, cx, cy, sprite.halfW * sprite.scale.x * kSpritePixelsPerUnit,
             sprite.halfH * sprite.scale.y * kSpritePixelsPerUnit, 0, SDL_Color{255, 255, 255, 255});
}

// A printed line: (x, y) is the left end and the middle of the capitals, in text space.
static void AddPrint(DrawList& list, const PrintLine& line) {
  auto found = Engine.fonts.find(line.font);
  if (found == Engine.fonts.end()) return;
  const FontData& font = *found->second.data;
  float sx = line.scale.x, sy = line.scale.y;
  float pen = (line.position.x + 16) * kSpritePixelsPerUnit;
  float baseline = (12 - line.position.y) * kSpritePixelsPerUnit + font.capHeight * sy / 2;
  SDL_Color colour = Colour(line.colour.r, line.colour.g, line.colour.b, line.colour.a);
  for (unsigned char code : line.text) {
    const WidGlyph& g = font.glyphs[code];
    if (g.w > 0 && g.h > 0) {
      float left = pen + g.bearingX * sx, top = baseline - g.bearingY * sy;
      ImageMap map{left - g.x * sx, top - g.y * sy, sx, 0, 0, sy};
      AddImageRect(list, font.atlas.get(), false, map, g.x, g.y, g.x + g.w, g.y + g.h, colour, true);
    }
    pen += g.advance * sx;
  }
}

// What a picture is drawn by lies in three places on the heap (its source, its decoded image, the image's pieces),
// and a frame's pixel work has pushed them out of the caches by the next frame. Asked for all at once, one step
// ahead of their use, their misses overlap instead of following one another: a frame holds a hundred pictures.
static void PrefetchPictures(const std::vector<TextureSource*>& sources) {
  for (TextureSource* source : sources) {
    __builtin_prefetch(source);
    __builtin_prefetch(&source->width);
  }
  for (TextureSource* source : sources)
    if (source->image) __builtin_prefetch(source->image.get());
  for (TextureSource* source : sources)
    if (source->image && !source->image->pieces.empty()) __builtin_prefetch(source->image->pieces.data());
}

void BuildDrawList(DrawList& list, bool withPrints, const std::vector<PrintLine>& prints) {
  list.quads.clear();
  list.glows.clear();
  list.pixels = 0;
  float brightness = LightBrightness();

  // The shown meshes with their pictures, in the order of creation within a priority; kept from frame to frame
  // for their memory.
  struct ShownMesh {
    int priority;
    const Mesh* mesh;
    TextureSource* source;
  };
  static std::vector<ShownMesh> meshes;
  meshes.clear();
  for (auto& [handle, mesh] : Engine.meshes)
    if (mesh.visible) meshes.push_back({mesh.priority, &mesh, TextureOf(mesh.texture)});
  std::stable_sort(meshes.begin(), meshes.end(), [](auto& a, auto& b) { return a.priority < b.priority; });
  static std::vector<TextureSource*> sources;
  sources.clear();
  for (const ShownMesh& shown : meshes)
    if (shown.source) sources.push_back(shown.source);
  for (auto& [handle, sprite] : Engine.sprites)
    if (TextureSource* source = sprite.visible ? TextureOf(sprite.texture) : nullptr) sources.push_back(source);
  PrefetchPictures(sources);
  bool particlesDrawn = false;
  for (const ShownMesh& shown : meshes) {
    if (!particlesDrawn && shown.priority > kParticleLayerPriority) {
      AddParticles(list, brightness);
      particlesDrawn = true;
    }
    AddMesh(list, *shown.mesh, shown.source, brightness);
  }
  if (!particlesDrawn) AddParticles(list, brightness);

  static std::vector<std::pair<int, const Sprite*>> above;
  above.clear();
  for (auto& [handle, sprite] : Engine.sprites) {
    if (!sprite.visible) continue;
    if (sprite.priority >= 1) above.push_back({sprite.priority, &sprite});
    else AddSprite(list, sprite);
  }
  if (withPrints)
    for (const PrintLine& line : prints) AddPrint(list, line);
  std::stable_sort(above.begin(), above.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [priority, sprite] : above) AddSprite(list, *sprite);
}

uint64_t DrawList::Hash() const {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  for (const GlowSprite& glow : glows) {
    mix(&glow.x0, sizeof glow.x0 * 4);
    mix(&glow.r, sizeof glow.r * 3);
  }
  for (const DrawQuad& quad : quads) {
    if (quad.source) mix(&quad.source->serial, sizeof quad.source->serial);
    mix(&quad.blend, sizeof quad.blend);
    mix(quad.corners, sizeof quad.corners);
  }
  size_t count = quads.size();
  mix(&count, sizeof count);
  return hash;
}

}  // namespace eng
