// Every picture of the game: draws the whole set, writes the files under the working folder and the
// labelled contact sheet.
#include "forge/lib/pictures.h"

#include <cstdio>
#include <filesystem>

#include "forge/lib/pictures_set.h"

namespace forge {
namespace {

// Creates the parent folders first and ignores any error there; if they are missing, the failure
// shows up as fopen failing. Errors are printed to stderr instead of being returned in a string.
bool WriteFile(const std::filesystem::path& path, const art::Bytes& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "forge: cannot create %s\n", path.string().c_str());
    return false;
  }
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "forge: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

// Fonts must load before any picture is drawn. The groups are then added to one set in a fixed
// order, and the piece pictures are skipped when withPieces is false.
bool MakePictures(const std::string& outDir, const std::string& contactSheetPng, const std::string& textList,
                  bool withPieces) {
  std::string error;
  if (!art::LoadFonts(error)) {
    std::fprintf(stderr, "forge: %s\n", error.c_str());
    return false;
  }
  pics::PictureSet set;
  pics::AddMenuPictures(set);
  pics::AddPanelPictures(set);
  pics::AddHelpPages(set);
  if (withPieces) pics::AddPiecePictures(set);
  pics::AddFieldPictures(set);
  pics::AddClosingScreen(set);
  if (!set.Errors().empty()) {
    // The packs must hold what the game loads: nothing is written from a set that breaks the pack table.
    for (const std::string& error : set.Errors()) std::fprintf(stderr, "forge: %s\n", error.c_str());
    return false;
  }

  const std::filesystem::path root(outDir);
  // Each output file comes from one of three sources: a pack built from all its entries, the first
  // entry's bytes, or the file's text when it has no entries.
  for (const pics::OutFile& file : set.Files()) {
    art::Bytes bytes;
    if (file.pack) {
      std::vector<art::Bytes> images;
      for (const pics::Entry& e : file.entries) images.push_back(e.bytes);
      bytes = pics::BuildPack(images);
    } else if (!file.entries.empty()) {
      bytes = file.entries.front().bytes;
    } else {
      bytes.assign(file.text.begin(), file.text.end());
    }
    // Stops at the first file that cannot be written; earlier files stay on disk.
    if (!WriteFile(root / file.path, bytes)) return false;
  }
  // The contact sheet and the text list come after all the game files, so a failure here leaves
  // those files written.
  if (!contactSheetPng.empty()) {
    art::CanvasPtr sheet = pics::ContactSheet(set);
    if (!WriteFile(contactSheetPng, art::EncodePng(*sheet))) return false;
  }
  if (!textList.empty()) {
    std::string lines;
    // Read after the whole set and the sheet are drawn; each text gets a trailing newline, the
    // last one included.
    for (const std::string& text : art::DrawnTexts()) lines += text + "\n";
    if (!WriteFile(textList, art::Bytes(lines.begin(), lines.end()))) return false;
  }
  return true;
}

}  // namespace forge
