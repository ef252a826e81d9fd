// The records table through the harness: a game that ends with a record opens the name entry; a name typed in
// both cases is stored in data/records.dat at its rank; the send offer, its retry and refusal; the records
// panel, its clear question, the help pages and the quit question.
#include <fstream>
#include <string>
#include <vector>

#include "records_harness.h"

using namespace records_harness;

TEST(RecordsScenario, AGameOverWithARecordOpensTheNameEntry) {
  // Every entry below 0: whatever a careless player scores enters at rank 1, and the entry waits for a name.
  std::vector<Entry> table;
  for (int32_t k = 1; k <= 10; ++k) table.push_back({kIvan, -k});
  RecordsRoot root(table);
  std::vector<std::string> script{Press(300, kEnter)};
  for (int f = 520; f < 3000; f += 40) script.push_back(Press(f, kFire));
  for (int f = 560; f + 70 < 3000; f += 180) {
    script.push_back(Down(f, kLeft));
    script.push_back(Up(f + 70, kLeft));
    script.push_back(Down(f + 90, kRight));
    script.push_back(Up(f + 160, kRight));
  }
  const auto run = root.Run(script, 3000, 2, 5);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["screen_state_name"], "ssTypeName");
  EXPECT_EQ(run.state["record_input"]["insert_rank"], 1);
  EXPECT_EQ(run.state["record_input"]["selected"], 1);
  EXPECT_EQ(root.RecordsFile(), TableBytes(table));   // nothing is stored before OK
}

TEST(RecordsScenario, ANameTypedInBothCasesIsStoredAtItsRankAndTheOfferLeadsToThePanel) {
  RecordsRoot root(LowTable());
  const auto script = With(TypeAndAccept(), {Press(kAccept + 10, kEsc)});

  // Ending the game from its dialog with a score for the table opened the entry at rank 8, typing in the name;
  // Enter moves on to the second field.
  const auto named = root.Run(script, kNameDone + 1);
  ASSERT_EQ(named.exitCode, 0) << named.output;
  EXPECT_EQ(named.state["screen_state_name"], "ssTypeAddText");
  EXPECT_EQ(named.state["record_input"]["insert_rank"], 8);
  EXPECT_EQ(named.state["record_input"]["selected"], 2);
  EXPECT_EQ(JsonBytes(named.state["record_input"]["name_field"]), kTypedName);
  EXPECT_FALSE(named.state["exit_dialog"]["shown"].get<bool>());

  const auto onOk = root.Run(script, kAddTextDone + 1);
  EXPECT_EQ(onOk.state["screen_state_name"], "ssNameEntry");
  EXPECT_EQ(onOk.state["record_input"]["selected"], 3);
  EXPECT_EQ(JsonBytes(onOk.state["record_input"]["add_text_field"]), kTypedAddText);
  EXPECT_EQ(root.RecordsFile(), TableBytes(LowTable()));

  // OK: the whole table is written with the new entry at rank 8 and the old last entry gone; the offer shows.
  const auto offered = root.Run(script, kAccept + 1);
  EXPECT_EQ(offered.state["screen_state_name"], "ssSubmitOffer");
  EXPECT_TRUE(offered.state["exit_dialog"]["shown"].get<bool>());
  auto expected = LowTable();
  expected.insert(expected.begin() + 7, Entry{kTypedName, 0});
  expected.pop_back();
  EXPECT_EQ(root.RecordsFile(), TableBytes(expected));
  EXPECT_EQ(offered.state["settings"]["add_text"], "Йф");

  // No: the records panel opens over the menu with the new line; the game is reset.
  const auto declined = root.Run(script, kAccept + 50);
  EXPECT_EQ(declined.state["screen_state_name"], "ssRecords");
  EXPECT_TRUE(declined.state["records_menu"]["shown"].get<bool>());
  EXPECT_FALSE(declined.state["exit_dialog"]["shown"].get<bool>());
  EXPECT_EQ(declined.state["records"][7]["name"], "Роб");
  EXPECT_EQ(declined.state["menu_backdrop_shown"], 1);
  EXPECT_EQ(declined.state["sounds"]["music"], "1");
  EXPECT_EQ(root.RecordsFile(), TableBytes(expected));
}

