// The sixteen kinds of bonus capsule, shared by the capsules, the bat (a sound for each kind caught) and the game
// (what each kind does).
#pragma once

#include <cstdint>

// Numbered as the bonus pack's rows and the bat's bonus sounds.
enum BonusKind : int32_t {
  bkTwoBalls = 1,                    // two extra balls
  bkBiggerBat,                       // the bat grows a size
  bkSmallerBat,                      // the bat shrinks a size (-150 points)
  bkFaster,                          // every ball faster
  bkSlower,                          // every ball slower
  bkExtraLife,                       // one more life, at most 99
  bkLoseLife,                        // one life less, or the game is over (-150 points)
  bkGun,                             // gun mode and 12 missiles
  bkArmour,                          // every ball armoured
  bkSticky,                          // the sticky bat
  bkMoreTime,                        // 15 more seconds on the level clock
  bkLessTime,                        // 15 seconds less (-150 points)
  bkPoints100,                       // 100 more points
  bkPoints500,                       // 500 more points
  bkDrone,                           // the drone for 30 seconds
  bkFloor,                           // the safety floor, good for one bounce
};
constexpr int kBonusKinds = bkFloor;
