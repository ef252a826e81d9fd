// What a signal handler may do is write a byte to a pipe: the pipe, the thread that reads it, and the
// installing of the handlers, for the hot-key signals and the termination signals alike.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/platform_internal.h"

namespace platform::detail {

bool SignalPipe::Start(void (*onWake)()) {
  if (pipe2(fds_, O_CLOEXEC) != 0) return false;
  fcntl(fds_[1], F_SETFL, fcntl(fds_[1], F_GETFL) | O_NONBLOCK);
  std::thread([this, onWake] {
    char byte;
    for (;;) {
      const ssize_t got = read(fds_[0], &byte, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      onWake();
    }
  }).detach();
  return true;
}

void SignalPipe::Wake() {
  const char byte = 0;
  if (write(fds_[1], &byte, 1) < 0) {}           // full pipe: a wake-up is already on its way
}

void HandleSignals(void (*handler)(int), std::initializer_list<int> signals) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : signals) sigaction(signal, &action, nullptr);
}

}  // namespace platform::detail