TEST(RecordsScenario, CancelLeavesTheTableAsItWas) {
  RecordsRoot root(LowTable());
  for (const std::vector<std::string>& cancel :
       {std::vector<std::string>{Press(kEndGame + 6, kKeyB), Press(kEndGame + 8, kEsc)},   // Esc while typing
        {Press(kEndGame + 6, kDown), Press(kEndGame + 8, kDown), Press(kEndGame + 10, kDown),
         Press(kEndGame + 12, kEnter)}}) {                                                // Enter on cancel
    const auto run = root.Run(With(EndAGameEarly(), cancel), kEndGame + 20);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["screen_state_name"], "ssMainMenu");
    EXPECT_EQ(run.state["menu_backdrop_shown"], 1);
    EXPECT_EQ(root.RecordsFile(), TableBytes(LowTable()));
  }
}

TEST(RecordsScenario, WhileSendingTheDialogTakesNoInputAndAFailureOffersARetry) {
  RecordsRoot root(LowTable());
  root.WithoutScoreServer();
  // On the offer: the pointer rests on "no" (which highlights it), Left highlights yes again; then Enter and a
  // click on "no" in one frame. Enter sends; the click comes while the sending runs and does nothing.
  const int send = kAccept + 8;
  const auto script = With(TypeAndAccept(), {At(kAccept + 2, "mouse move 500 350"), Press(kAccept + 4, kLeft),
                                             Press(send, kEnter), At(send, "mouse click 0"), Press(send + 6, kEsc)});
  const auto hovered = root.Run(script, kAccept + 3);
  EXPECT_EQ(hovered.state["exit_dialog"]["selected"], 2);

  const auto sending = root.Run(script, send);
  ASSERT_EQ(sending.exitCode, 0) << sending.output;
  EXPECT_EQ(sending.state["screen_state_name"], "ssSubmitting");
  EXPECT_TRUE(sending.state["exit_dialog"]["shown"].get<bool>());
  EXPECT_EQ(sending.state["exit_dialog"]["selected"], 1);

  // No score server answers: the sending fails and the dialog asks whether to retry; Esc opens the panel.
  const auto failed = root.Run(script, send + 2);
  EXPECT_EQ(failed.state["screen_state_name"], "ssSubmitFailed");
  EXPECT_TRUE(failed.state["exit_dialog"]["shown"].get<bool>());
  const auto panel = root.Run(script, send + 10);
  EXPECT_EQ(panel.state["screen_state_name"], "ssRecords");
  EXPECT_EQ(panel.state["records"][7]["name"], "Роб");
}

TEST(RecordsScenario, TheClearQuestionOpensOnNoAndYesWritesTheDefaultTable) {
  RecordsRoot root(LowTable());
  const int open = kMenuReady + 6, ask = open + 40;
  const std::vector<std::string> script{Press(kMenuReady, kDown), Press(kMenuReady + 2, kDown), Press(open, kEnter),
                                        Press(ask, kEnter), Press(ask + 3, kEnter), Press(ask + 10, kEnter),
                                        Press(ask + 13, kLeft), Press(ask + 16, kEnter)};
  const auto asked = root.Run(script, ask + 1);
  ASSERT_EQ(asked.exitCode, 0) << asked.output;
  EXPECT_EQ(asked.state["screen_state_name"], "ssClearRecordsConfirm");
  EXPECT_EQ(asked.state["exit_dialog"]["selected"], 2);
  EXPECT_FALSE(asked.state["records_menu"]["shown"].get<bool>());

  const auto refused = root.Run(script, ask + 5);
  EXPECT_EQ(refused.state["screen_state_name"], "ssRecords");
  EXPECT_TRUE(refused.state["records_menu"]["shown"].get<bool>());
  EXPECT_EQ(root.RecordsFile(), TableBytes(LowTable()));

  const auto cleared = root.Run(script, ask + 18);
  EXPECT_EQ(cleared.state["screen_state_name"], "ssRecords");
  std::vector<Entry> defaults;
  for (int i = 1; i <= 10; ++i) defaults.push_back({kIvan, 11000 - 1000 * i});
  EXPECT_EQ(root.RecordsFile(), TableBytes(defaults));
  EXPECT_EQ(cleared.state["records"][0]["score"], 10000);
}

