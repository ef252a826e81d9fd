// The real score server process over HTTP on 127.0.0.1: the game's two requests, the table, and its refusals.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "online/payload.h"
#include "server_backends.h"
#include "server_process.h"

namespace {
constexpr const char* kVersionPath = "/cgi/version.pl?version&prg=Quorvane";
constexpr const char* kTablePath = "/cgi/version.pl?prg=Quorvane&show&type=0";

// Each test runs once against a SQLite store and once against a Postgres one, and starts its own
// server process.
class LiveServer : public testing::TestWithParam<TBackend> {
protected:
  // Prepares a fresh store for the backend; StartServer then hands Where to the server, so the
  // server opens that store.
  void SetUp() override { QUORVANE_FRESH_STORE(GetParam(), Folder / "scores.sqlite", Where); }
  void StartServer(std::vector<std::string> extra = {}) {
    Server.LogPath = Folder / "server.log";
    ASSERT_TRUE(Server.Start(QUORVANE_SCORES_BIN, Where, std::move(extra)));
    // The client is made only after Start, since the port to talk to is known only then; the
    // 5-second read time-out makes a stalled server fail the call instead of hanging the test.
    Client = std::make_unique<httplib::Client>("127.0.0.1", Server.Port);
    Client->set_read_timeout(5, 0);
  }
  // Gives an empty token when the version request fails or is not answered with 200, so a later
  // submission with it is refused.
  std::string Token() {
    auto reply = Client->Get(kVersionPath);
    if (!reply || reply->status != 200) return {};
    return TokenFromReply(reply->body);
  }
  // The payload is encoded with the default symbol alphabet and then percent-encoded so it
  // survives as the value of `inf`.
  httplib::Result Submit(const TScorePayload& fields) {
    return Client->Get("/cgi/version.pl?hs&prg=Quorvane&inf=" +
                       PercentEncode(EncodePayload(BuildPayload(fields), kDefaultSymbolAlphabet)));
  }
  // Gives a null JSON value when the table request fails or is not answered with 200.
  nlohmann::json Table() {
    auto reply = Client->Get(std::string(kTablePath) + "&format=json");
    return reply && reply->status == 200 ? nlohmann::json::parse(reply->body) : nlohmann::json();
  }
  TempFolder Folder{"quorvane-live-server"};
  std::string Where;
  ScoreServerProcess Server;
  std::unique_ptr<httplib::Client> Client;
};

INSTANTIATE_TEST_SUITE_P(Backends, LiveServer, testing::Values(TBackend::Sqlite, TBackend::Postgres), BackendName);

TEST_P(LiveServer, StoresASubmissionOnceAndListsIt) {
  StartServer();
  auto version = Client->Get(kVersionPath);
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, 200);
  EXPECT_TRUE(ReplyIsOk(version->body));
  const std::string token = TokenFromReply(version->body);
  // A token must be exactly 32 characters; the reply body is printed when it is not.
  ASSERT_EQ(token.size(), 32u) << version->body;

  const TScorePayload fields{"\x8F\xA5\xB2\xBF", 4321, kDefaultScoreKey, token, "\x80\xA1"};
  auto stored = Submit(fields);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, 200) << stored->body;
  // The same payload carries the same token, which the first submission spent, so it is refused
  // with 409.
  auto replay = Submit(fields);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->status, 409) << replay->body;

  // Without a replay it is listed apart from the ranked table, unranked.
  const nlohmann::json table = Table();
  // The ranked all-time list stays empty because the entry was never verified by a replay.
  EXPECT_EQ(table["all_time"].size(), 0u) << table.dump();
  const nlohmann::json& unverified = table["unverified"]["all_time"];
  ASSERT_EQ(unverified.size(), 1u) << table.dump();
  EXPECT_EQ(unverified[0]["name"], "Петя");
  EXPECT_EQ(unverified[0]["score"], 4321);
  EXPECT_EQ(unverified[0]["add"], "Аб");
  EXPECT_EQ(unverified[0]["verified"], false);
  EXPECT_FALSE(unverified[0].contains("rank"));
  EXPECT_EQ(table["unverified"]["week"].size(), 1u);

  auto page = Client->Get(kTablePath);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  EXPECT_NE(page->body.find("Петя"), std::string::npos);
}

