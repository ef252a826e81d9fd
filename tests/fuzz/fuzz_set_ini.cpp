// A level set's set.ini as the game reads it: whatever the bytes, each text stays within its length and keeps
// no control character, and every line skipped is named.
#include <string>
#include <vector>

#include "levelkit/level_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> notes;
  const levelkit::SetInfo info =
      levelkit::ParseSetIni(std::string(reinterpret_cast<const char*>(data), size), notes);
  for (const std::string* text : {&info.Title, &info.Author, &info.Description}) {
    if (text->size() > levelkit::kLongestSetText) __builtin_trap();
    for (char c : *text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
  }
  for (const std::string& note : notes)
    if (!note.starts_with("set.ini:")) __builtin_trap();   // every skipped line is named
  return 0;
}
