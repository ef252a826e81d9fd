// The harness's JSON writer and the reading of game text as UTF-8.
#include "harness/json_writer.h"

#include <cmath>
#include <cstdio>

void JsonWriter::Indent() {
  text_ += '\n';
  text_.append(empty_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!empty_.empty()) {
    if (!empty_.back()) text_ += ',';
    empty_.back() = false;
    Indent();
  }
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  text_ += bracket;
  empty_.push_back(true);
}

void JsonWriter::Close(char bracket) {
  const bool wasEmpty = empty_.back();
  empty_.pop_back();
  if (!wasEmpty) Indent();
  text_ += bracket;
  if (empty_.empty()) text_ += '\n';
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  Quoted(key);
  text_ += ": ";
  afterKey_ = true;
}

void JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  Quoted(utf8);
}

void JsonWriter::Quoted(std::string_view utf8) {
  text_ += '"';
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': text_ += "\\\""; break;
      case '\\': text_ += "\\\\"; break;
      case '\n': text_ += "\\n"; break;
      case '\r': text_ += "\\r"; break;
      case '\t': text_ += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
          text_ += escaped;
        } else {
          text_ += static_cast<char>(c);
        }
    }
  }
  text_ += '"';
}

void JsonWriter::Int(int64_t value) {
  BeforeValue();
  text_ += std::to_string(value);
}

void JsonWriter::Number(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    text_ += "null";
    return;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%.17g", value);
  text_ += buffer;
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  text_ += "null";
}

std::string FontTextToUtf8(std::string_view fontText) {
  std::string out;
  auto cyrillic = [&out](unsigned codePoint) {      // U+0400 .. U+04FF: two bytes
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  };
  for (unsigned char c : fontText) {
    if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else if (c >= 0x80 && c <= 0x9F) cyrillic(0x410 + (c - 0x80));   // А .. Я
    else if (c >= 0xA0 && c <= 0xBF) cyrillic(0x430 + (c - 0xA0));   // а .. я (capital + 32)
    else if (c >= 0xE0 && c <= 0xEF) cyrillic(0x440 + (c - 0xE0));   // р .. я at CP866's codes
    else if (c == 0xF0) cyrillic(0x401);                             // Ё
    else if (c == 0xF1) cyrillic(0x451);                             // ё
    else out += '?';
  }
  return out;
}
