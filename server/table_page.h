// The online table as a web page and as JSON: the best 100 of all time and the best of the last seven days.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "online/game_text.h"      // HtmlEscape, FontTextToUtf8
#include "server/score_store.h"

inline constexpr int kTableRows = 100;
inline constexpr int64_t kWeekSeconds = 7 * 24 * 60 * 60;

std::string FormatDate(int64_t unixSeconds);         // "2026-12-16", UTC
// A page of plain HTML and CSS: no script, nothing fetched from elsewhere; names as UTF-8, everything escaped.
// A score whose replay played back to it carries a mark; `verifiedOnly` says the page shows only those, and
// the page links to the other view.
std::string RenderTablePage(const std::vector<TScoreRow>& allTime, const std::vector<TScoreRow>& week,
                            bool verifiedOnly = false);
std::string RenderTableJson(const std::vector<TScoreRow>& allTime, const std::vector<TScoreRow>& week);
