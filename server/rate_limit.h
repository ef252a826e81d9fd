// Requests per client address per minute: a fixed one-minute window per address.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class TRateLimiter {
public:
  explicit TRateLimiter(int perMinute) : PerMinute(perMinute) {}
  // True when the address may make one more request in the minute of `nowSeconds`; 0 per minute allows all.
  bool Allow(const std::string& address, int64_t nowSeconds);

private:
  struct Window { int64_t minute; int count; };
  static constexpr size_t kForgetAbove = 100000;     // addresses kept before old windows are dropped
  int PerMinute;
  std::mutex Lock;
  std::unordered_map<std::string, Window> Windows;
};
