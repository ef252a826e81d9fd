// "data\online.ini", the score server's settings, as the game reads them at its first sending, and what a
// usable file leads to: the addresses of a submission and a payload the score server accepts with the same
// settings.
#include <string>

#include "fuzz_support.h"
#include "online/conn_thread.h"
#include "online/online_settings.h"
#include "online/payload.h"
#include "platform/platform.h"
#include "server/score_checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetRoot(fuzz::Scratch().string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TOnlineSettings settings = ParseOnlineSettings(text, "data/online.ini");

  // Read from the working folder, the same bytes give the same settings.
  fuzz::WriteFile(fuzz::Scratch() / "data" / "online.ini", data, size);
  const TOnlineSettings loaded = LoadOnlineSettings();
  if (loaded.ScoreServer != settings.ScoreServer || loaded.ScoreKey != settings.ScoreKey ||
      loaded.SymbolAlphabet != settings.SymbolAlphabet || loaded.Problem != settings.Problem)
    __builtin_trap();

  if (!settings.Problem.empty()) {
    if (!settings.Problem.starts_with("data/online.ini, line ")) __builtin_trap();   // names the file and line
    return 0;
  }
  if (!ServerAddressProblem(settings.ScoreServer).empty() || !AlphabetProblem(settings.SymbolAlphabet).empty())
    __builtin_trap();
  if (settings.ScoreServer.ends_with('/')) __builtin_trap();
  for (const std::string& url : {VersionRequestUrl(settings), OnlineTableUrl(settings)})
    if (!url.starts_with(settings.ScoreServer + "/cgi/version.pl?")) __builtin_trap();

  // A record sent with these settings is one the server, started with the same key and alphabet, accepts.
  TScorePayload payload;
  payload.Name = "\x88\x82\x80\x8D";
  payload.Score = 12345;
  payload.Key = settings.ScoreKey;
  payload.Token = "0123456789abcdef0123456789abcdef";
  const std::string symbols = EncodePayload(BuildPayload(payload), settings.SymbolAlphabet);
  const TSubmissionCheck check = CheckSubmission(symbols, settings.ScoreKey, settings.SymbolAlphabet);
  if (!check.Ok || check.Entry.Name != payload.Name || check.Entry.Score != payload.Score) __builtin_trap();
  return 0;
}
