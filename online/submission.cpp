// Sending a new record. Until the score server's client exists, a sending fails at once, as when the first
// request finds no server: the player gets the retry question and the record stays in the table.
#include "online/submission.h"

#include <atomic>

#include "shell/screen_state.h"

namespace {
// The score server's base address (scheme and host). It becomes a setting of the player's working folder
// together with the server's client; until then this is the one place that names it.
constexpr const char* kScoreServer = "http://127.0.0.1:8642";

std::atomic<SubmissionOutcome> Outcome{SubmissionOutcome::None};
}  // namespace

void StartSubmission() {
  ScreenState = ssSubmitting;
  Outcome.store(SubmissionOutcome::Failed);
}

SubmissionOutcome TakeSubmissionOutcome() { return Outcome.exchange(SubmissionOutcome::None); }

std::string OnlineTableAddress() { return std::string(kScoreServer) + "/cgi/version.pl?prg=Quorvane&show&type=0"; }
