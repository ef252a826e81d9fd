// The slide of the side panels (options, records, help): a panel comes in from the right beside the main menu
// in 33 frames and leaves the same way. A panel keeps the home places of its pictures and moves them together.
#pragma once

#include <cstdint>

#include "sprites/mesh_sprite.h"

constexpr int32_t kSlideStep = 3;    // per frame, not scaled by the frame step
constexpr int32_t kSlideIn = 100;    // the panel is fully in

// One frame of the slide: only while 0 < slide < 100, +3 when shown, -3 else, held within 0 .. 100.
// Open starts it at 1 and Close at 99, so a panel at rest (0 or 100) stays where it is.
int32_t NextSlide(int32_t slide, bool shown);

// How far right of its home a panel's picture lies at this slide, screen pixels: 500 at 0 (off screen), 0 at 100.
long double SlideOffset(int32_t slide);

// The pictures of one panel with their homes (centres in screen pixels, read back after they are made).
class TSlideGroup {
public:
  static constexpr int kMaxPictures = 48;  // the largest panel has fewer; Add asserts

  void Clear();
  void Add(TMeshSprite& sprite);     // its present centre becomes its home
  void Add(TMeshButton& button);     // both of its pictures
  void Place(int32_t slide);         // every picture at (home X + SlideOffset(slide), home Y)

private:
  struct Home {
    TMeshSprite* sprite;
    long double x, y;                // screen pixels
  };
  Home homes_[kMaxPictures] = {};
  int count_ = 0;
};
