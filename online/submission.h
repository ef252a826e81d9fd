// Sending a new record to the score server: the game's side, which the name entry's send offer starts and the
// frame applies. The screens around it (the wait line, the retry question, the records panel that opens
// afterwards) belong to the menus: see menus/submission_screens.h. The worker itself is conn_thread.h.
#pragma once

#include <string>

#include "online/conn_thread.h"

// The yes of the send offer and of the retry question: ScreenState := ssSubmitting, then the sending starts.
// It reads NameField, the game's score and Settings.AddText, which nothing changes while ssSubmitting lasts.
void StartSubmission();
// TakeSubmissionOutcome (the outcome, handed over once) and OnlineTableAddress (the table page for the browser)
// are the worker's: see conn_thread.h.
