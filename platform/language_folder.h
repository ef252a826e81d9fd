// Another language's files in the working folder.
#pragma once

#include <string>

namespace platform {
// With a language folder set ("lang/en", relative to Root()), ResolvePath reads a file shipped there instead of
// the game's own; empty: none.
void SetLanguageFolder(const std::string& folder);
}  // namespace platform
