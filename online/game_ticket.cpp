// The ticket request on a thread of its own, and the one ticket kept ready.
#include "online/game_ticket.h"

#include <charconv>
#include <memory>
#include <mutex>
#include <thread>

#include "core/preferences.h"
#include "online/conn_thread.h"
#include "online/payload.h"
#include "platform/http_client.h"
#include "platform/platform.h"

TGameTickets GameTickets;

namespace {
constexpr uint32_t kRetryAfterMs = 60'000;

// Returns the text between the index-th "|" and the next one, counting the start of the reply as
// field 0. In "OK|Quorvane|1|0|TICKET|SEED|", index 4 gives TICKET. The result is empty when
// either bar is missing, so a field counts only when its own "|" closes it.
std::string Field(std::string_view reply, int index) {
  size_t at = 0;
  for (int i = 0; i < index; ++i) {
    at = reply.find('|', at);
    if (at == std::string_view::npos) return {};
    ++at;
  }
  const size_t end = reply.find('|', at);
  return end == std::string_view::npos ? std::string() : std::string(reply.substr(at, end - at));
}

// Runs on the worker thread. The request goes out without the lock, which is held only to publish
// the result, so the main thread's checks never wait on the network. A failed request and an
// unusable reply both set LastFailed.
void Fetch(TOnlineSettings settings) {
  platform::LowerThreadPriority();
  std::string body, reason;
  std::optional<TGameTicket> ticket;
  TGameTickets& t = GameTickets;
  if (t.Client->Get(TicketRequestUrl(settings), body, reason)) ticket = TicketFromReply(body);
  std::lock_guard guard(t.Lock);
  t.Ready = ticket;
  t.Fetching = false;
  t.LastFailed = !ticket;
}

void JoinWorker() {
  if (GameTickets.Worker.joinable()) GameTickets.Worker.join();
}
}  // namespace

std::string TicketRequestUrl(const TOnlineSettings& settings) {
  return settings.ScoreServer + "/cgi/version.pl?ticket&prg=Quorvane";
}

std::optional<TGameTicket> TicketFromReply(std::string_view reply) {
  if (!ReplyIsOk(reply)) return std::nullopt;
  TGameTicket ticket;
  ticket.Id = Field(reply, 4);
  const std::string seed = Field(reply, 5);
  if (ticket.Id.empty() || ticket.Id.size() > 64 || seed.empty()) return std::nullopt;
  for (char c : ticket.Id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  const auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), ticket.Seed);
  if (error != std::errc() || end != seed.data() + seed.size()) return std::nullopt;
  return ticket;
}

void KeepGameTicketReady() {
  if (Preferences.OnlineScores != "yes") return;
  InitOnline();
  if (!OnlineSettings.Problem.empty()) return;
  TGameTickets& t = GameTickets;
  {
    std::lock_guard guard(t.Lock);
    if (t.Ready || t.Fetching) return;
    if (t.LastFailed) {
      const uint32_t now = platform::TickCount();
      if (!t.FailureNoted) {
        t.FailureNoted = true;
        t.FailureSeenTick = now;
      }
      // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps. The
      // minute counts from the first frame that saw the failure.
      if (now - t.FailureSeenTick < kRetryAfterMs) return;
      t.FailureNoted = false;
      t.LastFailed = false;
    }
    t.Fetching = true;
  }
  JoinWorker();                                      // the last request has ended: its thread only remains
  if (!t.Client) t.Client = std::make_unique<platform::THttpClient>(OnlineSettings.RequestTimeoutMs);
  t.Client->Rearm();
  // Fetching was set under the lock before the thread starts, so a later frame cannot start a
  // second request.
  t.Worker = std::thread(Fetch, OnlineSettings);
}

std::optional<TGameTicket> TakeGameTicket() {
  TGameTickets& t = GameTickets;
  // Joining here waits for a request under way, so its result is in Ready before it is taken.
  if (t.WaitsForWorker) JoinWorker();
  std::lock_guard guard(t.Lock);
  std::optional<TGameTicket> ticket;
  ticket.swap(t.Ready);
  return ticket;
}

void TGameTickets::Clear() {
  // Fetch uses Client until it returns. The client is therefore aborted first, then the thread is
  // joined, and only then is the client destroyed.
  if (Client) Client->Abort();
  JoinWorker();
  Client.reset();
  std::lock_guard guard(Lock);
  Ready.reset();
  Fetching = LastFailed = FailureNoted = false;
  FailureSeenTick = 0;
}

void ShutdownGameTicket() { GameTickets.Clear(); }
