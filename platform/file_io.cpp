// Whole-record reads and atomic rewrites of the game's small files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {
void (*beforeReplaceHook)(const std::string&) = nullptr;

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, const unsigned char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}
}  // namespace

bool ReadRecord(const std::string& gamePath, void* record, size_t size, std::string& reason) {
  const std::string path = ResolvePath(gamePath);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = Reason("cannot open it");
    return false;
  }
  size_t got = 0;
  auto* bytes = static_cast<unsigned char*>(record);
  while (got < size) {
    const ssize_t n = read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = Reason("cannot read it");
      close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got < size) {
    reason = "it holds " + std::to_string(got) + " bytes, fewer than the " + std::to_string(size) +
             " bytes it must have";
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& gamePath, const void* bytes, size_t size, std::string& reason) {
  // The new contents go to a temporary file beside the old one, reach the disk, and only then take its
  // name in one rename: a crash or a full disk leaves either the old file or the new one, never a part.
  const std::string path = ResolvePath(gamePath);
  const std::string temporary = path + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = Reason("cannot create " + temporary);
    return false;
  }
  if (!WriteAll(fd, static_cast<const unsigned char*>(bytes), size) || fsync(fd) != 0) {
    reason = Reason("cannot write it");
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  if (close(fd) != 0) {
    reason = Reason("cannot write it");
    unlink(temporary.c_str());
    return false;
  }
  if (beforeReplaceHook) beforeReplaceHook(path);
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    reason = Reason("cannot replace it");
    unlink(temporary.c_str());
    return false;
  }
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {                              // makes the rename itself durable
    fsync(folder);
    close(folder);
  }
  return true;
}

void SetBeforeReplaceHook(void (*hook)(const std::string& realPath)) { beforeReplaceHook = hook; }

}  // namespace platform
