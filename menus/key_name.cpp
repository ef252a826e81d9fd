#include "menus/key_name.h"

#include <array>

#include "texts/texts.h"

namespace {

struct NamedKey { int code; const char* name; };

// The keys that are named the same in every language. The letter keys (the three rows from Q, A and Z) are
// named after the language's keyboard: the capital printed on them, one byte of the fonts' code.
constexpr NamedKey kKeyNames[] = {
  {1, "ESCAPE"},
  {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"}, {10, "9"}, {11, "0"},
  {12, "-"}, {13, "="}, {14, "BACKSPACE"}, {15, "TAB"},
  {29, "L CTRL"},
  {42, "L SHIFT"},
  {54, "R SHIFT"}, {56, "L ALT"}, {57, "SPACE"},
  {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"},
  {64, "F6"}, {65, "F7"}, {66, "F8"}, {67, "F9"}, {68, "F10"},
  {87, "F11"}, {88, "F12"},
  {157, "R CTRL"}, {184, "R ALT"},
  {203, "LEFT"}, {205, "RIGHT"},
};
static_assert(std::size(kKeyNames) == 36, "every named key is in the table once");

// The place of a letter key in the language's 32 keyboard letters, -1 for another key.
int LetterIndex(int code) {
  if (code >= 16 && code <= 27) return code - 16;
  if (code >= 30 && code <= 40) return code - 30 + 12;
  if (code >= 44 && code <= 52) return code - 44 + 23;
  return -1;
}

}  // namespace

std::string KeyName(int code) {
  if (const int letter = LetterIndex(code); letter >= 0) {
    const std::string& letters = texts::Printed("keyboard.letters");
    return static_cast<size_t>(letter) < letters.size() ? letters.substr(static_cast<size_t>(letter), 1) : "";
  }
  for (const NamedKey& key : kKeyNames)
    if (key.code == code) return key.name;
  return {};
}
