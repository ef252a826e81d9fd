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
// A page of plain HTML and CSS: no script, nothing fetched from elsewhere; names as UTF-8, everything escaped.
// A score whose replay played back to it carries a mark; `verifiedOnly` says the page shows only those, and
// the page links to the other view. `language` is a code of the tables of texts (the game's own when it is not
// one); the page links to itself in the other languages.
std::string RenderTablePage(const std::vector<TScoreRow>& allTime, const std::vector<TScoreRow>& week,
                            bool verifiedOnly = false, const std::string& language = "ru");
// The language of the page: `asked` (the address's lang=) when the game speaks it, else the best of the
// browser's Accept-Language that the game speaks, English when it names none of them, and the game's own when
// the browser sends none.
std::string TableLanguage(std::string_view asked, std::string_view acceptLanguage);
std::string RenderTableJson(const std::vector<TScoreRow>& allTime, const std::vector<TScoreRow>& week);
