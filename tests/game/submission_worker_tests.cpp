// The score worker against fake and hostile servers: what decides the outcome, the two requests it makes, that a
// failure arrives within the time-outs while the main thread goes on, and that closing stops it at once.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "hostile_server.h"
#include "online/conn_thread.h"
#include "platform/http_client.h"

namespace {
using Clock = std::chrono::steady_clock;

TOnlineSettings SettingsFor(const std::string& base) {
  TOnlineSettings settings = DefaultOnlineSettings();
  settings.ScoreServer = base;
  return settings;
}

TEST(SubmissionExecute, TheFirstReplyDecidesAndItsTokenTravelsInThePayload) {
  struct Case { std::optional<std::string> reply; TSubmissionOutcome outcome; size_t requests; };
  const Case cases[] = {
      {"OK|Quorvane|1|0|tok|", soDone, 2},
      {"OK|Quorvane|1|0", soDone, 2},                     // no token: sent all the same, with an empty one
      {"NO|Quorvane|1|0|tok|", soFailed, 1},
      {std::nullopt, soFailed, 1},                        // no connection, an error status
  };
  for (const Case& c : cases) {
    std::vector<std::string> urls;
    const THttpGet get = [&](const std::string& url) -> std::optional<std::string> {
      urls.push_back(url);
      return urls.size() == 1 ? c.reply : std::nullopt;  // the second reply is ignored, even a failure
    };
    const TOnlineSettings settings = SettingsFor("http://scores.test:81");
    EXPECT_EQ(ExecuteSubmission(get, settings, {"\x80\xA1\xA2", 1500, "", ""}), c.outcome);
    ASSERT_EQ(urls.size(), c.requests);
    EXPECT_EQ(urls[0], "http://scores.test:81/cgi/version.pl?version&prg=Quorvane");
    if (c.requests < 2) continue;
    const std::string prefix = "http://scores.test:81/cgi/version.pl?hs&prg=Quorvane&inf=";
    ASSERT_TRUE(urls[1].starts_with(prefix));
    const auto payload = DecodePayload(urls[1].substr(prefix.size()), settings.SymbolAlphabet);
    ASSERT_TRUE(payload);
    const std::string token = TokenFromReply(*c.reply);
    EXPECT_EQ(*payload, "type=0|name=\x80\xA1\xA2|score=1500|key=Q|p=" + token + "|add=|z=" +
                            std::string((5 - (44 - 1 + token.size()) % 5) % 5, '0'));
  }
}

TEST(SubmissionExecute, TheReplayFollowsWithTheSameTokenAndNeverDecides) {
  // A third request carries the replay; whatever it meets (a server too old to know it, no connection), the
  // record counts as sent. Without a replay, or after a failed first request, there is no third request.
  struct Case { std::string replay; std::optional<std::string> first, third; TSubmissionOutcome outcome; int posts; };
  const Case cases[] = {
      {"QRPL\x01", "OK|Quorvane|1|0|t k|", "OK", soDone, 1},
      {"QRPL\x01", "OK|Quorvane|1|0|t k|", std::nullopt, soDone, 1},   // 404 from an older server
      {"", "OK|Quorvane|1|0|t k|", "OK", soDone, 0},
      {"QRPL\x01", "NO|Quorvane|1|0|t k|", "OK", soFailed, 0},
  };
  for (const Case& c : cases) {
    int gets = 0;
    std::vector<std::pair<std::string, std::string>> posts;
    const THttpGet get = [&](const std::string&) -> std::optional<std::string> {
      return ++gets == 1 ? c.first : std::nullopt;
    };
    const THttpPost post = [&](const std::string& url, const std::string& body) -> std::optional<std::string> {
      posts.emplace_back(url, body);
      return c.third;
    };
    EXPECT_EQ(ExecuteSubmission(get, SettingsFor("http://scores.test"), {"\x80", 7, "", c.replay}, post), c.outcome);
    ASSERT_EQ(static_cast<int>(posts.size()), c.posts);
    if (c.posts == 0) continue;
    EXPECT_EQ(posts[0].first, "http://scores.test/cgi/version.pl?replay&prg=Quorvane&p=t%20k");
    EXPECT_EQ(posts[0].second, c.replay);
  }
}

TEST(SubmissionExecute, UnusableSettingsFailWithoutARequest) {
  TOnlineSettings settings = DefaultOnlineSettings();
  settings.Problem = "data/online.ini, line 2: the key must be exactly one character";
  int requests = 0;
  const THttpGet get = [&](const std::string&) -> std::optional<std::string> { ++requests; return "OK"; };
  EXPECT_EQ(ExecuteSubmission(get, settings, {"\x80", 1, "", ""}), soFailed);
  EXPECT_EQ(requests, 0);
}

// Runs the real worker with the real client against `base` and waits, as the frame loop does, for the outcome.
struct WorkerRun {
  TSubmissionOutcome outcome = soPending;
  double seconds = 0;
  int frames = 0;
};
WorkerRun RunWorker(const std::string& base, double limitSeconds) {
  platform::THttpClient client;
  std::atomic<uint8_t> outcome{soPending};
  TConnThread worker(client, SettingsFor(base), {"\x80", 1234, "", ""}, outcome);
  const auto start = Clock::now();
  worker.Start();
  WorkerRun run;
  while (outcome == soPending && Clock::now() - start < std::chrono::duration<double>(limitSeconds)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(13));   // one frame of the main thread
    ++run.frames;
  }
  run.outcome = static_cast<TSubmissionOutcome>(outcome.load());
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  worker.Stop();
  return run;
}

