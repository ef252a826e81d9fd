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

bool TicketWaitsForWorker = false;

namespace {
constexpr uint32_t kRetryAfterMs = 60'000;

std::mutex Lock;
std::optional<TGameTicket> Ready;          // under Lock
bool Fetching = false;                     // under Lock
bool LastFailed = false;                   // under Lock
bool FailureNoted = false;                 // the main thread's: when the failure was seen
uint32_t FailureSeenTick = 0;
std::unique_ptr<platform::THttpClient> Client;   // the worker's own: the sending has the other
std::thread Worker;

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

void Fetch(TOnlineSettings settings) {
  platform::LowerThreadPriority();
  std::string body, reason;
  std::optional<TGameTicket> ticket;
  if (Client->Get(TicketRequestUrl(settings), body, reason)) ticket = TicketFromReply(body);
  std::lock_guard guard(Lock);
  Ready = ticket;
  Fetching = false;
  LastFailed = !ticket;
}

void JoinWorker() {
  if (Worker.joinable()) Worker.join();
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
  {
    std::lock_guard guard(Lock);
    if (Ready || Fetching) return;
    if (LastFailed) {
      const uint32_t now = platform::TickCount();
      if (!FailureNoted) {
        FailureNoted = true;
        FailureSeenTick = now;
      }
      if (now - FailureSeenTick < kRetryAfterMs) return;
      FailureNoted = false;
      LastFailed = false;
    }
    Fetching = true;
  }
  JoinWorker();                                      // the last request has ended: its thread only remains
  if (!Client) Client = std::make_unique<platform::THttpClient>(OnlineSettings.RequestTimeoutMs);
  Client->Rearm();
  Worker = std::thread(Fetch, OnlineSettings);
}

std::optional<TGameTicket> TakeGameTicket() {
  if (TicketWaitsForWorker) JoinWorker();
  std::lock_guard guard(Lock);
  std::optional<TGameTicket> ticket;
  ticket.swap(Ready);
  return ticket;
}

void ShutdownGameTicket() {
  if (Client) Client->Abort();
  JoinWorker();
  Client.reset();
}
