// Reading "wdata\config.ini", the description of the closing screen: its line rules as plain functions over
// the file's text, and the small rules of the screen (hover, countdown, text size) that tests call directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture's rectangle in screen pixels of the 800 x 600 picture, top-left corner and size.
struct PictureRect {
  int32_t X = 0, Y = 0, W = 0, H = 0;
};

// The lines of the file one after another, as the screen reads them. Once anything was wrong (`Valid` false)
// every later line reads as empty, and reading past the end does the same.
class TConfigLines {
public:
  explicit TConfigLines(std::string text);

  bool Valid = true;

  std::string ReadText();                          // leading spaces removed; "" (and Valid false) past the end
  std::vector<int32_t> ReadNumbers(int count);     // `count` integers separated by single spaces; 0 for a bad one
  std::string ReadFile();                          // a text line naming a file that must exist in the working folder
  bool AtEnd() const { return next_ >= text_.size(); }

private:
  std::string text_;
  size_t next_ = 0;                                // where the next line starts
};

// One number of a number line: an optional sign and decimal digits that fit 32 bits; false otherwise.
bool ParseConfigNumber(const std::string& token, int32_t& value);
// The first `count` numbers of a line separated by single spaces (anything after them is ignored); a missing or
// unconvertible number counts as 0 and makes the answer false.
bool ParseNumberLine(const std::string& line, int count, std::vector<int32_t>& numbers);

// The pointer over a picture, its edges included.
bool PointerOver(const PictureRect& rect, int32_t px, int32_t py);
// The countdown's number as shown: the integer part of the seconds left + 1.
int32_t CountdownShown(long double countdown);
// The countdown's text size when the file gives none: 0.4 of the exit button's normal height.
int32_t DefaultTextSize(int32_t exitNormalHeight);
