// The gamepad: SDL's game-controller layer (its mapping database, SDL_GAMECONTROLLERCONFIG and an optional
// mapping file of the player's) turns any known pad into one standard layout. Several pads may be plugged in;
// one plays: the first one used. What the game reads is the playing pad's state, fed through the host calls
// below, so that a replay can feed the same state without any device.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "platform/platform.h"

namespace {

// ---- What the game reads: the playing pad -------------------------------------------------------------------
struct PadState {
  bool attached = false;
  std::string name;
  bool down[PadButton::Count] = {}, click[PadButton::Count] = {};
  long upPass[PadButton::Count] = {};
  int axis[PadAxis::Count] = {};
  bool lost = false;                   // the pad that played was unplugged; kept for the first test
  long lostPass = 0;
  int rumbles = 0;
};
PadState Pad;
EnginePadWatch padWatch = nullptr;

bool ValidButton(int button) { return button >= 0 && button < PadButton::Count; }
bool ValidAxis(int axis) { return axis >= 0 && axis < PadAxis::Count; }

// ---- The devices ----------------------------------------------------------------------------------------------
constexpr int kUseThreshold = 16000;   // a stick or trigger moved this far counts as using the pad
constexpr size_t kLargestMappingFile = 4u << 20;

struct OpenPad { SDL_JoystickID id; SDL_GameController* controller; };
std::vector<OpenPad> pads;             // plugged in and opened, oldest first
SDL_JoystickID playing = -1;           // the pad whose input the game reads, -1 for none
bool playingUsed = false;              // it has been used since it began to play: no other pad takes over
bool started = false, enabled = false, onlySimulated = false;
SDL_JoystickID simulated = -1;         // the harness's pad
int simulatedIndex = -1;

OpenPad* Find(SDL_JoystickID id) {
  for (OpenPad& pad : pads)
    if (pad.id == id) return &pad;
  return nullptr;
}

std::string NameOf(SDL_GameController* controller) {
  const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
  return name ? name : "Gamepad";
}

void Play(const OpenPad& pad) {
  playing = pad.id;
  playingUsed = false;
  iHostPadConnection(true, NameOf(pad.controller).c_str());
}

void Added(int deviceIndex) {
  if (onlySimulated && !SDL_JoystickIsVirtual(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (Find(id)) {
    SDL_GameControllerClose(controller);   // opened twice: SDL counts the openings
    return;
  }
  pads.push_back(OpenPad{id, controller});
  if (playing < 0) Play(pads.back());
}

void Removed(SDL_JoystickID id) {
  auto it = std::find_if(pads.begin(), pads.end(), [&](const OpenPad& pad) { return pad.id == id; });
  if (it == pads.end()) return;
  SDL_GameControllerClose(it->controller);
  pads.erase(it);
  if (id != playing) return;
  playing = -1;
  iHostPadConnection(false, "");
  if (!pads.empty()) Play(pads.front());
}

// Input from a pad that does not play makes it the playing one while the playing one has not been used.
bool FromPlaying(SDL_JoystickID id, bool using_) {
  if (id == playing) {
    if (using_) playingUsed = true;
    return true;
  }
  if (!using_ || playingUsed) return false;
  const OpenPad* pad = Find(id);
  if (!pad) return false;
  Play(*pad);
  playingUsed = true;
  return true;
}

int SDLCALL PadEvents(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_CONTROLLERDEVICEADDED: Added(event->cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Removed(event->cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (eng::DevicesFiltered()) break;   // a replay being watched takes its pad from the replay
      const bool down = event->type == SDL_CONTROLLERBUTTONDOWN;
      if (FromPlaying(event->cbutton.which, down)) iHostPadButton(event->cbutton.button, down);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (eng::DevicesFiltered()) break;
      const int value = event->caxis.value;
      if (FromPlaying(event->caxis.which, std::abs(value) >= kUseThreshold)) iHostPadAxis(event->caxis.axis, value);
      break;
    }
    default: break;
  }
  return 0;
}

// The player's own mappings for pads SDL does not know; a file that is not one is left out with a message.
void AddMappings(const char* file) {
  if (!file || !*file) return;
  std::vector<uint8_t> bytes;
  if (!platform::ReadGameFile(file, kLargestMappingFile, bytes)) return;   // none, or not a regular file of that size
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || SDL_GameControllerAddMappingsFromRW(rw, 1) < 0)
    SDL_Log("%s: no pad mappings read: %s", file, SDL_GetError());
}

// Events are pumped here so that a change of the harness's pad reaches the game before its next frame.
void Pump() { SDL_PumpEvents(); }

}  // namespace

namespace eng {
void ExpirePadClicks() {
  for (int b = 0; b < PadButton::Count; ++b)
    if (Pad.click[b] && !Pad.down[b] && Engine.passes - Pad.upPass[b] > 1) Pad.click[b] = false;
  if (Pad.lost && Engine.passes - Pad.lostPass > 1) Pad.lost = false;
}
}  // namespace eng

// ---- The game's calls ------------------------------------------------------------------------------------------

void iPadStart(int on, const char* mappingsFile) {
  if (started) return;
  started = true;
  enabled = on != 0;
  if (!enabled) return;
  SDL_AddEventWatch(PadEvents, nullptr);    // before the layer starts: it announces the pads already there
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    SDL_DelEventWatch(PadEvents, nullptr);
    enabled = false;
    return;
  }
  AddMappings(mappingsFile);
  Pump();
}

