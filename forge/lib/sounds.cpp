// Writes every file of sound/: the effects, then the two music loops (the game's on a thread of its own).
#include "forge/lib/sounds.h"

#include <thread>

namespace forge {

bool MakeSounds(const std::string& outDir, std::string& error) {
  using synth::EncodeWav;
  // The two loops take most of the time: the game loop renders beside the menu loop and the effects.
  MusicTrack game;
  std::thread gameThread([&] { game = MakeGameMusic(); });
  bool ok = true;
  int count = 0;
  const SoundEffect* effects = SoundEffects(count);
  for (int i = 0; i < count && ok; ++i) {
    const synth::Signal s = effects[i].Make();
    ok = WriteBytes(outDir + "/" + effects[i].File, EncodeWav({&s}, synth::kRate), error);
  }
  MusicTrack menu = MakeMenuMusic();
  gameThread.join();
  if (!ok) return false;
  return WriteBytes(outDir + "/sound/musmenu.wav", EncodeWav({&menu.Left, &menu.Right}, synth::kRate), error) &&
         WriteBytes(outDir + "/sound/musgame.wav", EncodeWav({&game.Left, &game.Right}, synth::kRate), error);
}

}  // namespace forge
