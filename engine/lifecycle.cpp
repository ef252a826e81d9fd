// Opening and closing the engine, the phases of the main loop's passes, full screen and the frame calls.
#include <SDL.h>

#include "engine/internal.h"

using namespace eng;

void i3ImpactErrorFlagSet(int flag) { Engine.error = flag != 0; }
int  i3ImpactErrorFlag() { return Engine.error ? 1 : 0; }

int i3ImpactOpen(void* window, int) {
  if (Engine.open) i3ImpactClose();
  Engine.open = true;
  Engine.rendering = true;
  Engine.initializing = true;
  Engine.escEnabled = true;
  Engine.fullScreenAsked = false;
  Engine.displayMode = 0;
  Engine.drawnThisPass = false;
  Engine.stats = {};
  ++Engine.openings;
  ClearStore();
  Engine.window = static_cast<SDL_Window*>(window);
  if (Engine.window) {
    Engine.windowContext = CreateWindowContext(Engine.window);
    if (!Engine.windowContext) {
      Engine.error = true;
      Engine.window = nullptr;
      Engine.open = false;
      Engine.rendering = false;
      return 0;
    }
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(Engine.window);
    Engine.displayPeriod = 1.0 / kDefaultDisplayHz;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
      Engine.displayPeriod = 1.0 / mode.refresh_rate;
    InstallEventWatch();
    SDL_ShowWindow(Engine.window);
  }
  Engine.nextFrameTime = 0;   // the first paced frame starts the display clock
  return 1;
}

// Full screen owns the mouse and the keyboard: the mouse is read as relative motion with the desktop pointer
// hidden (so it never stalls at the screen's edge), and the keyboard is grabbed so that the desktop does not
// take Alt+Tab or Alt+F4 before the game's hot keys see them. A window gives both back.
static void HoldInput(bool hold) {
  if (!Engine.window) return;
  // SDL would otherwise minimise a grabbed full-screen window on Alt+Tab, behind the game's back.
  SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
  SDL_SetWindowKeyboardGrab(Engine.window, hold ? SDL_TRUE : SDL_FALSE);
  SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE);
}

int i3ImpactSettings(int fullScreen) {
  if (!Engine.open) return 0;
  Engine.fullScreenAsked = fullScreen != 0;
  if (Engine.window) {
    // Full screen keeps the 800 x 600 picture and lets the renderer scale and letterbox it.
    int failed = SDL_SetWindowFullscreen(Engine.window, Engine.fullScreenAsked ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (failed) Engine.fullScreenAsked = false;
    SDL_ShowWindow(Engine.window);
    SDL_RaiseWindow(Engine.window);
    Engine.redrawNeeded = true;
  }
  Engine.displayMode = Engine.fullScreenAsked ? 1 : 0;
  HoldInput(Engine.displayMode > 0);
  return 1;
}

void i3ImpactClose() {
  if (!Engine.open) return;
  RemoveEventWatch();
  HoldInput(false);
  ClearStore();
  DestroyRenderContext(Engine.windowContext);
  DestroyScreenshotContext();
  if (Engine.window && Engine.displayMode > 0) SDL_SetWindowFullscreen(Engine.window, 0);
  Engine.window = nullptr;
  Engine.open = false;
  Engine.rendering = false;
  Engine.initializing = false;
  Engine.displayMode = 0;
}

int  i3ImpactIsRendering() { return Engine.open && Engine.rendering ? 1 : 0; }
void i3ImpactIsRenderingSet(int on) { Engine.rendering = on != 0; }
// A window that the desktop has minimised or hidden shows nothing: the engine reports itself inactive, and the
// main loop waits for a message instead of playing and drawing unseen.
static bool WindowShown() {
  return !Engine.window || (SDL_GetWindowFlags(Engine.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}
int  i3ImpactIsActive() { return Engine.open && WindowShown() ? 1 : 0; }
int  i3ImpactIsReady() { return Engine.open && WindowShown() ? 1 : 0; }

void i3ImpactMain() {
  if (!Engine.open) return;
  ++Engine.passes;
  Engine.drawnThisPass = false;
  ExpireClicks();
  StepParticles();
}

int  i3ImpactIsExecuting() { return Engine.open && Engine.rendering ? 1 : 0; }
int  i3ImpactIsInitializing() { return Engine.open && Engine.initializing ? 1 : 0; }
void i3ImpactInitEnd() { Engine.initializing = false; }
int  i3ImpactIsSkippingRunPhase() { return 0; }
int  i3ImpactIsSkippingRenderPhase() { return 0; }
void* iWindow() { return Engine.open ? Engine.window : nullptr; }
int  iDisplayMode() { return Engine.open ? Engine.displayMode : 0; }
void iExit() { Engine.rendering = false; }
void iEscEnable(int on) { Engine.escEnabled = on != 0; }

// The printed lines of a frame become the lines on screen; new prints start a new list.
static void ConsumePrints() {
  Engine.shownPrints.swap(Engine.prints);
  Engine.prints.clear();
  Engine.printedSinceRender = false;
}

void iHostReprintShown() {
  Engine.prints = Engine.shownPrints;
  Engine.printedSinceRender = true;
}

// One frame now: drawn only when the picture changed since the last drawn frame.
void iRender() {
  if (!Engine.open) return;
  StepParticles();
  if (Engine.windowContext && !Engine.drawOnDemand) {
    if (DrawWindowFrame()) ++Engine.stats.framesDrawn;
    else ++Engine.stats.framesUnchanged;
  }
  ConsumePrints();
  Engine.drawnThisPass = true;
}

// The loop's render phase: the game's own frame (iRender in its run phase) has usually been drawn already;
// this then only waits for the display.
void i3ImpactRender() {
  if (!Engine.open) return;
  if (!Engine.drawnThisPass) iRender();
  if (Engine.pacing) PaceFrame();
}

void iScreenWipe(float, float, float) { Engine.redrawNeeded = true; }
