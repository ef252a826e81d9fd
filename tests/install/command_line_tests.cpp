// The five programs' command lines: --help lists the options and ends at once; a bad command line ends with
// status 2, naming the option at fault, with the usage line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/harness_run.h"

namespace {
namespace fs = std::filesystem;

// One program under test: the name its usage line must print, the path that runs it, and a few
// options its --help output must contain.
struct Program {
  std::string name, path;
  std::vector<std::string> options;            // a few that --help must list
};

// Three programs are run from the game's build folder by their own names; forge and the editor
// come from their own build paths, so their name fields must match the file names those paths end
// in.
std::vector<Program> Programs() {
  const fs::path game = QUORVANE_GAME_DIR;
  return {
      {"quorvane", (game / "quorvane").string(), {"--root DIR", "--version"}},
      {"quorvane-harness", (game / "quorvane-harness").string(), {"--seed N", "--shot N:FILE.png", "--state-at"}},
      {"quorvane-scores", (game / "quorvane-scores").string(), {"--listen HOST:PORT", "--db FILE|URL", "--check-memory"}},
      {"forge", QUORVANE_FORGE_BIN, {"--out DIR", "--levels DIR", "--icons DIR"}},
      {"quorvane-editor", QUORVANE_EDITOR_BIN, {"SET_FOLDER", "--script FILE", "--dump-at N:FILE.json", "Ctrl+S"}},
  };
}

// Plain substring test; an empty part always matches.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each program runs once with --help in one shared scratch folder and must end with status 0,
// print "usage: NAME " and list every option given for it.
TEST(CommandLines, HelpListsTheOptionsAndEnds) {
  const fs::path scratch = testrun::FreshFolder("command-line-help");
  for (const Program& program : Programs()) {
    const testrun::Outcome help = testrun::Run({program.path, "--help"}, scratch);
    EXPECT_EQ(help.status, 0) << program.name << ": " << help.err;
    EXPECT_TRUE(Has(help.out, "usage: " + program.name + " ")) << help.out;
    for (const std::string& option : program.options) EXPECT_TRUE(Has(help.out, option)) << option << "\n" << help.out;
  }
  fs::remove_all(scratch);
}

// Every case must end with status 2, name the expected option on stderr along with the usage line,
// and print nothing on stdout.
TEST(CommandLines, ABadCommandLineEndsWithStatusTwoNamingTheOption) {
  const fs::path scratch = testrun::FreshFolder("command-line-bad");
  const fs::path game = QUORVANE_GAME_DIR;
  const std::string harness = (game / "quorvane-harness").string(), scores = (game / "quorvane-scores").string();
  struct Case {
    std::vector<std::string> argv;
    // This need not be the option on the line: "--play" alone must name "--levels", and forge
    // given only --levels must name "--out".
    std::string named;                            // what the message must name
  };
  const Case cases[] = {
      {{(game / "quorvane").string(), "--fast"}, "--fast"},
      {{(game / "quorvane").string(), "--root"}, "--root"},
      {{(game / "quorvane").string(), "--play"}, "--levels"},
      {{harness, "--frames", "0"}, "--frames"},
      {{harness, "--seed", "4294967296"}, "--seed"},
      {{harness, "--step", "1x"}, "--step"},
      {{harness, "--shot", "12"}, "--shot"},
      {{harness, "--state-at", "0:a.json"}, "--state-at"},
      {{harness, "--frames", "10", "--colour"}, "--colour"},
      {{scores, "--workers", "0"}, "--workers"},
      {{scores, "--listen", "localhost:99999"}, "--listen"},
      {{scores, "--key", "QQ"}, "--key"},
      {{QUORVANE_FORGE_BIN, "--levels", "levels"}, "--out"},
      {{QUORVANE_FORGE_BIN, "--out", "x", "--levels", "y", "--fast"}, "--fast"},
      {{QUORVANE_EDITOR_BIN, "--shot", "12"}, "--shot"},
      {{QUORVANE_EDITOR_BIN, "--lang", "xx"}, "--lang"},
  };
  for (const Case& c : cases) {
    const testrun::Outcome refused = testrun::Run(c.argv, scratch);
    // The usage line is matched against argv[0]'s file name, not Program::name, so these cases
    // need no table of names.
    const std::string name = fs::path(c.argv[0]).filename().string();
    EXPECT_EQ(refused.status, 2) << name << " " << c.named;
    EXPECT_TRUE(Has(refused.err, c.named)) << refused.err;
    EXPECT_TRUE(Has(refused.err, "usage: " + name + " ")) << refused.err;
    EXPECT_TRUE(refused.out.empty()) << refused.out;
  }
  fs::remove_all(scratch);
}

// A password given in a database address never shows in a refusal.
TEST(CommandLines, ARefusalHidesADatabasePassword) {
  const fs::path scratch = testrun::FreshFolder("command-line-password");
  const std::string scores = (fs::path(QUORVANE_GAME_DIR) / "quorvane-scores").string();
  // The password is also the bad --workers value, so the refusal must name --workers without
  // echoing either the value or the address.
  const testrun::Outcome refused =
      testrun::Run({scores, "--db", "postgresql://u:hunter2@h/d", "--workers", "hunter2"}, scratch);
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(Has(refused.err, "--workers")) << refused.err;
  EXPECT_FALSE(Has(refused.err, "hunter2")) << refused.err;
  fs::remove_all(scratch);
}
}  // namespace
