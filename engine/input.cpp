// Keyboard and mouse state: fed by the host (or by the engine's own SDL event watch), read by the game.
// A click is kept for the first test after the press; one that nobody tests is dropped a pass after its
// key went up, so a press made in one screen does not act much later in another.
#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "engine/internal.h"
#include "engine/picture_place.h"
#include "platform/platform.h"

namespace eng {

void ExpireClicks() {
  for (int k = 0; k < kKeyCount; ++k)
    if (Engine.keyClick[k] && !Engine.keyDown[k] && Engine.passes - Engine.keyUpPass[k] > 1) Engine.keyClick[k] = false;
  for (int b = 0; b < kMouseButtons; ++b)
    if (Engine.buttonClick[b] && !Engine.buttonDown[b] && Engine.passes - Engine.buttonUpPass[b] > 1)
      Engine.buttonClick[b] = false;
  // The pad's stand-in presses belong to the frame they were made in.
  std::fill(std::begin(Engine.padKeyClick), std::end(Engine.padKeyClick), false);
  ExpirePadClicks();
}

// Where a window point (in the window's own units, which a high-density display may draw with more pixels)
// lies in the 800 x 600 picture, letterbox included: outside 0..1 there.
static void WindowToPicture(int x, int y, float& x01, float& y01) {
  int w = kScreenW, h = kScreenH;
  SDL_GetWindowSize(Engine.window, &w, &h);
  const EnginePicturePlace place = iHostPicturePlace(w, h);
  x01 = float(x - place.x) / float(place.w);
  y01 = float(y - place.y) / float(place.h);
}

EngineDeviceFilter DeviceFilter = nullptr;
bool DevicesFiltered() { return DeviceFilter != nullptr; }

static bool Passes(EngineInputKind kind, int code, bool down) { return !DeviceFilter || DeviceFilter(kind, code, down); }

// What the player does with a key, the mouse or a pad (SDL numbers these events in one range).
static bool InputEvent(uint32_t type) { return type >= SDL_KEYDOWN && type < SDL_CLIPBOARDUPDATE; }

static int SDLCALL EventWatch(void*, SDL_Event* event) {
  if (!Engine.open || !Engine.window) return 0;
  if (InputEvent(event->type)) Engine.lastInputTicks = SDL_GetTicks();
  Uint32 ours = SDL_GetWindowID(Engine.window);
  switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event->key.windowID != ours || event->key.repeat) break;
      if (int code = platform::KeyCodeOfScancode(event->key.keysym.scancode);
          code && Passes(EngineInputKind::Key, code, event->type == SDL_KEYDOWN))
        iHostKey(code, event->type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION: {
      if (event->motion.windowID != ours || !Passes(EngineInputKind::Move, 0, false)) break;
      if (Engine.displayMode > 0 || SDL_GetRelativeMouseMode()) {
        // Full screen reads the mouse as relative motion, so that the game can put the pointer back.
        int w = kScreenW, h = kScreenH;
        SDL_GetWindowSize(Engine.window, &w, &h);
        const EnginePicturePlace place = iHostPicturePlace(w, h);
        iHostMouseMove(Engine.mouseX + float(event->motion.xrel) / float(place.w),
                       Engine.mouseY + float(event->motion.yrel) / float(place.h));
      } else {
        // The window position is read from the mouse state: a renderer's own watch may rewrite the event.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        float x01, y01;
        WindowToPicture(x, y, x01, y01);
        iHostMouseMove(x01, y01);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event->button.windowID != ours) break;
      if (!Passes(EngineInputKind::Button, event->button.button == SDL_BUTTON_LEFT ? 0 : 1,
                  event->type == SDL_MOUSEBUTTONDOWN))
        break;
      if (event->button.button == SDL_BUTTON_LEFT) iHostMouseButton(0, event->type == SDL_MOUSEBUTTONDOWN);
      if (event->button.button == SDL_BUTTON_RIGHT) iHostMouseButton(1, event->type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (event->window.windowID == ours) Engine.redrawNeeded = true;
      break;
    default:
      break;
  }
  return 0;
}

static bool Watching = false;

void InstallEventWatch() {
  if (!Watching) SDL_AddEventWatch(EventWatch, nullptr);
  Watching = true;
}

void RemoveEventWatch() {
  if (Watching) SDL_DelEventWatch(EventWatch, nullptr);
  Watching = false;
}

}  // namespace eng

using namespace eng;

namespace {
EngineInputWatch inputWatch = nullptr;

void PlacePointer(float x01, float y01) {
  Engine.mouseX = std::clamp(x01, 0.0f, 1.0f);
  Engine.mouseY = std::clamp(y01, 0.0f, 1.0f);
}
}  // namespace

void iHostInputWatchSet(EngineInputWatch watch) { inputWatch = watch; }
void iHostDeviceFilterSet(EngineDeviceFilter filter) { DeviceFilter = filter; }

void iHostKey(int engineKeyCode, bool down) {
  if (engineKeyCode <= 0 || engineKeyCode >= kKeyCount) return;
  if (inputWatch) inputWatch(EngineInputKind::Key, engineKeyCode, down, 0, 0);
  bool& held = Engine.keyDown[engineKeyCode];
  if (down && !held) {
    Engine.keyClick[engineKeyCode] = true;
    if (engineKeyCode == 1 && Engine.escEnabled && Engine.open) Engine.rendering = false;   // Esc ends the run
  }
  if (!down && held) Engine.keyUpPass[engineKeyCode] = Engine.passes;
  held = down;
}

void iHostMouseMove(float x01, float y01) {
  PlacePointer(x01, y01);
  if (inputWatch) inputWatch(EngineInputKind::Move, 0, false, Engine.mouseX, Engine.mouseY);
}

void iHostMouseButton(int button, bool down) {
  if (button < 0 || button >= kMouseButtons) return;
  if (inputWatch) inputWatch(EngineInputKind::Button, button, down, 0, 0);
  bool& held = Engine.buttonDown[button];
  if (down && !held) Engine.buttonClick[button] = true;
  if (!down && held) Engine.buttonUpPass[button] = Engine.passes;
  held = down;
}

int iKeyClick(int key) {
  if (key <= 0 || key >= kKeyCount || !(Engine.keyClick[key] || Engine.padKeyClick[key])) return 0;
  Engine.keyClick[key] = false;
  Engine.padKeyClick[key] = false;
  return 1;
}
int iKeyDown(int key) {
  return key > 0 && key < kKeyCount && (Engine.keyDown[key] || Engine.padKeyHeld[key]) ? 1 : 0;
}
void iKeyPadPress(int key) {
  if (key > 0 && key < kKeyCount) Engine.padKeyClick[key] = true;
}
void iKeyPadHold(int key, int held) {
  if (key > 0 && key < kKeyCount) Engine.padKeyHeld[key] = held != 0;
}
int iMouseButtonClick(int button) {
  if (button < 0 || button >= kMouseButtons || !Engine.buttonClick[button]) return 0;
  Engine.buttonClick[button] = false;
  return 1;
}
int iMouseButtonDown(int button) { return button >= 0 && button < kMouseButtons && Engine.buttonDown[button] ? 1 : 0; }
float iMouseX() { return Engine.mouseX; }
float iMouseY() { return Engine.mouseY; }
void iMouseReset(iVector2 position) { PlacePointer(position.x, position.y); }
