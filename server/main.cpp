// quorvane-scores: the score server the game sends its new records to. SIGTERM or SIGINT stop it cleanly.
#include <signal.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "server/command_line.h"
#include "server/score_server.h"
#include "server/score_store.h"

namespace {
// A password given in the database address is not left readable in the process list.
void HidePasswordFromProcessList(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string starred = StarredAddress(argv[i]);
    std::copy(starred.begin(), starred.end(), argv[i]);
  }
}
}  // namespace

int main(int argc, char** argv) {
  TServerOptions options;
  const std::optional<int> status = ReadServerOptions(argc, argv, options);
  HidePasswordFromProcessList(argc, argv);
  if (status) return *status;
  // The termination signals are taken by one waiting thread, never in the middle of a request.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  std::thread waiter([stopSignals] {
    int caught = 0;
    if (sigwait(&stopSignals, &caught) == 0) StopScoreServer();
  });
  waiter.detach();
  return options.Checker ? RunReplayChecker(options) : RunScoreServer(options);
}
