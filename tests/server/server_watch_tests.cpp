// Replays handed out for watching: an entry keeps the replay sent for it, and only a verified entry's replay is
// served, byte for byte, as a file named after its score and player; the table gives its address.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "server/score_store.h"
#include "server/table_page.h"
#include "server/watch_route.h"
#include "server_backends.h"

namespace {
namespace fs = std::filesystem;

class ReplayDownloads : public testing::TestWithParam<TBackend> {
protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("quorvane-watch-" + std::to_string(getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    QUORVANE_FRESH_STORE(GetParam(), (Folder / "scores.sqlite").string(), Where);
    std::string error;
    ASSERT_TRUE(Store.Open(Where, error)) << error;
  }
  void TearDown() override { fs::remove_all(Folder); }
  // An entry whose replay came and was checked with `verdict`.
  std::string Entry(const std::string& name, int64_t score, const std::string& replay, bool verdict) {
    const std::string token = Store.IssueToken(Now);
    EXPECT_EQ(Store.Store({name, score, "", token}, Now), TStoreResult::Stored);
    int64_t claimed = 0;
    EXPECT_EQ(Store.ClaimReplay(token, claimed), TReplayClaim::Claimed);
    EXPECT_TRUE(Store.KeepReplayFile(token, replay));
    EXPECT_TRUE(Store.SettleReplay(token, true, verdict));
    return token;
  }
  int64_t IdOf(int64_t score) {
    for (const TScoreRow& row : Store.Best(10, 0))
      if (row.Score == score) return row.Id;
    return 0;
  }
  const int64_t Now = 1'800'000'000;
  fs::path Folder;
  std::string Where;
  TScoreStore Store;
};
INSTANTIATE_TEST_SUITE_P(Backends, ReplayDownloads, testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         BackendName);

TEST_P(ReplayDownloads, OnlyAVerifiedEntrysReplayIsServedAsItCame) {
  std::string replay = "QRPL";
  for (int i = 0; i < 70000; ++i) replay += static_cast<char>(i * 7);   // every byte value, NULs among them
  Entry("\x90\xAE\xA1", 700, replay, true);
  Entry("\x88\x82", 600, "QRPLforged", false);
  const std::string waiting = Store.IssueToken(Now);                    // stored, its replay still being checked
  ASSERT_EQ(Store.Store({"\x80", 500, "", waiting}, Now), TStoreResult::Stored);
  int64_t claimed = 0;
  ASSERT_EQ(Store.ClaimReplay(waiting, claimed), TReplayClaim::Claimed);
  ASSERT_TRUE(Store.KeepReplayFile(waiting, "QRPLwaiting"));

  const TWatchAnswer served = AnswerWatch(Store, std::to_string(IdOf(700)));
  EXPECT_EQ(served.Status, 200);
  EXPECT_TRUE(served.Body == replay) << "byte for byte";
  EXPECT_EQ(served.ContentType, kReplayContentType);
  EXPECT_EQ(served.Disposition,
            "attachment; filename=\"quorvane-700-___.qrp\"; filename*=UTF-8''quorvane-700-%D0%A0%D0%BE%D0%B1.qrp");
  for (const std::string& id : {std::to_string(IdOf(600)), std::to_string(IdOf(500)), std::string("987654")}) {
    const TWatchAnswer refused = AnswerWatch(Store, id);
    EXPECT_EQ(refused.Status, 404) << id;
    EXPECT_TRUE(refused.Disposition.empty()) << id;
    EXPECT_EQ(refused.Body.find("QRPL"), std::string::npos) << id;
  }
  for (const char* id : {"", "0", "-1", "1 OR 1=1", "12abc", "99999999999999999999"}) {
    EXPECT_EQ(AnswerWatch(Store, id).Status, 400) << id;
  }

  // The table: the verified entry's replay has its address, the others none.
  TScoreTable shown;
  shown.AllTime = Store.Best(10, 0, true);
  shown.UnverifiedAllTime = Store.Unverified(10, 0);
  const nlohmann::json table = nlohmann::json::parse(RenderTableJson(shown));
  ASSERT_EQ(table["all_time"].size(), 1u);
  EXPECT_EQ(table["all_time"][0]["replay"], "/cgi/version.pl?prg=Quorvane&watch=" + std::to_string(IdOf(700)));
  ASSERT_EQ(table["unverified"]["all_time"].size(), 2u);
  EXPECT_TRUE(table["unverified"]["all_time"][0]["replay"].is_null());
  EXPECT_TRUE(table["unverified"]["all_time"][1]["replay"].is_null());
  const std::string page = RenderTablePage(shown);
  EXPECT_NE(page.find("href=\"?prg=Quorvane&amp;watch=" + std::to_string(IdOf(700)) + "\""), std::string::npos);
  EXPECT_EQ(page.find("watch=" + std::to_string(IdOf(600))), std::string::npos);
}

TEST(ReplayDownloadName, ThePlayersNameInPlainLettersAndInUtf8) {
  struct Case { std::string name; int64_t score; std::string disposition; };
  const Case cases[] = {
      {"Bob", 1200, "attachment; filename=\"quorvane-1200-Bob.qrp\""},
      {"", 5, "attachment; filename=\"quorvane-5-player.qrp\""},
      {"A\"B", 5, "attachment; filename=\"quorvane-5-A_B.qrp\"; filename*=UTF-8''quorvane-5-A%22B.qrp"},
      {"\x88\x82\x80\x8D", 10000,
       "attachment; filename=\"quorvane-10000-____.qrp\"; filename*=UTF-8''quorvane-10000-%D0%98%D0%92%D0%90%D0%9D.qrp"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplayDisposition(c.score, c.name), c.disposition) << c.disposition;
}
}  // namespace
