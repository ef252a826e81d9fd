// The two music tracks and the volume rule every sound follows.
#pragma once

#include <cstdint>
#include <string>

// A volume setting 0 .. 100 as engine volume: setting / 300 + 0.66 (0.66 .. 0.9933).
float VolumeFromSetting(int32_t setting);

// The two tracks by the names the game asks for them (and the harness reports).
constexpr const char* kMenuTrack = "1";   // MenuMusic, looped under the menus
constexpr const char* kGameTrack = "2";   // GameMusic, looped under play

void PlayMusic(const std::string& which); // stops both tracks; kMenuTrack or kGameTrack loops that one
void StopMusic();
// Every sound effect of the game starts through these two: its volume is set from Settings.SoundVolume right
// before it plays, so that no sound keeps a loudness from before the setting changed.
void PlayEffect(int sound);               // once, from the beginning (also when it is playing)
void PlayEffectUnlessPlaying(int sound);  // once, unless that sound is playing already

// The music a screen has: the menu's in the menus, the game's in play, and the game's at volume 0 while play
// is stopped (pause, the in-game dialog), so that going on brings it back where it was.
struct ScreenMusic {
  const char* track;                      // "1" or "2"
  bool silenced;
};
ScreenMusic MusicOfScreen(uint8_t state);
void RestoreMusic(uint8_t state);         // after an engine reopening: starts the music of that screen

// What the game last asked for, kept for the harness's report (which is written after the engine has gone).
const std::string& CurrentMusic();        // "1", "2", or "" after StopMusic or any other text
int32_t EffectPlays(int sound);           // how often PlayEffect or PlayEffectUnlessPlaying was asked for it
