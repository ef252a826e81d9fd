// The side panels' slide: the rule, and a panel's pictures moved together from their homes.
#include "menus/panel_slide.h"

#include <algorithm>
#include <cassert>

namespace {
constexpr long double kPixelsPerSlideStep = 5;  // 100 steps of slide: 500 pixels
}  // namespace

int32_t NextSlide(int32_t slide, bool shown) {
  if (slide <= 0 || slide >= kSlideIn) return slide;
  return std::clamp(slide + (shown ? kSlideStep : -kSlideStep), 0, kSlideIn);
}

long double SlideOffset(int32_t slide) { return (kSlideIn - slide) * kPixelsPerSlideStep; }

void TSlideGroup::Clear() { count_ = 0; }

void TSlideGroup::Add(TMeshSprite& sprite) {
  assert(count_ < kMaxPictures && "a panel has more pictures than its slide group holds");
  if (count_ >= kMaxPictures) return;
  homes_[count_++] = Home{&sprite, sprite.GetX(), sprite.GetY()};
}

void TSlideGroup::Add(TMeshButton& button) {
  Add(button.Face);
  Add(button.Glow);
}

void TSlideGroup::Place(int32_t slide) {
  const long double offset = SlideOffset(slide);
  for (int i = 0; i < count_; ++i)
    SetMeshScreenPos(homes_[i].sprite->Mesh, static_cast<float>(homes_[i].x + offset), static_cast<float>(homes_[i].y));
}
