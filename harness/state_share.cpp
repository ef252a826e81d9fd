// The closing screen's part of the harness's state dump, read back from what the engine shows, and every
// file the simulated desktop was asked to open.
#include <algorithm>
#include <vector>

#include "engine/engine_host.h"
#include "harness/state_dump.h"
#include "platform/platform.h"
#include "promo/share_screen.h"
#include "core/scene_globals.h"

namespace {
bool Shown(const std::vector<EngineSpriteView>& sprites, int handle) {
  return handle != 0 && std::any_of(sprites.begin(), sprites.end(), [handle](const EngineSpriteView& sprite) {
           return sprite.handle == handle && sprite.visible;
         });
}

// Which of its pictures a button shows: "hover", "normal", "wait" or "none".
const char* Showing(const std::vector<EngineSpriteView>& sprites, const TButton& button) {
  // A link button's wait picture is its normal picture again, with a sprite of its own.
  if (Shown(sprites, button.HoverSprite)) return "hover";
  if (Shown(sprites, button.NormalSprite)) return "normal";
  if (Shown(sprites, button.WaitSprite)) return "wait";
  return "none";
}
}  // namespace

void DumpShareScreenState(Json& dump) {
  const std::vector<EngineSpriteView> sprites = iHostSprites();
  Json& json = dump["share_screen"] = Json::object();
  json["valid"] = ShareScreen.Valid;
  json["button_count"] = ShareScreen.ButtonCount;
  json["countdown"] = ShareScreen.Countdown;
  json["text_size"] = ShareScreen.TextSize;
  const TButton* exit = ShareScreen.ExitButton();
  json["exit_active"] = exit != nullptr && exit->Active;
  json["pad_focus"] = ShareScreen.PadFocus;
  json["background_shown"] = Shown(sprites, ShareScreen.BackSprite);
  Json& buttons = json["buttons"] = Json::array();
  for (const TButton& button : ShareScreen.Buttons) {
    buttons.push_back(Json{{"action", button.Action}, {"hover", button.Hover}, {"active", button.Active},
                           {"showing", Showing(sprites, button)}});
  }
  Json& printed = json["countdown_printed"] = Json::array();  // the lines of the closing screen's font in the last picture
  for (const EnginePrintView& print : iHostPrints())
    if (print.font == Scene.PromoFont && Scene.PromoFont != 0) printed.push_back(print.text);
  Json& opens = json["shell_opens"] = Json::array();
  for (const std::string& file : platform::SimulatedShellOpens()) opens.push_back(file);
}
