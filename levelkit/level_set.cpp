// Level sets: the folder's names, set.ini, and the compiling of its levels with the build's checks.
#include "levelkit/level_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace levelkit {
namespace {

// Strips spaces and tabs from both ends but a carriage return only from the end, so a line ending
// in "\r\n" loses its "\r": " a b \r" gives "a b".
std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

// Cuts UTF-8 text to at most `most` bytes without splitting a character; control characters become spaces.
std::string Cut(std::string text, size_t most) {
  // Control bytes become spaces before the length test, so the byte count is unchanged; bytes 0x80
  // and above pass as they are, which keeps UTF-8 sequences whole.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  if (text.size() <= most) return text;
  // end starts on the first byte to drop and steps back over continuation bytes (10xxxxxx) to a
  // lead byte, dropping that character whole: "ab", a two-byte letter, "c" with most = 3 has a
  // continuation byte at index 3, so end falls to 2 and "ab" is kept.
  size_t end = most;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

bool IsSetName(const std::string& name) {
  if (name.empty() || name.size() > kLongestSetName || name[0] == '-') return false;
  // Only ASCII ranges pass, so any byte of a UTF-8 letter makes the name fail.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

int LevelNumberOfFile(const std::string& fileName) {
  // Exactly two digits before ".txt": "7.txt" and "007.txt" give 0, and so does "00.txt", which
  // makes 0 mean "no level file".
  if (fileName.size() != 6 || fileName.compare(2, 4, ".txt") != 0) return 0;
  if (fileName[0] < '0' || fileName[0] > '9' || fileName[1] < '0' || fileName[1] > '9') return 0;
  return (fileName[0] - '0') * 10 + (fileName[1] - '0');
}

std::string LevelFileName(int number) {
  // Only the last two decimal digits are used: 7 gives "07.txt", 100 gives "00.txt".
  return std::string{static_cast<char>('0' + number / 10 % 10), static_cast<char>('0' + number % 10)} + ".txt";
}

SetInfo ParseSetIni(const std::string& text, std::vector<std::string>& messages) {
  SetInfo info;
  size_t at = 0;
  int lineNo = 0;
  // The <= reads a last line without a newline; text ending in '\n', or empty text, also yields
  // one empty line, which is skipped as blank.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(std::string_view(text).substr(at, end - at));
    ++lineNo;
    at = end + 1;
    // Lines are trimmed first, so an indented '#' or ';' still marks a comment.
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const size_t eq = line.find('=');
    // A line without '=' gets an empty key, which matches none and takes the skip message; for a
    // repeated key the later line wins.
    const std::string key = eq == std::string::npos ? std::string() : Trimmed(std::string_view(line).substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : Trimmed(std::string_view(line).substr(eq + 1));
    if (key == "title") info.Title = Cut(value, kLongestSetText);
    else if (key == "author") info.Author = Cut(value, kLongestSetText);
    else if (key == "description") info.Description = Cut(value, kLongestSetText);
    else messages.push_back("set.ini:" + std::to_string(lineNo) + ": not title=, author= or description=; skipped");
  }
  return info;
}

bool ReadSourceFile(const std::string& path, size_t cap, std::string& text, std::string& error) {
  // O_NOFOLLOW and O_NONBLOCK: a link is not followed, a pipe or device in a level's place does not block.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot be opened";
    return false;
  }
  struct stat st {};
  // Type and size come from fstat on the open descriptor, so the file tested is the one read.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) error = "is not a plain file";
  else if (static_cast<uint64_t>(st.st_size) > cap) {
    ok = false;
    error = "is larger than " + std::to_string(cap / 1024) + " KiB";
  }
  if (ok) {
    text.assign(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // A read that returns 0 or fails ends the loop; resize then keeps only the bytes that arrived.
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  return ok;
}

bool SetLevelFiles(const std::string& folder, std::vector<std::string>& fileNames, std::string& error) {
  fileNames.clear();
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  // increment(ec) reports a failure in ec instead of throwing; the loop ends and the function
  // returns false.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (LevelNumberOfFile(name) == 0) continue;
    std::error_code statError;
    // symlink_status does not follow links, so a link named 03.txt is left out like any other
    // non-file.
    if (!std::filesystem::is_regular_file(it->symlink_status(statError)) || statError) continue;
    fileNames.push_back(name);
  }
  if (ec) {
    error = "the folder cannot be read: " + ec.message();
    return false;
  }
  // Two-digit names sort as text in level order: "02.txt" before "10.txt".
  std::sort(fileNames.begin(), fileNames.end());
  return true;
}

CompiledSet CompileSet(const std::string& folder) {
  CompiledSet set;
  set.Folder = std::filesystem::path(folder).lexically_normal().filename().string();
  // A folder given as "levels/mine/" keeps its trailing separator and has an empty filename; the
  // parent path "levels/mine" then gives "mine".
  if (set.Folder.empty()) set.Folder = std::filesystem::path(folder).lexically_normal().parent_path().filename().string();

  std::string text, why;
  const std::string ini = (std::filesystem::path(folder) / "set.ini").string();
  std::error_code ec;
  // Any entry named set.ini, even a link or a folder, is handed to ReadSourceFile, which rejects
  // what is not a plain file with a note.
  if (std::filesystem::symlink_status(ini, ec).type() != std::filesystem::file_type::not_found) {
    // A faulty set.ini costs only its lines: the levels still count.
    if (ReadSourceFile(ini, kLargestSetIni, text, why)) set.Info = ParseSetIni(text, set.Notes);
    else set.Notes.push_back("set.ini " + why + "; it is not read");
  }
  if (set.Info.Title.empty()) set.Info.Title = Cut(set.Folder, kLongestSetText);

  std::vector<std::string> files;
  if (!SetLevelFiles(folder, files, why)) {
    set.Error = why;
    return set;
  }
  if (files.empty()) {
    set.Error = "no levels: the set needs 01.txt, 02.txt, ...";
    return set;
  }
  std::vector<LevelSource> levels;
  for (size_t i = 0; i < files.size(); ++i) {
    const int expected = static_cast<int>(i) + 1;
    // Sorted files must match their positions from 01: with 01, 02, 04 the check fails at i = 2
    // and names 03.txt as missing.
    if (LevelNumberOfFile(files[i]) != expected) {
      set.Error = LevelFileName(expected) + ":1: level " + std::to_string(expected) +
                  " is missing (the levels are numbered 01.txt, 02.txt, ... without a gap)";
      return set;
    }
    if (expected > kMostLevelsInSet) break;
    if (!ReadSourceFile((std::filesystem::path(folder) / files[i]).string(), kLargestLevelSource, text, why)) {
      set.Error = files[i] + ":1: the file " + why;
      return set;
    }
    LevelSource level;
    // Both calls write their "file:line: reason" straight into set.Error; the first failing level
    // ends the compile and nothing is encoded.
    if (!ParseLevel(text, files[i], level, set.Error) || !CheckLevelPlayable(level, set.Error)) return set;
    levels.push_back(std::move(level));
  }
  // Cleared whatever the calls above left in it, so an empty Error always means the set compiled.
  set.Error.clear();
  set.LevelCount = static_cast<int>(levels.size());
  set.LevelsDat = EncodeLevelsDat(levels);
  set.DynamicDat = EncodeDynamicDat(levels);
  return set;
}

}  // namespace levelkit
