// Every picture of the game: single pictures, picture packs, the exit screen and its config.ini,
// and a labelled contact sheet of them all.
#pragma once

#include <string>

namespace forge {
// Writes every picture file and pack under outDir (data/..., wdata/...), the contact sheet to contactSheetPng
// and every text drawn into the pictures, one a line, to textList (either skipped when empty). Returns false
// (after printing why) when something could not be written.
// withPieces false leaves out the pictures of the game's pieces, which hold no words (for another language's set).
bool MakePictures(const std::string& outDir, const std::string& contactSheetPng, const std::string& textList = "",
                  bool withPieces = true);
}  // namespace forge
