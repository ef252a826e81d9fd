/*
 * Reads the harness's command line into HarnessOptions with CLI11, each option writing straight
 * into the struct or through a callback as it is parsed. Every file and folder except --root is
 * made absolute at once, before main changes into the working folder. Repeatable N:FILE options
 * fill maps keyed by frame, and cli::Parse decides whether the harness goes on or ends.
 */
#include "harness/command_line.h"

#include <filesystem>

#include "common/command_line.h"
#include "core/language.h"

namespace {
// lexically_normal drops "." and ".." without touching the disk: "a/./b/../c" from /w becomes
// /w/a/c.
std::string Absolute(const std::string& path) { return std::filesystem::absolute(path).lexically_normal().string(); }

// FRAME:FILE into `to[FRAME]`, FILE made absolute.
void AddAtFrame(const std::string& text, const char* example,
                std::map<int, std::vector<std::string>>& to) {
  // Splits at the first colon only, so later colons stay in the file name.
  const size_t colon = text.find(':');
  const std::optional<int> frame =
      colon == std::string::npos ? std::nullopt : ParseWhole<int>(std::string_view(text).substr(0, colon), 1, 100000000);
  // Refuses "x.png" (no colon), "0:x.png" (frames start at 1) and "12:" (no file).
  if (!frame || colon + 1 == text.size())
    throw CLI::ValidationError("\"" + text + "\" is not " + example + " (N a frame from 1)");
  // "12:out.png" appends the absolute out.png to to[12]; several files for one frame are all kept.
  to[*frame].push_back(Absolute(text.substr(colon + 1)));
}
}  // namespace

std::optional<int> ReadHarnessOptions(int argc, char** argv, HarnessOptions& options) {
  CLI::App app("Runs the game headless and deterministically: a fake clock, a fixed seed, scripted input;\n"
               "takes pictures of chosen frames and dumps the game's state.",
               "quorvane-harness");
  cli::Prepare(app);
  HarnessOptions& o = options;
  // Kept as typed; main makes it absolute when it enters the folder.
  app.add_option("--root", o.root, "the working folder to play from (default: the current folder)")->type_name("DIR");
  // The callback also sets seeded, so an explicit --seed 0 is told apart from no seed; the comma
  // joins both assignments in one statement.
  cli::AddWhole<uint32_t>(app, "--seed", 0, 4294967295u, [&](uint32_t seed) { o.seeded = true, o.seed = seed; },
                          "the fixed random seed");
  cli::AddWhole(app, "--frames", o.frames, 1, 100000000, "frames to run (default 300)");
  // Each step adds 13 ms to the fake clock, so the maximum of 76 is 988 ms per frame. A step of 0
  // leaves the clock standing still.
  cli::AddWhole(app, "--step", o.step, 0, 76, "the fake clock's step per frame, in 13 ms units (default 1)");
  app.add_option_function<std::string>("--script", [&](const std::string& f) { o.script = Absolute(f); },
                                       "the input script: FRAME key|mouse|pad|close|terminate ... per line")
      ->type_name("FILE");
  app.add_option_function<std::string>("--state", [&](const std::string& f) { o.state = Absolute(f); },
                                       "where the state is dumped at the end")
      ->type_name("FILE.json");
  // TakeAll keeps every repeat, and each() runs AddAtFrame once per value; its ValidationError is
  // reported as a refusal.
  app.add_option("--shot", "a picture of frame N (repeatable)")
      ->type_name("N:FILE.png")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->each([&](const std::string& shot) { AddAtFrame(shot, "N:FILE.png", o.shots); });
  app.add_option("--state-at", "the state dumped after frame N (repeatable)")
      ->type_name("N:FILE.json")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->each([&](const std::string& at) { AddAtFrame(at, "N:FILE.json", o.states); });
  app.add_flag("--live-sending", o.liveSending, "send records to the score server as they happen");
  app.add_option_function<std::string>("--replay", [&](const std::string& f) { o.replay = Absolute(f); },
                                        "play a replay back; it says when the run ends")
      ->type_name("FILE");
  app.add_option_function<std::string>("--watch", [&](const std::string& f) { o.watch = Absolute(f); },
                                       "watch a replay as the game watches it; the run ends with it")
      ->type_name("FILE");
  app.add_option_function<std::string>("--player", [&](const std::string& d) { o.player = Absolute(d); },
                                        "keep the player's files (settings, records, replays) in DIR/data")
      ->type_name("DIR");
  app.add_option_function<std::string>("--levels", [&](const std::string& d) { o.levels = Absolute(d); },
                                        "play the level set in DIR for the run (no set panel); a set that fails "
                                        "the level checks is refused with its first error (status 2)")
      ->type_name("DIR");
  // needs() makes the parser refuse --play given without --levels.
  app.add_flag("--play", o.play, "with --levels: a new game of the set starts at once, as the game's --play")
      ->needs("--levels");
  app.add_option("--lang", o.language, "the language the game speaks (default ru)")
      ->type_name("CODE")
      ->check(std::function<std::string(const std::string&)>([](const std::string& code) {
        // An empty string accepts the code; any other string is the refusal shown.
        return SpeaksLanguage(code) ? std::string() : "needs a language of the game: " + SpokenLanguages();
      }));
  cli::AddWindowSize(app, "--window", o.windowWidth, o.windowHeight, 320, 240, 8192,
                     "the window's client size on a roomy simulated desktop; the picture is scaled to fit it and the "
                     "script's pointer places are in it (default: the game's own 800x600)");
  // nullopt means go on; a status means help or an error was printed and the harness should end
  // with it.
  return cli::Parse(app, argc, argv);
}
