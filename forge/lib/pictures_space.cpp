// Space scenery shared by the backdrops: nebulae, planets, the game's logo.
#include <algorithm>
#include <cmath>

#include "forge/lib/pictures_set.h"

namespace forge::pics {
using namespace art;

void PaintNebula(Canvas& canvas, const NebulaLook& look) {
  const int w = canvas.Width(), h = canvas.Height();
  // The clouds are smooth: work them out on a grid of every second pixel and interpolate.
  const int gw = w / 2 + 2, gh = h / 2 + 2;
  std::vector<Rgba> grid(static_cast<size_t>(gw) * gh);
  // The period is converted to noise units and rounded. periodY 520 with scale 260 gives 2. A
  // periodY that is not a multiple of scale is rounded to one, so the picture repeats at that
  // rounded length instead.
  const int pY = look.periodY > 0 ? static_cast<int>(std::lround(look.periodY / look.scale)) : 0;
  auto fbm = [&](double u, double v, int seed, int octaves, int freq) {
    // The period is scaled by freq along with the coordinates. Octave-2 layers therefore repeat at
    // the same pixel distance as octave-1 layers.
    if (pY > 0) return PeriodicFbm(u * freq, v * freq, 0, pY * freq, seed, octaves);
    return Fbm(u * freq, v * freq, seed, octaves);
  };
  for (int gy = 0; gy < gh; ++gy)
    for (int gx = 0; gx < gw; ++gx) {
      const double x = gx * 2.0, y = gy * 2.0;
      const double u = x / look.scale, v = y / look.scale;
      // Two low-detail noises, shifted by 0.5, offset where n1 is looked up, by up to 1.6 times
      // their value. This bends the cloud shapes into swirls.
      const double wx = fbm(u + 5.2, v + 1.3, look.seed + 11, 3, 1) - 0.5;
      const double wy = fbm(u + 1.7, v + 9.2, look.seed + 17, 3, 1) - 0.5;
      const double n1 = fbm(u + 1.6 * wx, v + 1.6 * wy, look.seed, 5, 1);
      const double n2 = fbm(u + 3.1 + wy, v + 7.7 + wx, look.seed + 23, 4, 2);
      const double dust = fbm(u + 0.4, v + 2.9, look.seed + 41, 4, 2);
      const double m = look.mask ? look.mask(x, y) : 1.0;
      // c1 is the broad cloud layer: zero for n1 up to 0.40 and full from 0.82. The power sharpens
      // its edges. c2 uses noise of double frequency for finer clouds, and both scale with density
      // and the mask.
      const double c1 = std::pow(Smoothstep(0.40, 0.82, n1), 1.6) * look.density * m;
      const double c2 = std::pow(Smoothstep(0.48, 0.88, n2), 2.0) * look.density * m;
      // A diagonal blend from deepA at the top-left to deepB at the bottom-right. The centre of an
      // 800 × 600 canvas gets t = 0.5.
      const double t = Clamp01((x / w + y / h) * 0.5);
      Rgba c = Mix(look.deepA, look.deepB, t);
      c.r += look.cloudA.r * c1 + look.cloudB.r * c2 * 0.8;
      c.g += look.cloudA.g * c1 + look.cloudB.g * c2 * 0.8;
      c.b += look.cloudA.b * c1 + look.cloudB.b * c2 * 0.8;
      // Only dense broad cloud turns towards white: c1 = 1 moves 35% of the way, while c1 = 0.5
      // moves barely 4%.
      const double core = std::pow(c1, 3.0) * 0.35;
      c = Mix(c, {1, 1, 1, 1}, Clamp01(core));
      // Dust lanes darken by up to 55%, and only where there is cloud. At full strength once c1 +
      // c2 reaches 2/3, they leave empty sky untouched.
      const double lane = 1.0 - 0.55 * Smoothstep(0.52, 0.78, dust) * Clamp01((c1 + c2) * 1.5);
      c.r *= lane;
      c.g *= lane;
      c.b *= lane;
      c.a = 1;
      grid[static_cast<size_t>(gy) * gw + gx] = c;
    }
  canvas.Generate([&](double x, double y) {
    // x - 0.5 turns the coordinate into a pixel index, which is then halved into grid units. Pixel
    // 5 becomes 2.5, halfway between grid points 2 and 3. The clamp keeps ix + 1 and iy + 1 inside
    // the grid.
    const double gx = (x - 0.5) / 2.0, gy = (y - 0.5) / 2.0;
    const int ix = std::min(gw - 2, static_cast<int>(gx)), iy = std::min(gh - 2, static_cast<int>(gy));
    const double fx = gx - ix, fy = gy - iy;
    const Rgba& a = grid[static_cast<size_t>(iy) * gw + ix];
    const Rgba& b = grid[static_cast<size_t>(iy) * gw + ix + 1];
    const Rgba& c = grid[static_cast<size_t>(iy + 1) * gw + ix];
    const Rgba& d = grid[static_cast<size_t>(iy + 1) * gw + ix + 1];
    return Mix(Mix(a, b, fx), Mix(c, d, fx), fy);
  });
}

void PaintPlanet(Canvas& canvas, const PlanetLook& p) {
  // The box reaches four atmosphere widths past the limb, where the glow has faded to e⁻⁴. With r
  // = 300 and width 0.06 it extends 372 pixels from the centre.
  const double ext = p.r * (1.0 + p.atmosphereWidth * 4);
  // The light gets a fixed 0.55 component towards the viewer and is normalised. (-0.75, -0.6,
  // 0.55) has length about 1.107.
  double lx = p.lightX, ly = p.lightY, lz = 0.55;
  const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
  lx /= ln;
  ly /= ln;
  lz /= ln;
  canvas.Compose(static_cast<int>(p.cx - ext) - 1, static_cast<int>(p.cy - ext) - 1,
                 static_cast<int>(p.cx + ext) + 2, static_cast<int>(p.cy + ext) + 2, [&](double x, double y) {
    const double dx = (x - p.cx) / p.r, dy = (y - p.cy) / p.r;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Which side of the limb is lit, for the atmosphere outside the disc too.
    const double side = d > 1e-9 ? (dx / d * lx + dy / d * ly) : 0;
    // This is the cosine between the pixel's direction from the centre and the light in the screen
    // plane. The rim is fully dark from side ≤ -0.28 and fully lit from side ≥ 0.83.
    const double litRim = Clamp01(0.25 + 0.9 * side);
    if (d >= 1.0) {
      // The glow falls by a factor e with each atmosphere width beyond the limb. (1 - edge) is 0.5
      // at the limb and 1 half a pixel out, the complement of the disc's alpha, so the two blend
      // without a seam.
      const double k = std::exp(-(d - 1.0) / p.atmosphereWidth);
      const double edge = Clamp01((1.0 - d) * p.r + 0.5);  // anti-aliased start right at the limb
      Rgba a = p.atmosphere;
      a.a = p.atmosphere.a * k * litRim * (1.0 - edge);
      return a;
    }
    // nz is the depth of the sphere's surface, so (dx, dy, nz) is its unit normal for the
    // lighting.
    const double nz = std::sqrt(std::max(0.0, 1.0 - d * d));
    const double diffuse = std::max(0.0, dx * lx + dy * ly + nz * lz);
    // Surface: bands along the latitude, bent by turbulence; on a moon, mottled rock and craters.
    const double lat = std::asin(std::clamp(dy, -1.0, 1.0));
    // Longitude is measured across the visible hemisphere, from -π/2 at the left limb to π/2 at
    // the right.
    const double lon = std::atan2(dx, nz);
    double tone;
    if (p.craters > 0) {
      tone = Fbm(lon * 2.2 + 4, lat * 2.2 + 9, p.seed, 5);
      double crater = 0;
      for (int k = 0; k < 3; ++k) {
        const double cn = Fbm(lon * (4 + 3 * k) + 13 * k, lat * (4 + 3 * k) - 7 * k, p.seed + 31 + k, 2);
        // Each of the three crater scales adds 0.35 as cn rises to 0.72, easing back to 0.15 from
        // 0.80 up: a bright rim around a lower floor.
        crater += Smoothstep(0.66, 0.72, cn) * 0.35 - Smoothstep(0.72, 0.80, cn) * 0.2;
      }
      tone = Clamp01(tone + crater * p.craters);
    } else {
      const double warp = Fbm(lon * 1.5 + 2, lat * 3 + 5, p.seed + 3, 4) - 0.5;
      // Bands follow latitude at bandFreq × 2 radians per unit. The warp noise shifts them by up
      // to turbulence × 9 × its value, which makes the bands wavy.
      const double bands = 0.5 + 0.5 * std::sin(lat * p.bandFreq * 2 + warp * p.turbulence * 9);
      tone = Clamp01(bands * 0.65 + Fbm(lon * 3, lat * 9, p.seed + 7, 4) * 0.35);
    }
    Rgba c = Mix(p.dark, p.light, tone);
    // The 0.06 floor keeps the night side from going fully black.
    const double shade = 0.06 + 0.94 * std::pow(diffuse, 0.9);
    c.r *= shade;
    c.g *= shade;
    c.b *= shade;
    // Atmosphere seen through the limb: a fresnel tint on the lit side.
    const double fres = std::pow(1.0 - nz, 3.0) * litRim;
    c = Mix(c, WithAlpha(p.atmosphere, 1), Clamp01(fres * 0.9 * p.atmosphere.a));
    // The disc is opaque from half a pixel inside the limb and fades to half at the limb. This
    // anti-aliases its edge.
    c.a = Clamp01((1.0 - d) * p.r + 0.5);
    return c;
  });
}

void DrawLogo(Canvas& canvas, double cx, double cy, double size) {
  cairo_t* cr = canvas.Cr();
  const TextStyle style{Face::SansBold, size, size * 0.10};
  const std::string name = "QUORVANE";
  const double w = TextWidth(cr, style, name);
  // An orbit swinging around the word.
  auto orbit = [&](cairo_t* c, double from, double to) {
    cairo_save(c);
    cairo_translate(c, cx, cy + size * 0.05);
    cairo_rotate(c, -0.12);
    cairo_scale(c, w * 0.55, size * 0.62);
    cairo_arc(c, 0, 0, 1, from, to);
    cairo_restore(c);
  };
  // The order makes the ring appear to pass behind the letters and then in front of them: glow,
  // back arc, text, front arc, moon. With y pointing down, angles 0.05π to 0.92π give the lower
  // half, which is drawn last.
  Glow(canvas, [&](cairo_t* c) {
    orbit(c, 0, 2 * M_PI);
    cairo_set_line_width(c, 3);
    cairo_stroke(c);
  }, pal::Cyan, 10, 0.8);
  cairo_save(cr);
  orbit(cr, M_PI * 0.95, M_PI * 2.05);  // the back half, behind the letters
  cairo_set_line_width(cr, 1.6);
  SetColour(cr, WithAlpha(pal::Cyan, 0.55));
  cairo_stroke(cr);
  cairo_restore(cr);
  TextLook look;
  look.fill = {1, 1, 1, 1};
  look.fillBottom = Mix(pal::Cyan, pal::CyanDeep, 0.4);
  look.glow = WithAlpha(pal::Cyan, 0.9);
  look.glowRadius = static_cast<int>(size * 0.35);
  look.glowStrength = 1.2;
  look.outline = Rgb255(4, 30, 60, 0.9);
  look.outlineWidth = size * 0.035;
  look.shadowOffset = size * 0.05;
  DrawText(canvas, style, name, cx, cy, Align::Centre, look);
  cairo_save(cr);
  orbit(cr, M_PI * 0.05, M_PI * 0.92);  // the front half, over the letters
  cairo_set_line_width(cr, 2.2);
  SetColour(cr, WithAlpha(Lighter(pal::Cyan, 0.4), 0.95));
  cairo_stroke(cr);
  cairo_restore(cr);
  // A small moon riding the orbit.
  const double a = M_PI * 0.30;
  // This is the orbit's own transform done by hand: scale the unit-circle point at 0.3π, rotate by
  // -0.12, then move to the centre. The moon therefore sits on the drawn front arc.
  const double mx = cx + std::cos(a) * w * 0.55 * std::cos(-0.12) - std::sin(a) * size * 0.62 * std::sin(-0.12);
  const double my = cy + size * 0.05 + std::cos(a) * w * 0.55 * std::sin(-0.12) + std::sin(a) * size * 0.62 * std::cos(-0.12);
  BrightStar(cr, mx, my, size * 0.06, WithAlpha(Lighter(pal::Cyan, 0.5), 1), true);
}

CanvasPtr SpaceBackdrop(int seed, bool planet, bool moon) {
  auto c = NewCanvas(800, 600);
  NebulaLook n;
  n.deepA = Rgb255(4, 7, 20);
  n.deepB = Rgb255(14, 8, 30);
  n.cloudA = Rgb255(20, 90, 130);
  n.cloudB = Rgb255(110, 40, 120);
  n.scale = 260;
  n.density = 0.9;
  n.seed = seed;
  // Calm on the left, where the menu stands; rich towards the right.
  n.mask = [](double x, double y) { return 0.25 + 0.75 * Smoothstep(120, 620, x + 0.2 * (600 - y)); };
  PaintNebula(*c, n);
  // The stars are seeded from the same seed, so a given seed always gives the same backdrop. They
  // are drawn after the nebula, 900 small ones first and then 40 bright ones.
  Rng rng(static_cast<uint64_t>(seed) * 7 + 1);
  StarField(*c, rng, 900, 0, 0, 800, 600, 0.3, 1.2, 0.8);
  StarField(*c, rng, 40, 0, 0, 800, 600, 1.0, 2.6, 0.9);
  if (planet) {
    PlanetLook p;
    p.cx = 700;
    p.cy = 650;
    // The centre lies 50 pixels below the bottom edge, so only the planet's top shows, rising to y
    // = 350.
    p.r = 300;
    p.light = Rgb255(90, 200, 220);
    p.dark = Rgb255(20, 50, 110);
    p.atmosphere = Rgb255(90, 210, 255, 0.9);
    p.lightX = -0.75;
    p.lightY = -0.6;
    p.bandFreq = 7;
    p.seed = seed + 5;
    PaintPlanet(*c, p);
    // A thin ring around the planet, behind it at the top and in front at the bottom.
    cairo_t* cr = c->Cr();
    cairo_save(cr);
    cairo_translate(cr, 700, 650);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1.0, 0.22);
    // There are three concentric arcs of radius 390, 406 and 422, flattened to 22% height. Each is
    // thinner and fainter than the last: widths 7, 5 and 3, alpha 0.18, 0.14 and 0.10. Only angles
    // from 1.02π to 1.98π are drawn, which is the upper half.
    for (int k = 0; k < 3; ++k) {
      cairo_arc(cr, 0, 0, 390 + k * 16, M_PI * 1.02, M_PI * 1.98);
      cairo_set_source_rgba(cr, 0.6, 0.9, 1.0, 0.18 - k * 0.04);
      cairo_set_line_width(cr, 7 - k * 2);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  if (planet && moon) {
    // Inside this block, moon names the PlanetLook, which hides the flag of the same name.
    PlanetLook moon;
    moon.cx = 492;
    moon.cy = 300;
    moon.r = 17;
    moon.light = Rgb255(235, 225, 215);
    moon.dark = Rgb255(70, 65, 70);
    moon.atmosphere = Rgb255(180, 220, 255, 0.25);
    moon.atmosphereWidth = 0.04;
    moon.craters = 1.0;
    moon.lightX = -0.75;
    moon.lightY = -0.6;
    moon.seed = seed + 9;
    PaintPlanet(*c, moon);
  }
  return c;
}

}  // namespace forge::pics
