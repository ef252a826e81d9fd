// The screens around the sending of a new record: the refusal of the send offer (or of the retry question),
// and the frame's taking over of the sending's outcome. The sending itself is online/submission.h.
#pragma once

// The no (and Esc) of ssSubmitOffer and ssSubmitFailed: back to the menu with the records panel open; the
// game is reset, the record stays in the table.
void DeclineSubmission();

// At the start of every frame in ssSubmitting: once the sending has ended, its failure asks whether to retry
// (ssSubmitFailed); its success opens the records panel over the menu.
void ApplySubmissionOutcome();
