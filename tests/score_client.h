// A score sent the way the game sends it, for the tests and the benchmark that load the real score server.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <string>

#include "online/payload.h"

// The game's two requests (the version request for a token, then the score with it); true when the server
// acknowledged the score. `name` and `addText` in the fonts' code.
inline bool SubmitScore(httplib::Client& client, const std::string& name, int64_t score, const std::string& addText) {
  auto version = client.Get("/cgi/version.pl?version&prg=Quorvane");
  if (!version || version->status != 200) return false;
  const TScorePayload fields{name, score, kDefaultScoreKey, TokenFromReply(version->body), addText};
  auto stored = client.Get("/cgi/version.pl?hs&prg=Quorvane&inf=" +
                           PercentEncode(EncodePayload(BuildPayload(fields), kDefaultSymbolAlphabet)));
  return stored && stored->status == 200;
}
