// What the desktop's opener is given for the files of the working folder, link files above all: a table of
// Internet shortcuts and the argument vector each gives, or none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {
// Each test gets a fresh tree: a folder holding the game root with two pages under wdata, and
// outside.html just above the root. The outside file exists, so refusing it tests the boundary and
// not a missing file.
class LinkFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id in the name keeps test binaries that run at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() / ("quorvane-links-" + std::to_string(getpid()));
    // Clears whatever a run that died before TearDown left behind.
    fs::remove_all(folder);
    root = folder / "game";
    fs::create_directories(root / "wdata");
    Write(root / "wdata" / "about.html", "<p>about</p>");
    // The space in this name gives the percent-encoded case below a real file to reach.
    Write(root / "wdata" / "Note Book.html", "<p>spaced</p>");
    Write(folder / "outside.html", "<p>not ours</p>");
    // The expectations below resolve relative names against this root, not against the current
    // folder.
    platform::SetRoot(root.string());
  }
  void TearDown() override { fs::remove_all(folder); }
  // Binary mode keeps the \r\n that Shortcut writes byte for byte, so the CRLF cases reach the
  // reader unchanged.
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  fs::path folder, root;
};

// The smallest Internet shortcut: the section header, then the URL line, with Windows line ends.
std::string Shortcut(const std::string& url) { return "[InternetShortcut]\r\nURL=" + url + "\r\n"; }
}  // namespace

TEST_F(LinkFiles, EachLinkFileGivesItsAddressOrNothing) {
  // Every spelling of the inside page, whether relative, in other letter case or absolute, must
  // come out as this exact address. A fragment such as #rules is kept on the end.
  const std::string page = "file://" + root.string() + "/wdata/about.html";
  // An empty argv means the opener is not run at all.
  struct Case { const char* what; std::string text; std::vector<std::string> argv; } cases[] = {
    {"http", Shortcut("http://127.0.0.1:8080/cgi/version.pl?prg=Quorvane&show"),
     {"xdg-open", "http://127.0.0.1:8080/cgi/version.pl?prg=Quorvane&show"}},
    {"https", Shortcut("https://example.org/"), {"xdg-open", "https://example.org/"}},
    {"mailto", Shortcut("mailto:?subject=Quorvane&body=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"),
     {"xdg-open", "mailto:?subject=Quorvane&body=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"}},
    {"relative file", Shortcut("file:wdata/about.html"), {"xdg-open", page}},
    {"relative file, other case", Shortcut("file:WData/About.HTML#rules"), {"xdg-open", page + "#rules"}},
    {"relative file with a space", Shortcut("file:wdata/Note%20Book.html"),
     {"xdg-open", "file://" + root.string() + "/wdata/Note%20Book.html"}},
    {"absolute file inside", Shortcut("file://" + root.string() + "/wdata/about.html"), {"xdg-open", page}},
    {"lower-case names, Unix line ends", "[internetshortcut]\nurl = HTTPS://example.org/x\n",
     {"xdg-open", "HTTPS://example.org/x"}},
    {"other lines around", "[Other]\nURL=http://wrong/\n[InternetShortcut]\nIconIndex=0\nURL=http://right/\n",
     {"xdg-open", "http://right/"}},
    {"javascript", Shortcut("javascript:alert(1)"), {}},
    {"data", Shortcut("data:text/html,<p>x</p>"), {}},
    {"no scheme", Shortcut("wdata/about.html"), {}},
    {"outside, absolute", Shortcut("file://" + (folder / "outside.html").string()), {}},
    {"outside, relative", Shortcut("file:../outside.html"), {}},
    {"outside, system file", Shortcut("file:///etc/passwd"), {}},
    {"another machine's file", Shortcut("file://server/share/about.html"), {}},
    {"a page that is not there", Shortcut("file:wdata/gone.html"), {}},
    {"no URL line", "[InternetShortcut]\r\nIconIndex=0\r\n", {}},
    {"URL in another section only", "[Other]\nURL=http://wrong/\n", {}},
    {"a space in the address", Shortcut("http://a b/"), {}},
    {"an option for the opener", Shortcut("--help"), {}},
    {"empty", "", {}},
  };
  for (const Case& c : cases) {
    // Every case rewrites the same link.url, so each one sees only its own text.
    Write(root / "link.url", c.text);
    EXPECT_EQ(platform::OpenerArguments("link.url"), c.argv) << c.what;
  }
}

TEST_F(LinkFiles, MissingLinkFilesOpenNothingAndOtherFilesOpenAsThemselves) {
  EXPECT_TRUE(platform::OpenerArguments("moregames.url").empty());
  // Backslashes count as separators, so this climbs out of the root and is refused even though the
  // file exists.
  EXPECT_TRUE(platform::OpenerArguments("..\\outside.html").empty());
  // The records' online table is a web address of its own.
  const std::string table = "http://127.0.0.1:8080/cgi/version.pl?prg=Quorvane&show&type=0";
  EXPECT_EQ(platform::OpenerArguments(table), (std::vector<std::string>{"xdg-open", table}));
  EXPECT_TRUE(platform::OpenerArguments("javascript:alert(1)").empty());
  EXPECT_TRUE(platform::OpenerArguments("").empty());
  EXPECT_EQ(platform::OpenerArguments("wdata\\about.html"),
            (std::vector<std::string>{"xdg-open", (root / "wdata" / "about.html").string()}));
}

TEST_F(LinkFiles, TheSimulatedDesktopWritesDownEveryAttempt) {
  Write(root / "subscribe.url", Shortcut("file:wdata/about.html"));
  // With the simulated desktop, ShellOpen reports each attempt on stderr and keeps its name
  // instead of starting an opener.
  platform::UseSimulatedDesktop(true);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(platform::ShellOpen("subscribe.url"));
  EXPECT_FALSE(platform::ShellOpen("moregames.url"));            // missing: nothing opens, the attempt is seen
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_NE(written.find("shell-open: subscribe.url"), std::string::npos) << written;
  EXPECT_NE(written.find("shell-open: moregames.url"), std::string::npos) << written;
  const std::vector<std::string>& opens = platform::SimulatedShellOpens();
  // Only the last two entries are checked, since earlier tests in the same process may have left
  // opens in the list. The ASSERT stops the indexing below if there are fewer than two.
  ASSERT_GE(opens.size(), 2u);
  EXPECT_EQ(opens[opens.size() - 2], "subscribe.url");
  EXPECT_EQ(opens.back(), "moregames.url");
}
