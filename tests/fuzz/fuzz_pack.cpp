// A picture pack (data\*.dat) as the menus read it: the directory entry of a few indices, then the entry's
// picture decoded the way its first draw does.
#include "engine/internal.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "sprites/mesh_sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetRoot(fuzz::Scratch().string());
  return i3ImpactOpen(nullptr, 0) == 1 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile(fuzz::Scratch() / "data" / "pack.dat", data, size);
  for (uint16_t index : {0, 1, 7, 15}) {
    const int texture = LoadPackTexture("data\\pack.dat", index, 0);   // id 0: never shared between inputs
    if (!texture) continue;
    auto found = eng::Engine.textures.find(texture);
    if (found != eng::Engine.textures.end() && found->second.source) eng::DecodedImage(*found->second.source);
    iTextureDestroy(texture);
  }
  return 0;
}
