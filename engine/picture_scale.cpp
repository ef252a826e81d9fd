// The 800 x 600 picture shown in a window of any size: scaled to fit with its shape kept, centred, black
// around it; pixel for pixel at whole multiples, smoothly in between. Any part of the window is worked out
// from the whole picture, so a frame that changed only a few tiles scales only those and joins seamlessly.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render.h"

namespace eng {

EnginePicturePlace PlacePicture(int width, int height) {
  if (width <= 0 || height <= 0) return EnginePicturePlace{0, 0, kScreenW, kScreenH, true};
  // A window a few pixels larger than a whole multiple shows that multiple, sharp, with a thin black edge.
  const int multiple = std::min(width / kScreenW, height / kScreenH);
  const double scale = std::min(double(width) / kScreenW, double(height) / kScreenH);
  if (multiple >= 1 && scale - multiple < 0.01 * scale) {
    const int w = kScreenW * multiple, h = kScreenH * multiple;
    return EnginePicturePlace{(width - w) / 2, (height - h) / 2, w, h, true};
  }
  int w, h;
  if (int64_t(width) * kScreenH <= int64_t(height) * kScreenW) {   // the width decides
    w = width;
    h = int((int64_t(width) * kScreenH * 2 + kScreenW) / (2 * kScreenW));
  } else {
    h = height;
    w = int((int64_t(height) * kScreenW * 2 + kScreenH) / (2 * kScreenH));
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  const bool whole = w % kScreenW == 0 && h == w / kScreenW * kScreenH;
  return EnginePicturePlace{(width - w) / 2, (height - h) / 2, w, h, whole};
}

SDL_Rect ScaledBox(const EnginePicturePlace& place, const SDL_Rect& box) {
  // One window pixel more on each side than the box covers: smoothing reads a picture pixel's neighbours.
  const int64_t x0 = int64_t(box.x) * place.w / kScreenW - 1, y0 = int64_t(box.y) * place.h / kScreenH - 1;
  const int64_t x1 = (int64_t(box.x + box.w) * place.w + kScreenW - 1) / kScreenW + 1;
  const int64_t y1 = (int64_t(box.y + box.h) * place.h + kScreenH - 1) / kScreenH + 1;
  const int left = int(std::max<int64_t>(x0, 0)), top = int(std::max<int64_t>(y0, 0));
  const int right = int(std::min<int64_t>(x1, place.w)), bottom = int(std::min<int64_t>(y1, place.h));
  return SDL_Rect{place.x + left, place.y + top, std::max(0, right - left), std::max(0, bottom - top)};
}

namespace {

// Where a window column or row samples the picture: the picture pixel before it and the weight (0..256) of the
// one after it, centres lined up.
struct Sample { int first; int second; uint32_t weight; };

Sample SampleAt(int index, int scaledSize, int pictureSize) {
  const int64_t position = ((2 * int64_t(index) + 1) * pictureSize * 256) / (2 * int64_t(scaledSize)) - 128;
  const int64_t clamped = std::clamp<int64_t>(position, 0, int64_t(pictureSize - 1) * 256);
  const int first = int(clamped >> 8);
  return Sample{first, std::min(first + 1, pictureSize - 1), uint32_t(clamped & 255)};
}

inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
  const uint32_t alphaGreen = ((((a >> 8) & 0xFF00FFu) * keep + ((b >> 8) & 0xFF00FFu) * weight)) & 0xFF00FF00u;
  return redBlue | alphaGreen;
}

}  // namespace

void ScalePicture(const uint32_t* picture, uint32_t* window, int windowPitch, const EnginePicturePlace& place,
                  const SDL_Rect& area) {
  SDL_Rect placeBox{place.x, place.y, place.w, place.h}, box;
  if (!SDL_IntersectRect(&placeBox, &area, &box)) return;
  if (place.whole) {
    // Each picture pixel k times along a row, and each row k times: no division per pixel, and a row that
    // repeats the one above is copied from it.
    const int k = place.w / kScreenW;
    for (int y = box.y; y < box.y + box.h; ++y) {
      uint32_t* to = window + size_t(y) * windowPitch;
      if (windowPitch != 0 && y > box.y && (y - place.y) / k == (y - 1 - place.y) / k) {
        std::memcpy(to + box.x, to - windowPitch + box.x, size_t(box.w) * sizeof(uint32_t));
        continue;
      }
      const uint32_t* from = picture + size_t((y - place.y) / k) * kScreenW;
      int column = (box.x - place.x) / k, left = k - (box.x - place.x) % k;   // copies left of that picture pixel
      for (int x = box.x; x < box.x + box.w; ++x) {
        to[x] = from[column];
        if (--left == 0) {
          ++column;
          left = k;
        }
      }
    }
    return;
  }
  std::vector<Sample> columns(size_t(box.w));
  for (int i = 0; i < box.w; ++i) columns[size_t(i)] = SampleAt(box.x - place.x + i, place.w, kScreenW);
  for (int y = box.y; y < box.y + box.h; ++y) {
    const Sample row = SampleAt(y - place.y, place.h, kScreenH);
    const uint32_t* upper = picture + size_t(row.first) * kScreenW;
    const uint32_t* lower = picture + size_t(row.second) * kScreenW;
    uint32_t* to = window + size_t(y) * windowPitch + box.x;
    for (int i = 0; i < box.w; ++i) {
      const Sample& c = columns[size_t(i)];
      const uint32_t top = Mix(upper[c.first], upper[c.second], c.weight);
      const uint32_t bottom = Mix(lower[c.first], lower[c.second], c.weight);
      to[i] = Mix(top, bottom, row.weight);
    }
  }
}

}  // namespace eng

EnginePicturePlace iHostPicturePlace(int width, int height) { return eng::PlacePicture(width, height); }
