// The engine's sounds as the last frame left them (file, playing, volume), for the state dump, which is written
// after the engine has closed and its sounds are gone.
#include <vector>

#include "engine/engine_host.h"
#include "harness/state_dump.h"

namespace {
std::vector<EngineSoundView> lastFrameSounds;
}  // namespace

void CaptureLastFrameSounds() { lastFrameSounds = iHostSounds(); }

void DumpEngineSounds(JsonWriter& json) {
  json.Key("engine_sounds");
  json.BeginArray();
  for (const EngineSoundView& sound : lastFrameSounds) {
    json.BeginObject();
    json.Field("file", sound.file);
    json.Field("playing", sound.playing);
    json.Field("looping", sound.looping);
    json.Field("volume", sound.volume);
    json.Field("starts", sound.starts);
    json.EndObject();
  }
  json.EndArray();
}
