// Per-address request windows.
#include "server/rate_limit.h"

#include <iterator>

bool TRateLimiter::Allow(const std::string& address, int64_t nowSeconds) {
  if (PerMinute <= 0) return true;
  const int64_t minute = nowSeconds / 60;
  std::lock_guard guard(Lock);
  // Past kForgetAbove addresses, every window not of the current minute is erased, leaving only
  // the addresses seen this minute.
  if (Windows.size() > kForgetAbove)
    for (auto it = Windows.begin(); it != Windows.end();)
      it = it->second.minute != minute ? Windows.erase(it) : std::next(it);
  Window& window = Windows[address];
  // A stale window restarts at zero; 61 s and 119 s share minute 1.
  if (window.minute != minute) window = {minute, 0};
  if (window.count >= PerMinute) return false;
  ++window.count;
  return true;
}