TEST_P(LiveServer, RefusalsStoreNothingAndTheServerGoesOn) {
  StartServer();
  struct Case { std::string target; int status; };
  const std::string token = Token();
  const std::string good = EncodePayload(BuildPayload({"\x80", 10, 'Q', token, ""}), kDefaultSymbolAlphabet);
  // In order: wrong key, unknown token, undecodable payload, no payload, two payloads, both
  // version and score request, another program, table type 1, a 3000-character payload, and a path
  // outside the CGI script.
  const Case cases[] = {
      {"/cgi/version.pl?hs&prg=Quorvane&inf=" + EncodePayload(BuildPayload({"\x80", 10, 'X', token, ""}),
                                                              kDefaultSymbolAlphabet), 403},
      {"/cgi/version.pl?hs&prg=Quorvane&inf=" + EncodePayload(BuildPayload({"\x80", 10, 'Q', std::string(32, 'a'), ""}),
                                                              kDefaultSymbolAlphabet), 403},
      {"/cgi/version.pl?hs&prg=Quorvane&inf=%00%01", 400},
      {"/cgi/version.pl?hs&prg=Quorvane", 400},
      {"/cgi/version.pl?hs&prg=Quorvane&inf=" + good + "&inf=" + good.substr(8) + "00000000", 400},
      {"/cgi/version.pl?hs&version&prg=Quorvane&inf=" + good, 400},
      {"/cgi/version.pl?hs&prg=Other&inf=" + good, 404},
      {"/cgi/version.pl?prg=Quorvane&show&type=1", 400},
      {"/cgi/version.pl?hs&prg=Quorvane&inf=" + std::string(3000, 'a'), 414},
      {"/index.html", 404},
  };
  for (const Case& c : cases) {
    auto reply = Client->Get(c.target);
    ASSERT_TRUE(reply) << c.target;
    EXPECT_EQ(reply->status, c.status) << c.target.substr(0, 120) << ": " << reply->body;
  }
  // A version request sent as a POST with a 100000-byte body must still get a prompt 404.
  auto bodied = Client->Post("/cgi/version.pl?version&prg=Quorvane", std::string(100000, 'x'), "text/plain");
  ASSERT_TRUE(bodied);
  EXPECT_EQ(bodied->status, 404);                                    // refused before its body is read
  // None of the refused cases may leave a stored entry behind.
  EXPECT_EQ(Table()["unverified"]["all_time"].size(), 0u);
  auto stored = Client->Get("/cgi/version.pl?hs&prg=Quorvane&inf=" + good);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, 200) << stored->body;                     // the token was not spent by the refusals
}

TEST_P(LiveServer, LimitsRequestsPerAddressPerMinute) {
  // With five requests a minute, twelve requests in a row must run into 429.
  StartServer({"--rate", "5"});
  int refused = 0, served = 0;
  for (int i = 0; i < 12; ++i) {
    auto reply = Client->Get(kVersionPath);
    ASSERT_TRUE(reply);
    (reply->status == 429 ? refused : served)++;
  }
  // A minute boundary may fall inside the loop: at most two windows' worth get through.
  EXPECT_GE(refused, 2);
  // Two windows of five allow at most ten requests through.
  EXPECT_LE(served, 10);
}

TEST(ServerCommandLine, BadOptionsAreRefusedWithUsage) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--alphabet", "abc"}, {"--key", "QQ"}, {"--key", "|"},
                                        {"--listen", "nowhere"}, {"--bogus", "1"}, {"--rate"}}) {
    std::string line = "timeout 10 " + std::string(QUORVANE_SCORES_BIN);   // a server that starts fails, never hangs
    for (const std::string& a : args) line += " '" + a + "'";
    // std::system returns a wait status; if timeout kills the server, the exit code is not 2, so a
    // hang fails the check too.
    const int status = std::system((line + " >/dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << line;
  }
}
}  // namespace
