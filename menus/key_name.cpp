#include "menus/key_name.h"

#include <array>

namespace {

struct NamedKey { int code; const char* name; };

// The letter keys name the Cyrillic capital printed on them in the Russian layout, as one CP866 byte.
constexpr NamedKey kKeyNames[] = {
  {1, "ESCAPE"},
  {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"}, {10, "9"}, {11, "0"},
  {12, "-"}, {13, "="}, {14, "BACKSPACE"}, {15, "TAB"},
  {16, "\x89"}, {17, "\x96"}, {18, "\x93"}, {19, "\x8A"}, {20, "\x85"}, {21, "\x8D"},   // Й Ц У К Е Н
  {22, "\x83"}, {23, "\x98"}, {24, "\x99"}, {25, "\x87"}, {26, "\x95"}, {27, "\x9A"},   // Г Ш Щ З Х Ъ
  {29, "L CTRL"},
  {30, "\x94"}, {31, "\x9B"}, {32, "\x82"}, {33, "\x80"}, {34, "\x8F"}, {35, "\x90"},   // Ф Ы В А П Р
  {36, "\x8E"}, {37, "\x8B"}, {38, "\x84"}, {39, "\x86"}, {40, "\x9D"},                 // О Л Д Ж Э
  {42, "L SHIFT"},
  {44, "\x9F"}, {45, "\x97"}, {46, "\x91"}, {47, "\x8C"}, {48, "\x88"},                 // Я Ч С М И
  {49, "\x92"}, {50, "\x9C"}, {51, "\x81"}, {52, "\x9E"},                               // Т Ь Б Ю
  {54, "R SHIFT"}, {56, "L ALT"}, {57, "SPACE"},
  {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"},
  {64, "F6"}, {65, "F7"}, {66, "F8"}, {67, "F9"}, {68, "F10"},
  {87, "F11"}, {88, "F12"},
  {157, "R CTRL"}, {184, "R ALT"},
  {203, "LEFT"}, {205, "RIGHT"},
};
static_assert(std::size(kKeyNames) == 68, "every named key is in the table once");

}  // namespace

std::string KeyName(int code) {
  for (const NamedKey& key : kKeyNames)
    if (key.code == code) return key.name;
  return {};
}
