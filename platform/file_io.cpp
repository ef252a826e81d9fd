// Reading game files (regular files only, each up to a cap), whole-record reads and atomic rewrites of the
// game's small files.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {
void (*beforeReplaceHook)(const std::string&) = nullptr;

// A save writes "<name>.new-XXXXXX" beside the file; older versions of the game wrote "<name>.new".
constexpr const char* kTemporaryMark = ".new";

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

std::string LeafOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

bool IsOurTemporary(const std::string& entry, const std::string& leaf) {
  const std::string stem = leaf + kTemporaryMark;
  return entry == stem || (entry.size() == stem.size() + 7 && entry.compare(0, stem.size() + 1, stem + "-") == 0);
}
}  // namespace

// ---- Regular files -----------------------------------------------------------------------------------------

RegularFile::~RegularFile() {
  if (fd >= 0) close(fd);
}

bool RegularFile::Open(const std::string& realPath, std::string* reason) {
  // O_NONBLOCK: opening a pipe must not wait for a writer; a regular file ignores the flag.
  fd = open(realPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (reason) *reason = Reason("cannot open it");
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (reason) *reason = "it is not a regular file";
    close(fd);
    fd = -1;
    return false;
  }
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

bool RegularFile::ReadAt(uint64_t offset, void* into, size_t count) const {
  if (fd < 0 || offset > size || count > size - offset) return false;
  auto* bytes = static_cast<unsigned char*>(into);
  size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(fd, bytes + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;                     // an error, or the file shrank under us
    got += static_cast<size_t>(n);
  }
  return true;
}

bool ReadGameFile(const std::string& realPath, size_t cap, std::vector<uint8_t>& bytes, std::string* reason) {
  bytes.clear();
  RegularFile file;
  if (!file.Open(realPath, reason)) return false;
  if (file.Size() > cap) {
    if (reason) *reason = "it holds " + std::to_string(file.Size()) + " bytes, more than the " + std::to_string(cap) +
                          " bytes such a file may have";
    return false;
  }
  bytes.resize(static_cast<size_t>(file.Size()));
  if (!file.ReadAt(0, bytes.data(), bytes.size())) {
    if (reason) *reason = Reason("cannot read it");
    bytes.clear();
    return false;
  }
  return true;
}

// ---- Saved records -------------------------------------------------------------------------------------------

bool ReadRecord(const std::string& gamePath, void* record, size_t size, std::string& reason) {
  RegularFile file;
  if (!file.Open(ResolvePath(gamePath), &reason)) return false;
  if (file.Size() < size) {
    reason = "it holds " + std::to_string(file.Size()) + " bytes, fewer than the " + std::to_string(size) +
             " bytes it must have";
    return false;
  }
  if (!file.ReadAt(0, record, size)) {
    reason = Reason("cannot read it");
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& gamePath, const void* bytes, size_t size, std::string& reason) {
  // The new contents go to a temporary file beside the old one, reach the disk, and only then take its
  // name in one rename: a crash or a full disk leaves either the old file or the new one, never a part.
  // The temporary gets a fresh name and is created exclusively, so a link or a file planted under a
  // temporary name is never written through or reused.
  const std::string path = ResolvePath(gamePath);
  std::string temporary = path + kTemporaryMark + "-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    reason = Reason("cannot create a file in " + FolderOf(path));
    return false;
  }
  fchmod(fd, 0644);                               // mkostemp makes it private; a saved file is not secret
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

void RemoveStaleTemporaries(const std::string& gamePath) {
  // Only names our own saves make are touched; unlink removes a planted link itself, never what it names.
  const std::string path = ResolvePath(gamePath);
  const std::string folder = FolderOf(path), leaf = LeafOf(path);
  DIR* directory = opendir(folder.c_str());
  if (!directory) return;
  while (dirent* entry = readdir(directory)) {
    if (IsOurTemporary(entry->d_name, leaf)) unlinkat(dirfd(directory), entry->d_name, 0);
  }
  closedir(directory);
}

}  // namespace platform
