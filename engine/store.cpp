// The scene store's one global instance, handles, the host clock, file names and the host set-up calls.
#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/internal.h"
#include "platform/platform.h"

namespace eng {

// Made with new and never deleted, so no destructor runs for it at exit and it stays usable by
// anything still running then.
EngineState& Engine = *new EngineState;

// Post-increment: returns the current counter and moves it on, so each call gives a handle not
// handed out before in this process; ClearStore does not reset the counter.
int NewHandle() { return Engine.nextHandle++; }

static double RealClock() {
  // Read once, on the first call; the counter divided by it gives seconds as a double.
  static const double frequency = double(SDL_GetPerformanceFrequency());
  return double(SDL_GetPerformanceCounter()) / frequency;
}

// A clock set through iHostClockSet replaces the SDL counter; while Engine.clock is empty the real
// clock is used.
double Now() { return Engine.clock ? Engine.clock() : RealClock(); }

// Only the red channel counts: the default red of 2 gives 1, a red of 1 gives 0.5, and anything
// above 2 is held at 1.
float LightBrightness() { return std::clamp(Engine.light.r / 2.0f, 0.0f, 1.0f); }

std::string ResolvePath(const char* gamePath) {
  if (!gamePath) return {};
  // A host resolver does the whole job, so its result gets no slash change; without one,
  // "data\a.png" becomes "data/a.png".
  if (Engine.resolver) return Engine.resolver(gamePath);
  std::string path = gamePath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

void ClearStore() {
  // Playback is stopped before the sound entries below are cleared.
  StopAllSounds();
  Engine.meshes.clear();
  Engine.sprites.clear();
  Engine.textures.clear();
  Engine.systems.clear();
  Engine.emitters.clear();
  Engine.sounds.clear();
  Engine.fonts.clear();
  Engine.prints.clear();
  Engine.shownPrints.clear();
  Engine.printedSinceRender = false;
  Engine.printColour = {1, 1, 1, 1};
  // Back to the default light; with red 2, LightBrightness gives 1.
  Engine.light = {2, 2, 2, 1};
  Engine.particleTime = -1;
  for (int k = 0; k < kKeyCount; ++k) Engine.keyClick[k] = Engine.keyDown[k] = false;
  for (int b = 0; b < kMouseButtons; ++b) Engine.buttonClick[b] = Engine.buttonDown[b] = false;
  Engine.lastPictureHash = 0;
  Engine.redrawNeeded = true;
}

}  // namespace eng

using namespace eng;

void iHostClockSet(EngineClock clock) { Engine.clock = clock; }
void iHostPathResolverSet(EnginePathResolver resolver) { Engine.resolver = resolver; }
// Any nonzero int turns a flag on.
void iHostPacingSet(int on) { Engine.pacing = on != 0; }
void iHostRestfulSet(int on) { Engine.restful = on != 0; }
void iHostSoftwareRendererSet(int on) { Engine.forceSoftware = on != 0; }
void iHostDrawOnDemandSet(int on) { Engine.drawOnDemand = on != 0; }
double iSystemTimer() { return Now(); }

// ---- Camera and light: one fixed orthographic view; the light only sets the brightness ----------------------
int iCameraCreate(float, float, float, float) { return Engine.open ? NewHandle() : 0; }
// The direction is ignored; the colour is stored whole, though LightBrightness reads only its red.
void iLightDirectionalSet(iVector3, iColor4 colour) {
  if (Engine.open) Engine.light = colour;
}
