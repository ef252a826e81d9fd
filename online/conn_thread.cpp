// The score worker thread and the two requests of a submission.
#include "online/conn_thread.h"

#include "platform/http_client.h"
#include "platform/platform.h"
#include "texts/texts.h"

// A settings file without a time-out leaves the client as it is made.
static_assert(kDefaultRequestTimeoutMs == platform::kHttpTotalTimeoutMs);

// The one sending for the whole program. The main thread starts and clears its worker, and the
// worker thread writes only the shared Outcome.
TScoreSending ScoreSending;

std::string VersionRequestUrl(const TOnlineSettings& settings) {
  return settings.ScoreServer + "/cgi/version.pl?version&prg=Quorvane";
}

std::string ScoreRequestUrl(const TOnlineSettings& settings, std::string_view encodedPayload) {
  return settings.ScoreServer + "/cgi/version.pl?hs&prg=Quorvane&inf=" + PercentEncode(encodedPayload);
}

std::string OnlineTableUrl(const TOnlineSettings& settings) {
  return settings.ScoreServer + "/cgi/version.pl?prg=Quorvane&show&type=0";
}

std::string ReplayRequestUrl(const TOnlineSettings& settings, std::string_view token) {
  return settings.ScoreServer + "/cgi/version.pl?replay&prg=Quorvane&p=" + PercentEncode(token);
}

TSubmissionOutcome ExecuteSubmission(const THttpGet& get, const TOnlineSettings& settings,
                                     const TSubmissionRecord& record, const THttpPost& post) {
  // Settings with a problem give soFailed before any request, so no worker ever reaches the
  // network with them.
  if (!settings.Problem.empty()) return soFailed;
  const std::optional<std::string> reply = get(VersionRequestUrl(settings));
  if (!reply || !ReplyIsOk(*reply)) return soFailed;
  TScorePayload payload;
  // The name and the second text are each cut to kMaxEntryText before encoding. The score and the
  // key go in unchanged.
  payload.Name = record.Name.substr(0, kMaxEntryText);
  payload.Score = record.Score;
  payload.Key = settings.ScoreKey;
  payload.Token = TokenFromReply(*reply);
  payload.AddText = record.AddText.substr(0, kMaxEntryText);
  get(ScoreRequestUrl(settings, EncodePayload(BuildPayload(payload), settings.SymbolAlphabet)));
  // The replay is posted only when all three are present: a post route, replay bytes and a token
  // from the version reply. An empty token skips it, and the result is still soDone.
  if (post && !record.Replay.empty() && !payload.Token.empty()) post(ReplayRequestUrl(settings, payload.Token), record.Replay);
  return soDone;
}

TConnThread::TConnThread(platform::THttpClient& client, TOnlineSettings settings, TSubmissionRecord record,
                         std::atomic<uint8_t>& outcome)
    : Client(client), Settings(std::move(settings)), Record(std::move(record)), Outcome(outcome) {}

TConnThread::~TConnThread() {
  if (Thread.joinable()) Thread.join();
}

// The client is rearmed before the new thread exists, so a client aborted by an earlier Stop
// serves this worker's requests.
void TConnThread::Start() {
  Client.Rearm();
  Thread = std::thread([this] { Execute(); });
}

void TConnThread::Wait() {
  if (Thread.joinable()) Thread.join();
}

void TConnThread::Stop() {
  Client.Abort();
  if (Thread.joinable()) Thread.join();
}

// The two adapters turn the client's bool-and-out-parameter calls into an optional body and drop
// the failure reason. Outcome is stored once, after every request has returned.
void TConnThread::Execute() {
  platform::LowerThreadPriority();
  const THttpGet get = [this](const std::string& url) -> std::optional<std::string> {
    std::string body, reason;
    if (!Client.Get(url, body, reason)) return std::nullopt;
    return body;
  };
  const THttpPost post = [this](const std::string& url, const std::string& upload) -> std::optional<std::string> {
    std::string body, reason;
    if (!Client.Post(url, upload, body, reason)) return std::nullopt;
    return body;
  };
  Outcome = ExecuteSubmission(get, Settings, Record, post);
}

namespace {
// The static flag limits the message box to one per run, whichever caller meets the problem first.
bool SettingsUsable() {
  static bool reported = false;
  if (OnlineSettings.Problem.empty()) return true;
  if (!reported) {
    reported = true;
    platform::MessageBox("Quorvane", "Scores cannot be sent: " + OnlineSettings.Problem, false);
  }
  return false;
}
}  // namespace

void StartSubmissionWorker(TSubmissionRecord record) {
  InitOnline();
  // The result is not needed here, because ExecuteSubmission fails at once on the same problem and
  // the retry question follows.
  SettingsUsable();
  TScoreSending& s = ScoreSending;
  s.Worker.reset();                                 // the previous worker has stored its outcome; wait for its end
  // Outcome is reset only after the old worker has been joined, so a late store by that worker
  // cannot overwrite the new pending state.
  s.Outcome = soPending;
  s.Worker = std::make_unique<TConnThread>(*s.HttpClient, OnlineSettings, std::move(record), s.Outcome);
  s.Worker->Start();
}

TSubmissionOutcome TakeSubmissionOutcome() {
  TScoreSending& s = ScoreSending;
  if (s.WaitsForWorker && s.Worker) s.Worker->Wait();
  // The exchange reads and resets the outcome in one step, so each soFailed or soDone is applied
  // on one frame only.
  return static_cast<TSubmissionOutcome>(s.Outcome.exchange(soPending));
}

std::string OnlineTableAddress() {
  InitOnline();
  if (!SettingsUsable()) return {};
  // A game in another language than its own opens the page in that language too, whatever the browser's is.
  const std::string& language = texts::Language();
  // A language code "de" would give the table address followed by "&lang=de". The base language
  // adds nothing.
  return OnlineTableUrl(OnlineSettings) + (language == texts::kBaseLanguage ? "" : "&lang=" + language);
}

void InitOnline() {
  // The client's existence marks that set-up is done, so the settings file is read once.
  if (ScoreSending.HttpClient) return;
  OnlineSettings = LoadOnlineSettings();
  ScoreSending.HttpClient = std::make_unique<platform::THttpClient>(OnlineSettings.RequestTimeoutMs);
}

// Stop aborts and joins first. The reset then drops any outcome the stopped worker stored while
// ending.
void TScoreSending::Clear() {
  if (Worker) Worker->Stop();
  Worker.reset();
  Outcome = soPending;
}

void ShutdownOnline() { ScoreSending.Clear(); }
