// Game text as the harness reports it.
#pragma once

#include <string>
#include <string_view>

// Game text (bytes in the fonts' code: capital Cyrillic at their CP866 codes, lower case at capital + 32,
// also at CP866's own lower-case codes) as UTF-8; bytes with no letter become '?'.
std::string FontTextToUtf8(std::string_view fontText);
