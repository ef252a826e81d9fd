// A ".x" mesh file: the quad reader, whose answer sizes every picture the renderer draws.
#include "engine/internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  float halfW = 0, halfH = 0;
  if (eng::ReadMeshX(reinterpret_cast<const char*>(data), size, halfW, halfH) &&
      !(halfW > 0 && halfH > 0 && halfW <= eng::kLargestQuadHalf && halfH <= eng::kLargestQuadHalf))
    __builtin_trap();
  return 0;
}
