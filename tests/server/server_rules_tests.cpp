// The score server's rules: which submissions it accepts, how names read on the page, the store's tokens.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

#include "online/payload.h"
#include "online/game_text.h"
#include "server/rate_limit.h"
#include "server/score_checks.h"
#include "server/score_store.h"
#include "server/table_page.h"
#include "server_backends.h"

namespace {
const std::string kToken = "0123456789abcdef0123456789abcdef";
constexpr std::string_view kAlphabet = kDefaultSymbolAlphabet;

std::string Encoded(const TScorePayload& fields) { return EncodePayload(BuildPayload(fields), kAlphabet); }
std::string EncodedText(std::string_view payload) { return EncodePayload(payload, kAlphabet); }

TEST(SubmissionChecks, AcceptsWhatTheGameSends) {
  const TSubmissionCheck check = CheckSubmission(Encoded({"\x80\xA1\xBF", 1500, 'Q', kToken, "\x9F"}), 'Q', kAlphabet);
  ASSERT_TRUE(check.Ok) << check.Refusal;
  EXPECT_EQ(check.Entry.Name, "\x80\xA1\xBF");
  EXPECT_EQ(check.Entry.Score, 1500);
  EXPECT_EQ(check.Entry.AddText, "\x9F");
  EXPECT_EQ(check.Entry.Token, kToken);
  EXPECT_TRUE(CheckSubmission(Encoded({"", 0, 'Q', kToken, ""}), 'Q', kAlphabet).Ok);   // an empty name is an entry
  EXPECT_TRUE(CheckSubmission(Encoded({std::string(10, '\x8F'), kMaxSentScore, 'Q', kToken, std::string(10, '\xA0')}),
                              'Q', kAlphabet).Ok);
}

TEST(SubmissionChecks, RefusesHostilePayloads) {
  const std::string good = Encoded({"\x80", 1500, 'Q', kToken, ""});
  struct Case { std::string symbols; std::string_view refusal; };
  const Case cases[] = {
      {"", "no payload"},
      {std::string(kMaxSubmissionSymbols + 8, '0'), "payload too long"},
      {good.substr(0, good.size() - 1), "payload does not decode"},                  // not 8n symbols
      {good.substr(0, good.size() - 8) + "ABCDEFGH", "payload does not decode"},       // upper case is foreign
      {good.substr(0, 8), "payload fields missing or out of order"},
      {EncodedText("type=0|name=|score=1|key=Q|p=" + kToken + "|add=|z=0000"), "payload"},
      {EncodedText("type=0|name=|key=Q|score=15|p=" + kToken + "|add=|z=0"), "payload"},
      {Encoded({"\x80", 1500, 'K', kToken, ""}), "wrong key"},
      {Encoded({"\x80", 1500, 'Q', "", ""}), "unknown token"},
      {Encoded({"\x80", 1500, 'Q', kToken + "0", ""}), "unknown token"},
      {Encoded({"\x80", 1500, 'Q', "0123456789ABCDEF0123456789ABCDEF", ""}), "unknown token"},
      {Encoded({"B0b", 1500, 'Q', kToken, ""}), "name holds"},                  // Latin letters pass, a digit not
      {Encoded({"<script>", 1500, 'Q', kToken, ""}), "name holds"},
      {Encoded({std::string(11, '\x80'), 1500, 'Q', kToken, ""}), "name holds"},
      {Encoded({std::string("\x80\0", 2), 1500, 'Q', kToken, ""}), "name holds"},
      {Encoded({"\x80", 1500, 'Q', kToken, "\xE0"}), "second text holds"},
      {Encoded({"\x80", kMaxSentScore + 1, 'Q', kToken, ""}), "score out of range"},
      {EncodedText("type=0|name=|score=-5|key=Q|p=" + kToken + "|add=|z=0"), "payload"},
  };
  for (const Case& c : cases) {
    const TSubmissionCheck check = CheckSubmission(c.symbols, 'Q', kAlphabet);
    EXPECT_FALSE(check.Ok) << c.refusal;
    EXPECT_TRUE(check.Refusal.starts_with(c.refusal)) << check.Refusal << " / expected " << c.refusal;
  }
}

TEST(GameText, FontCodeReadsAsRussianInUtf8) {
  EXPECT_EQ(FontTextToUtf8("\x80\x9F", "?"), "АЯ");
  EXPECT_EQ(FontTextToUtf8("\xA0\xAF\xB0\xBF", "?"), "апря");     // 0xB0..0xBF as the game's font draws them
  EXPECT_EQ(FontTextToUtf8("\x8F\xA5\xE2\xEF\xF0\xF1", "?"), "ПетяЁё"); // and р..я where plain CP866 keeps them
  EXPECT_EQ(FontTextToUtf8("ab<", "?"), "ab<");
  // Bytes no font draws (box drawing, control codes, DEL) become the replacement asked for.
  EXPECT_EQ(FontTextToUtf8(std::string_view("\xC4\x01\x7F\x00", 4), "\uFFFD"), "\uFFFD\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(FontTextToUtf8("a\xC4", ""), "a");
}

TEST(TablePage, EscapesEverythingAndRunsNoScript) {
  EXPECT_EQ(HtmlEscape("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  TScoreTable table;
  table.AllTime = {{"\x8F\xA5\xE2\xEF", 9000, "<b>", 1'700'000'000, true}, {"", 10, "", 0, true}};
  const std::string page = RenderTablePage(table);
  EXPECT_NE(page.find("<td class=\"name\">Петя</td>"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("2023-11-14"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos);                  // nothing fetched from elsewhere
  EXPECT_NE(page.find("Пока пусто"), std::string::npos);            // the empty week
  const std::string json = RenderTableJson(table);
  EXPECT_NE(json.find("\"name\":\"Петя\""), std::string::npos);
  EXPECT_NE(json.find("\"week\":[]"), std::string::npos);
}

TEST(TablePage, SpeaksTheBrowsersLanguageAndLinksToTheOther) {
  struct Case { const char* asked; const char* accept; const char* language; } cases[] = {
      {"", "", "ru"},                                     // no word from the browser: the game's own
      {"", "en-US,en;q=0.9", "en"},
      {"", "ru-RU,ru;q=0.9,en-US;q=0.8,en;q=0.7", "ru"},
      {"", "de-DE,de;q=0.9,en;q=0.5,ru;q=0.8", "ru"},     // the highest weight the game speaks
      {"", "de-DE, fr;q=0.9", "en"},                      // none of the game's languages
      {"", "RU", "ru"},
      {"", "en;q=0, ru;q=0.1", "ru"},
      {"", "en;q=junk, ru;q=0.2", "ru"},                  // a weight that is no number counts for nothing
      {"en", "ru", "en"},                                 // the page's own link
      {"xx", "ru", "ru"},                                 // a language the game does not speak is passed over
  };
  for (const Case& c : cases) EXPECT_EQ(TableLanguage(c.asked, c.accept), c.language) << c.asked << " " << c.accept;

  const std::vector<TScoreRow> rows = {{"\x8F\xA5\xE2\xEF", 9000, "", 1'700'000'000}, {"Ann", 800, "Oslo", 0}};
  TScoreTable table;
  table.AllTime = rows;
  const std::string english = RenderTablePage(table, false, "en");
  EXPECT_NE(english.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(english.find("Nothing yet"), std::string::npos);
  EXPECT_NE(english.find("<td class=\"name\">Петя</td>"), std::string::npos);    // names as they were typed
  EXPECT_NE(english.find("<td class=\"name\">Ann</td>"), std::string::npos);
  EXPECT_NE(english.find("lang=ru\" hreflang=\"ru\" lang=\"ru\">Русский</a>"), std::string::npos);
  EXPECT_EQ(english.find("Пока пусто"), std::string::npos);
  const std::string russian = RenderTablePage(table, true, "ru");
  EXPECT_NE(russian.find("verified=1&amp;lang=en\" hreflang=\"en\" lang=\"en\">English</a>"), std::string::npos)
      << "the switch keeps the view";
  EXPECT_EQ(russian.find("Nothing yet"), std::string::npos);
}

// Anyone can store any score with a token: only entries whose replay played back to them are ranked; the rest are
// listed apart, unranked and marked, however high.
TEST(TablePage, AForgedScoreIsListedApartFromTheRankedEntries) {
  TScoreTable table;
  table.AllTime = {{"\x80", 700, "", 1'700'000'000, true}};
  table.UnverifiedAllTime = {{"\x81", 999'999'999, "", 1'700'000'000, false}};
  const nlohmann::json json = nlohmann::json::parse(RenderTableJson(table));
  ASSERT_EQ(json["all_time"].size(), 1u);
  EXPECT_EQ(json["all_time"][0]["score"], 700);
  EXPECT_EQ(json["all_time"][0]["rank"], 1);
  ASSERT_EQ(json["unverified"]["all_time"].size(), 1u);
  EXPECT_EQ(json["unverified"]["all_time"][0]["score"], 999'999'999);
  EXPECT_FALSE(json["unverified"]["all_time"][0].contains("rank"));
  const std::string page = RenderTablePage(table);
  const size_t ranked = page.find(">700<"), forged = page.find(">999999999<"), apart = page.find("unverified\"><h2>");
  ASSERT_NE(forged, std::string::npos);
  EXPECT_LT(ranked, apart);
  EXPECT_GT(forged, apart) << "the forged score sits in the list apart";
  EXPECT_NE(page.find("<td class=\"rank\"></td><td class=\"name\">Б</td>"), std::string::npos) << "unranked";
  EXPECT_EQ(RenderTablePage(table, true).find(">999999999<"), std::string::npos);
  EXPECT_FALSE(nlohmann::json::parse(RenderTableJson(table, true)).contains("unverified"));
}

TEST(RateLimit, PerAddressPerMinute) {
  TRateLimiter limiter(3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("10.0.0.1", 600));
  EXPECT_FALSE(limiter.Allow("10.0.0.1", 659));
  EXPECT_TRUE(limiter.Allow("10.0.0.2", 659));
  EXPECT_TRUE(limiter.Allow("10.0.0.1", 660));                      // a new minute
}

TEST(DatabaseAddress, APasswordIsNeverPrinted) {
  struct Case { std::string where, masked; };
  const Case cases[] = {
      {"scores.sqlite", "scores.sqlite"},
      {"postgresql://scores@db.example:5432/quorvane", "postgresql://scores@db.example:5432/quorvane"},
      {"postgresql://scores:s3cr%40t@db.example:5432/quorvane", "postgresql://scores:***@db.example:5432/quorvane"},
      {"postgres://u:p@h/d?sslmode=require&password=other", "postgres://u:***@h/d?sslmode=require&password=***"},
      {"postgresql://h/d?password=x&user=u", "postgresql://h/d?password=***&user=u"},
      {"postgresql://u:p@[::1]:5432", "postgresql://u:***@[::1]:5432"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaskedAddress(c.where), c.masked);
    const std::string starred = StarredAddress(c.where);
    EXPECT_EQ(starred.size(), c.where.size());
    EXPECT_EQ(starred.find("s3cr"), std::string::npos) << starred;
  }
  // A library's message that repeats the address or the password, even decoded, shows neither.
  const std::string where = "postgresql://scores:s3cr%40t@db.example/quorvane";
  const std::string message =
      WithoutPassword("bad address \"" + where + "\"; password \"s3cr@t\" refused; s3cr%40t", where);
  EXPECT_EQ(message.find("s3cr"), std::string::npos) << message;
  EXPECT_NE(message.find("postgresql://scores:***@db.example/quorvane"), std::string::npos) << message;
}

class ScoreStoreTest : public testing::TestWithParam<TBackend> {
protected:
  void SetUp() override {
    Path = (std::filesystem::temp_directory_path() / ("quorvane-store-" + std::to_string(getpid()) + ".sqlite")).string();
    Remove();
    QUORVANE_FRESH_STORE(GetParam(), Path, Where);
    std::string error;
    ASSERT_TRUE(Store.Open(Where, error)) << error;
  }
  void TearDown() override { Remove(); }
  void Remove() {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(Path + suffix);
  }
  TCheckedScore Entry(const std::string& token, int64_t score) { return {"\x80", score, "", token}; }
  std::string Path, Where;
  TScoreStore Store;
};
INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest, testing::Values(TBackend::Sqlite, TBackend::Postgres), BackendName);

TEST_P(ScoreStoreTest, ATokenIsGoodOnceAndForFifteenMinutes) {
  const int64_t t0 = 1'800'000'000;
  const std::string token = Store.IssueToken(t0);
  ASSERT_TRUE(IsTokenShape(token)) << token;
  EXPECT_NE(Store.IssueToken(t0), token);
  EXPECT_EQ(Store.Store(Entry(kToken, 5), t0), TStoreResult::TokenUnknown);
  EXPECT_EQ(Store.Store(Entry(token, 5), t0 + kTokenLifetimeSeconds - 1), TStoreResult::Stored);
  EXPECT_EQ(Store.Store(Entry(token, 6), t0 + 1), TStoreResult::TokenUsed);       // a replay
  const std::string late = Store.IssueToken(t0);
  EXPECT_EQ(Store.Store(Entry(late, 7), t0 + kTokenLifetimeSeconds), TStoreResult::TokenExpired);
  EXPECT_EQ(Store.Count(), 1);                                                     // refusals store nothing
}

TEST_P(ScoreStoreTest, TokensAndScoresOutliveARestart) {
  const int64_t t0 = 1'800'000'000;
  const std::string first = Store.IssueToken(t0), second = Store.IssueToken(t0);
  ASSERT_EQ(Store.Store(Entry(first, 100), t0), TStoreResult::Stored);
  TScoreStore reopened;
  std::string error;
  ASSERT_TRUE(reopened.Open(Where, error)) << error;
  EXPECT_EQ(reopened.Store(Entry(first, 100), t0 + 1), TStoreResult::TokenUsed);
  EXPECT_EQ(reopened.Store(Entry(second, 200), t0 + 1), TStoreResult::Stored);
  EXPECT_EQ(reopened.Count(), 2);
}

TEST_P(ScoreStoreTest, BestFirstAndTheWeekApart) {
  const int64_t now = 1'800'000'000;
  const struct { int64_t score, age; } entries[] = {{500, 0}, {900, 8 * 24 * 3600}, {700, 3600}, {700, 60}};
  for (const auto& e : entries) {
    const int64_t when = now - e.age;
    ASSERT_EQ(Store.Store(Entry(Store.IssueToken(when), e.score), when), TStoreResult::Stored);
  }
  std::vector<int64_t> all, week;
  for (const TScoreRow& row : Store.Best(kTableRows, 0)) all.push_back(row.Score);
  for (const TScoreRow& row : Store.Best(kTableRows, now - kWeekSeconds)) week.push_back(row.Score);
  EXPECT_EQ(all, (std::vector<int64_t>{900, 700, 700, 500}));
  EXPECT_EQ(week, (std::vector<int64_t>{700, 700, 500}));
  EXPECT_EQ(Store.Best(kTableRows, 0)[1].Time, now - 3600);          // equal scores: the older first
  EXPECT_EQ(Store.Best(2, 0).size(), 2u);
}
}  // namespace
