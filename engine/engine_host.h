// What the program around the engine uses besides the game's own calls: input feeding, the clock,
// pacing, file lookup, screenshots and a read-only view of the scene for tests and the harness.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine.h"

// ---- Set-up of the host -----------------------------------------------------------------------------------
using EngineClock = double (*)();                 // seconds, monotonic
void  iHostClockSet(EngineClock clock);           // nullptr = the real clock; drives particles and iSystemTimer
using EnginePathResolver = std::string (*)(const char* gamePath); // "data\\x.png" -> a real file path
void  iHostPathResolverSet(EnginePathResolver resolver); // nullptr = use names as they are
void  iHostPacingSet(int on);                     // 0 = never sleep or wait for vsync (harness, tests)
void  iHostSoftwareRendererSet(int on);           // 1 = force SDL's software renderer
void  iHostDrawOnDemandSet(int on);               // 1 = i3ImpactRender draws only when a screenshot is asked for
// 1 = what the screen shows moves slowly: while nobody has touched a key, the mouse or a pad for a second, its
// frames come at about 25 a second; the first input brings the next frame at once. Set every frame.
void  iHostRestfulSet(int on);

// ---- Input feeding (the engine's own SDL event watch calls these for real input) ---------------------------
void  iHostKey(int engineKeyCode, bool down);
void  iHostMouseMove(float x01, float y01);       // position in the 800 x 600 picture, 0..1
void  iHostMouseButton(int button, bool down);    // 0 left, 1 right
// Sees every input fed above, in order, as it arrives (the game records it for its replays); the pointer
// that the game puts back itself (iMouseReset) is not input and is not seen. nullptr = nobody watches.
enum class EngineInputKind { Key, Button, Move };
using EngineInputWatch = void (*)(EngineInputKind kind, int codeOrButton, bool down, float x01, float y01);
void  iHostInputWatchSet(EngineInputWatch watch);
// Sees the input of the real keyboard and mouse before it is fed (not what the host feeds itself): false keeps
// it from the game (a replay being watched takes its input from the replay). nullptr = everything is fed.
using EngineDeviceFilter = bool (*)(EngineInputKind kind, int codeOrButton, bool down);
void  iHostDeviceFilterSet(EngineDeviceFilter filter);

// The lines the last render showed are printed again, so that a frame the game does not run (a watched replay
// held) can be drawn as it was, with lines of its own added after.
void  iHostReprintShown();

// The playing pad's input, fed by the engine's own pad layer or by a replay: a pad begins (attached, with its
// name) or goes (not attached); a button; an axis (-32768 .. 32767). Watched like the input above.
void  iHostPadConnection(bool attached, const char* name);
void  iHostPadButton(int button, bool down);
void  iHostPadAxis(int axis, int value);
enum class EnginePadInput { Connection, Button, Axis };
// Connection: code 1 attached, 0 gone, name; Button: code, value 1 down, 0 up; Axis: code, value.
using EnginePadWatch = void (*)(EnginePadInput kind, int code, int value, const char* name);
void  iHostPadWatchSet(EnginePadWatch watch);
int   iHostPadRumbles();                          // how many rumbles the game has asked of a playing pad
int   iHostPadButtonFromName(const char* name);   // SDL's names ("a", "dpup", "leftshoulder"); -1 for none
int   iHostPadAxisFromName(const char* name);     // "leftx", "righttrigger"; -1 for none
const char* iHostPadButtonName(int button);
const char* iHostPadAxisName(int axis);
// A simulated pad on SDL's virtual joystick (the harness): it goes through the same pad layer as a real one.
void  iHostPadOnlySimulated(int on);              // 1 = real pads are ignored
bool  iHostSimulatedPadAttach();                  // false when the pad layer is off or SDL refuses
void  iHostSimulatedPadDetach();
void  iHostSimulatedPadButton(int button, bool down);
void  iHostSimulatedPadAxis(int axis, int value);

// ---- Screenshots --------------------------------------------------------------------------------------------
bool  iHostScreenshot(const char* pngFile);       // draws the current scene and writes it, 800 x 600

// ---- A read-only view of the scene ---------------------------------------------------------------------------
struct EngineMeshView {
  int handle; bool visible; iVector3 location; iVector3 scale; float alpha; float turn; int texture; int priority;
};
struct EngineSpriteView { int handle; bool visible; iVector2 location; iVector2 scale; int texture; int priority; };
struct EnginePrintView  { std::string text; iVector2 position; iVector2 scale; iColor4 colour; int font; };
struct EngineSoundView  { int handle; std::string file; bool playing; bool looping; float volume; int starts; };

std::vector<EngineMeshView>   iHostMeshes();
std::vector<EngineSpriteView> iHostSprites();
std::vector<EnginePrintView>  iHostPrints();       // the lines printed since the last render, else the lines that render showed
std::vector<EngineSoundView>  iHostSounds();
int   iHostLiveParticles();
int   iHostOpenings();                            // how many times the engine has been opened

// ---- Drawing figures (benchmarks and tests) -------------------------------------------------------------------
struct EngineRenderStats {
  long   framesDrawn;                             // frames drawn into the window or a screenshot
  long   framesUnchanged;                         // renders skipped because the picture had not changed
  double lastPixels;                              // pixels covered by the last drawn frame (overdraw x 480,000)
  int    lastQuads;                               // quads in the last drawn frame
  int    lastBatches;                             // geometry calls of the last drawn frame
  double lastRedrawn;                             // pixels of the picture drawn anew in the last drawn frame
};
EngineRenderStats iHostRenderStats();
const char* iHostRendererName();                  // the window renderer's SDL name, "" without a window
// What the window was last handed at the picture's size: 800 x 600 RGBA bytes; false without a window of that size.
bool iHostReadWindowPicture(uint8_t* rgba);
