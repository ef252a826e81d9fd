// The closing screen: reading its description, its buttons and their pictures, the hover and click of the
// pointer, and the countdown before the exit button lights up.
#include "promo/share_screen.h"

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "platform/platform.h"
#include "promo/go_to_link.h"

TShareScreen ShareScreen;

namespace {
constexpr const char* kConfigFile = "wdata\\config.ini";
constexpr const char* kQuadFile = "data\\Sprite.x";
// 25 pixels a unit makes the 800 x 600 picture 32 x 24 units, centred on the origin.
constexpr float kPixelsPerUnit = 25.0f;            // sprite space
constexpr float kPictureScale = 0.625f;            // a sprite of scale 1 covers 40 pixels: 25 / 40
constexpr long double kSecondsPerStep = 0.013L;    // one unit of FrameStep
constexpr float kTextScalePerSize = 0.06f;

// A sprite showing `file`, centred on `rect`; 0 when there is no file.
int32_t PictureSprite(const std::string& file, const PictureRect& rect, int32_t camera) {
  if (file.empty()) return 0;
  const int32_t sprite = iSpriteCreate(kQuadFile, camera);
  iSpriteTextureSet(sprite, iTextureCreate(file.c_str()));
  // Pixels (y down, origin top-left) become sprite units (y up, origin centre): {0, 0, 800, 600}
  // has centre (400, 300), which maps to (0, 0).
  iSpriteLocationSet(sprite, iVector2{(rect.X + rect.W / 2) / kPixelsPerUnit - 16,
                                      12 - (rect.Y + rect.H / 2) / kPixelsPerUnit});
  // The scale is W / 40 by the ratio below: a width of 800 gives 20, matching the background's
  // scale.
  iSpriteScaleSet(sprite, iVector2{rect.W * kPictureScale / kPixelsPerUnit, rect.H * kPictureScale / kPixelsPerUnit});
  return sprite;
}

PictureRect RectFrom(const std::vector<int32_t>& numbers) {
  return numbers.size() == 4 ? PictureRect{numbers[0], numbers[1], numbers[2], numbers[3]} : PictureRect{};
}

// A description of the most buttons is a few kilobytes; a pipe, a device or anything larger is no description.
constexpr size_t kLargestConfigFile = 64 * 1024;

}  // namespace

// ---- Buttons --------------------------------------------------------------------------------------------------------

void TButton::Create(const PictureRect& hover, const std::string& hoverFile, const PictureRect& normal,
                     const std::string& normalFile, const PictureRect& wait, const std::string& waitFile,
                     const std::string& action) {
  HoverRect = hover;
  NormalRect = normal;
  WaitRect = wait;
  HoverFile = hoverFile;
  NormalFile = normalFile;
  WaitFile = waitFile;
  Action = action;
  Hover = false;
  Visible = true;
  // Link buttons are live at once; only the exit button waits until the countdown reaches zero.
  Active = !IsExit();                // the exit button waits for the countdown
}

void TButton::MakeSprites(int32_t camera) {
  HoverSprite = PictureSprite(HoverFile, HoverRect, camera);
  NormalSprite = PictureSprite(NormalFile, NormalRect, camera);
  WaitSprite = PictureSprite(WaitFile, WaitRect, camera);
}

// ---- Reading the description ------------------------------------------------------------------------------------------

void TShareScreen::Create() {
  Valid = true;
  ButtonCount = 0;
  Buttons.clear();
  BackgroundFile.clear();
  Countdown = 0;
  CustomTextSize = false;
  TextSize = 0;
  TextX = TextY = 0;
  TextColour = 0;
  BackSprite = 0;
}

void TShareScreen::AddButton(const TButton& button) { Buttons.push_back(button); }

void TShareScreen::ReadConfig(const std::string& text) {
  TConfigLines lines(text);
  Valid = true;
  // Indexing [0] is sound because `ReadNumbers` always returns `count` entries; a negative count
  // reads no buttons, so there is no exit button.
  ButtonCount = lines.ReadNumbers(1)[0];
  // More buttons than a screen can hold is no description of one (and would take forever to make).
  if (ButtonCount > kMostButtons) lines.Valid = false;
  // Over the limit, no buttons are read at all, and the reads that follow fail because `lines` is
  // already invalid.
  const int32_t count = ButtonCount <= kMostButtons ? ButtonCount : 0;
  BackgroundFile = lines.ReadFile();

  // Starting at 1 reads `count` - 1 link buttons, then the exit button last: a count of 3 gives
  // two links and the exit.
  for (int32_t i = 1; i < count; ++i) {
    const PictureRect hover = RectFrom(lines.ReadNumbers(4));
    const PictureRect normal = RectFrom(lines.ReadNumbers(4));
    const std::string normalFile = lines.ReadFile();
    const std::string hoverFile = lines.ReadFile();
    const std::string action = lines.ReadFile();
    TButton button;
    // A link button gets its normal picture as its wait picture; being active from the start, it
    // never shows that one.
    button.Create(hover, hoverFile, normal, normalFile, normal, normalFile, action);
    AddButton(button);
  }
  // The exit button has three rectangles and three files and no action line; its action is fixed.
  if (count >= 1) {
    const PictureRect hover = RectFrom(lines.ReadNumbers(4));
    const PictureRect normal = RectFrom(lines.ReadNumbers(4));
    const PictureRect wait = RectFrom(lines.ReadNumbers(4));
    const std::string normalFile = lines.ReadFile();
    const std::string hoverFile = lines.ReadFile();
    const std::string waitFile = lines.ReadFile();
    TButton button;
    button.Create(hover, hoverFile, normal, normalFile, wait, waitFile, TButton::kExitAction);
    AddButton(button);
  }

  const std::vector<int32_t> place = lines.ReadNumbers(2);
  TextX = place[0];
  TextY = place[1];
  Countdown = lines.ReadNumbers(1)[0];
  const std::vector<int32_t> rgb = lines.ReadNumbers(3);
  // Packed as 0x00BBGGRR with each part cut to 8 bits: 255 128 0 gives 0x000080FF.
  TextColour = (uint32_t(rgb[0]) & 0xFF) | (uint32_t(rgb[1]) & 0xFF) << 8 | (uint32_t(rgb[2]) & 0xFF) << 16;
  // Only the exact text "TRUE" reads a size line; anything else, "true" included, uses the default
  // and reads no further line.
  CustomTextSize = lines.ReadText() == "TRUE";
  if (CustomTextSize) TextSize = lines.ReadNumbers(1)[0];
  // Taken before the default size, which reads no line and so cannot spoil validity.
  Valid = lines.Valid;
  if (!CustomTextSize) {
    const TButton* exit = ExitButton();
    // Without an exit button the height counts as 0, so the default size is 0.
    TextSize = DefaultTextSize(exit ? exit->NormalRect.H : 0);
  }
}

