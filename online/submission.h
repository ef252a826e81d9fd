// Sending a new record to the score server: the game's side, which the name entry's send offer starts and the
// frame applies. The screens around it (the wait line, the retry question, the records panel that opens
// afterwards) belong to the menus: see menus/submission_screens.h. The worker itself is conn_thread.h.
#pragma once

#include <cstdint>
#include <string>

#include "online/conn_thread.h"

// The yes of the send offer and of the retry question: ScreenState := ssSubmitting, then the sending starts
// with the record just stored (the name entry's name, the game's score) and Settings.AddText. The caller hands
// the record in: the score sending sits below the menus and the game.
void StartSubmission(const std::string& name, int32_t score);
// TakeSubmissionOutcome (the outcome, handed over once) and OnlineTableAddress (the table page for the browser)
// are the worker's: see conn_thread.h.
