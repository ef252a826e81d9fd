// The engine's sounds as the last frame left them (file, playing, volume), for the state dump, which is written
// after the engine has closed and its sounds are gone.
#include <vector>

#include "engine/engine_host.h"
#include "harness/state_dump.h"

namespace {
std::vector<EngineSoundView> lastFrameSounds;
}  // namespace

void CaptureLastFrameSounds() { lastFrameSounds = iHostSounds(); }

void DumpEngineSounds(Json& json) {
  Json& sounds = json["engine_sounds"] = Json::array();
  for (const EngineSoundView& sound : lastFrameSounds) {
    sounds.push_back(Json{{"file", sound.file}, {"playing", sound.playing}, {"looping", sound.looping},
                          {"volume", sound.volume}, {"starts", sound.starts}});
  }
}
