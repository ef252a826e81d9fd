// The asteroid.
#include <algorithm>
#include <cmath>
#include <string>

#include "forge/lib/pictures_pieces.h"

namespace forge::pics {
using namespace art;

// ---- Asteroid -----------------------------------------------------------------------------------------------
// A lumpy rock turning about its centre; the sun stays put at the top-left while the surface turns.
CanvasPtr DrawAsteroid(int frame) {
  auto c = NewCanvas(54, 53);
  const double turn = frame * 2 * M_PI / 12;
  const double cx = 27, cy = 26.5, R = 22.5;
  auto radius = [&](double a) {  // outline in the rock's own frame
    return R * (0.80 + 0.20 * Fbm(std::cos(a) * 1.3 + 3, std::sin(a) * 1.3 + 3, 91, 4));
  };
  c->Generate([&](double x, double y) {
    const double dx = x - cx, dy = y - cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double a = std::atan2(dy, dx) - turn;  // the rock's own angle of this pixel
    const double rr = radius(a);
    if (d > rr + 1) return Rgba{0, 0, 0, 0};
    const double edge = Clamp01(rr - d + 0.5);
    const double u = d / rr;
    // A bumpy sphere: height from the distance to the outline; the normal leans outwards at the edge.
    const double nz = std::sqrt(std::max(0.0, 1 - u * u * 0.92));
    const double la = std::atan2(dy, dx);
    const double nx = std::cos(la) * u, ny = std::sin(la) * u;
    const double rx = std::cos(a) * u * 2.0, ry = std::sin(a) * u * 2.0;  // surface coordinates that turn
    const double rough = Fbm(rx + 7, ry + 7, 17, 4);
    double craters = 0;
    for (int k = 0; k < 2; ++k) {
      const double cn = ValueNoise(rx * (1.3 + 0.8 * k) + 11 * k, ry * (1.3 + 0.8 * k) + 5, 23 + k);
      craters += -Smoothstep(0.74, 0.84, cn) * 0.35 + Smoothstep(0.66, 0.74, cn) * Smoothstep(0.84, 0.74, cn) * 0.18;
    }
    const double lit = std::max(0.0, -nx * 0.62 - ny * 0.55 + nz * 0.56);
    const double tone = Clamp01(0.25 + rough * 0.55 + craters);
    Rgba col = Mix(Rgb255(62, 52, 48), Rgb255(176, 158, 138), tone);
    const double shade = 0.12 + 0.95 * lit;
    col.r *= shade;
    col.g *= shade * 0.98;
    col.b *= shade * 0.96;
    // A faint blue rim from the glow of space on the shadow side.
    const double rim = std::pow(u, 6) * 0.35;
    col = Mix(col, Rgb255(80, 120, 170), rim * (1 - lit));
    col.a = edge;
    return col;
  });
  return c;
}

}  // namespace forge::pics
