// Running the game's executables from tests: an argument vector, a working folder, captured output.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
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

}  // namespace testrun
