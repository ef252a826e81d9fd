// Sending a new record to the score server: the worker's side, which the name entry's send offer starts and
// the frame applies. The screens around it (the wait line, the retry question, the records panel that opens
// afterwards) belong to the menus: see menus/submission_screens.h.
#pragma once

#include <cstdint>
#include <string>

enum class SubmissionOutcome : uint8_t {
  None,                              // nothing new: the sending runs, or none was started
  Failed,                            // the server could not be reached or did not answer "OK"
  Done,                              // the score was sent (the second request's fate is not checked)
};

// The yes of the send offer and of the retry question: ScreenState := ssSubmitting, then the sending starts.
// It reads NameField, the game's score and Settings.AddText, which nothing changes while ssSubmitting lasts.
void StartSubmission();

// The sending's outcome, handed over once: the next call answers None until another sending ends.
SubmissionOutcome TakeSubmissionOutcome();

// The score server's table page, opened in the player's browser from the records panel.
std::string OnlineTableAddress();
