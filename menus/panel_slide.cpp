// The side panels' slide, as plain rules and the placing of one picture.
#include "menus/panel_slide.h"

#include <algorithm>
#include <cassert>

// Moves only while the slide is strictly between 0 and kSlideIn, so a panel at rest stays put;
// opening starts the run by setting 1, closing by dropping below 100. For example, 98 shown gives
// 101, clamped to 100.
int32_t NextSlide(int32_t slide, bool shown) {
  if (slide <= 0 || slide >= kSlideIn) return slide;
  return std::clamp(slide + (shown ? kSlideStep : -kSlideStep), 0, kSlideIn);
}

// For example, slide 1 gives 99 * 5 = 495 pixels, so the panel is nearly off screen.
long double SlideOffset(int32_t slide) { return (kSlideIn - slide) * kSlidePixels; }

// Slide 50 gives 10 units, or 250 pixels at 25 per unit, which matches SlideOffset's (100 - 50) *
// 5.
long double SlideTextOffset(int32_t slide) { return (kSlideIn - slide) / 5.0L; }

HomePlace ReadHome(TMeshSprite& sprite) { return {sprite.GetX(), sprite.GetY()}; }

void PlaceSlid(TMeshSprite& sprite, const HomePlace& home, int32_t slide, long double dx) {
  SetMeshScreenPos(sprite.Mesh, static_cast<float>(home.X + SlideOffset(slide) + dx), static_cast<float>(home.Y));
}

void TSlideGroup::Clear() { count_ = 0; }

void TSlideGroup::Add(TMeshSprite& sprite) {
  assert(count_ < kMaxPictures && "a panel has more pictures than its slide group holds");
  // Once the group is full, a further picture is not stored, so Place never moves it.
  if (count_ < kMaxPictures) members_[count_++] = Member{&sprite, ReadHome(sprite), 0};
}

void TSlideGroup::Add(TMeshSprite& sprite, const HomePlace& home, long double dx) {
  assert(count_ < kMaxPictures && "a panel has more pictures than its slide group holds");
  if (count_ < kMaxPictures) members_[count_++] = Member{&sprite, home, dx};
}

void TSlideGroup::Add(TMeshButton& button) {
  // A button takes two of the group's slots.
  Add(button.Face);
  Add(button.Glow);
}

void TSlideGroup::Place(int32_t slide) {
  // Each home was read when its picture was added, so Add must run after the picture stands at its
  // built place.
  for (int i = 0; i < count_; ++i) PlaceSlid(*members_[i].sprite, members_[i].home, slide, members_[i].dx);
}
