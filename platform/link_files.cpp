// What the desktop's opener is given for a file of the working folder. An Internet shortcut (".url", the
// link files beside the game) is read and its address opened: web and mail addresses, and pages inside the
// working folder. Any other file is opened as the file itself.
#include <strings.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/platform.h"

namespace platform {
namespace {
constexpr const char* kOpener = "xdg-open";
constexpr size_t kLargestShortcut = 64 * 1024;     // a link file is a few lines; anything bigger is not one

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool SmallFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= kLargestShortcut;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t size = std::char_traits<char>::length(prefix);
  return text.size() >= size && strncasecmp(text.c_str(), prefix, size) == 0;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The URL= line of the [InternetShortcut] section, or "".
std::string ShortcutUrl(const std::string& text) {
  bool inSection = false;
  size_t start = 0;
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) start = 3;             // a byte-order mark some editors write
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    if (!line.empty() && line.front() == '[') {
      inSection = strcasecmp(line.c_str(), "[InternetShortcut]") == 0;
      continue;
    }
    const size_t equals = line.find('=');
    if (inSection && equals != std::string::npos && strcasecmp(Trim(line.substr(0, equals)).c_str(), "URL") == 0)
      return Trim(line.substr(equals + 1));
  }
  return {};
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%20" and the like decoded; false for a broken escape or an encoded NUL.
bool PercentDecode(const std::string& text, std::string& decoded) {
  decoded.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

std::string PercentEncodePath(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A file URL of a page inside the working folder, as a "file://" URL of the real file; "" otherwise.
std::string LocalPageUrl(const std::string& url, const std::string& root) {
  std::string rest = url.substr(5);                                // after "file:"
  std::string suffix;                                              // "#part" or "?query", kept for the browser
  if (const size_t cut = rest.find_first_of("?#"); cut != std::string::npos) {
    suffix = rest.substr(cut);
    rest.erase(cut);
  }
  bool absolute = false;
  if (rest.rfind("//", 0) == 0) {
    const size_t slash = rest.find('/', 2);
    const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0) return {};   // another machine's file
    rest = slash == std::string::npos ? "/" : rest.substr(slash);
    absolute = true;
  } else if (!rest.empty() && rest.front() == '/') {
    absolute = true;
  }
  std::string path;
  if (!PercentDecode(rest, path) || path.empty()) return {};
  if (absolute) {
    // Only a file of the working folder: the part after the folder is checked as a game path below.
    const std::string normal = std::filesystem::path(path).lexically_normal().string();
    if (normal.size() <= root.size() + 1 || normal.compare(0, root.size(), root) != 0 || normal[root.size()] != '/')
      return {};
    path = normal.substr(root.size() + 1);
  }
  // A game path never leaves the working folder: ".." and drive names lead to a folder that is not there.
  const std::string real = ResolvePath(path);
  if (!Exists(real)) return {};
  return "file://" + PercentEncodePath(real) + suffix;
}

bool IsShortcutFile(const std::string& gamePath) {
  return gamePath.size() >= 4 && strcasecmp(gamePath.c_str() + gamePath.size() - 4, ".url") == 0;
}

// A web address as it may be handed to the opener: http or https, one word without control characters.
bool WebAddress(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return (StartsWithNoCase(url, "http://") && url.size() > 7) || (StartsWithNoCase(url, "https://") && url.size() > 8);
}
}  // namespace

std::string InternetShortcutTarget(const std::string& text, const std::string& root) {
  const std::string url = ShortcutUrl(text);
  // No spaces or control characters: one word for the opener, and nothing a terminal could take for a command.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return {};
  if (WebAddress(url)) return url;
  if (StartsWithNoCase(url, "mailto:")) return url;
  if (StartsWithNoCase(url, "file:")) return LocalPageUrl(url, root);
  return {};                                                       // javascript:, data:, no scheme at all ...
}

std::vector<std::string> OpenerArguments(const std::string& gamePath) {
  // Always an absolute path or a URL of a known scheme, so the opener can take it neither for an option nor
  // for something to run; a name that leads nowhere opens nothing.
  if (WebAddress(gamePath)) return {kOpener, gamePath};           // the records' online table
  const std::string path = ResolvePath(gamePath);
  if (!Exists(path)) return {};
  if (!IsShortcutFile(gamePath)) return {kOpener, path};
  if (!SmallFile(path)) return {};
  std::ifstream in(path, std::ios::binary);
  std::string text;
  text.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return {};
  const std::string target = InternetShortcutTarget(text, Root());
  if (target.empty()) return {};
  return {kOpener, target};
}

}  // namespace platform
