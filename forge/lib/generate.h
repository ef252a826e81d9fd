// The whole working folder in one call: every file of data/, sound/ and wdata/, and lang/<code>/ of every
// language but the game's own.
#pragma once

#include <string>

namespace forge {

struct GenerateOptions {
  std::string OutDir;        // the game's working folder
  std::string LevelsDir;     // the level sources
  std::string ContactSheet;  // where the labelled sheet of every picture goes (outside the working folder)
  std::string TextList;      // where the list of every text of every language goes (empty: nowhere)
  std::string IconsDir;      // where the desktop icons go, in the hicolor layout (empty: not made)
};

// Makes the folders and runs every generator; false (and why) on the first failure.
bool Generate(const GenerateOptions& options, std::string& error);

}  // namespace forge
