// A small JSON writer for the harness's state dump: objects, arrays, strings, numbers, booleans.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/game_text.h"

class JsonWriter {
public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);            // inside an object, before each value
  void String(std::string_view utf8);
  void Int(int64_t value);
  void Number(double value);                 // not-a-number and infinities are written as null
  void Bool(bool value);
  void Null();

  // A key and its value in one call.
  void Field(std::string_view key, std::string_view value) { Key(key); String(value); }
  void Field(std::string_view key, const char* value) { Key(key); String(value); }
  void Field(std::string_view key, int64_t value) { Key(key); Int(value); }
  void Field(std::string_view key, int value) { Key(key); Int(value); }
  void Field(std::string_view key, unsigned value) { Key(key); Int(value); }
  void Field(std::string_view key, double value) { Key(key); Number(value); }
  void Field(std::string_view key, long double value) { Key(key); Number(static_cast<double>(value)); }
  void Field(std::string_view key, float value) { Key(key); Number(value); }
  void Field(std::string_view key, bool value) { Key(key); Bool(value); }

  const std::string& Text() const { return text_; }

private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void Indent();
  void Quoted(std::string_view utf8);

  std::string text_;
  std::vector<bool> empty_;                  // per open container: nothing written in it yet
  bool afterKey_ = false;
};

// Game text as UTF-8 in the dumps; bytes with no letter become '?'.
inline std::string FontTextToUtf8(std::string_view fontText) { return FontTextToUtf8(fontText, "?"); }
