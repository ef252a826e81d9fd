// The quad mesh every flat picture is drawn on, and the soft particle texture of the explosions.
#include "forge/lib/mesh_files.h"

#include <algorithm>
#include <cmath>

namespace forge {
namespace {

constexpr uint32_t kDdsMagic = 0x20534444;  // "DDS "
constexpr uint32_t kDdsdCaps = 0x1, kDdsdHeight = 0x2, kDdsdWidth = 0x4, kDdsdPitch = 0x8, kDdsdPixelFormat = 0x1000;
constexpr uint32_t kDdpfAlphaPixels = 0x1, kDdpfRgb = 0x40;
constexpr uint32_t kDdsCapsTexture = 0x1000;

}  // namespace

std::string SpriteMeshText() {
  return "xof 0303txt 0032\n"
         "// One flat quad; the engine takes its half size from the Quad line.\n"
         "Quad 0.8 0.8\n";
}

Bytes ParticleDds() {
  const int n = kParticleSize;
  Bytes out;
  PutU32(out, kDdsMagic);
  PutU32(out, 124);  // header size
  PutU32(out, kDdsdCaps | kDdsdHeight | kDdsdWidth | kDdsdPitch | kDdsdPixelFormat);
  PutU32(out, n);      // height
  PutU32(out, n);      // width
  PutU32(out, n * 4);  // pitch
  PutU32(out, 0);      // depth
  PutU32(out, 0);      // mip-map count
  for (int i = 0; i < 11; ++i) PutU32(out, 0);  // reserved
  PutU32(out, 32);     // pixel format size
  PutU32(out, kDdpfRgb | kDdpfAlphaPixels);
  PutU32(out, 0);      // fourCC
  PutU32(out, 32);     // bits per pixel
  PutU32(out, 0x00FF0000);
  PutU32(out, 0x0000FF00);
  PutU32(out, 0x000000FF);
  PutU32(out, 0xFF000000);
  PutU32(out, kDdsCapsTexture);
  for (int i = 0; i < 4; ++i) PutU32(out, 0);  // caps 2..4, reserved
  // A soft round clot: a gaussian-like core that reaches exactly 0 at the rim, so no square edge shows.
  const double centre = (n - 1) / 2.0, radius = n / 2.0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double d = std::hypot(x - centre, y - centre) / radius;
      const double rim = std::clamp(1.0 - d, 0.0, 1.0);
      const double a = std::exp(-d * d * 3.0) * rim * rim * (3.0 - 2.0 * rim) * 1.15;
      const auto alpha = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255.0));
      out.insert(out.end(), {0xFF, 0xFF, 0xFF, alpha});  // B, G, R, A
    }
  return out;
}

bool MakeMeshFiles(const std::string& outDir, std::string& error) {
  return WriteText(outDir + "/data/sprite.x", SpriteMeshText(), error) &&
         WriteBytes(outDir + "/data/particle_clot.dds", ParticleDds(), error);
}

}  // namespace forge
