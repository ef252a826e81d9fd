// The two music tracks and the volume rule every sound follows.
#pragma once

#include <cstdint>
#include <string>

// A volume setting 0 .. 100 as engine volume: setting / 300 + 0.66 (0.66 .. 0.9933).
float VolumeFromSetting(int32_t setting);

void PlayMusic(const std::string& which); // stops both tracks; "1" loops the menu music, "2" the game music
void StopMusic();
void PlayEffect(int sound);               // a menu sound, once, at Settings.SoundVolume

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
int32_t EffectPlays(int sound);           // how often PlayEffect started this handle
