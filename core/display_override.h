// A display mode asked for on the command line (--fullscreen, --windowed): it holds for that run only.
#pragma once

// Settings take it at once; settings.dat keeps the player's own display mode until the player
// changes it in the options.
void OverrideDisplayModeForThisRun(bool windowed);
