// Writing the generated files: folders, whole files, little-endian fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

using Bytes = std::vector<uint8_t>;

// Creates the folder and its parents; false (and why) when it cannot.
bool MakeFolder(const std::string& path, std::string& error);
// Writes the whole file at once; false (and why) when it cannot.
bool WriteBytes(const std::string& path, const Bytes& bytes, std::string& error);
bool WriteText(const std::string& path, const std::string& text, std::string& error);
bool ReadBytes(const std::string& path, Bytes& bytes);

void PutI16(Bytes& out, int16_t v);
void PutI32(Bytes& out, int32_t v);
void PutU32(Bytes& out, uint32_t v);
// Reads a little-endian int32 at pos; false when the bytes end before it.
bool GetI32(const Bytes& in, size_t pos, int32_t& v);

}  // namespace forge
