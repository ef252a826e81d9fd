// A ".wid" font: the reader, then its atlas decoded the way the engine does when it opens a font.
#include "engine/internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::FontData font;
  if (eng::ReadWid(data, size, font) && font.atlas) eng::DecodedImage(*font.atlas);
  return 0;
}
