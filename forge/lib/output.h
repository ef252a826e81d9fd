// Writing the generated files: folders, whole files, little-endian fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/little_endian.h"

namespace forge {

using Bytes = std::vector<uint8_t>;

// Creates the folder and its parents; false (and why) when it cannot.
bool MakeFolder(const std::string& path, std::string& error);
// Writes the whole file at once; false (and why) when it cannot.
bool WriteBytes(const std::string& path, const Bytes& bytes, std::string& error);
bool WriteText(const std::string& path, const std::string& text, std::string& error);
bool ReadBytes(const std::string& path, Bytes& bytes);

void PutI16(Bytes& out, int16_t v);
using ::GetI32;                      // the 32-bit fields are common/little_endian.h's
using ::PutI32;
using ::PutU32;

}  // namespace forge
