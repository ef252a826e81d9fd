// The desktop icon of the installed game, in the hicolor theme's layout.
#pragma once

#include <string>

namespace forge {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Writes folder/hicolor/NxN/apps/quorvane.png for every size; false (and why) when a file cannot be written.
bool MakeIcons(const std::string& folder, std::string& error);

}  // namespace forge
