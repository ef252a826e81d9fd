// The game's pictures from the runs of the pack table.
#include "sprites/pack_pictures.h"

#include <algorithm>

int LoadRunTexture(const assets::PackRun& run, int i) {
  return LoadPackTexture(run.Pack, static_cast<uint16_t>(run.Entry(i)), run.TextureId(i));
}

// Slots past n are left untouched, and a Count of zero or below loads nothing.
void LoadRunTextures(const assets::PackRun& run, std::span<int32_t> textures) {
  const int n = std::min(run.Count, static_cast<int>(textures.size()));
  for (int i = 0; i < n; ++i) textures[static_cast<size_t>(i)] = LoadRunTexture(run, i);
}

// The size always comes from the run, so every picture of a run is drawn at one size.
void CreateRunSprite(TMeshSprite& sprite, const assets::PackRun& run, int i, float x, float y, int priority,
                     bool centred) {
  sprite.CreateFromPack(run.Pack, static_cast<uint16_t>(run.Entry(i)), run.TextureId(i), static_cast<float>(run.Width),
                        static_cast<float>(run.Height), x, y, priority, centred);
}
