// The harness's JSON writer.
#include "harness/json_writer.h"

#include <cmath>
#include <cstdio>

// Starts a new line indented two spaces per open container, so it must be called only after empty_
// holds the current depth: with an object open inside an array, empty_ has two entries and the
// line gets four spaces.
void JsonWriter::Indent() {
  text_ += '\n';
  text_.append(empty_.size() * 2, ' ');
}

// A value right after Key stays on the key's line, so only the flag is cleared. Otherwise, inside
// a container, a comma goes before every element but the first, and each element starts its own
// line; at top level nothing is written.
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

// An empty container closes on its opener's line as "{}" or "[]". A filled one closes on a new
// line at the parent's depth, because the entry is popped before Indent. Closing the outermost
// container ends the text with a newline. This needs a matching Open, since back() on an empty
// vector is undefined.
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

// Goes through BeforeValue, so the comma and the new line come before the key; afterKey_ then
// keeps its value on the same line.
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
  // JSON has no literal for NaN or infinity.
  if (!std::isfinite(value)) {
    text_ += "null";
    return;
  }
  char buffer[32];
  // Seventeen significant digits are enough to read any double back exactly, so 0.1 is written as
  // 0.10000000000000001.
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
