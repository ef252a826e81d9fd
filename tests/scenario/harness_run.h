// Running the game's executables from tests: an argument vector, a working folder, captured output, and
// the harness run on a private working folder with an input script and its state dump read back.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace testrun {

struct Outcome {
  int status = -1;                   // exit status, or -1 when the program did not exit normally
  std::string out, err;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// How many times `what` stands in `text` (a line of a log, a mark on a page).
inline int CountOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Runs `argv` to its end, its output and errors captured through files in `scratch`.
inline Outcome Run(const std::vector<std::string>& argv, const std::filesystem::path& scratch) {
  std::filesystem::create_directories(scratch);
  const std::string outFile = (scratch / "run.out").string(), errFile = (scratch / "run.err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  Outcome outcome;
  pid_t child;
  if (posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  outcome.out = ReadText(outFile);
  outcome.err = ReadText(errFile);
  return outcome;
}

// A fresh folder under the system's temporary folder, named after the running test.
inline std::filesystem::path FreshFolder(const std::string& name) {
  const auto path = std::filesystem::temp_directory_path() / ("quorvane-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

// Makes `root` a working folder that shares the generated pictures, sounds and data files (linked in) but
// keeps its own saved files (settings, records, boss snapshot); with `ownLevels` the level files are left
// out too, for the test to write its own.
inline void LinkGeneratedFiles(const std::filesystem::path& root, bool ownLevels = false) {
  namespace fs = std::filesystem;
  const fs::path game = QUORVANE_GAME_DIR;
  fs::create_directories(root / "data");
  for (const fs::directory_entry& entry : fs::directory_iterator(game)) {
    const std::string name = entry.path().filename().string();
    if (name != "data" && entry.is_directory()) fs::create_directory_symlink(entry.path(), root / name);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(game / "data")) {
    const std::string name = entry.path().filename().string();
    if (name == "settings.dat" || name == "records.dat" || name == "boss.dat") continue;
    if (ownLevels && (name == "Levels.dat" || name == "Dynamic.dat")) continue;
    fs::create_symlink(entry.path(), root / "data" / name);
  }
}

// A linked working folder (see LinkGeneratedFiles) under the build folder, named `prefix`, the process and
// a counter, removed when the object goes.
class PrivateRoot {
public:
  explicit PrivateRoot(const std::string& prefix, bool ownLevels = false) {
    static int counter = 0;
    root_ = std::filesystem::path(QUORVANE_BINARY_DIR) /
            (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(root_);
    LinkGeneratedFiles(root_, ownLevels);
  }
  ~PrivateRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  PrivateRoot(const PrivateRoot&) = delete;
  PrivateRoot& operator=(const PrivateRoot&) = delete;
  const std::filesystem::path& Path() const { return root_; }

private:
  std::filesystem::path root_;
};

struct ScriptedRun {
  int exitCode = -1;
  nlohmann::json state;
  std::string output;                // what the harness wrote to stderr
};

// Runs the harness on `root` for `frames` frames of `step` with the script's lines and the seed; `extra`
// is added to the command line. The script, state dump and stderr are kept in `root`. With `limitSeconds` a
// harness still running after that long is ended (exit code 124 or 137).
inline ScriptedRun RunScripted(const std::filesystem::path& root, const std::vector<std::string>& script, int seed,
                               int step, int frames, const std::string& extra = "", int limitSeconds = 0) {
  const std::filesystem::path scriptFile = root / "script.txt";
  const std::filesystem::path stateFile = root / "state.json";
  const std::filesystem::path logFile = root / "stderr.txt";
  {
    std::ofstream out(scriptFile);
    for (const std::string& line : script) out << line << "\n";
  }
  std::filesystem::remove(stateFile);
  const std::string limit =
      limitSeconds > 0 ? "timeout -k 5 " + std::to_string(limitSeconds) + " " : std::string();
  const std::string command = "SDL_AUDIODRIVER=dummy " + limit + "'" + QUORVANE_GAME_DIR + "/quorvane-harness' --root '" +
                              root.string() + "' --seed " + std::to_string(seed) + " --step " + std::to_string(step) +
                              " --frames " + std::to_string(frames) + " --script '" + scriptFile.string() +
                              "' --state '" + stateFile.string() + "' " + extra + " 2> '" + logFile.string() + "'";
  ScriptedRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = ReadText(logFile);
  std::ifstream in(stateFile);
  if (in) run.state = nlohmann::json::parse(in, nullptr, false);
  return run;
}

}  // namespace testrun
