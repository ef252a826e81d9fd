// The game ticket: when the player has agreed to online scores (online_scores=yes), the score worker keeps one
// ticket from the score server ready while the menus show, fetched in the background (a request of its own that
// never delays a start). The next game plays with the ticket's seed and its replay names the ticket, so that the
// server can tell the game is one it chose. No ticket (no agreement, no server, no answer yet): the game is
// played and sent as ever, and its replay cannot be verified.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "online/online_settings.h"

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
// The headless harness sets this: a game that begins waits for a request under way, so that a scripted run is
// the same whatever the network's speed.
extern bool TicketWaitsForWorker;
// Before the program ends: a request under way is aborted and its thread joined.
void ShutdownGameTicket();
