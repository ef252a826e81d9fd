// The generator makes the same bytes on every run: two runs into two fresh folders are compared file by file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "forge/lib/output.h"

namespace fs = std::filesystem;

namespace {

// Keys are paths relative to the root, so files from two different roots compare by name; std::map
// keeps the keys sorted.
std::map<std::string, forge::Bytes> ReadTree(const fs::path& root) {
  std::map<std::string, forge::Bytes> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) forge::ReadBytes(e.path().string(), files[fs::relative(e.path(), root).string()]);
  return files;
}

int RunForge(const fs::path& out, const fs::path& sheet) {
  // Every path is wrapped in single quotes so the shell takes names with spaces as one argument;
  // standard output is discarded.
  const std::string command = std::string("'") + QUORVANE_FORGE_BIN + "' --out '" + out.string() + "' --levels '" +
                              QUORVANE_SOURCE_DIR + "/levels' --contact-sheet '" + sheet.string() + "' > /dev/null";
  // std::system returns the shell's status, so 0 means the generator exited successfully.
  return std::system(command.c_str());
}

TEST(Generator, TwoRunsMakeIdenticalFiles) {
  // The process id keeps parallel runs from sharing a folder, and remove_all clears anything left
  // by an earlier run with the same id.
  const fs::path root = fs::temp_directory_path() / ("forge_determinism_" + std::to_string(::getpid()));
  fs::remove_all(root);
  // The contact sheet is written inside the run's folder, so ReadTree compares it along with the
  // game files.
  ASSERT_EQ(RunForge(root / "a" / "game", root / "a" / "sheet.png"), 0);
  ASSERT_EQ(RunForge(root / "b" / "game", root / "b" / "sheet.png"), 0);
  const auto a = ReadTree(root / "a");
  const auto b = ReadTree(root / "b");
  // Guards against two runs that each wrote almost nothing and so match trivially.
  EXPECT_GE(a.size(), 20u);
  // Equal counts, together with every name of the first run being found in the second, mean both
  // runs made the same set of names.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    auto it = b.find(name);
    ASSERT_NE(it, b.end()) << name << " is missing from the second run";
    EXPECT_TRUE(bytes == it->second) << name << " differs between two runs";
  }
  fs::remove_all(root);
}

TEST(Generator, RefusesABadLevelFolderWithTheReason) {
  const fs::path root = fs::temp_directory_path() / ("forge_refusal_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "levels");
  {
    std::string text;
    // The file has no heading line, so row i is line i + 1; the 'Q' in the fourth row must
    // therefore be reported as 01.txt:4.
    for (int i = 0; i < 20; ++i) text += i == 3 ? "....Q...............\n" : "..1.................\n";
    std::string error;
    ASSERT_TRUE(forge::WriteText((root / "levels" / "01.txt").string(), text, error)) << error;
  }
  // Standard error goes to a file so the reason can be read back after the run fails.
  const std::string command = std::string("'") + QUORVANE_FORGE_BIN + "' --out '" + (root / "game").string() +
                              "' --levels '" + (root / "levels").string() + "' 2> '" + (root / "err").string() + "'";
  EXPECT_NE(std::system(command.c_str()), 0);
  forge::Bytes err;
  forge::ReadBytes((root / "err").string(), err);
  const std::string message(err.begin(), err.end());
  EXPECT_NE(message.find("01.txt:4:"), std::string::npos) << message;
  fs::remove_all(root);
}

}  // namespace