bool LibcurlMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("libcurl") != std::string::npos) return true;
  return false;
}

// A player who never sends a score never pays for libcurl and the libraries behind it: a client opens it with its
// first request.
TEST(HttpClient, LibcurlIsOpenedByTheFirstRequestNotBefore) {
  if (LibcurlMapped()) GTEST_SKIP() << "an earlier test of this process opened libcurl";
  platform::THttpClient client;
  EXPECT_FALSE(LibcurlMapped()) << "a client that made no request opened libcurl";
  HostileServer server(Hostility::Closed);
  std::string body, reason;
  EXPECT_FALSE(client.Get(server.Base() + "/", body, reason));
  EXPECT_TRUE(LibcurlMapped());
  EXPECT_EQ(reason.find("could not be opened"), std::string::npos) << reason;
}

TEST(SubmissionWorker, HostileServersGiveAFailureWithinTheTimeOuts) {
  const double limit = platform::kHttpTotalTimeoutMs / 1000.0 + 2;
  for (Hostility how : {Hostility::Closed, Hostility::NotOk, Hostility::Huge, Hostility::DropHalfWay,
                        Hostility::ErrorStatus, Hostility::Redirect}) {
    HostileServer server(how);
    const WorkerRun run = RunWorker(server.Base(), limit);
    EXPECT_EQ(run.outcome, soFailed) << static_cast<int>(how);
    EXPECT_LT(run.seconds, limit) << static_cast<int>(how);
    EXPECT_LE(server.Requests.load(), 1) << "only the first request is made";
  }
}

TEST(SubmissionWorker, AStallingServerFailsAtTheTotalTimeOut) {
  HostileServer server(Hostility::Stall);
  const double limit = platform::kHttpTotalTimeoutMs / 1000.0 + 3;
  const WorkerRun run = RunWorker(server.Base(), limit);
  EXPECT_EQ(run.outcome, soFailed);
  EXPECT_GE(run.seconds, platform::kHttpTotalTimeoutMs / 1000.0 - 0.5);
  EXPECT_LT(run.seconds, limit);
  EXPECT_GT(run.frames, 100);                                       // the main thread went on meanwhile
}

TEST(SubmissionWorker, StoppingAbortsAStalledTransferAtOnce) {
  HostileServer server(Hostility::Stall);
  platform::THttpClient client;
  std::atomic<uint8_t> outcome{soPending};
  auto worker = std::make_unique<TConnThread>(client, SettingsFor(server.Base()), TSubmissionRecord{"\x80", 1, "", ""},
                                              outcome);
  worker->Start();
  for (int i = 0; i < 1000 && server.Requests == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(server.Requests.load(), 1);
  const auto start = Clock::now();
  worker->Stop();
  worker.reset();
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
  EXPECT_EQ(outcome.load(), soFailed);
}
}  // namespace

#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "server_process.h"

namespace {
// The game's side against the real score server: the worker's two requests store exactly the record.
TEST(SubmissionWorker, TheRealServerStoresTheRecordOnceAndTheTableShowsIt) {
  TempFolder folder("quorvane-worker-real");
  ScoreServerProcess server;
  ASSERT_TRUE(server.Start(QUORVANE_SCORES_BIN, folder / "scores.sqlite"));
  InitOnline();
  const TOnlineSettings saved = OnlineSettings;
  OnlineSettings = SettingsFor(server.Base());
  StartSubmissionWorker({"\x8F\xA5\xB2\xBF", 31337, "\x8C\xA8\xAD\xB1\xAA"});
  TSubmissionOutcome outcome = soPending;
  for (int i = 0; i < 1000 && outcome == soPending; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(13));
    outcome = TakeSubmissionOutcome();
  }
  EXPECT_EQ(outcome, soDone);
  EXPECT_EQ(TakeSubmissionOutcome(), soPending);                  // applied once

  platform::THttpClient client;
  std::string body, reason;
  ASSERT_TRUE(client.Get(server.Base() + "/cgi/version.pl?prg=Quorvane&show&type=0&format=json", body, reason))
      << reason;
  const auto table = nlohmann::json::parse(body);
  const auto& listed = table["unverified"]["all_time"];       // sent without a replay: listed, not ranked
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["name"], "Петя");
  EXPECT_EQ(listed[0]["score"], 31337);
  EXPECT_EQ(OnlineTableAddress(), server.Base() + "/cgi/version.pl?prg=Quorvane&show&type=0");
  ShutdownOnline();
  OnlineSettings = saved;
}

TEST(SubmissionWorker, BadSettingsAreReportedOnceAndEverySendingFails) {
  InitOnline();
  const TOnlineSettings saved = OnlineSettings;
  OnlineSettings.Problem = "data/online.ini, line 3: the alphabet has 31 characters instead of 32";
  platform::UseSimulatedDesktop(true);
  testing::internal::CaptureStderr();
  for (int attempt = 0; attempt < 2; ++attempt) {
    StartSubmissionWorker({"\x80", 5000, "", ""});
    TSubmissionOutcome outcome = soPending;
    for (int i = 0; i < 500 && outcome == soPending; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      outcome = TakeSubmissionOutcome();
    }
    EXPECT_EQ(outcome, soFailed);
  }
  EXPECT_EQ(OnlineTableAddress(), "");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("message-box: "), said.rfind("message-box: ")) << said;   // one message
  EXPECT_NE(said.find("data/online.ini, line 3"), std::string::npos) << said;
  platform::UseSimulatedDesktop(false);
  ShutdownOnline();
  OnlineSettings = saved;
}
}  // namespace
