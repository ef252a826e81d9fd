// The two music tracks and the volume rule.
#include "core/music.h"

#include <map>

#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "engine/engine.h"
#include "core/screen_state.h"

namespace {
std::string currentMusic;
// One count per sound number, created at its first play.
std::map<int, int32_t> effectPlays;
}  // namespace

const std::string& CurrentMusic() { return currentMusic; }

int32_t EffectPlays(int sound) {
  const auto found = effectPlays.find(sound);
  // A sound never asked for counts 0, and no entry is added for it.
  return found == effectPlays.end() ? 0 : found->second;
}

// For instance setting 50 gives 50 / 300 + 0.66 = 0.8267.
float VolumeFromSetting(int32_t setting) { return static_cast<float>(setting) / 300.0f + 0.66f; }

void PlayMusic(const std::string& which) {
  // Both tracks stop first, so at most one plays and any other text leaves silence.
  iSoundStop(Scene.MenuMusic, 0);
  iSoundStop(Scene.GameMusic, 0);
  int track = 0;
  if (which == kMenuTrack)
    track = Scene.MenuMusic;
  else if (which == kGameTrack)
    track = Scene.GameMusic;
  // Also "" when the asked track's handle is 0.
  currentMusic = track == 0 ? "" : which;
  if (track == 0) return;            // any other text: silence
  iSoundVolumeSet(track, VolumeFromSetting(Settings.MusicVolume));
  iSoundPlayNow(track, -1);
}

void StopMusic() {
  currentMusic.clear();
  iSoundStop(Scene.MenuMusic, 0);
  iSoundStop(Scene.GameMusic, 0);
}

void PlayEffect(int sound) {
  // The play is counted before it starts, even when the sound does not start.
  ++effectPlays[sound];
  iSoundVolumeSet(sound, VolumeFromSetting(Settings.SoundVolume));
  iSoundPlayNow(sound, 0);
}

void PlayEffectUnlessPlaying(int sound) {
  ++effectPlays[sound];
  iSoundVolumeSet(sound, VolumeFromSetting(Settings.SoundVolume));
  // iSoundPlay rather than iSoundPlayNow, so a sound already playing is not started over.
  iSoundPlay(sound, 0);
}

ScreenMusic MusicOfScreen(uint8_t state) {
  switch (state) {
    case ssPlaying:
    case ssGameSetup:
    // Setting up a game and snapshot play have the game's track, as play does.
    case ssSnapshotPlay: return {"2", false};
    case ssPaused:
    case ssGameMenu: return {"2", true};
    default: return {"1", false};
  }
}

void RestoreMusic(uint8_t state) {
  const ScreenMusic music = MusicOfScreen(state);
  PlayMusic(music.track);
  // The volume goes to 0 only after PlayMusic has set it from the settings, so the track runs
  // silenced.
  if (music.silenced) iSoundVolumeSet(Scene.GameMusic, 0);
}
