// The options panel's part of the harness's state dump: focus, page, slide, drags and the key texts of page 2.
#include "harness/state_dump.h"
#include "core/window_flags.h"
#include "menus/opt_menu.h"

void DumpOptMenuState(JsonWriter& json) {
  json.Key("opt_menu");
  json.BeginObject();
  json.Field("selected", unsigned{OptMenu.Selected});
  json.Field("page", unsigned{OptMenu.Page});
  json.Field("tab_focus", unsigned{OptMenu.TabFocus});
  json.Field("slide", OptMenu.Slide);
  json.Field("shown", OptMenu.Shown);
  json.Field("music_dragging", OptMenu.MusicDragging);
  json.Field("effects_dragging", OptMenu.EffectsDragging);
  json.Field("display_mode_changed", unsigned{Requests.DisplayModeChanged});
  // The four rows as printed in the last frame (left, right, fire, boss key; empty when page 2 was not shown):
  // the bytes in the font's code, and the same read as UTF-8.
  json.Key("key_rows");
  json.BeginArray();
  for (const std::string& row : OptMenu.PrintedRows) {
    json.BeginArray();
    for (unsigned char c : row) json.Int(c);
    json.EndArray();
  }
  json.EndArray();
  json.Key("key_rows_text");
  json.BeginArray();
  for (const std::string& row : OptMenu.PrintedRows) json.String(FontTextToUtf8(row));
  json.EndArray();
  // Where each row was printed: left end x (text space), print scale, width as printed (text units).
  json.Key("key_rows_place");
  json.BeginArray();
  for (const TOptMenu::PrintedPlace& place : OptMenu.PrintedPlaces) {
    json.BeginObject();
    json.Field("x", place.X);
    json.Field("scale", place.Scale);
    json.Field("width", place.Width);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}
