// The hand-over from the main menu's quit fade-out to the closing screen, and its frame.
#include "shell/share_hook.h"

#include "core/frame_globals.h"
#include "core/pointer.h"
#include "core/scene_globals.h"
#include "promo/share_screen.h"
#include "shell/input.h"

void StartShareScreen() {
  ShareScreen.Create();
  ShareScreen.Load(Scene.Camera);
}

void UpdateShareScreen() {
  const bool placed = PlacePointer();
  ShareScreen.UpdateHover(placed, Pointer.PointerPixelX, Pointer.PointerPixelY);
  if (ShareScreen.Valid) ShareScreen.UpdateAndDraw(Frames.FrameStep, Scene.PromoFont);
}

void RebuildShareScreen() { ShareScreen.Rebuild(Scene.Camera); }
