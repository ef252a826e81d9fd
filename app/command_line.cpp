#include "app/command_line.h"

#include "common/command_line.h"

std::optional<int> ReadCommandLine(int argc, char** argv, GameCommandLine& line,
                                   const std::function<std::string(const std::string& root)>& folders) {
  CLI::App app("Quorvane, a ball-and-bat arcade game.", "quorvane");
  cli::Prepare(app);
  app.add_option("--root", line.root,
                 "play from the working folder DIR (its data/, sound/ and wdata/); the settings, records and boss "
                 "snapshot are kept in DIR/data too")
      ->type_name("DIR")
      ->check([](const std::string& dir) { return dir.empty() ? std::string("needs a folder") : std::string(); });
  app.add_flag("--version", line.version, "print the version and exit");
  app.footer([&] {
    return folders(line.root) +
           "\nSignals: SIGUSR1 brings a hidden game back (after the boss key), SIGUSR2 makes a hidden game quit,\n"
           "SIGTERM and SIGINT end the game cleanly.  Example: kill -USR1 $(pidof quorvane)";
  });
  return cli::Parse(app, argc, argv);
}
