// The help panel: its frame, title, six pages and two page buttons, the slide, keys and pointer.
#include "menus/help_menu.h"

#include <string>

#include "core/music.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "menus/menu_pictures.h"
#include "menus/menu_routes.h"

THelpMenu HelpMenu;

namespace {
const MenuPicture kFrame{1, 0, 1000003, 0, 500, 400, 325, 170, 1};
const MenuPicture kTitle{41, 0, 1001418, 0, 400, 100, 380, 75, 2};
const MenuPicture kPrevButton{16, 17, 1001420, 1001419, 300, 200, 315, 400, 2, 30, 20};
const MenuPicture kNextButton{18, 19, 1001422, 1001421, 300, 200, 540, 400, 2, 30, 20};

// The pages are pictures of their own; the wider ones sit a little off page 1's centre.
struct HelpPageLayout { const char* file; float width; long double shift; };  // shift: pixels right of page 1
constexpr HelpPageLayout kPageLayout[kHelpPages] = {
  {"data\\Over1.png", 323, 0}, {"data\\Over2.png", 323, 0}, {"data\\Over3.png", 323, 0},
  {"data\\Over4.png", 343, -10}, {"data\\Over5.png", 343, -10}, {"data\\Over6.png", 333, 5},
};
constexpr float kPageHeight = 241, kPageX = 405, kPageY = 210;
constexpr int kPagePriority = 2;

void HideAllPages(THelpMenu& m) {
  for (TMeshSprite& page : m.Pages) page.Hide();
  m.VisiblePage = 0;
}

void ShowPage(THelpMenu& m, uint8_t page) {
  m.Pages[page - 1].Show();
  m.VisiblePage = page;
}
}  // namespace

uint8_t NextHelpPage(uint8_t page, bool back) {
  if (back) return page <= 1 ? kHelpPages : page - 1;
  return page >= kHelpPages ? 1 : page + 1;
}

void THelpMenu::Init() {
  Selected = 1;
  Page = 1;
  Build();
}

void THelpMenu::Build() {
  Shown = false;                     // an engine restart brings the panel back closed
  Slide = 0;
  VisiblePage = 0;
  CreateMenuSprite(Frame, kFrame);
  CreateMenuSprite(Title, kTitle);
  for (int k = 0; k < kHelpPages; ++k)
    Pages[k].Create(kPageLayout[k].file, kPageLayout[k].width, kPageHeight, kPageX, kPageY, kPagePriority, false);
  CreateMenuButton(PrevButton, kPrevButton);
  CreateMenuButton(NextButton, kNextButton);
  Frame.Show();
  Title.Show();
  PrevButton.Show();
  NextButton.Show();
  Slides.Clear();
  Slides.Add(Frame);
  Slides.Add(Title);
  Slides.Add(PrevButton);
  Slides.Add(NextButton);
  const HomePlace pageHome = ReadHome(Pages[0]);
  for (int k = 0; k < kHelpPages; ++k) Slides.Add(Pages[k], pageHome, kPageLayout[k].shift);
  Slides.Place(Slide);
  if (ScreenState == ssHelp) Open();      // after an engine restart the panel the player was in slides back in
}

void THelpMenu::Open() {
  Shown = true;
  Slide = 1;
  Page = 1;
  ShowPage(*this, 1);
}

void THelpMenu::Close() {
  Shown = false;
  if (Slide == kSlideIn) Slide = kSlideIn - 1;
  HideAllPages(*this);               // at once, while the frame and buttons slide out
}

void THelpMenu::TurnPage(bool back) {
  Page = NextHelpPage(Page, back);
  HideAllPages(*this);
  ShowPage(*this, Page);
  PlayEffect(Scene.ClickSound);
}

void THelpMenu::Step(bool left) {
  // The first press moves the focus onto the button of that side, the next ones turn the pages.
  if (left) {
    if (Selected == 2)
      Selected = 1;
    else
      TurnPage(true);
  } else {
    if (Selected == 1)
      Selected = 2;
    else
      TurnPage(false);
  }
}

void THelpMenu::Leave() {
  Close();
  BackToMainMenu();
  SetScreenState(ssMainMenu);
}

void THelpMenu::Update() {
  if (Slide > 0 && Slide < kSlideIn) {
    Slide = NextSlide(Slide, Shown);
    Slides.Place(Slide);
  }
  if (ScreenState != ssHelp) return;
  Selected == 1 ? PrevButton.HoverOn() : PrevButton.HoverOff();
  Selected == 2 ? NextButton.HoverOn() : NextButton.HoverOff();
  PrevButton.UpdateFade();
  NextButton.UpdateFade();
}

void THelpMenu::HandleKeys() {
  if (iKeyClick(Key::Right)) Step(false);
  if (iKeyClick(Key::Left)) Step(true);
  if (iKeyClick(Key::Enter)) TurnPage(Selected == 1);
  if (iKeyClick(Key::Esc)) Leave();
}

void THelpMenu::PointerMoved(int x, int y) {
  const uint8_t before = Selected;
  if (PrevButton.Contains(x, y)) {
    Selected = 1;
    PrevButton.HoverOn();
  } else {
    PrevButton.HoverOff();
  }
  if (NextButton.Contains(x, y)) {
    Selected = 2;
    NextButton.HoverOn();
  } else {
    NextButton.HoverOff();
  }
  if (Selected != before) PlayEffect(Scene.MenuMoveSound);
}

void THelpMenu::PointerClicked(int x, int y) {
  if (NextButton.Contains(x, y))
    TurnPage(false);
  else if (PrevButton.Contains(x, y))
    TurnPage(true);
}
