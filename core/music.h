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
void PlayEffect(int sound);               // a menu sound, once, at Settings.SoundVolume

// What the game last asked for, kept for the harness's report (which is written after the engine has gone).
const std::string& CurrentMusic();        // "1", "2", or "" after StopMusic or any other text
int32_t EffectPlays(int sound);           // how often PlayEffect started this handle
