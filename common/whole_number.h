// Whole numbers written in decimal (or another base): the whole text is the number, within the bounds asked for, or it is refused.
// One reading for every command line, script, level file and address the programs take.
#pragma once

#include <charconv>
#include <concepts>
#include <limits>
#include <optional>
#include <string_view>

template <std::integral T>
std::optional<T> ParseWhole(std::string_view text, T low = std::numeric_limits<T>::min(),
                            T high = std::numeric_limits<T>::max(), int base = 10) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
  return value;
}
