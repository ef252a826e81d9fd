// Opening a file of the working folder with the desktop's opener.
#include "promo/go_to_link.h"

#include "platform/platform.h"

void OpenFile(const std::string& target) {
  // Checked at the click, not at loading: a file removed in between opens nothing.
  if (platform::FileExists(target)) platform::ShellOpen(target);
}
