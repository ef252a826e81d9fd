// The main loop's requests, set by the screens and the window procedure.
#include "core/window_flags.h"

MainLoopRequests Requests;
