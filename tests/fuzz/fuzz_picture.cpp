// A picture file (PNG, JPEG or DDS) through the engine's loader, as a texture's first draw decodes it.
#include "engine/internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = eng::SourceFromBytes({}, data, size);   // no key: nothing is cached between inputs
  if (!source) return 0;
  if (const eng::Image* image = eng::DecodedImage(*source)) {
    if (image->trimX + image->trimW > image->width || image->trimY + image->trimH > image->height) __builtin_trap();
  }
  return 0;
}
