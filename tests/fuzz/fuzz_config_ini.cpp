// "wdata\config.ini", the closing screen's description, as the screen reads it: the lines, the buttons and
// the files they name. The working folder is the generated one when the run names it (so that the seeds'
// pictures exist), else an empty scratch folder.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/platform.h"
#include "promo/share_screen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* game = std::getenv("QUORVANE_FUZZ_GAME");
  platform::SetRoot(game && *game ? game : fuzz::Scratch().string());
  return 0;
}

namespace {
// A file a usable description names: present, and inside the working folder whatever the name says.
bool Usable(const std::string& file) {
  return file.empty() ||
         (platform::FileExists(file) && platform::ResolvePath(file).starts_with(platform::Root() + "/"));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TShareScreen screen;
  screen.Create();
  screen.ReadConfig(std::string(reinterpret_cast<const char*>(data), size));
  if (screen.Buttons.size() > size_t(TShareScreen::kMostButtons)) __builtin_trap();
  if (!screen.Valid) return 0;
  // A usable description: the buttons the first line counts, the exit button last, every picture and page there.
  if (screen.ButtonCount >= 1 && screen.Buttons.size() != size_t(screen.ButtonCount)) __builtin_trap();
  if (!screen.Buttons.empty() && !screen.Buttons.back().IsExit()) __builtin_trap();
  if (!Usable(screen.BackgroundFile)) __builtin_trap();
  for (const TButton& button : screen.Buttons) {
    if (!Usable(button.NormalFile) || !Usable(button.HoverFile) || !Usable(button.WaitFile)) __builtin_trap();
    if (!button.IsExit() && !Usable(button.Action)) __builtin_trap();
    PointerOver(button.NormalRect, 400, 300);
  }
  if (screen.TextSize < 0 && !screen.CustomTextSize) __builtin_trap();
  return 0;
}
