// The hand-over to the exit promotion screen. That screen is not built yet: the program ends at once, through
// the engine, so the main loop returns and the after-exit opens still run.
#include "shell/share_hook.h"

#include "engine/engine.h"

void StartShareScreen() { iExit(); }
void UpdateShareScreen() { iExit(); }
