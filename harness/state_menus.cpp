// The records panel, the name entry, the help panel and the yes/no dialog in the harness's state dump.
#include "harness/state_menus.h"

#include <string>

#include "core/screen_state.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "menus/set_menu.h"

namespace {
// The question the dialog asks now: the state's name while it is one of its questions or the wait.
const char* DialogQuestion() {
  // Six states share the yes/no dialog, from the quit and clear-records questions to the submit
  // wait and its failure. For any of them the question is that state's own name, and every other
  // state gives an empty string, so the dump always has the key.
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

void DumpRecordsAndDialogsState(Json& dump) {
  // Each section is assigned a fresh empty object and then filled through the reference, so
  // nothing from an earlier dump into the same Json survives.
  Json& records = dump["records_menu"] = Json::object();
  records["selected"] = unsigned{RecordsMenu.Selected};
  records["slide"] = RecordsMenu.Slide;
  records["shown"] = RecordsMenu.Shown;

  Json& sets = dump["set_menu"] = Json::object();
  sets["shown"] = SetMenu.Shown;
  sets["chosen"] = SetMenu.Chosen;
  sets["top"] = SetMenu.Top;
  // One object per set, in SetMenu.Sets order; an empty list still gives an empty array.
  sets["sets"] = Json::array();
  for (const LevelSetEntry& set : SetMenu.Sets)
    sets["sets"].push_back(Json{{"folder", set.Folder}, {"title", set.Title}, {"author", set.Author},
                                {"levels", set.LevelCount}, {"error", set.Error}});

  Json& input = dump["record_input"] = Json::object();
  input["selected"] = unsigned{RecordInputMenu.Selected};
  input["insert_rank"] = RecordInputMenu.InsertRank;
  // The name is written twice: as the raw bytes in the font's code, and read as UTF-8.
  input["name_field"] = FontBytes(RecordInputMenu.NameField);
  input["name"] = FontTextToUtf8(RecordInputMenu.NameField);
  input["add_text_field"] = FontBytes(RecordInputMenu.AddTextField);
  input["add_text"] = FontTextToUtf8(RecordInputMenu.AddTextField);
  input["cursor_on"] = RecordInputMenu.CursorOn;
  input["pad_on_letter"] = RecordInputMenu.PadOnLetter;

  Json& help = dump["help_menu"] = Json::object();
  help["selected"] = unsigned{HelpMenu.Selected};
  help["page"] = unsigned{HelpMenu.Page};
  help["slide"] = HelpMenu.Slide;
  help["shown"] = HelpMenu.Shown;
  help["visible_pages"] = Json::array();
  // The array holds at most one page, and none while VisiblePage is 0.
  if (HelpMenu.VisiblePage != 0) help["visible_pages"].push_back(HelpMenu.VisiblePage);

  Json& dialog = dump["exit_dialog"] = Json::object();
  dialog["selected"] = unsigned{ExitMenu.Selected};
  dialog["shown"] = ExitMenu.Shown;
  dialog["question"] = DialogQuestion();
}
