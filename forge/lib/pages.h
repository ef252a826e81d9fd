// The game's own small web pages under wdata/ (about the game, news, telling a friend) and the Internet
// shortcut files of the main menu's link buttons that lead to them.
#pragma once

#include <string>

namespace forge {

// Writes wdata/about.html, wdata/news.html, wdata/friend.html and the link files moregames.url,
// tellafriend.url and subscribe.url under outDir; false (and why) when something cannot be written.
bool MakePages(const std::string& outDir, std::string& error);

namespace pages {
struct Page {
  const char* file;        // under wdata/
  std::string title;       // the window's title and the page's heading
  std::string body;        // HTML inside the page's frame
};
// The pages' texts, in their own unit: about, news, friend (in that order).
Page AboutPage();
Page NewsPage();
Page FriendPage();
// The whole HTML document of a page: its frame, the shared style and the links between the pages.
std::string PageDocument(const Page& page);
// "mailto:?subject=...&body=..." with both texts percent-encoded as UTF-8.
std::string MailLink(const std::string& subject, const std::string& body);
// The text of an Internet shortcut file pointing at `url` (CR LF lines, as the format was first written).
std::string InternetShortcut(const std::string& url);
}  // namespace pages

}  // namespace forge
