// The game's web pages and link files: one frame and style for every page, written under wdata/, and the
// Internet shortcuts of the main menu's link buttons beside the game.
#include "forge/lib/pages.h"

#include <cstdio>

#include "forge/lib/output.h"
#include "online/game_text.h"
#include "online/payload.h"

namespace forge {
namespace pages {
namespace {

// The game's look: the deep space blue of its backdrops, its cyan glow and amber accents. No scripts and
// nothing from outside: the stars are gradients, the fonts those of the desktop.
constexpr const char* kStyle = R"css(
:root { color-scheme: dark; }
html { background: #060c1c; }
body {
  margin: 0; min-height: 100vh; color: #d6f0ff;
  font: 17px/1.6 "DejaVu Sans", "Liberation Sans", "Noto Sans", sans-serif;
  background:
    radial-gradient(1px 1px at 12% 18%, #fff 50%, transparent 100%),
    radial-gradient(1px 1px at 78% 9%, #cfefff 50%, transparent 100%),
    radial-gradient(1.5px 1.5px at 64% 32%, #fff 50%, transparent 100%),
    radial-gradient(1px 1px at 30% 62%, #bfe6ff 50%, transparent 100%),
    radial-gradient(1.5px 1.5px at 88% 71%, #fff 50%, transparent 100%),
    radial-gradient(1px 1px at 6% 88%, #dff4ff 50%, transparent 100%),
    radial-gradient(ellipse 80% 50% at 50% 0%, #143a6e 0%, rgba(20, 58, 110, 0) 70%),
    radial-gradient(ellipse 60% 40% at 100% 100%, #0b2a4a 0%, rgba(11, 42, 74, 0) 70%),
    #060c1c;
  background-attachment: fixed;
}
main { max-width: 780px; margin: 0 auto; padding: 24px 28px 40px; }
header { text-align: center; padding: 28px 0 4px; }
.logo {
  margin: 0; font-size: 56px; line-height: 1.1; font-weight: bold; letter-spacing: 0.14em; color: #ffffff;
  text-shadow: 0 0 6px #40d6ff, 0 0 22px rgba(64, 214, 255, 0.7);
}
.tagline { margin: 6px 0 0; color: #78aacd; font-size: 18px; letter-spacing: 0.04em; }
nav { display: flex; flex-wrap: wrap; justify-content: center; gap: 12px; margin: 22px 0 8px; }
nav a {
  padding: 8px 20px; border-radius: 14px; border: 1px solid rgba(64, 214, 255, 0.45);
  background: linear-gradient(#12284a, #07112a); color: #d6f0ff; text-decoration: none;
}
nav a:hover, nav a.here { border-color: #40d6ff; color: #ffffff; box-shadow: 0 0 12px rgba(64, 214, 255, 0.55); }
section {
  margin: 22px 0; padding: 18px 26px; border-radius: 16px; border: 1px solid rgba(64, 214, 255, 0.32);
  background: linear-gradient(rgba(16, 34, 62, 0.86), rgba(6, 14, 32, 0.9));
  box-shadow: inset 0 0 28px rgba(0, 140, 210, 0.14), 0 0 18px rgba(0, 0, 0, 0.4);
}
h2 { margin: 0 0 10px; color: #40d6ff; font-size: 23px; letter-spacing: 0.02em; }
h3 { margin: 16px 0 6px; color: #ffb030; font-size: 18px; }
p { margin: 8px 0; }
ul { margin: 8px 0; padding-left: 22px; }
li { margin: 3px 0; }
li::marker { color: #40d6ff; }
.columns { columns: 2; column-gap: 30px; }
.good { color: #7fe9c9; }
.bad { color: #ff8a80; }
.accent { color: #ffb030; }
.dim { color: #78aacd; }
table { border-collapse: collapse; }
td { padding: 4px 16px 4px 0; vertical-align: top; }
kbd {
  display: inline-block; min-width: 1.4em; padding: 1px 8px; border-radius: 6px; text-align: center;
  border: 1px solid rgba(64, 214, 255, 0.55); background: #0b1a34; color: #ffffff;
  font: 15px "DejaVu Sans Mono", monospace;
}
.letter {
  padding: 14px 18px; border-radius: 12px; border: 1px dashed rgba(64, 214, 255, 0.45);
  background: rgba(3, 8, 20, 0.6); white-space: pre-line;
}
.action { text-align: center; margin: 20px 0 6px; }
.button {
  display: inline-block; padding: 12px 34px; border-radius: 16px; border: 1px solid #40d6ff;
  background: linear-gradient(#1d5a9a, #0a2648); color: #ffffff; font-size: 19px; font-weight: bold;
  text-decoration: none; box-shadow: 0 0 16px rgba(64, 214, 255, 0.55);
}
.button:hover { background: linear-gradient(#2a74bf, #0e3360); }
.version { color: #ffb030; font-weight: bold; }
footer { margin-top: 26px; text-align: center; color: #78aacd; font-size: 14px; }
)css";

// One link of the bar at the top of every page; file is compared with Page::file to mark the page
// being shown.
struct NavItem {
  const char* file;
  const char* label;
};
// The order here is the order of the links in every page's bar.
constexpr NavItem kNav[] = {
    {"about.html", "Об игре"},
    {"news.html", "Новости"},
    {"friend.html", "Рассказать другу"},
};

// Where each link button of the main menu leads: a page of ours, named relative to the working folder.
struct LinkFile {
  const char* file;
  const char* url;
};
// Each entry becomes one shortcut file written directly under outDir, beside wdata/ rather than in
// it.
constexpr LinkFile kLinkFiles[] = {
    {"moregames.url", "file:wdata/about.html"},
    {"tellafriend.url", "file:wdata/friend.html"},
    {"subscribe.url", "file:wdata/news.html"},
};

}  // namespace

// Builds the document by plain concatenation: head with the shared style inlined, header, link
// bar, page.body, footer. Only the title goes through HtmlEscape; the labels and the body are
// inserted as written, so they must already be valid HTML.
std::string PageDocument(const Page& page) {
  std::string html;
  html += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<title>Quorvane — " + HtmlEscape(page.title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  html += "<main>\n<header>\n<p class=\"logo\">QUORVANE</p>\n";
  html += "<p class=\"tagline\">Бита, шар и космос</p>\n</header>\n<nav>\n";
  for (const NavItem& item : kNav) {
    // Matched by text: for friend.html the third link gets class "here", which the style draws
    // with the cyan glow; a page whose file is in no kNav entry gets no marked link.
    const bool here = std::string(item.file) == page.file;
    html += std::string("<a href=\"") + item.file + "\"" + (here ? " class=\"here\"" : "") + ">" + item.label +
            "</a>\n";
  }
  // The body goes between the link bar and the footer inside main, so it is expected to be whole
  // section elements.
  html += "</nav>\n" + page.body;
  html += "<footer>Quorvane · все картинки, звуки и уровни игры созданы её собственным генератором</footer>\n";
  html += "</main>\n</body>\n</html>\n";
  return html;
}

// The recipient is left empty, so the mail program asks for it. Percent-encoding keeps newlines,
// ampersands and Cyrillic letters of both texts from breaking the query.
std::string MailLink(const std::string& subject, const std::string& body) {
  return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

// The result is a single section with one URL key; the url is written as given, with no encoding.
std::string InternetShortcut(const std::string& url) { return "[InternetShortcut]\r\nURL=" + url + "\r\n"; }

}  // namespace pages

// Writes the three pages first, then the three shortcuts, and stops at the first failed write with
// error set by WriteText, leaving the files already written in place. Nothing here creates wdata/,
// and WriteBytes opens the file with fopen, so that folder must already exist under outDir.
bool MakePages(const std::string& outDir, std::string& error) {
  // The braced list builds the three Page values on every call, so their texts are assembled anew
  // each time.
  for (const pages::Page& page : {pages::AboutPage(), pages::NewsPage(), pages::FriendPage()})
    if (!WriteText(outDir + "/wdata/" + page.file, pages::PageDocument(page), error)) return false;
  for (const pages::LinkFile& link : pages::kLinkFiles)
    if (!WriteText(outDir + "/" + link.file, pages::InternetShortcut(link.url), error)) return false;
  return true;
}

}  // namespace forge
