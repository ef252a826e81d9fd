// The words of the game's web pages: the game itself, its news, and the letter to a friend.
#include <string>

#include "forge/lib/pages.h"
#include "forge/lib/pictures_set.h"
#include "texts/texts.h"

namespace forge::pages {
namespace {

// The bonuses that help (true) and those that harm, in the order of the game's sixteen kinds.
// The help pages show the same three in red.
constexpr bool kBonusHelps[16] = {true, true, false, true, true, true, false, true,
                                  true, true, true, false, true, true, true, true};

std::string BonusList(bool helps) {
  std::string list;
  for (int kind = 0; kind < 16; ++kind)
    if (kBonusHelps[kind] == helps) list += "<li>" + pics::BonusName(kind + 1) + "</li>\n";
  return list;
}

std::string Paragraphs(const std::string& text) {
  std::string html, line;
  for (char c : text + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    html += line.empty() ? "" : line + "<br>\n";
    line.clear();
  }
  return html;
}

}  // namespace

Page AboutPage() {
  std::string body = texts::Text("page.about.top");
  body += BonusList(true);
  body += texts::Text("page.about.harmful");
  body += BonusList(false);
  body += texts::Text("page.about.bottom");
  return {"about.html", texts::Text("page.about"), body};
}

Page NewsPage() {
  std::string body = texts::Text("page.news.body");
  return {"news.html", texts::Text("page.news"), body};
}

Page FriendPage() {
  std::string body = texts::Text("page.friend.top");
  body += MailLink(texts::Text("page.letter.subject"), texts::Text("page.letter.body"));
  body += texts::Text("page.friend.bottom");
  body += texts::Text("page.letter.subject");
  body += "</span></p>\n<p class=\"letter\">";
  body += Paragraphs(texts::Text("page.letter.body"));
  body += "</p>\n</section>\n";
  return {"friend.html", texts::Text("page.friend"), body};
}

}  // namespace forge::pages
