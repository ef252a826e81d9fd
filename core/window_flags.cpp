// The main loop's requests, set by the screens and the window procedure.
#include "core/window_flags.h"

uint8_t MessagesEnabled = 1;
uint8_t HiddenByBossKey = 0;
int32_t RestartEngine = 0;
uint8_t QuitForGood = 0;
