// Where the arc of background 2 stands.
#include "play/background.h"

ScreenPoint ArcPosition(long double arcTime, long double arcTimeStart) {
  if (arcTimeStart == 0) return {0, 100}; // no level clock yet: nothing sensible to show
  const long double x = arcTime * 800 / arcTimeStart;
  return {x, 100 - (400 - x) * (400 - x) / 3000};
}
