// A log line that can repeat many times a second (a database outage under load) is written at most once per
// period, with the count of those held back since.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

class TLogThrottle {
public:
  explicit TLogThrottle(std::chrono::steady_clock::duration period) : Period(period) {}
  // -1: hold this line back. Otherwise write it, adding how many were held back before it (0: none).
  int64_t Admit() {
    std::lock_guard guard(Lock);
    const auto now = std::chrono::steady_clock::now();
    if (Written && now - Last < Period) {
      ++HeldBack;
      return -1;
    }
    Written = true;
    Last = now;
    const int64_t held = HeldBack;
    HeldBack = 0;
    return held;
  }

private:
  const std::chrono::steady_clock::duration Period;
  std::mutex Lock;
  std::chrono::steady_clock::time_point Last;
  bool Written = false;
  int64_t HeldBack = 0;
};
