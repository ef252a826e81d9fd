// The game's font code as UTF-8 text, for the table page: CP866 capitals, and the lower-case letters at 0xA0..0xBF
// as the game's font draws them (0xB0..0xBF being р..я there, box drawing in plain CP866).
#pragma once

#include <string>
#include <string_view>

std::string GameTextToUtf8(std::string_view text);
