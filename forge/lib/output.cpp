// Writing the generated files: folders, whole files, little-endian fields.
#include "forge/lib/output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace forge {

// create_directories reports no error when the folder already exists. The is_directory test also
// catches a path that exists as a plain file, where ec may stay clear and the message then ends
// after the colon.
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
  // An empty vector skips fwrite, because data() may be null, yet the file is still created empty.
  // The fclose result counts too, since buffered bytes are only flushed there.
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

// Low byte first: -2 is 0xFFFE as uint16_t, pushed as 0xFE then 0xFF.
void PutI16(Bytes& out, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  out.push_back(static_cast<uint8_t>(u & 0xFF));
  out.push_back(static_cast<uint8_t>(u >> 8));
}

}  // namespace forge
