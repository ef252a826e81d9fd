// The text under which a key is shown in the options and the byte a letter key types in the name entry.
#pragma once

#include <string>

// Byte string in the menu font's code (a letter key: the capital of the language's keyboard, keyboard.letters of
// the tables of texts); empty for a key without a name (Enter, Up and Down among them).
std::string KeyName(int code);