TEST(RecordsScenario, TheQuitQuestionTakesEscAsNoAndAClickOnYesWhateverIsHighlighted) {
  RecordsRoot root(LowTable());
  const int ask = kMenuReady, again = ask + 7;
  const std::vector<std::string> script{Press(ask, kEsc), Press(ask + 2, kEsc), At(ask + 4, "mouse move 295 350"),
                                        Press(again, kEsc), Press(again + 2, kRight), At(again + 4, "mouse click 0")};
  const auto no = root.Run(script, ask + 3);
  ASSERT_EQ(no.exitCode, 0) << no.output;
  EXPECT_EQ(no.state["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(no.state["exit_dialog"]["shown"].get<bool>());

  const auto highlighted = root.Run(script, again + 3);
  EXPECT_EQ(highlighted.state["screen_state_name"], "ssQuitConfirm");
  EXPECT_EQ(highlighted.state["exit_dialog"]["selected"], 2);

  const auto quit = root.Run(script, again + 4);
  EXPECT_EQ(quit.state["screen_state_name"], "ssMenuFade");
  EXPECT_EQ(quit.state["quit_after_fade"], 1);
  EXPECT_FALSE(quit.state["exit_dialog"]["shown"].get<bool>());
}

TEST(RecordsScenario, HelpPagesTurnWithWrapAndHideAtOnceOnClose) {
  RecordsRoot root(LowTable());
  const int open = kMenuReady + 6, keys = open + 40;
  const std::vector<std::string> script{
      Press(kMenuReady, kDown), Press(kMenuReady + 2, kDown), Press(kMenuReady + 4, kDown), Press(open, kEnter),
      Press(keys, kRight), Press(keys + 2, kRight), Press(keys + 4, kLeft), Press(keys + 6, kLeft),
      Press(keys + 8, kLeft), Press(keys + 10, kEsc)};
  // The first Right only moves the focus onto the next-page button, the second shows page 2.
  const auto second = root.Run(script, keys + 3);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.state["screen_state_name"], "ssHelp");
  EXPECT_EQ(second.state["help_menu"]["selected"], 2);
  EXPECT_EQ(second.state["help_menu"]["page"], 2);
  EXPECT_EQ(second.state["help_menu"]["visible_pages"], nlohmann::json::array({2}));
  const auto wrapped = root.Run(script, keys + 9);     // Left: focus back, page 1, then page 6
  EXPECT_EQ(wrapped.state["help_menu"]["selected"], 1);
  EXPECT_EQ(wrapped.state["help_menu"]["page"], 6);
  EXPECT_EQ(wrapped.state["help_menu"]["visible_pages"], nlohmann::json::array({6}));

  const auto closed = root.Run(script, keys + 11);
  EXPECT_EQ(closed.state["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(closed.state["help_menu"]["shown"].get<bool>());
  EXPECT_GT(closed.state["help_menu"]["slide"], 0);    // the frame is still sliding out...
  EXPECT_EQ(closed.state["help_menu"]["visible_pages"], nlohmann::json::array());  // ...the page is gone
}

// Sending for real: a score server of our own on a free port of 127.0.0.1 with its own database.
#include <httplib.h>
#include <sqlite3.h>

#include "online/payload.h"
#include "server_process.h"

namespace {
TEST(RecordsScenario, YesSendsTheRecordToTheScoreServerWhichStoresItOnce) {
  RecordsRoot root(LowTable());
  ScoreServerProcess server;
  ASSERT_TRUE(server.Start(QUORVANE_SCORES_BIN, (root.Path() / "scores.sqlite").string()));
  // The working folder's settings point at that server (data/ holds links to the generated files: replace it).
  std::filesystem::remove(root.Path() / "data" / "online.ini");
  std::ofstream(root.Path() / "data" / "online.ini") << "ScoreServer=" << server.Base() << "\n";

  const int send = kAccept + 8;
  const auto script = With(TypeAndAccept(), {At(kAccept + 2, "mouse move 500 350"), Press(kAccept + 4, kLeft),
                                             Press(send, kEnter)});
  const auto sent = root.Run(script, send + 10);
  ASSERT_EQ(sent.exitCode, 0) << sent.output;
  EXPECT_EQ(sent.state["screen_state_name"], "ssRecords");
  EXPECT_EQ(sent.state["records"][7]["name"], "Роб");

  httplib::Client client("127.0.0.1", server.Port);
  auto table = client.Get("/cgi/version.pl?prg=Quorvane&show&type=0&format=json");
  ASSERT_TRUE(table);
  const auto json = nlohmann::json::parse(table->body);
  const auto& listed = json["unverified"]["all_time"];        // no replay checked here: listed, not ranked
  ASSERT_EQ(listed.size(), 1u) << table->body;
  EXPECT_EQ(listed[0]["name"], "Роб");
  EXPECT_EQ(listed[0]["score"], 0);
  EXPECT_EQ(listed[0]["add"], "Йф");
  auto page = client.Get("/cgi/version.pl?prg=Quorvane&show&type=0");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<td class=\"name\">Роб</td>"), std::string::npos);

  // The same inf= again, rebuilt from the token the game used (the one used token of the database): refused.
  std::string token;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((root.Path() / "scores.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT token FROM tokens WHERE used = 1", -1, &query, nullptr);
  if (sqlite3_step(query) == SQLITE_ROW) token = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
  sqlite3_finalize(query);
  sqlite3_close(db);
  ASSERT_FALSE(token.empty());
  const TScorePayload fields{"\x90\xAE\xA1", 0, kDefaultScoreKey, token, "\x89\xB4"};
  auto replay = client.Get("/cgi/version.pl?hs&prg=Quorvane&inf=" +
                           PercentEncode(EncodePayload(BuildPayload(fields), kDefaultSymbolAlphabet)));
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->status, 409) << replay->body;
}
}  // namespace

namespace {
// In English the same keys type Latin letters (Shift for the capital, plain ASCII bytes): the name is stored in
// records.dat, shown on the records panel, and sent; the server's table page shows it beside a Russian name sent
// by a game in Russian.
TEST(RecordsScenario, InEnglishALatinNameIsStoredShownAndSentToStandBesideARussianOne) {
  RecordsRoot root(LowTable());
  ScoreServerProcess server;
  ASSERT_TRUE(server.Start(QUORVANE_SCORES_BIN, (root.Path() / "scores.sqlite").string()));
  root.WithOnlineSettings("ScoreServer=" + server.Base() + "\n");
  const int send = kAccept + 8;
  const auto script = With(TypeAndAccept(), {At(kAccept + 2, "mouse move 500 350"), Press(kAccept + 4, kLeft),
                                             Press(send, kEnter)});

  const auto english = root.Run(script, send + 10, 1, 7, "--lang en");
  ASSERT_EQ(english.exitCode, 0) << english.output;
  EXPECT_EQ(english.state["language"], "en");
  EXPECT_EQ(english.state["screen_state_name"], "ssRecords");
  EXPECT_TRUE(english.state["records_menu"]["shown"].get<bool>());
  // The keys of Р, о and б on a Russian keyboard are H, J and the comma on a US one; the comma types nothing.
  EXPECT_EQ(english.state["records"][7]["name"], "Hj");
  auto expected = LowTable();
  expected.insert(expected.begin() + 7, Entry{{'H', 'j'}, 0});
  expected.pop_back();
  EXPECT_EQ(root.RecordsFile(), TableBytes(expected));

  const auto russian = root.Run(script, send + 10);
  ASSERT_EQ(russian.exitCode, 0) << russian.output;
  EXPECT_EQ(russian.state["records"][7]["name"], "Роб");

  httplib::Client client("127.0.0.1", server.Port);
  auto page = client.Get("/cgi/version.pl?prg=Quorvane&show&type=0");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<td class=\"name\">Hj</td><td class=\"score\">0"), std::string::npos) << page->body;
  EXPECT_NE(page->body.find("<td class=\"name\">Роб</td>"), std::string::npos) << page->body;
}
}  // namespace
