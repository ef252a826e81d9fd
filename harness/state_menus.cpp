// The records panel, the name entry, the help panel and the yes/no dialog in the harness's state dump.
#include "harness/state_menus.h"

#include <string>

#include "core/screen_state.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"

namespace {
void Bytes(JsonWriter& json, const std::string& text) {
  json.BeginArray();
  for (unsigned char c : text) json.Int(c);
  json.EndArray();
}

// The question the dialog asks now: the state's name while it is one of its questions or the wait.
const char* DialogQuestion() {
  switch (ScreenState) {
    case ssQuitConfirm:
    case ssClearRecordsConfirm:
    case ssGameMenu:
    case ssSubmitOffer:
    case ssSubmitting:
    case ssSubmitFailed: return ScreenStateName(ScreenState);
    default: return "";
  }
}
}  // namespace

void DumpRecordsAndDialogsState(JsonWriter& json) {
  json.Key("records_menu");
  json.BeginObject();
  json.Field("selected", unsigned{RecordsMenu.Selected});
  json.Field("slide", RecordsMenu.Slide);
  json.Field("shown", RecordsMenu.Shown);
  json.EndObject();

  json.Key("record_input");
  json.BeginObject();
  json.Field("selected", unsigned{RecordInputMenu.Selected});
  json.Field("insert_rank", InsertRank);
  json.Key("name_field");
  Bytes(json, RecordInputMenu.NameField);
  json.Field("name", FontTextToUtf8(RecordInputMenu.NameField));
  json.Key("add_text_field");
  Bytes(json, RecordInputMenu.AddTextField);
  json.Field("add_text", FontTextToUtf8(RecordInputMenu.AddTextField));
  json.Field("cursor_on", RecordInputMenu.CursorOn);
  json.Field("pad_on_letter", RecordInputMenu.PadOnLetter);
  json.EndObject();

  json.Key("help_menu");
  json.BeginObject();
  json.Field("selected", unsigned{HelpMenu.Selected});
  json.Field("page", unsigned{HelpMenu.Page});
  json.Field("slide", HelpMenu.Slide);
  json.Field("shown", HelpMenu.Shown);
  json.Key("visible_pages");
  json.BeginArray();
  if (HelpMenu.VisiblePage != 0) json.Int(HelpMenu.VisiblePage);
  json.EndArray();
  json.EndObject();

  json.Key("exit_dialog");
  json.BeginObject();
  json.Field("selected", unsigned{ExitMenu.Selected});
  json.Field("shown", ExitMenu.Shown);
  json.Field("question", DialogQuestion());
  json.EndObject();
}
