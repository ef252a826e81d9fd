// The hand-over from the main menu's quit fade-out to the closing screen, and its frame.
#include "shell/share_hook.h"

#include "promo/share_screen.h"
#include "shell/frame_dispatch.h"
#include "shell/input.h"
#include "shell/scene_globals.h"

void StartShareScreen() {
  ShareScreen.Create();
  ShareScreen.Load(Camera);
}

void UpdateShareScreen() {
  const bool placed = PlacePointer();
  ShareScreen.UpdateHover(placed, PointerPixelX, PointerPixelY);
  if (ShareScreen.Valid) ShareScreen.UpdateAndDraw(FrameStep, PromoFont);
}

void RebuildShareScreen() { ShareScreen.Rebuild(Camera); }
