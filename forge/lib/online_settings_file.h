// The score server settings file of the working folder.
#pragma once

#include <string>

namespace forge {

std::string OnlineSettingsText();
bool MakeOnlineSettings(const std::string& outDir, std::string& error);

}  // namespace forge
