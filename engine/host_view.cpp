// The read-only view of the scene for tests and the harness.
#include "engine/internal.h"

using namespace eng;

std::vector<EngineMeshView> iHostMeshes() {
  std::vector<EngineMeshView> out;
  for (auto& [handle, m] : Engine.meshes)
    out.push_back({handle, m.visible, m.location, m.scale, m.alpha, m.turn, m.texture, m.priority});
  return out;
}

std::vector<EngineSpriteView> iHostSprites() {
  std::vector<EngineSpriteView> out;
  for (auto& [handle, s] : Engine.sprites) out.push_back({handle, s.visible, s.location, s.scale, s.texture, s.priority});
  return out;
}

// The lines printed since the last render; right after a render, the lines that render showed.
std::vector<EnginePrintView> iHostPrints() {
  std::vector<EnginePrintView> out;
  for (const PrintLine& line : Engine.printedSinceRender ? Engine.prints : Engine.shownPrints)
    out.push_back({line.text, line.position, line.scale, line.colour, line.font});
  return out;
}

std::vector<EngineSoundView> iHostSounds() {
  std::vector<EngineSoundView> out;
  for (auto& [handle, s] : Engine.sounds)
    out.push_back({handle, s.file, SoundIsPlaying(s), s.playing && s.looping, s.volume, s.starts});
  return out;
}

int iHostLiveParticles() {
  StepParticles();
  int live = 0;
  for (auto& [handle, system] : Engine.systems) live += int(system.particles.size());
  return live;
}

int iHostOpenings() { return Engine.openings; }
