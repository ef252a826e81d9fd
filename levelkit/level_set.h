// A level set: a folder of level sources named NN.txt (01.txt is level 1) with an optional set.ini (its title,
// author and a line of description). Players keep their sets in the levels/ folder beside their saved files;
// the game lists and compiles them, the level editor writes them. Everything here treats the folder as
// outside input: names are checked before they make a path, only regular files of a bounded size are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levelkit/compiler.h"

namespace levelkit {

constexpr int kMostLevelsInSet = 99;              // 01.txt .. 99.txt
constexpr size_t kLargestLevelSource = 16 * 1024;  // a level source is about 600 bytes
constexpr size_t kLargestSetIni = 4 * 1024;
constexpr size_t kLongestSetName = 32;
constexpr size_t kLongestSetText = 80;            // title, author, description: longer ones are cut

// A set's folder name may be used as it is in a file name (records-NAME.dat): 1 to 32 of A-Z a-z 0-9 _ -,
// not starting with '-'.
bool IsSetName(const std::string& name);
// "07.txt" -> 7; 0 for any other name.
int LevelNumberOfFile(const std::string& fileName);
// "07.txt" for 7.
std::string LevelFileName(int number);

struct SetInfo {
  std::string Title, Author, Description;        // UTF-8 as written, cut to kLongestSetText bytes
};
// Lines "key=value" (title, author, description; spaces around both ignored), '#' comments and blank lines.
// Unknown keys and lines without '=' are skipped, each with a message naming the line.
SetInfo ParseSetIni(const std::string& text, std::vector<std::string>& messages);

// Reads a whole regular file (no link, no device) of at most `cap` bytes; false and why otherwise.
bool ReadSourceFile(const std::string& path, size_t cap, std::string& text, std::string& error);

// The level files of a set folder in level order: every NN.txt that is a regular file. Other files are no
// levels and are left alone. False and why when the folder cannot be read.
bool SetLevelFiles(const std::string& folder, std::vector<std::string>& fileNames, std::string& error);

struct CompiledSet {
  std::string Folder;                            // the folder's own name
  SetInfo Info;
  int LevelCount = 0;
  std::string Error;                             // the first fault, "NN.txt:LINE: reason"; empty when it compiles
  Bytes LevelsDat, DynamicDat;                   // the two level files, as the built-in ones are written
  std::vector<std::string> Notes;                // what was wrong with set.ini (its lines are skipped)
};
// Reads set.ini and every level of the folder, with the checks of the build: a level that breaks a rule of
// the format or cannot be finished gives the set its first error, as does a set without levels, a gap in the
// numbering, or a file too large to be a level.
CompiledSet CompileSet(const std::string& folder);

}  // namespace levelkit
