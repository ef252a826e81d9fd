// The whole working folder in one call: the sounds and music run beside the rest on a second thread. The game's
// own language fills data/ and wdata/; every other language then draws its pictures and writes its pages into a
// scratch folder, and those of its files that differ from the first language's go to lang/<code>/.
#include "forge/lib/generate.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include "forge/lib/art.h"
#include "forge/lib/fonts.h"
#include "forge/lib/icons.h"
#include "forge/lib/mesh_files.h"
#include "forge/lib/online_settings_file.h"
#include "forge/lib/output.h"
#include "forge/lib/pages.h"
#include "forge/lib/pictures.h"
#include "forge/lib/sounds.h"
#include "levelkit/compiler.h"
#include "texts/texts.h"

namespace forge {
namespace fs = std::filesystem;

namespace {

// Compiles the level sources of levelsFolder into outDir/data/Levels.dat and outDir/data/Dynamic.dat.
bool MakeLevels(const std::string& levelsFolder, const std::string& outDir, std::string& error) {
  std::vector<levelkit::LevelSource> levels;
  if (!levelkit::LoadLevelFolder(levelsFolder, levels, error)) return false;
  return WriteBytes(outDir + "/data/Levels.dat", levelkit::EncodeLevelsDat(levels), error) &&
         WriteBytes(outDir + "/data/Dynamic.dat", levelkit::EncodeDynamicDat(levels), error);
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  Bytes x, y;
  return ReadBytes(a.string(), x) && ReadBytes(b.string(), y) && x == y;
}

// Moves the files of `scratch` that are not byte for byte those of `base` (at the same place) under `target`.
bool KeepDifferences(const fs::path& scratch, const fs::path& base, const fs::path& target, std::string& error) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(scratch, ec))
    if (e.is_regular_file()) files.push_back(e.path());
  if (ec) {
    error = "cannot read " + scratch.string() + ": " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const fs::path relative = file.lexically_relative(scratch);
    if (SameBytes(file, base / relative)) continue;
    fs::create_directories((target / relative).parent_path(), ec);
    fs::rename(file, target / relative, ec);
    if (ec) {
      error = "cannot move " + file.string() + " to " + (target / relative).string() + ": " + ec.message();
      return false;
    }
  }
  fs::remove_all(scratch, ec);
  return true;
}

// Every language has every key of the first and no other, its printed lines fit their places in the fonts' letters.
bool CheckTexts(std::vector<std::string>& problems) {
  const texts::Table* base = texts::FindLanguage(texts::kBaseLanguage);
  if (!base) {
    problems.push_back(std::string("there is no table of texts for ") + texts::kBaseLanguage);
    return false;
  }
  for (const texts::detail::BuiltInFile& file : texts::detail::BuiltInFiles()) {
    std::vector<std::string> errors;
    const texts::Table table = texts::ParseTable(file.Code, file.Text, errors);
    problems.insert(problems.end(), errors.begin(), errors.end());
    if (!texts::FindLanguage(file.Code)) {
      problems.push_back(std::string(file.Code) + ".txt: the file's name is not a language code of 2 or 3 letters");
      continue;
    }
    const std::string name = table.Code + ".txt: ";
    for (const auto& [key, text] : base->Lines)
      if (!table.Find(key)) problems.push_back(name + key + " is missing");
    for (const auto& [key, text] : table.Lines)
      if (!base->Find(key)) problems.push_back(name + key + " is not a text of the game");
    // The printed lines: in the fonts' letters, and no longer than the place they are printed in.
    for (const texts::PrintSlot& slot : texts::PrintSlots()) {
      const std::string* text = table.Find(slot.Key);
      if (!text) continue;
      bool drawn = true;
      const std::string printed = texts::ToFontCode(*text, &drawn);
      if (!drawn) problems.push_back(name + slot.Key + " holds a letter the game's font does not draw");
      if (static_cast<int>(printed.size()) > slot.Bytes)
        problems.push_back(name + slot.Key + " is " + std::to_string(printed.size()) + " characters, its place takes " +
                           std::to_string(slot.Bytes));
    }
  }
  for (const texts::Table& table : texts::Languages()) {
    const std::string* letters = table.Find("keyboard.letters");
    if (letters && texts::ToFontCode(*letters).size() != 32)
      problems.push_back(table.Code + ".txt: keyboard.letters must name all 32 letter keys");
  }
  return problems.empty();
}

