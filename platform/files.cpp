// The game's file names: "data\Levels.dat" becomes a real path inside the working folder, matched
// case-insensitively component by component, as on the file system the game was made for. An installed game
// has two such folders: its read-only pictures, sounds and levels, and the player's own folder for the files
// the game writes; a name is looked up in the player's folder first.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/language_folder.h"
#include "platform/platform.h"

namespace platform {
namespace {
std::string root;                                 // absolute, without a trailing slash (except "/")
std::string player;                               // the player's folder; empty: the same as root
std::string languageFolder;                       // another language's files, relative to root; empty: none

// A name under the root that no game file has: paths that try to leave the root end up here.
constexpr const char* kRefusedFolder = ".refused-outside-path";

std::string AbsoluteFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(folder.empty() ? "." : folder, error);
  if (error) path = folder;
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` ignoring ASCII case; the exact name wins.
std::string MatchEntry(const std::string& folder, const std::string& name) {
  if (Exists(folder + "/" + name)) return name;
  DIR* directory = opendir(folder.c_str());
  if (!directory) return name;
  std::string found = name;
  while (dirent* entry = readdir(directory)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(directory);
  return found;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The real path of gamePath inside `base`; names that try to leave it end up in its refused folder.
std::string ResolveUnder(const std::string& base, const std::string& gamePath) {
  std::string path = gamePath;
  for (char& c : path)
    if (c == '\\') c = '/';

  std::vector<std::string> parts;
  bool refused = path.empty() || path[0] == '/' ||
                 (path.size() >= 2 && path[1] == ':');          // "C:\..." names a drive, not the game folder
  size_t start = 0;
  while (!refused && start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") refused = true;
    else if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  if (refused || parts.empty()) {
    std::string leaf = path.substr(path.find_last_of('/') + 1);
    if (leaf.empty() || leaf == "." || leaf == "..") leaf = "nothing";
    return Join(Join(base, kRefusedFolder), leaf);
  }

  std::string result = base;
  bool matching = true;                           // once a component is missing, the rest is kept as written
  for (const std::string& part : parts) {
    const std::string name = matching && IsDirectory(result) ? MatchEntry(result, part) : part;
    result = Join(result, name);
    if (matching && !Exists(result)) matching = false;
  }
  return result;
}
}  // namespace

void SetRoot(const std::string& folder) { root = AbsoluteFolder(folder); }

std::string Root() {
  if (root.empty()) root = AbsoluteFolder(".");
  return root;
}

void SetPlayerFolder(const std::string& folder) { player = folder.empty() ? "" : AbsoluteFolder(folder); }

std::string PlayerFolder() { return player.empty() ? Root() : player; }

void SetLanguageFolder(const std::string& folder) { languageFolder = folder; }

std::string ResolvePath(const std::string& gamePath) {
  if (!languageFolder.empty()) {
    // Only a file the working folder ships in the language's folder: the player's files are never there.
    const std::string translated = ResolveUnder(Root(), languageFolder + "/" + gamePath);
    if (Exists(translated)) return translated;
  }
  const std::string own = ResolveUnder(PlayerFolder(), gamePath);
  if (PlayerFolder() == Root() || Exists(own)) return own;
  // Only what the installed game brings and the player has not made is read from the install; everything
  // else, new files included, belongs to the player.
  const std::string shipped = ResolveUnder(Root(), gamePath);
  return Exists(shipped) ? shipped : own;
}

bool FileExists(const std::string& gamePath) { return Exists(ResolvePath(gamePath)); }

bool DeleteFile(const std::string& gamePath) { return unlink(ResolvePath(gamePath).c_str()) == 0; }

}  // namespace platform
