// The options panel's rules as plain functions: focus, volume steps, knob places, boss-key codes, key texts.
#include <algorithm>

#include "menus/key_fields.h"
#include "menus/opt_menu.h"

namespace {
constexpr int32_t kVolumeMax = 100;
constexpr int32_t kVolumeKeyStep = 4;
constexpr int kKnobLeft = 480;                 // pointer X of volume 0: the knob's home
constexpr int kKnobRight = 760;                // pointer X of volume 100
constexpr long double kKnobPixelsPerUnit = 2.8L;

// The boss key may be one of these runs of codes (both ends included).
struct CodeRun { int first, last; };
constexpr CodeRun kBossKeyCodes[] = {
  {2, 27},   // 1 .. 0, - =, Backspace, Tab, Q .. ]
  {30, 38},  // A .. L
  {44, 50},  // Z .. M
  {59, 69},  // F1 .. F10, Num Lock
  {87, 88},  // F11, F12
};

// The key fields in text space (25 screen pixels to a unit, x 0 at the screen's middle), inset included, with
// the panel slid in.
constexpr long double kTextPixels = 25, kScreenMiddle = 400;
constexpr long double kFieldCentre =
    (key_fields::kPageX + key_fields::kCentreX - kScreenMiddle) / kTextPixels;
constexpr long double kFieldRoom = (key_fields::kWidth - 2 * key_fields::kInset) / kTextPixels;
constexpr long double kKeyTextScale = 0.5L;

// Page 2's rows under the pointer, top to bottom (all comparisons strict).
struct Band { int top, bottom; };
constexpr int kKeyRowsLeft = 390, kKeyRowsRight = 790;
constexpr Band kKeyRowBands[kOptKeyRows] = {{290, 335}, {336, 374}, {375, 415}, {414, 450}};
}  // namespace

uint8_t NextOptSelection(uint8_t selected, uint8_t page, bool up) {
  if (selected == kOptTabRow) return up ? selected : 1;
  if (up) return selected == 1 ? kOptTabRow : static_cast<uint8_t>(selected - 1);
  const uint8_t lastRow = page == 1 ? 3 : 5;
  return selected < lastRow ? static_cast<uint8_t>(selected + 1) : selected;
}

int32_t SteppedVolume(int32_t volume, bool up) {
  if (up ? volume >= kVolumeMax : volume <= 0) return volume;
  return std::clamp(volume + (up ? kVolumeKeyStep : -kVolumeKeyStep), 0, kVolumeMax);
}

int32_t VolumeAtPointer(int x) {
  if (x <= kKnobLeft) return 0;
  if (x >= kKnobRight) return kVolumeMax;
  return static_cast<int32_t>(static_cast<double>(x - kKnobLeft) / (kKnobRight - kKnobLeft) * kVolumeMax);
}

long double KnobX(long double homeX, int32_t slide, int32_t volume) {
  return homeX + SlideOffset(slide) + volume * kKnobPixelsPerUnit;
}

bool AcceptedBossKey(int code) {
  return std::any_of(std::begin(kBossKeyCodes), std::end(kBossKeyCodes),
                     [code](const CodeRun& run) { return code >= run.first && code <= run.last; });
}

std::string WithModifiers(bool ctrl, bool alt, bool shift, const std::string& last) {
  return std::string(ctrl ? "CTRL+" : "") + (alt ? "ALT+" : "") + (shift ? "SHIFT+" : "") + last;
}

float KeyRowTextX(size_t length, int32_t slide) {
  return static_cast<float>(10.7L - 0.25L * static_cast<long double>(length) + SlideTextOffset(slide));
}

KeyRowPlace KeyRowTextPlace(size_t length, float width, int32_t slide) {
  const long double usual = 10.7L - 0.25L * static_cast<long double>(length);
  const long double left = kFieldCentre - kFieldRoom / 2, right = kFieldCentre + kFieldRoom / 2;
  if (usual >= left && usual + width <= right) return {KeyRowTextX(length, slide), static_cast<float>(kKeyTextScale)};
  const long double shrink = width > kFieldRoom ? kFieldRoom / width : 1;
  const long double x = kFieldCentre - width * shrink / 2 + SlideTextOffset(slide);
  return {static_cast<float>(x), static_cast<float>(kKeyTextScale * shrink)};
}

void RestoreDefaultKeys(GameSettings& settings) {
  const GameSettings fresh = DefaultSettings();
  settings.BossKey = fresh.BossKey;
  settings.BossAlt = fresh.BossAlt;
  settings.BossCtrl = fresh.BossCtrl;
  settings.BossShift = fresh.BossShift;
  settings.KeyLeft = fresh.KeyLeft;
  settings.KeyRight = fresh.KeyRight;
  settings.KeyFire = fresh.KeyFire;
}

uint8_t KeyRowAt(int x, int y) {
  if (x <= kKeyRowsLeft || x >= kKeyRowsRight) return 0;
  for (int row = 1; row <= kOptKeyRows; ++row)
    if (kKeyRowBands[row - 1].top < y && y < kKeyRowBands[row - 1].bottom) return static_cast<uint8_t>(row);
  return 0;
}
