// Every sound file of the game: the effects (mono) and the two music loops (stereo).
#pragma once

#include <string>

#include "forge/lib/synth.h"

namespace forge {

struct SoundEffect {
  const char* File;                 // under the working folder, as the game names it on disk
  synth::Signal (*Make)();          // renders the mono effect
};

// The effects in the order they are written.
const SoundEffect* SoundEffects(int& count);

// The music loops: a whole number of bars whose end flows into their start.
struct MusicTrack {
  synth::Signal Left, Right;
};
MusicTrack MakeMenuMusic();
MusicTrack MakeGameMusic();

// Writes every file of sound/ under outDir.
bool MakeSounds(const std::string& outDir, std::string& error);

}  // namespace forge
