// The player's pointer, click and modifier keys of the current frame.
#include "core/pointer.h"

TPointer Pointer;
