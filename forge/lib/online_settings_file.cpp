// data/online.ini: where the game sends new records, with the defaults that the score server of server/ uses.
#include "forge/lib/online_settings_file.h"

#include "forge/lib/output.h"
#include "online/payload.h"

namespace forge {

std::string OnlineSettingsText() {
  return "# Sending new records to a score server (quorvane-scores, see the README).\n"
         "# ScoreServer: the server's address, http:// or https://, host and port.\n"
         "# ScoreKey and SymbolAlphabet must be the ones the server was started with\n"
         "# (its --key and --alphabet): one character, and 32 distinct characters.\n"
         "ScoreServer=" + std::string(kDefaultScoreServer) + "\n" +
         "ScoreKey=" + std::string(1, kDefaultScoreKey) + "\n" +
         "SymbolAlphabet=" + std::string(kDefaultSymbolAlphabet) + "\n";
}

bool MakeOnlineSettings(const std::string& outDir, std::string& error) {
  return WriteText(outDir + "/data/online.ini", OnlineSettingsText(), error);
}

}  // namespace forge
