// The 800 x 600 picture in a window of another size: its place (shape kept, centred), pixel for pixel at whole
// multiples, and the parts of the window scaled anew for the changed parts of the picture agreeing exactly with the
// whole picture scaled again.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render.h"

namespace {
using eng::PlacePicture;
using eng::ScaledBox;
using eng::ScalePicture;

TEST(PictureScale, ThePictureKeepsItsShapeInTheMiddleOfTheWindow) {
  struct Case { int width, height; EnginePicturePlace place; } cases[] = {
      {800, 600, {0, 0, 800, 600, true}},
      {1600, 1200, {0, 0, 1600, 1200, true}},
      {2400, 1800, {0, 0, 2400, 1800, true}},
      {1000, 900, {0, 75, 1000, 750, false}},      // black above and below
      {1400, 900, {100, 0, 1200, 900, false}},     // black left and right
      {1601, 1300, {0, 50, 1600, 1200, true}},     // a pixel too wide for 2x still shows 2x
      {400, 300, {0, 0, 400, 300, false}},         // smaller than the picture
  };
  for (const Case& c : cases) {
    const EnginePicturePlace got = PlacePicture(c.width, c.height);
    EXPECT_EQ(got.x, c.place.x) << c.width << "x" << c.height;
    EXPECT_EQ(got.y, c.place.y) << c.width << "x" << c.height;
    EXPECT_EQ(got.w, c.place.w) << c.width << "x" << c.height;
    EXPECT_EQ(got.h, c.place.h) << c.width << "x" << c.height;
    EXPECT_EQ(got.whole, c.place.whole) << c.width << "x" << c.height;
  }
}

std::vector<uint32_t> Noise(uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> picture(800 * 600);
  for (uint32_t& pixel : picture) pixel = random() | 0xFF000000u;
  return picture;
}

TEST(PictureScale, AtWholeMultiplesEachPicturePixelBecomesASquareOfWindowPixels) {
  const std::vector<uint32_t> picture = Noise(1);
  std::vector<uint32_t> window(2400 * 1800, 0);
  const EnginePicturePlace place = PlacePicture(2400, 1800);
  ScalePicture(picture.data(), window.data(), 2400, place, SDL_Rect{0, 0, 2400, 1800});
  for (int y = 0; y < 1800; ++y)
    for (int x = 0; x < 2400; ++x) ASSERT_EQ(window[size_t(y) * 2400 + x], picture[size_t(y / 3) * 800 + x / 3]);
  // A part that starts and ends inside a square: only its pixels, the same ones.
  std::vector<uint32_t> part(2400 * 1800, 0);
  const SDL_Rect area{1, 2, 1000, 700};
  ScalePicture(picture.data(), part.data(), 2400, place, area);
  for (int y = 0; y < 1800; ++y)
    for (int x = 0; x < 2400; ++x) {
      const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
      ASSERT_EQ(part[size_t(y) * 2400 + x], inside ? window[size_t(y) * 2400 + x] : 0u) << x << "," << y;
    }
}

TEST(PictureScale, ScalingOnlyTheChangedPartsGivesTheSameWindowAsScalingItAllAgain) {
  for (const auto& [width, height] : {std::pair{1000, 900}, std::pair{1600, 1200}, std::pair{1400, 900}}) {
    const EnginePicturePlace place = PlacePicture(width, height);
    std::vector<uint32_t> picture = Noise(2);
    std::vector<uint32_t> window(size_t(width) * height, 0);
    ScalePicture(picture.data(), window.data(), width, place, SDL_Rect{0, 0, width, height});
    // Three parts of the picture change, at its edges and inside.
    const SDL_Rect parts[] = {{0, 0, 64, 32}, {352, 288, 96, 64}, {736, 544, 64, 56}};
    std::mt19937 random(3);
    for (const SDL_Rect& part : parts)
      for (int y = part.y; y < part.y + part.h; ++y)
        for (int x = part.x; x < part.x + part.w; ++x) picture[size_t(y) * 800 + x] = random() | 0xFF000000u;
    for (const SDL_Rect& part : parts) ScalePicture(picture.data(), window.data(), width, place, ScaledBox(place, part));
    std::vector<uint32_t> again(size_t(width) * height, 0);
    ScalePicture(picture.data(), again.data(), width, place, SDL_Rect{0, 0, width, height});
    size_t differing = 0;
    for (size_t i = 0; i < again.size(); ++i) differing += window[i] != again[i];
    EXPECT_EQ(differing, 0u) << width << "x" << height;
  }
}

}  // namespace
