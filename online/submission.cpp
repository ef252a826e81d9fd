// Sending a new record: the send offer's yes starts the score worker with the record just stored.
#include "online/submission.h"

#include "menus/record_input_menu.h"
#include "play/game.h"
#include "shell/saved_files.h"
#include "shell/screen_state.h"

void StartSubmission() {
  ScreenState = ssSubmitting;
  // The worker gets its own copy of the record, so that it reads nothing the main thread owns.
  StartSubmissionWorker({RecordInputMenu.NameField.substr(0, kMaxEntryText), Game.GetScore(),
                         Settings.AddText.Text()});
}
