// Runs a piece of a test in a child process with a time limit: a reader that hangs (a pipe, a decoder that
// never ends) is killed and reported, so a regression fails its test instead of blocking the whole suite.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace limits {

// "" when `body` returned true within `limit`; otherwise what happened instead.
template <typename Body>
std::string RunWithin(std::chrono::milliseconds limit, Body body) {
  const pid_t child = fork();
  if (child < 0) return "cannot fork";
  if (child == 0) _exit(body() ? 0 : 1);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return "still running after " + std::to_string(limit.count()) + " ms (killed)";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  return "";
}

}  // namespace limits