// Every text of every language, one a line ("ru Новая игра"), line breaks inside a text written as \n.
std::string TextList(const std::vector<std::pair<std::string, std::vector<std::string>>>& drawnByLanguage) {
  std::string lines;
  for (const texts::Table& table : texts::Languages()) {
    std::set<std::string> listed;
    for (const auto& [key, text] : table.Lines) {
      lines += table.Code + " " + Escaped(text) + "\n";
      listed.insert(text);
    }
    // Words drawn into the pictures that are the same in every language (key caps, the game's name).
    for (const auto& [code, drawn] : drawnByLanguage)
      if (code == table.Code)
        for (const std::string& text : drawn)
          if (listed.insert(text).second) lines += table.Code + " " + Escaped(text) + "\n";
  }
  return lines;
}

}  // namespace

bool Generate(const GenerateOptions& options, std::string& error) {
  std::vector<std::string> problems;
  if (!CheckTexts(problems)) {
    error = "the tables of texts are not right:";
    for (const std::string& problem : problems) error += "\n  " + problem;
    return false;
  }

  const std::string& out = options.OutDir;
  for (const char* folder : {"/data", "/data/_fontg", "/data/_fontl", "/sound", "/wdata"})
    if (!MakeFolder(out + folder, error)) return false;

  // The levels first: a fault in a level source stops the build at once, before the long work starts.
  if (!MakeLevels(options.LevelsDir, out, error)) return false;

  // The music is the slowest part: it gets the second core while the rest is made here.
  std::string soundError;
  bool soundOk = false;
  std::thread sounds([&] { soundOk = MakeSounds(out, soundError); });

  std::vector<std::pair<std::string, std::vector<std::string>>> drawn;
  size_t drawnBefore = 0;
  const auto noteDrawn = [&](const std::string& code) {
    const std::vector<std::string> all = art::DrawnTexts();
    drawn.emplace_back(code, std::vector<std::string>(all.begin() + static_cast<long>(drawnBefore), all.end()));
    drawnBefore = all.size();
  };

  texts::SetLanguage(texts::kBaseLanguage);
  bool ok = MakeMeshFiles(out, error) && MakeFonts(out, error) && MakeOnlineSettings(out, error) &&
            MakePages(out, error) && (options.IconsDir.empty() || MakeIcons(options.IconsDir, error));
  if (ok && !MakePictures(out, options.ContactSheet)) {
    error = "the pictures could not be made";
    ok = false;
  }
  noteDrawn(texts::kBaseLanguage);
  fs::remove_all(fs::path(out) / "lang");
  for (const texts::Table& table : texts::Languages()) {
    if (!ok || table.Code == texts::kBaseLanguage) continue;
    texts::SetLanguage(table.Code);
    const std::string scratch = out + "/lang/." + table.Code;
    ok = MakeFolder(scratch + "/wdata", error) && MakePages(scratch, error);
    // The language's own contact sheet beside the first: contact_sheet_en.png.
    std::string sheet;
    if (!options.ContactSheet.empty()) {
      const fs::path first(options.ContactSheet);
      sheet = (first.parent_path() / (first.stem().string() + "_" + table.Code + first.extension().string())).string();
    }
    if (ok && !MakePictures(scratch, sheet, "", false)) {
      error = "the pictures in " + table.Code + " could not be made";
      ok = false;
    }
    noteDrawn(table.Code);
    ok = ok && KeepDifferences(scratch, out, out + "/lang/" + table.Code, error);
  }
  texts::SetLanguage(texts::kBaseLanguage);
  if (ok && !options.TextList.empty()) ok = WriteText(options.TextList, TextList(drawn), error);

  sounds.join();
  if (ok && !soundOk) {
    error = soundError;
    ok = false;
  }
  return ok;
}

}  // namespace forge
