// The line rules of the closing screen's description, and the screen's small rules.
#include "promo/share_config.h"

#include <cmath>
#include <limits>

#include "platform/platform.h"

// The whole text is kept and read forward only; `next_` starts at 0, so a fresh object reads the
// first line.
TConfigLines::TConfigLines(std::string text) : text_(std::move(text)) {}

std::string TConfigLines::ReadText() {
  // Once `Valid` is false, or the text is used up, every read returns "" and leaves `Valid` false,
  // so a short file fails all later reads instead of misreading them.
  if (!Valid || AtEnd()) {
    Valid = false;
    return {};
  }
  size_t end = text_.find('\n', next_);
  if (end == std::string::npos) end = text_.size();
  std::string line = text_.substr(next_, end - next_);
  // For a last line without a newline, `end` is the text size and `next_` goes one past it, which
  // `AtEnd` still counts as the end.
  next_ = end + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();   // a file written on Windows
  // Only spaces at the front are stripped; a line of spaces alone reads as "".
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first);
}

std::vector<int32_t> TConfigLines::ReadNumbers(int count) {
  std::vector<int32_t> numbers;
  const std::string line = ReadText();
  // The vector still holds `count` entries on failure, zeros for bad ones, so callers may index it
  // at once.
  if (!ParseNumberLine(line, count, numbers)) Valid = false;
  return numbers;
}

std::string TConfigLines::ReadFile() {
  std::string file = ReadText();
  // The working folder's own files only: a name that leaves it ("..", an absolute path) is not there.
  if (file.empty() || !platform::FileExists(file)) Valid = false;
  return file;
}

bool ParseConfigNumber(const std::string& token, int32_t& value) {
  value = 0;
  size_t i = 0;
  bool negative = false;
  // A sign alone, such as "-", leaves `i` at the end and is refused on the next line.
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  if (i == token.size()) return false;
  int64_t magnitude = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return false;
    magnitude = magnitude * 10 + (token[i] - '0');
    // The limit is the 32-bit maximum + 1 so that "-2147483648" fits; checking after each digit
    // keeps `magnitude` far below the 64-bit limit.
    if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  // "+2147483648" gets this far and is refused here; only its negative fits 32 bits.
  if (signedValue > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(signedValue);
  return true;
}

bool ParseNumberLine(const std::string& line, int count, std::vector<int32_t>& numbers) {
  // Sized before anything can fail, so an empty line still yields `count` zeros.
  numbers.assign(static_cast<size_t>(count < 0 ? 0 : count), 0);
  if (line.empty()) return false;
  bool ok = true;
  size_t start = 0;
  for (int i = 0; i < count; ++i) {
    // After the last space `start` passes the line's size, so any further number reads as empty
    // and fails; "1  2" fails too, at the empty token between the spaces.
    size_t end = start <= line.size() ? line.find(' ', start) : std::string::npos;
    if (end == std::string::npos) end = line.size();
    // Past the end of the line the numbers are missing: empty, like one between two spaces.
    const std::string token = start <= line.size() ? line.substr(start, end - start) : std::string();
    if (!ParseConfigNumber(token, numbers[i])) ok = false;
    start = end + 1;
  }
  return ok;
}

bool PointerOver(const PictureRect& rect, int32_t px, int32_t py) {
  const int64_t x = px, y = py;
  // 64-bit sums keep X + W from overflowing; the edges count, so {10, 10, 20, 20} is hit at x =
  // 30.
  return rect.X <= x && x <= int64_t{rect.X} + rect.W && rect.Y <= y && y <= int64_t{rect.Y} + rect.H;
}

// Example: 2.3 seconds left shows 3, 0.5 shows 1.
int32_t CountdownShown(long double countdown) { return static_cast<int32_t>(std::trunc(countdown + 1)); }

// Example: a normal height of 50 gives 20.
int32_t DefaultTextSize(int32_t exitNormalHeight) { return static_cast<int32_t>(std::trunc(exitNormalHeight * 0.4)); }
