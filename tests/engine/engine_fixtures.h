// Small files the engine tests make for themselves: pictures, DDS, the quad mesh, a bitmap font, a WAV.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_host.h"
#include "engine/file_formats.h"

namespace fixtures {

inline std::string Dir() {
  static std::string dir = [] {
    std::filesystem::path path = std::filesystem::path(QUORVANE_BINARY_DIR) / "engine_test_files";
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return dir;
}
inline std::string PathOf(const std::string& name) { return Dir() + "/" + name; }

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Rgba { uint8_t r, g, b, a; };

// A w x h picture filled by `paint(x, y)`, written as PNG; returns its path.
template <typename Paint>
std::string WritePng(const std::string& name, int w, int h, Paint paint) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = paint(x, y);
      uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
      p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
  std::string path = PathOf(name);
  IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  return path;
}
inline std::string SolidPng(const std::string& name, int w, int h, Rgba c) {
  return WritePng(name, w, h, [c](int, int) { return c; });
}

inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// An uncompressed 32-bit DDS (BGRA in memory) of w x h pixels of one colour.
inline std::vector<uint8_t> DdsBytes(int w, int h, Rgba c) {
  std::vector<uint8_t> b(128 + size_t(w) * h * 4, 0);
  std::memcpy(b.data(), "DDS ", 4);
  Put32(b, 4, 124);
  Put32(b, 8, 0x100F);
  Put32(b, 12, uint32_t(h));
  Put32(b, 16, uint32_t(w));
  Put32(b, 20, uint32_t(w * 4));
  Put32(b, 76, 32);
  Put32(b, 80, 0x41);
  Put32(b, 88, 32);
  Put32(b, 92, 0x00FF0000);
  Put32(b, 96, 0x0000FF00);
  Put32(b, 100, 0x000000FF);
  Put32(b, 104, 0xFF000000);
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    b[128 + i * 4 + 0] = c.b;
    b[128 + i * 4 + 1] = c.g;
    b[128 + i * 4 + 2] = c.r;
    b[128 + i * 4 + 3] = c.a;
  }
  return b;
}

inline std::string QuadMesh() {
  std::string path = PathOf("sprite.x");
  std::ofstream(path) << "xof 0303txt 0032\nQuad 0.8 0.8\n";
  return path;
}

// A mesh placed the way the game places its flat pictures: centre (x, y) and size w x h in screen pixels, drawn
// in `priority` order.
inline int MeshAt(const std::string& png, float x, float y, float w, float h, int priority = 0) {
  const int mesh = iMeshCreate(QuadMesh().c_str());
  iMeshTextureSet(mesh, iTextureCreate(png.c_str()));
  iMeshLocationSet(mesh, {(x - 400) / 8, (300 - y) / 8, 1.0f});
  iMeshScaleSet(mesh, {w * 20 / 256, h * 20 / 256, 1.0f});
  iMeshRenderPrioritySet(mesh, priority);
  iMeshShow(mesh);
  return mesh;
}

// A font whose glyph for every byte in `codes` is a solid block glyphW x capHeight sitting on the baseline.
inline std::vector<uint8_t> WidBytes(const std::string& codes, int glyphW, int capHeight, int advance) {
  std::string atlas = WritePng("font_atlas.png", glyphW, capHeight, [](int, int) { return Rgba{255, 255, 255, 255}; });
  std::vector<uint8_t> png = ReadBytes(atlas);
  std::vector<uint8_t> b(16 + 256 * sizeof(WidGlyph) + 4, 0);
  std::memcpy(b.data(), kWidMagic, 4);
  Put32(b, 4, uint32_t(capHeight + 8));
  Put32(b, 8, uint32_t(capHeight + 2));
  Put32(b, 12, uint32_t(capHeight));
  for (int g = 0; g < 256; ++g) {
    WidGlyph glyph{};
    glyph.advance = int16_t(advance);
    if (codes.find(char(g)) != std::string::npos) {
      glyph.w = int16_t(glyphW);
      glyph.h = int16_t(capHeight);
      glyph.bearingY = int16_t(capHeight);
    }
    std::memcpy(b.data() + 16 + g * sizeof(WidGlyph), &glyph, sizeof glyph);
  }
  Put32(b, 16 + 256 * sizeof(WidGlyph), uint32_t(png.size()));
  b.insert(b.end(), png.begin(), png.end());
  return b;
}

// A mono 16-bit WAV of `seconds` of a quiet tone.
inline std::string WriteWav(const std::string& name, double seconds, int rate = 8000) {
  int samples = int(seconds * rate);
  std::vector<uint8_t> b(44 + size_t(samples) * 2, 0);
  std::memcpy(b.data(), "RIFF", 4);
  Put32(b, 4, uint32_t(b.size() - 8));
  std::memcpy(b.data() + 8, "WAVEfmt ", 8);
  Put32(b, 16, 16);
  b[20] = 1; b[22] = 1;
  Put32(b, 24, uint32_t(rate));
  Put32(b, 28, uint32_t(rate * 2));
  b[32] = 2; b[34] = 16;
  std::memcpy(b.data() + 36, "data", 4);
  Put32(b, 40, uint32_t(samples * 2));
  for (int i = 0; i < samples; ++i) {
    int16_t v = int16_t((i / 10) % 2 ? 500 : -500);
    b[44 + i * 2] = uint8_t(v);
    b[45 + i * 2] = uint8_t(uint16_t(v) >> 8);
  }
  std::string path = PathOf(name);
  WriteBytes(path, b);
  return path;
}

// The host clock the tests drive.
inline double FakeTime = 100.0;
inline double FakeClock() { return FakeTime; }

// A screenshot read back as RGBA pixels.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  Rgba At(int x, int y) const {
    const uint8_t* p = rgba.data() + (size_t(y) * w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};
inline Picture Shoot(const std::string& name) {
  Picture picture;
  std::string path = PathOf(name);
  if (!iHostScreenshot(path.c_str())) return picture;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return picture;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  picture.w = rgba->w;
  picture.h = rgba->h;
  picture.rgba.resize(size_t(picture.w) * picture.h * 4);
  for (int y = 0; y < picture.h; ++y)
    std::memcpy(picture.rgba.data() + size_t(y) * picture.w * 4, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                size_t(picture.w) * 4);
  SDL_FreeSurface(rgba);
  return picture;
}

}  // namespace fixtures
