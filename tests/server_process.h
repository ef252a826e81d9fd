// Tests that need the score server start the real quorvane-scores on a free port of 127.0.0.1 with a database of
// their own, read the port it prints, and stop it (or kill it) when done. Also a few raw HTTP helpers.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

class ScoreServerProcess {
public:
  // Starts `binary` with --listen 127.0.0.1:0 --db `database` and `extra`; false when it does not report its port
  // within 10 s. `database` is a SQLite file or a postgresql:// address (then set LogPath).
  bool Start(const std::string& binary, const std::string& database, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {binary, "--listen", "127.0.0.1:0", "--db", database};
    args.insert(args.end(), extra.begin(), extra.end());
    return Spawn(args, database, "listening on ");
  }
  // A checker process (--checker) on `database`: false when it does not report that it checks within 10 s.
  bool StartChecker(const std::string& binary, const std::string& database, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {binary, "--checker", "--db", database};
    args.insert(args.end(), extra.begin(), extra.end());
    return Spawn(args, database, "checking replays ");
  }
  // SIGTERM (or `signal`) and wait up to 10 s, then SIGKILL; the exit status, -1 when killed.
  int Stop(int signal = SIGTERM) {
    if (Pid <= 0) return -1;
    kill(Pid, signal);
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    kill(Pid, SIGKILL);
    waitpid(Pid, &status, 0);
    Pid = -1;
    return -1;
  }
  ~ScoreServerProcess() { Stop(); }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(Port); }
  std::string LogPath;                                 // the server's stderr; empty: the database's name + ".log"
  int Port = 0;
  pid_t Pid = -1;

private:
  bool Spawn(std::vector<std::string>& args, const std::string& database, const std::string& ready) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string log = LogPath.empty() ? database + ".log" : LogPath;
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const bool spawned = posix_spawn(&Pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (!spawned) {
      close(out[0]);
      Pid = -1;
      return false;
    }
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    if (!line.starts_with(ready)) return false;
    if (ready != "listening on ") return true;
    const size_t colon = line.rfind(':');
    if (colon == std::string::npos) return false;
    Port = std::stoi(line.substr(colon + 1));
    return Port > 0;
  }
};

// A folder of its own under the system's temporary folder, removed with everything in it at the end.
struct TempFolder {
  explicit TempFolder(const std::string& name)
      : Path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
  }
  ~TempFolder() { std::filesystem::remove_all(Path); }
  std::string operator/(const std::string& name) const { return (Path / name).string(); }
  std::filesystem::path Path;
};
