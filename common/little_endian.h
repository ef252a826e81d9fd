// Little-endian fields of the game's binary files, as every program that writes or reads them spells them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

inline void PutI32(std::vector<uint8_t>& out, int32_t v) { PutU32(out, static_cast<uint32_t>(v)); }

// The int32 at pos; false when the bytes end before it.
inline bool GetI32(const std::vector<uint8_t>& in, size_t pos, int32_t& v) {
  if (pos > in.size() || in.size() - pos < 4) return false;
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(in[pos + i]) << (8 * i);
  v = static_cast<int32_t>(u);
  return true;
}
