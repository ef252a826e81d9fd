// The two music tracks and the volume rule.
#include "core/music.h"

#include <map>

#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "engine/engine.h"

namespace {
std::string currentMusic;
std::map<int, int32_t> effectPlays;
}  // namespace

const std::string& CurrentMusic() { return currentMusic; }

int32_t EffectPlays(int sound) {
  const auto found = effectPlays.find(sound);
  return found == effectPlays.end() ? 0 : found->second;
}

float VolumeFromSetting(int32_t setting) { return static_cast<float>(setting) / 300.0f + 0.66f; }

void PlayMusic(const std::string& which) {
  iSoundStop(MenuMusic, 0);
  iSoundStop(GameMusic, 0);
  int track = 0;
  if (which == kMenuTrack)
    track = MenuMusic;
  else if (which == kGameTrack)
    track = GameMusic;
  currentMusic = track == 0 ? "" : which;
  if (track == 0) return;            // any other text: silence
  iSoundVolumeSet(track, VolumeFromSetting(Settings.MusicVolume));
  iSoundPlayNow(track, -1);
}

void StopMusic() {
  currentMusic.clear();
  iSoundStop(MenuMusic, 0);
  iSoundStop(GameMusic, 0);
}

void PlayEffect(int sound) {
  ++effectPlays[sound];
  iSoundVolumeSet(sound, VolumeFromSetting(Settings.SoundVolume));
  iSoundPlayNow(sound, 0);
}
