// Termination requests (SIGTERM, SIGINT): the game is asked to end the ordinary way (SDL's quit event, which
// the window turns into its close path) and, should it not end within a few seconds because it is stuck
// where no event is looked at (a load, a decoder), the request ends the process as the signal would have.
#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {
namespace {
constexpr auto kGrace = std::chrono::seconds(5);  // a clean end takes far less; a stuck game never ends alone

detail::SignalPipe terminationPipe;
std::atomic<int> requestedSignal{0};

void OnTerminationSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  requestedSignal.compare_exchange_strong(none, signal);
  terminationPipe.Wake();
  errno = savedErrno;
}

[[noreturn]] void EndAsTheSignalWould(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  kill(getpid(), signal);
  _exit(128 + signal);                            // not reached
}

void OnTerminationRequest() {
  const int signal = requestedSignal.load();
  // Before SDL runs there is no game loop to ask: nothing is open that an end at once could harm.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) EndAsTheSignalWould(signal);
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  std::this_thread::sleep_for(kGrace);
  EndAsTheSignalWould(signal);                    // still here: the game did not get to the quit event
}
}  // namespace

namespace detail {
bool TerminationSignalled() { return requestedSignal.load() != 0; }
}  // namespace detail

void InstallTerminationHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (!terminationPipe.Start(OnTerminationRequest)) return;
  // Installed before SDL starts, this takes the place of SDL's own handler (SDL leaves a handler alone).
  detail::HandleSignals(OnTerminationSignal, {SIGTERM, SIGINT});
}

}  // namespace platform
