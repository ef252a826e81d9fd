// Sending a new record. Until the worker is started from here, a sending fails at once, as when the first
// request finds no server: the player gets the retry question and the record stays in the table.
#include "online/submission.h"

#include "shell/screen_state.h"

namespace {
// The score server's base address (scheme and host), until the table page's address is taken from the
// player's online settings together with the worker; this is the one place that names it.
constexpr const char* kScoreServer = "http://127.0.0.1:8642";
}  // namespace

void StartSubmission() {
  ScreenState = ssSubmitting;
  SubmissionOutcome.store(soFailed);
}

TSubmissionOutcome TakeSubmissionOutcome() {
  return static_cast<TSubmissionOutcome>(SubmissionOutcome.exchange(soPending));
}

std::string OnlineTableAddress() { return std::string(kScoreServer) + "/cgi/version.pl?prg=Quorvane&show&type=0"; }
