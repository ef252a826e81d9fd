/*
 * Turns the game's arguments into a GameCommandLine. ReadCommandLine registers each option with
 * CLI11, binding it straight to a field of `line` and adding its checks, then leaves parsing and
 * the exit status to cli::Parse. Fields whose options are absent keep the defaults set in the
 * struct.
 */
#include "app/command_line.h"

#include "common/command_line.h"
#include "core/language.h"

std::optional<int> ReadCommandLine(int argc, char** argv, GameCommandLine& line,
                                   const std::function<std::string(const std::string& root)>& folders) {
  CLI::App app("Quorvane, a ball-and-bat arcade game.", "quorvane");
  cli::Prepare(app);
  // An empty DIR is refused here so that an empty `root` can go on meaning "not given".
  app.add_option("--root", line.root,
                 "play from the working folder DIR (its data/, sound/ and wdata/); the settings, records and boss "
                 "snapshot are kept in DIR/data too")
      ->type_name("DIR")
      ->check([](const std::string& dir) { return dir.empty() ? std::string("needs a folder") : std::string(); });
  app.add_option("--lang", line.language,
                 "speak this language for this run (" + SpokenLanguages() +
                     "); without it the language preference of data/preferences.ini, else the system's (LC_ALL, "
                     "LC_MESSAGES, LANG)")
      ->type_name("CODE")
      ->check(std::function<std::string(const std::string&)>([](const std::string& code) {
        // The check returns an empty string to accept a code; any other text is the refusal CLI11
        // prints.
        return SpeaksLanguage(code) ? std::string() : "needs a language of the game: " + SpokenLanguages();
      }));
  // The width and height are both checked against the bounds 320, 240 and 16384.
  cli::AddWindowSize(app, "--window", line.windowWidth, line.windowHeight, 320, 240, 16384,
                     "open the window with a client area of W x H pixels (the picture is scaled to fit it)");
  // With neither flag given, `windowed` stays -1. The two flags exclude each other, so a run never
  // gives both.
  CLI::Option* fullscreen = app.add_flag_callback("--fullscreen", [&line] { line.windowed = 0; }, "play full screen");
  app.add_flag_callback("--windowed", [&line] { line.windowed = 1; },
                        "play in a window; --window, --fullscreen and --windowed hold for this run only and are not "
                        "saved")
      ->excludes(fullscreen);
  // A bare --watch is the desktop entry's "--watch %f" started without a file: a plain start.
  CLI::Option* watch =
      app.add_option("--watch", line.watch,
                     "watch the replay of a game, then end; nothing of yours is changed. While watching: P or Space "
                     "pause, Right or F doubles the speed (up to 8x), Left halves it, Esc leaves")
          ->type_name("FILE.qrp")
          ->expected(0, 1);
  // AddWhole bounds the value to 1..8 and IsMember narrows it further: for example, 3 passes the
  // range but is refused.
  cli::AddWhole(app, "--speed", line.speed, 1, 8, "the speed a watch starts at: 1, 2, 4 or 8")
      ->check(CLI::IsMember(std::vector<std::string>{"1", "2", "4", "8"}))
      ->needs(watch)
      ->type_name("N");
  app.add_option("--levels", line.levels,
                 "play the level set in DIR (level sources 01.txt, 02.txt, ... and an optional set.ini) for this "
                 "run; a set that fails the level checks is refused with its first error (status 2)")
      ->type_name("DIR")
      ->check([](const std::string& dir) { return dir.empty() ? std::string("needs a folder") : std::string(); });
  app.add_flag("--play", line.play,
               "with --levels: start a new game of the set at once, without the menu (the level editor plays a "
               "level this way)")
      ->needs("--levels");
  app.add_flag("--version", line.version, "print the version and exit");
  // The lambda holds `line` by reference and reads `line.root` only when the footer text is built,
  // not here.
  app.footer([&] {
    return folders(line.root) +
           "\nSignals: SIGUSR1 brings a hidden game back (after the boss key), SIGUSR2 makes a hidden game quit,\n"
           "SIGTERM and SIGINT end the game cleanly.  Example: kill -USR1 $(pidof quorvane)";
  });
  return cli::Parse(app, argc, argv);
}
