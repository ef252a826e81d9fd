// The slide of the side panels beside the main menu (options, records, help): a panel comes in from the right
// over 33 frames when it opens and leaves the same way when it closes.
#pragma once

#include <cstdint>

#include "sprites/mesh_sprite.h"

constexpr int32_t kSlideIn = 100;      // fully in place
constexpr int32_t kSlideStep = 3;      // per frame, not scaled by the frame time
constexpr long double kSlidePixels = 5; // at Slide 0 a panel lies 500 pixels right of its place, off screen

// One frame of the slide: only while 0 < slide < 100, 3 towards 100 when shown, else towards 0, held in 0 .. 100.
int32_t NextSlide(int32_t slide, bool shown);
// How far right of its place a panel's picture stands, in screen pixels: (100 - slide) * 5.
long double SlideOffset(int32_t slide);
// The slide as the panels' printed text sees it, in text-space units (25 pixels each): (100 - slide) / 5.
long double SlideTextOffset(int32_t slide);

// The centre of a picture where Build put it, read back from the engine, in screen pixels.
struct HomePlace {
  long double X = 0, Y = 0;
};
HomePlace ReadHome(TMeshSprite& sprite);
// Puts the picture `dx` pixels right of its home (plus the slide's offset).
void PlaceSlid(TMeshSprite& sprite, const HomePlace& home, int32_t slide, long double dx = 0);

// The pictures of one panel that slide together, each with its home (read back when added).
class TSlideGroup {
public:
  static constexpr int kMaxPictures = 48;  // the largest panel has fewer; Add asserts

  void Clear();
  void Add(TMeshSprite& sprite);     // its present centre becomes its home
  void Add(TMeshButton& button);     // both of its pictures
  // A picture placed `dx` pixels right of a home it shares with others (the help pages share page 1's).
  void Add(TMeshSprite& sprite, const HomePlace& home, long double dx);
  void Place(int32_t slide);         // every picture at its home plus the slide's offset

private:
  struct Member {
    TMeshSprite* sprite;
    HomePlace home;
    long double dx;
  };
  Member members_[kMaxPictures] = {};
  int count_ = 0;
};
