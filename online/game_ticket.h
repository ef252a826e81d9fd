// The game ticket: when the player has agreed to online scores (online_scores=yes), the score worker keeps one
// ticket from the score server ready while the menus show, fetched in the background (a request of its own that
// never delays a start). The next game plays with the ticket's seed and its replay names the ticket, so that the
// server can tell the game is one it chose. No ticket (no agreement, no server, no answer yet): the game is
// played and sent as ever, and its replay cannot be verified.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "online/online_settings.h"

namespace platform {
class THttpClient;
}

struct TGameTicket {
  std::string Id;                    // lower-case hex digits
  uint32_t Seed = 0;
};

std::string TicketRequestUrl(const TOnlineSettings& settings);
// "OK|Quorvane|1|0|TICKET|SEED|": the ticket, or nothing for any other reply.
std::optional<TGameTicket> TicketFromReply(std::string_view reply);

// Each frame in the menus: starts the background request when no ticket is ready and none is coming (after a
// failure, not again for a minute). Does nothing unless online_scores=yes and the settings are usable.
void KeepGameTicketReady();
// The ticket for the game that begins now, if one is ready; it is used up.
std::optional<TGameTicket> TakeGameTicket();
// Before the program ends: a request under way is aborted and its thread joined.
void ShutdownGameTicket();

// The one ticket kept ready and the request that fetches it.
struct TGameTickets {
  std::mutex Lock;
  std::optional<TGameTicket> Ready;                // under Lock
  bool Fetching = false;                           // under Lock
  bool LastFailed = false;                         // under Lock
  bool FailureNoted = false;                       // the main thread's: when the failure was seen
  uint32_t FailureSeenTick = 0;
  std::unique_ptr<platform::THttpClient> Client;   // the request's own: the sending has the other
  std::thread Worker;
  // The headless harness sets this: a game that begins waits for a request under way, so that a scripted run is
  // the same whatever the network's speed.
  bool WaitsForWorker = false;

  // A request under way is aborted and its thread joined; no ticket or failure is kept.
  void Clear();
};
extern TGameTickets GameTickets;
