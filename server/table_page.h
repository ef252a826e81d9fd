// The online table as a web page and as JSON: the best 100 of all time and the best of the last seven days.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/game_text.h"      // HtmlEscape, FontTextToUtf8
#include "server/score_store.h"

inline constexpr int kTableRows = 100;
inline constexpr int64_t kWeekSeconds = 7 * 24 * 60 * 60;

std::string FormatDate(int64_t unixSeconds);         // "2026-12-16", UTC
// What the table shows: the ranks are the verified entries' (their replay played back to their score); the
// others are listed apart, unranked and marked, so that a score nobody could check is seen as such.
struct TScoreTable {
  std::vector<TScoreRow> AllTime, Week;                     // verified, best first
  std::vector<TScoreRow> UnverifiedAllTime, UnverifiedWeek; // the rest, best first
};

// A page of plain HTML and CSS: no script, nothing fetched from elsewhere; names as UTF-8, everything escaped.
// A score whose replay played back to it carries a mark; `verifiedOnly` says the page leaves out the unverified
// list, and the page links to the other view. `language` is a code of the tables of texts (the game's own when it
// is not one); the page links to itself in the other languages.
std::string RenderTablePage(const TScoreTable& table, bool verifiedOnly = false, const std::string& language = "ru");
// The language of the page: `asked` (the address's lang=) when the game speaks it, else the best of the
// browser's Accept-Language that the game speaks, English when it names none of them, and the game's own when
// the browser sends none.
std::string TableLanguage(std::string_view asked, std::string_view acceptLanguage);
// {"all_time": [...], "week": [...], "unverified": {"all_time": [...], "week": [...]}}; ranked rows carry "rank".
std::string RenderTableJson(const TScoreTable& table, bool verifiedOnly = false);