int iPadAttached() { return Pad.attached ? 1 : 0; }
const char* iPadName() { return Pad.name.c_str(); }

int iPadButtonClick(int button) {
  if (!ValidButton(button) || !Pad.click[button]) return 0;
  Pad.click[button] = false;
  return 1;
}
int iPadButtonDown(int button) { return ValidButton(button) && Pad.down[button] ? 1 : 0; }
int iPadAxis(int axis) { return ValidAxis(axis) ? Pad.axis[axis] : 0; }

int iPadLost() {
  if (!Pad.lost) return 0;
  Pad.lost = false;
  return 1;
}

int iPadRumble(float strength, int ms) {
  if (!Pad.attached) return 0;
  ++Pad.rumbles;
  const OpenPad* pad = Find(playing);
  if (!pad || !SDL_GameControllerHasRumble(pad->controller)) return 0;
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
  return SDL_GameControllerRumble(pad->controller, level, level, static_cast<Uint32>(std::max(ms, 0))) == 0 ? 1 : 0;
}

// ---- The host's feed -------------------------------------------------------------------------------------------

void iHostPadWatchSet(EnginePadWatch watch) { padWatch = watch; }

void iHostPadConnection(bool attached, const char* name) {
  if (padWatch) padWatch(EnginePadInput::Connection, attached ? 1 : 0, 0, name ? name : "");
  const bool wasAttached = Pad.attached;
  const int rumbles = Pad.rumbles;
  Pad = PadState{};                    // a new pad starts with nothing held
  Pad.rumbles = rumbles;
  Pad.attached = attached;
  Pad.name = attached && name ? name : "";
  if (wasAttached && !attached) {
    Pad.lost = true;
    Pad.lostPass = eng::Engine.passes;
  }
}

void iHostPadButton(int button, bool down) {
  if (!ValidButton(button) || !Pad.attached) return;
  if (padWatch) padWatch(EnginePadInput::Button, button, down ? 1 : 0, nullptr);
  bool& held = Pad.down[button];
  if (down && !held) Pad.click[button] = true;
  if (!down && held) Pad.upPass[button] = eng::Engine.passes;
  held = down;
}

void iHostPadAxis(int axis, int value) {
  if (!ValidAxis(axis) || !Pad.attached) return;
  value = std::clamp(value, -32768, 32767);
  if (Pad.axis[axis] == value) return;
  if (padWatch) padWatch(EnginePadInput::Axis, axis, value, nullptr);
  Pad.axis[axis] = value;
}

int iHostPadRumbles() { return Pad.rumbles; }

// ---- The harness's pad -------------------------------------------------------------------------------------------

void iHostPadOnlySimulated(int on) {
  onlySimulated = on != 0;
  // SDL drops a pad's presses while no window of the program has the keyboard, as a hidden harness window never
  // has: the simulated pad is heard all the same.
  if (onlySimulated) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

bool iHostSimulatedPadAttach() {
  if (!enabled || simulatedIndex >= 0) return enabled && simulatedIndex >= 0;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Simulated pad";
  desc.Rumble = [](void*, Uint16, Uint16) { return 0; };
  simulatedIndex = SDL_JoystickAttachVirtualEx(&desc);
  if (simulatedIndex < 0) return false;
  Pump();
  simulated = SDL_JoystickGetDeviceInstanceID(simulatedIndex);
  return true;
}

void iHostSimulatedPadDetach() {
  if (simulatedIndex < 0) return;
  // The device index may have moved since: find the pad by its instance.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == simulated) SDL_JoystickDetachVirtual(i);
  simulatedIndex = -1;
  simulated = -1;
  Pump();
}

static SDL_Joystick* SimulatedJoystick() {
  return simulated >= 0 ? SDL_JoystickFromInstanceID(simulated) : nullptr;
}

void iHostSimulatedPadButton(int button, bool down) {
  if (SDL_Joystick* joystick = SimulatedJoystick()) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    Pump();
  }
}

void iHostSimulatedPadAxis(int axis, int value) {
  if (SDL_Joystick* joystick = SimulatedJoystick()) {
    SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(std::clamp(value, -32768, 32767)));
    Pump();
  }
}

// ---- Names -----------------------------------------------------------------------------------------------------

int iHostPadButtonFromName(const char* name) {
  for (int b = 0; b < PadButton::Count; ++b)
    if (name && SDL_strcmp(name, iHostPadButtonName(b)) == 0) return b;
  return -1;
}

int iHostPadAxisFromName(const char* name) {
  for (int a = 0; a < PadAxis::Count; ++a)
    if (name && SDL_strcmp(name, iHostPadAxisName(a)) == 0) return a;
  return -1;
}

const char* iHostPadButtonName(int button) {
  const char* name = ValidButton(button) ? SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button)) : nullptr;
  return name ? name : "";
}

const char* iHostPadAxisName(int axis) {
  const char* name = ValidAxis(axis) ? SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(axis)) : nullptr;
  return name ? name : "";
}
