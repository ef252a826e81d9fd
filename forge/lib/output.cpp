// Writing the generated files: folders, whole files, little-endian fields.
#include "forge/lib/output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace forge {

bool MakeFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec || !std::filesystem::is_directory(path)) {
    error = "cannot create the folder " + path + ": " + ec.message();
    return false;
  }
  return true;
}

bool WriteBytes(const std::string& path, const Bytes& bytes, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot create " + path;
    return false;
  }
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
  return WriteBytes(path, Bytes(text.begin(), text.end()), error);
}

bool ReadBytes(const std::string& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void PutI16(Bytes& out, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  out.push_back(static_cast<uint8_t>(u & 0xFF));
  out.push_back(static_cast<uint8_t>(u >> 8));
}

void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

void PutI32(Bytes& out, int32_t v) { PutU32(out, static_cast<uint32_t>(v)); }

bool GetI32(const Bytes& in, size_t pos, int32_t& v) {
  if (pos > in.size() || in.size() - pos < 4) return false;
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(in[pos + i]) << (8 * i);
  v = static_cast<int32_t>(u);
  return true;
}

}  // namespace forge
