// Opening a file of the working folder (a link file, a page, a program) with the desktop's opener.
#pragma once

#include <string>

// Opens `target` when it exists inside the working folder; a target that is not there opens nothing.
void OpenFile(const std::string& target);
