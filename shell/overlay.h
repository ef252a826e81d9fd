// The play overlay: score, lives, ammo, speed, level and the level clock printed over the field.
#pragma once

#include <cstdint>
#include <string>

void DrawPlayOverlay();

// The rules, as plain functions.
std::string OverlayClockText(long double seconds); // 65.7 -> "01:05", -7.2 -> "-00:07"
float OverlayScoreX(const std::string& scoreText); // 5 - 0.35 * length
