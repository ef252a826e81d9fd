// The options panel's part of the harness's state dump: focus, page, slide, drags and the key texts of page 2.
#include "harness/state_dump.h"
#include "core/window_flags.h"
#include "menus/opt_menu.h"

void DumpOptMenuState(Json& dump) {
  Json& json = dump["opt_menu"] = Json::object();
  json["selected"] = unsigned{OptMenu.Selected};
  json["page"] = unsigned{OptMenu.Page};
  json["tab_focus"] = unsigned{OptMenu.TabFocus};
  json["slide"] = OptMenu.Slide;
  json["shown"] = OptMenu.Shown;
  json["music_dragging"] = OptMenu.MusicDragging;
  json["effects_dragging"] = OptMenu.EffectsDragging;
  json["display_mode_changed"] = unsigned{Requests.DisplayModeChanged};
  // The four rows as printed in the last frame (left, right, fire, boss key; empty when page 2 was not shown):
  // the bytes in the font's code, and the same read as UTF-8.
  Json& rows = json["key_rows"] = Json::array();
  for (const std::string& row : OptMenu.PrintedRows) rows.push_back(FontBytes(row));
  Json& texts = json["key_rows_text"] = Json::array();
  for (const std::string& row : OptMenu.PrintedRows) texts.push_back(FontTextToUtf8(row));
  // Where each row was printed: left end x (text space), print scale, width as printed (text units).
  Json& places = json["key_rows_place"] = Json::array();
  for (const TOptMenu::PrintedPlace& place : OptMenu.PrintedPlaces)
    places.push_back(Json{{"x", place.X}, {"scale", place.Scale}, {"width", place.Width}});
}
