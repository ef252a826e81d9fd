// Where the game finds its working folder and keeps the player's files: beside the executable in the build
// folder, or, for an installed game, read-only data under the install and the player's files in
// $XDG_DATA_HOME/quorvane (default ~/.local/share/quorvane).
#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"

namespace platform {
namespace {

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Normal(const std::string& path) {
  std::string text = std::filesystem::path(path).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::string PlayerDataHome(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG base directory rules say.
  if (xdgDataHome && xdgDataHome[0] == '/') return Normal(std::string(xdgDataHome) + "/quorvane");
  if (home && home[0] == '/') return Normal(std::string(home) + "/.local/share/quorvane");
  return "";
}

GameFolders ChooseGameFolders(const std::string& rootOption, const std::string& executableFolder,
                              const std::string& installedData, const std::string& playerHome) {
  GameFolders folders;
  if (!rootOption.empty()) {
    if (!IsFolder(rootOption)) {
      folders.Problem = "the working folder " + rootOption + " does not exist";
      return folders;
    }
    folders.Data = folders.Player = Normal(std::filesystem::absolute(rootOption).string());
    return folders;
  }
  // Beside the executable, as the build makes it: everything in one folder, the player's files included.
  if (!executableFolder.empty() && IsFolder(executableFolder + "/data")) {
    folders.Data = folders.Player = Normal(executableFolder);
    return folders;
  }
  if (!installedData.empty() && IsFolder(installedData + "/data")) {
    if (playerHome.empty()) {
      folders.Problem = "neither XDG_DATA_HOME nor HOME names a folder for the player's files";
      return folders;
    }
    folders.Data = Normal(installedData);
    folders.Player = playerHome;
    folders.Installed = true;
    return folders;
  }
  folders.Problem = "no data folder beside " + (executableFolder.empty() ? std::string("the game") : executableFolder) +
                    (installedData.empty() ? "" : " nor in " + Normal(installedData)) +
                    "; give the working folder with --root DIR";
  return folders;
}

std::string ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder = Normal(base);
  SDL_free(base);
  return folder;
}

bool MakePlayerFolder(const std::string& folder, std::string& reason) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(folder) / "data", error);
  if (error) {
    reason = "cannot create " + folder + "/data: " + error.message();
    return false;
  }
  return true;
}

GameFolders FindGameFolders(const std::string& rootOption, const std::string& installedData) {
  const std::string executable = ExecutableFolder();
  const std::string installed = executable.empty() ? "" : executable + "/" + installedData;
  return ChooseGameFolders(rootOption, executable, installed,
                           PlayerDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
}

}  // namespace platform
