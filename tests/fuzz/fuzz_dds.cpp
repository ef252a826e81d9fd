// The engine's DDS reader on any bytes.
#include "engine/internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Image image;
  if (eng::ReadDds(data, size, image) && image.rgba.size() != size_t(image.width) * image.height * 4) __builtin_trap();
  return 0;
}
