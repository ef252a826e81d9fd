// The online table page and its JSON.
#include "server/table_page.h"

#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "online/game_text.h"
#include "server/watch_route.h"
#include "texts/texts.h"

namespace {
// Passed to FontTextToUtf8 for every name and comment, in the page and in the JSON alike, so both
// show the same replacement character.
constexpr std::string_view kNoLetter = "\uFFFD";   // a byte with no letter (names hold only letters)
// The game's look: a deep night blue behind, the menu's bright blue for titles and scores, white names.
constexpr const char* kStyle = R"(
  :root { color-scheme: dark; }
  body { margin: 0; background: radial-gradient(ellipse at top, #0d2150 0%, #040a1c 60%, #02050e 100%) fixed;
         color: #e8f0ff; font: 16px/1.4 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; }
  main { max-width: 980px; margin: 0 auto; padding: 28px 20px 40px; }
  h1 { margin: 0 0 4px; text-align: center; font-size: 40px; letter-spacing: 6px; color: #3f9dff;
       text-shadow: 0 0 18px rgba(40, 130, 255, .75); }
  p.sub { margin: 0 0 26px; text-align: center; color: #7fa6d9; }
  .tables { display: flex; flex-wrap: wrap; gap: 24px; align-items: flex-start; }
  section { flex: 1 1 440px; background: rgba(6, 20, 52, .82); border: 2px solid #1f5fd0; border-radius: 14px;
            box-shadow: 0 0 22px rgba(30, 110, 255, .35), inset 0 0 30px rgba(0, 40, 120, .4); padding: 14px 16px; }
  h2 { margin: 0 0 10px; font-size: 20px; color: #5fb0ff; text-align: center; letter-spacing: 2px; }
  table { width: 100%; border-collapse: collapse; }
  th { color: #6f94c8; font-weight: normal; font-size: 13px; text-align: left; border-bottom: 1px solid #1f4a96;
       padding: 4px 6px; }
  td { padding: 4px 6px; border-bottom: 1px solid rgba(31, 74, 150, .35); }
  td.rank { color: #6f94c8; text-align: right; width: 2.5em; }
  td.score { color: #4fb3ff; text-align: right; font-variant-numeric: tabular-nums; font-weight: bold; }
  td.date { color: #8aa3c8; white-space: nowrap; font-size: 14px; }
  tr.top td.name { color: #ffe27a; }
  td.empty { color: #6f94c8; text-align: center; padding: 18px; }
  span.verified { color: #5fe08a; font-weight: normal; margin-left: 6px; }
  span.unverified { visibility: hidden; margin-left: 6px; }
  .watch { color: #7fb8ff; font-size: 13px; font-weight: normal; margin-left: 8px; text-decoration: none;
           border: 1px solid #2f6fd8; border-radius: 8px; padding: 0 6px; }
  a.watch:hover { background: #1f4a96; color: #fff; }
  span.watch { visibility: hidden; }
  p.view { margin: 18px 0 0; text-align: center; font-size: 14px; }
  p.view a { color: #7fb8ff; }
  span.unchecked { color: #e0a05f; font-weight: normal; margin-left: 6px; }
  section.unverified { flex-basis: 100%; border-color: #6a4a2a; box-shadow: none; background: rgba(30, 20, 20, .6); }
  section.unverified h2 { color: #e0a05f; }
  section.unverified p { margin: 0 0 10px; text-align: center; color: #b89a7a; font-size: 14px; }
  section.unverified td.score { color: #c9a27a; font-weight: normal; }
  p.languages { margin: 8px 0 0; text-align: center; font-size: 14px; color: #6f94c8; }
  p.languages a { color: #7fb8ff; }
)";
// Used only in ranked tables, for scores not yet verified: span.unverified is hidden in the style,
// so the check mark takes up space without showing.
constexpr const char* kNoMark = "<span class=\"unverified\">✓</span>";   // keeps the scores' digits in line

// The page's words in one language (the server answers many at once: nothing global is switched).
class PageWords {
 public:
  // Looks up the asked language and the base language once; either lookup may give null, and
  // operator() checks both.
  explicit PageWords(const std::string& code)
      : table_(texts::FindLanguage(code)), base_(texts::FindLanguage(texts::kBaseLanguage)) {}
  // Looks in the asked language first, then in the base language, and gives an empty string when
  // neither has the key. The empty string is a function-local static, so the reference it returns
  // stays valid after the call.
  const std::string& operator()(const char* key) const {
    static const std::string none;
    if (table_)
      if (const std::string* text = table_->Find(key)) return *text;
    if (base_)
      if (const std::string* text = base_->Find(key)) return *text;
    return none;
  }

 private:
  const texts::Table* table_;
  const texts::Table* base_;
};

// Writes the rows of one table body. `ranked` decides three things: whether ranks are numbered,
// whether the first three rows are highlighted, and how an unverified score is marked. The marks
// are built once per call, not once per row.
void AppendRows(std::string& html, const std::vector<TScoreRow>& rows, bool ranked, const PageWords& words) {
  const std::string verifiedMark =
      "<span class=\"verified\" title=\"" + HtmlEscape(words("table.verified")) + "\">✓</span>";
  const std::string uncheckedMark =
      "<span class=\"unchecked\" title=\"" + HtmlEscape(words("table.unchecked")) + "\">?</span>";
  if (rows.empty()) {
    // The colspan of 5 matches the five columns that AppendTable's header writes.
    html += "<tr><td class=\"empty\" colspan=\"5\">" + HtmlEscape(words("table.empty")) + "</td></tr>\n";
    return;
  }
  int rank = 0;
  for (const TScoreRow& row : rows) {
    ++rank;
    // The "top" class turns the names gold; this only happens in ranked tables, for ranks 1 to 3.
    html += ranked && rank <= 3 ? "<tr class=\"top\">" : "<tr>";
    html += "<td class=\"rank\">" + (ranked ? std::to_string(rank) : std::string()) + "</td>";
    html += "<td class=\"name\">" + HtmlEscape(FontTextToUtf8(row.Name, kNoLetter)) + "</td>";
    // Verified rows get the green check. Unverified rows get the hidden check in a ranked table
    // and the visible '?' in an unranked one. For example, an unchecked 1200 in the all-time table
    // shows as "1200" followed by an invisible mark.
    html += "<td class=\"score\">" + std::to_string(row.Score) +
            (row.Verified ? verifiedMark : ranked ? std::string(kNoMark) : uncheckedMark);
    // The watch link is written only when the replay was both verified and kept. The '&' in the
    // href is written as "&amp;" because it sits inside an HTML attribute.
    if (row.Verified && row.ReplayKept)
      html += "<a class=\"watch\" href=\"?prg=Quorvane&amp;watch=" + std::to_string(row.Id) + "\" download title=\"" +
              HtmlEscape(words("table.watch_title")) + "\">" + HtmlEscape(words("table.watch")) + "</a>";
    else
      html += "<span class=\"watch\">" + HtmlEscape(words("table.watch")) + "</span>";   // keeps the scores' digits in line
    html += "</td>";
    html += "<td class=\"add\">" + HtmlEscape(FontTextToUtf8(row.AddText, kNoLetter)) + "</td>";
    // Dates are calendar days in UTC, the same as in the JSON.
    html += "<td class=\"date\">" + FormatDate(row.Time) + "</td></tr>\n";
  }
}

// Writes a whole table: a header of five columns (rank, name, score, comment, date), then the
// rows.
void AppendTable(std::string& html, const std::vector<TScoreRow>& rows, bool ranked, const PageWords& words) {
  html += "<table><thead><tr><th>#</th><th>" + HtmlEscape(words("table.name")) + "</th><th>" +
          HtmlEscape(words("table.score")) + "</th><th>" + HtmlEscape(words("table.comment")) + "</th><th>" +
          HtmlEscape(words("table.date")) + "</th></tr></thead>\n<tbody>\n";
  AppendRows(html, rows, ranked, words);
  html += "</tbody></table>";
}

// `title` is a text key, looked up in `words`, not the heading itself. Sections are always ranked.
void AppendSection(std::string& html, const char* title, const std::vector<TScoreRow>& rows, const PageWords& words) {
  html += "<section><h2>";
  html += HtmlEscape(words(title));
  html += "</h2>\n";
  AppendTable(html, rows, true, words);
  html += "</section>\n";
}

// Gives the same fields the HTML shows, without HTML escaping; escaping is left to the JSON
// encoder. "replay" is null unless the entry is verified and its file is kept, and "rank" (counted
// from 1) is present only in ranked lists.
nlohmann::json RowsJson(const std::vector<TScoreRow>& rows, bool ranked) {
  nlohmann::json list = nlohmann::json::array();
  int rank = 0;
  for (const TScoreRow& row : rows) {
    nlohmann::json item = {{"name", FontTextToUtf8(row.Name, kNoLetter)}, {"score", row.Score},
                           {"add", FontTextToUtf8(row.AddText, kNoLetter)}, {"date", FormatDate(row.Time)}, {"time", row.Time},
                           {"verified", row.Verified},
                           {"replay", row.Verified && row.ReplayKept ? nlohmann::json(WatchAddress(row.Id)) : nlohmann::json()}};
    if (ranked) item["rank"] = ++rank;
    list.push_back(std::move(item));
  }
  return list;
}
}  // namespace

// Turns Unix seconds into a UTC date, for example 0 becomes "1970-01-01" and 86400 becomes
// "1970-01-02". It returns "?" when gmtime_r cannot break the time down.
std::string FormatDate(int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  if (!gmtime_r(&time, &parts)) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

std::string TableLanguage(std::string_view asked, std::string_view acceptLanguage) {
  // A language the game knows, asked for explicitly, wins over the browser's header.
  if (!asked.empty() && texts::FindLanguage(asked)) return std::string(asked);
  if (acceptLanguage.empty()) return texts::kBaseLanguage;
  // "en-GB,en;q=0.9,ru;q=0.8": the language of the highest weight the game speaks (the first of equal ones).
  std::string best;
  double bestWeight = 0;
  // The loop runs while start <= size so that the item after the last comma is read as well;
  // setting start to end + 1 then ends the loop.
  for (size_t start = 0; start <= acceptLanguage.size();) {
    size_t end = acceptLanguage.find(',', start);
    if (end == std::string_view::npos) end = acceptLanguage.size();
    std::string_view item = acceptLanguage.substr(start, end - start);
    start = end + 1;
    double weight = 1;
    if (const size_t semi = item.find(';'); semi != std::string_view::npos) {
      const std::string_view parameter = item.substr(semi + 1);
      const size_t q = parameter.find("q=");
      if (q != std::string_view::npos) {
        // At most five characters after "q=" are parsed, enough for "0.875". A weight that does
        // not parse, or lies outside 0 to 1, becomes 0, and 0 can never beat the starting
        // bestWeight.
        const std::string value(parameter.substr(q + 2, 5));
        char* stop = nullptr;
        weight = std::strtod(value.c_str(), &stop);
        if (stop == value.c_str() || weight < 0 || weight > 1) weight = 0;
      }
      item = item.substr(0, semi);
    }
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    std::string code;
    // Keeps only the primary subtag, in lower case, so "en-GB" becomes "en".
    for (char c : item.substr(0, item.find('-'))) code += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    // The strict '>' keeps the first of equal weights. Trace of "fr,ru;q=0.8" when the game speaks
    // only ru: fr is skipped, then ru wins with weight 0.8.
    if (weight > bestWeight && texts::FindLanguage(code)) {
      best = code;
      bestWeight = weight;
    }
  }
  // A browser that speaks none of the game's languages reads English best.
  return best.empty() ? "en" : best;
}

std::string RenderTablePage(const TScoreTable& table, bool verifiedOnly, const std::string& language) {
  // The language is checked again here, so a code this page does not know, such as TableLanguage's
  // fallback "en", turns into the base language.
  const std::string code = texts::FindLanguage(language) ? language : texts::kBaseLanguage;
  const PageWords words(code);
  const std::string here = "?prg=Quorvane&amp;show&amp;type=0";
  const std::string lang = "&amp;lang=" + code;
  std::string html;
  // The reserve is only an estimate, to save reallocations: 16 KiB for the fixed markup and style
  // plus about 200 bytes per row.
  html.reserve(16384 + 200 * (table.AllTime.size() + table.Week.size() + table.UnverifiedAllTime.size() +
                              table.UnverifiedWeek.size()));
  html += "<!DOCTYPE html>\n<html lang=\"" + code + "\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
          "<title>" + HtmlEscape(words("table.title")) + "</title>\n<style>";
  html += kStyle;
  html += "</style>\n</head>\n<body><main>\n<h1>QUORVANE</h1>\n<p class=\"sub\">";
  html += HtmlEscape(words(verifiedOnly ? "table.heading.verified" : "table.heading"));
  html += "</p>\n<div class=\"tables\">\n";
  AppendSection(html, "table.all_time", table.AllTime, words);
  AppendSection(html, "table.week", table.Week, words);
  // The unverified section holds two unranked tables side by side, and is left out entirely on the
  // verified-only view.
  if (!verifiedOnly) {
    html += "<section class=\"unverified\"><h2>" + HtmlEscape(words("table.unverified")) + "</h2>\n<p>" +
            HtmlEscape(words("table.unverified_note")) + "</p>\n<div class=\"tables\"><div style=\"flex: 1 1 440px\"><h2>" +
            HtmlEscape(words("table.unverified.all_time")) + "</h2>\n";
    AppendTable(html, table.UnverifiedAllTime, false, words);
    html += "</div><div style=\"flex: 1 1 440px\"><h2>" + HtmlEscape(words("table.unverified.week")) + "</h2>\n";
    AppendTable(html, table.UnverifiedWeek, false, words);
    html += "</div></div></section>\n";
  }
  html += "</div>\n<p class=\"view\">";
  // The footer link switches between the two views. The full view also explains the green check
  // and the '?'.
  html += verifiedOnly ? "<a href=\"" + here + lang + "\">" + HtmlEscape(words("table.show_all")) + "</a>"
                       : "<a href=\"" + here + "&amp;verified=1" + lang + "\">" +
                             HtmlEscape(words("table.show_verified")) + "</a> <span class=\"verified\">✓</span> " +
                             HtmlEscape(words("table.verified_note")) + "; <span class=\"unchecked\">?</span> " +
                             HtmlEscape(words("table.unchecked_note"));
  html += "</p>\n<p class=\"languages\">";
  // The same page in the other languages, each named in its own.
  bool first = true;
  // The link to each other language keeps the verified flag, so switching language keeps the view.
  // Each language is named by its own "language.name" text, or by its code when it has none.
  for (const texts::Table& other : texts::Languages()) {
    if (other.Code == code) continue;
    const std::string* name = other.Find("language.name");
    html += std::string(first ? "" : " · ") + "<a href=\"" + here + (verifiedOnly ? "&amp;verified=1" : "") +
            "&amp;lang=" + other.Code + "\" hreflang=\"" + other.Code + "\" lang=\"" + other.Code + "\">" +
            HtmlEscape(name ? *name : other.Code) + "</a>";
    first = false;
  }
  html += "</p>\n</main></body>\n</html>\n";
  return html;
}

std::string RenderTableJson(const TScoreTable& table, bool verifiedOnly) {
  // Names come from checked letters, so the UTF-8 is always valid; replace rather than throw all the same.
  nlohmann::json json{{"all_time", RowsJson(table.AllTime, true)}, {"week", RowsJson(table.Week, true)}};
  // The "unverified" key is left out entirely for the verified-only view, instead of being sent
  // empty.
  if (!verifiedOnly)
    json["unverified"] = {{"all_time", RowsJson(table.UnverifiedAllTime, false)},
                          {"week", RowsJson(table.UnverifiedWeek, false)}};
  // Writes compact JSON with no indentation and UTF-8 left as is rather than escaped. An invalid
  // byte sequence becomes U+FFFD instead of throwing.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
