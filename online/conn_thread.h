// The score worker: one thread at a time sends a new record to the score server with the two requests of a
// submission, and leaves its outcome in one atomic variable that the main thread applies between frames.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "online/online_settings.h"
#include "online/payload.h"

namespace platform { class THttpClient; }

enum TSubmissionOutcome : uint8_t { soPending = 0, soFailed = 1, soDone = 2 };

// One GET: the reply body, or nothing when the request failed.
using THttpGet = std::function<std::optional<std::string>(const std::string& url)>;
// One POST of `body`: the same.
using THttpPost = std::function<std::optional<std::string>(const std::string& url, const std::string& body)>;

// What is sent: the name, the score and the second text of the new record (copied when the worker starts, so that
// the worker reads nothing the main thread owns).
struct TSubmissionRecord {
  std::string Name;
  int64_t Score = 0;
  std::string AddText;
  std::string Replay;                // the game's replay file, sent after the record; empty: none to send
};

// The two addresses of a submission.
std::string VersionRequestUrl(const TOnlineSettings& settings);
std::string ScoreRequestUrl(const TOnlineSettings& settings, std::string_view encodedPayload);
std::string OnlineTableUrl(const TOnlineSettings& settings);
// The third request: the record's replay, posted with the token the record was sent with.
std::string ReplayRequestUrl(const TOnlineSettings& settings, std::string_view token);

// The worker's body: the version request decides; its reply's token goes into the payload, which is encoded and
// sent with the second request, whose reply and failure are ignored. Unusable settings fail at once. Then, with
// `post` and a replay, the replay goes with the same token in a third request, whose reply and failure are
// ignored too (a server that does not check replays answers 404): the record counts as sent either way.
TSubmissionOutcome ExecuteSubmission(const THttpGet& get, const TOnlineSettings& settings,
                                     const TSubmissionRecord& record, const THttpPost& post = nullptr);

class TConnThread {
public:
  // Made stopped; Start runs Execute on a thread of its own at a lowered priority.
  TConnThread(platform::THttpClient& client, TOnlineSettings settings, TSubmissionRecord record,
              std::atomic<uint8_t>& outcome);
  ~TConnThread();                                  // waits for the thread
  TConnThread(const TConnThread&) = delete;
  TConnThread& operator=(const TConnThread&) = delete;

  void Start();
  void Wait();                                     // waits for the thread to end
  void Stop();                                     // aborts a running request and waits for the thread

private:
  void Execute();

  platform::THttpClient& Client;
  TOnlineSettings Settings;
  TSubmissionRecord Record;
  std::atomic<uint8_t>& Outcome;                   // written once, at the end of Execute
  std::thread Thread;
};

// The score sending: its HTTP client, its one worker and the outcome the worker hands over.
struct TScoreSending {
  std::unique_ptr<platform::THttpClient> HttpClient;  // made at the first scene set-up
  std::unique_ptr<TConnThread> Worker;                // the one worker, kept until the next starts
  std::atomic<uint8_t> Outcome{soPending};            // a TSubmissionOutcome; soPending while it works
  // The headless harness sets this (unless told to send live): each frame in ssSubmitting then waits for the
  // worker to end, so that a run gives the same frames whatever the network's speed. The game itself never waits.
  bool WaitsForWorker = false;

  // A running worker is told to stop, its transfer aborted and its thread joined; no outcome is left pending.
  void Clear();
};
extern TScoreSending ScoreSending;

// The yes of the send offer and of the retry question: frees the previous worker (waiting for its thread), makes a
// new one for `record` and starts it. Unusable settings are reported once, in a message box naming the file and
// the line; the worker then fails at once and the retry question follows.
void StartSubmissionWorker(TSubmissionRecord record);
// soPending while the worker works; its outcome once it has stored one, and soPending again after that.
TSubmissionOutcome TakeSubmissionOutcome();
// The online table's address for the desktop's browser; empty (after the same one message) when the settings are
// unusable.
std::string OnlineTableAddress();

// Made once by the first scene set-up: reads the settings file and makes the HTTP client.
void InitOnline();
// Before the program ends: a running worker is told to stop, its transfer aborted and its thread joined.
void ShutdownOnline();
