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

void DumpShareScreenState(JsonWriter& json) {
  const std::vector<EngineSpriteView> sprites = iHostSprites();
  json.Key("share_screen");
  json.BeginObject();
  json.Field("valid", ShareScreen.Valid);
  json.Field("button_count", ShareScreen.ButtonCount);
  json.Field("countdown", ShareScreen.Countdown);
  json.Field("text_size", ShareScreen.TextSize);
  const TButton* exit = ShareScreen.ExitButton();
  json.Field("exit_active", exit != nullptr && exit->Active);
  json.Field("pad_focus", ShareScreen.PadFocus);
  json.Field("background_shown", Shown(sprites, ShareScreen.BackSprite));
  json.Key("buttons");
  json.BeginArray();
  for (const TButton& button : ShareScreen.Buttons) {
    json.BeginObject();
    json.Field("action", button.Action);
    json.Field("hover", button.Hover);
    json.Field("active", button.Active);
    json.Field("showing", Showing(sprites, button));
    json.EndObject();
  }
  json.EndArray();
  json.Key("countdown_printed");       // the lines of the closing screen's font in the last picture
  json.BeginArray();
  for (const EnginePrintView& print : iHostPrints())
    if (print.font == PromoFont && PromoFont != 0) json.String(print.text);
  json.EndArray();
  json.Key("shell_opens");
  json.BeginArray();
  for (const std::string& file : platform::SimulatedShellOpens()) json.String(file);
  json.EndArray();
  json.EndObject();
}
