// The records panel, the name entry, the help panel and the yes/no dialog in the harness's state dump.
#pragma once

#include "harness/state_dump.h"

// Writes the keys "records_menu", "record_input", "help_menu" and "exit_dialog" into `json`.
void DumpRecordsAndDialogsState(Json& json);