void TShareScreen::Load(int32_t camera) {
  Camera = camera;
  std::vector<uint8_t> bytes;
  // A missing file, a failed read or one larger than the cap leaves `Valid` false and makes no
  // sprites.
  if (!platform::FileExists(kConfigFile) ||
      !platform::ReadGameFile(platform::ResolvePath(kConfigFile), kLargestConfigFile, bytes)) {
    Valid = false;
    return;
  }
  ReadConfig(std::string(bytes.begin(), bytes.end()));
  // Sprites are made even for an invalid description; the next `UpdateHover` ends the program
  // anyway.
  MakeSprites();
}

void TShareScreen::MakeSprites() {
  BackSprite = iSpriteCreate(kQuadFile, Camera);
  iSpriteTextureSet(BackSprite, BackgroundFile.empty() ? 0 : iTextureCreate(BackgroundFile.c_str()));
  iSpriteLocationSet(BackSprite, iVector2{0, 0});
  // 20 x 15 is 800 / 40 by 600 / 40, the same rule as `PictureSprite`.
  iSpriteScaleSet(BackSprite, iVector2{20, 15});    // the whole 800 x 600 picture
  for (TButton& button : Buttons) button.MakeSprites(Camera);
}

void TShareScreen::Rebuild(int32_t camera) {
  // The engine threw the old sprites away with its last opening; the description stays as it was read.
  Camera = camera;
  if (Valid) MakeSprites();
}

const TButton* TShareScreen::ExitButton() const {
  return !Buttons.empty() && Buttons.back().IsExit() ? &Buttons.back() : nullptr;
}

// ---- Each frame -----------------------------------------------------------------------------------------------------------

void TShareScreen::UpdateHover(bool pointerPlaced, int32_t px, int32_t py) {
  if (!Valid) {
    // Checked each frame, so a description that failed to load ends the program at the first
    // frame.
    iExit();                         // nothing to show: the program ends here
    return;
  }
  // Hover is tested on the normal rectangle even where the hover picture has another.
  for (TButton& button : Buttons) button.Hover = pointerPlaced && PointerOver(button.NormalRect, px, py);
}

void TShareScreen::Activate(const TButton& button) {
  if (button.IsExit()) iExit();
  else OpenFile(button.Action);
}

void TShareScreen::UpdateAndDraw(long double frameStep, int32_t font) {
  // Clicks use `Hover` from the last `UpdateHover`, so that must run earlier in the frame; a click
  // over overlapping buttons activates each of them.
  if (iMouseButtonClick(0))
    for (const TButton& button : Buttons)
      if (button.Hover) Activate(button);

  iSpriteShow(BackSprite);
  for (const TButton& button : Buttons) {
    // All three are hidden first so that at most one picture of a button is shown per frame.
    iSpriteHide(button.HoverSprite);
    iSpriteHide(button.NormalSprite);
    iSpriteHide(button.WaitSprite);
    if (!button.Visible) continue;
    if (!button.Active) iSpriteShow(button.WaitSprite);
    else iSpriteShow(button.Hover ? button.HoverSprite : button.NormalSprite);
  }

  // Example: a step of 1 is 0.013 seconds, so 5 seconds take about 385 steps.
  if (Countdown > 0) Countdown -= frameStep * kSecondsPerStep;
  if (Countdown <= 0) {
    // From zero on, the exit button shows its normal pictures and no number is drawn.
    if (!Buttons.empty() && Buttons.back().IsExit()) Buttons.back().Active = true;
    return;
  }
  const std::string shown = std::to_string(CountdownShown(Countdown));
  // Each 0..255 part is divided by 256, so 255 gives about 0.996.
  iPrintColorSet((TextColour & 0xFF) / 256.0f, (TextColour >> 8 & 0xFF) / 256.0f, (TextColour >> 16 & 0xFF) / 256.0f,
                 1);
  const float scale = TextSize * kTextScalePerSize;
  // 0.04 is 1 / 25, the same pixel-to-unit rule as the pictures, with y flipped about 12.2.
  iPrint(shown.c_str(), iVector2{TextX * 0.04f - 16, 12.2f - TextY * 0.04f}, iVector2{scale, scale}, 2, font);
}
