// The programs' command lines on CLI11: the help made from the options, a usage line listing them, and one way
// of refusing a bad command line (the problem named on stderr with the usage line, exit status 2).
// Include it only from the one source file of a program that reads its command line: CLI11 is heavy.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "common/whole_number.h"

namespace cli {

// "usage: NAME [--opt VALUE] [--flag] [--repeated VALUE]..." made from the options themselves.
inline std::string UsageLine(const CLI::App& app) {
  std::string line = "usage: " + app.get_name();
  const std::string indent(line.size(), ' ');
  size_t width = line.size();
  for (const CLI::Option* option : app.get_options()) {
    std::string word = option->get_name(false, true);
    if (const size_t comma = word.rfind(','); comma != std::string::npos) word = word.substr(comma + 1);
    if (option->get_type_size() > 0 && !option->get_type_name().empty()) word += " " + option->get_type_name();
    word = option->get_required() ? word : "[" + word + "]";
    if (option->get_expected_max() > 1 || option->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll)
      word += "...";
    if (width + 1 + word.size() > 110) {
      line += "\n" + indent;
      width = indent.size();
    }
    line += " " + word;
    width += 1 + word.size();
  }
  return line + "\n";
}

class Formatter : public CLI::Formatter {
public:
  Formatter() { column_width(kColumn); }
  std::string make_usage(const CLI::App* app, std::string) const override { return UsageLine(*app); }
  // Descriptions wrapped at word ends to fit the line beside the option's column.
  std::string make_option_desc(const CLI::Option* option) const override {
    std::string wrapped, line;
    std::istringstream words(option->get_description());
    for (std::string word; words >> word;) {
      if (!line.empty() && line.size() + 1 + word.size() > kWidth - kColumn) {
        wrapped += line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    return wrapped + line;
  }

private:
  static constexpr size_t kColumn = 24, kWidth = 110;
};

// A program's options start here: its name, what it is, help as -h and --help, the usage line above.
// Repeatable options say so with ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll).
inline void Prepare(CLI::App& app) {
  app.formatter(std::make_shared<Formatter>());
  app.get_formatter()->label("REQUIRED", "");
  app.option_defaults()->always_capture_default(false);
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);   // given twice: the last counts
}

// A whole number from `low` to `high` given to `take`; any other text is refused, naming the option.
template <class T>
CLI::Option* AddWhole(CLI::App& app, const std::string& name, T low, T high, std::function<void(T)> take,
                      const std::string& description) {
  const std::string shown = name.substr(name.rfind(',') + 1);
  return app
      .add_option_function<std::string>(
          name,
          [=](const std::string& text) {
            const std::optional<T> value = ParseWhole<T>(text, low, high);
            if (!value)
              throw CLI::ValidationError(shown, "\"" + text + "\" is not a whole number from " + std::to_string(low) +
                                                    " to " + std::to_string(high));
            take(*value);
          },
          description)
      ->type_name("N");
}

template <class T>
CLI::Option* AddWhole(CLI::App& app, const std::string& name, T& target, T low, T high,
                      const std::string& description) {
  return AddWhole<T>(app, name, low, high, [&target](T value) { target = value; }, description);
}

// A window size "WxH" (for instance 1600x1200), each side a whole number within its bounds, given to `width` and
// `height`; any other text is refused, naming the option.
inline CLI::Option* AddWindowSize(CLI::App& app, const std::string& name, int& width, int& height, int lowWidth,
                                  int lowHeight, int high, const std::string& description) {
  return app
      .add_option_function<std::string>(
          name,
          [=, &width, &height](const std::string& text) {
            const size_t x = text.find('x');
            const std::optional<int> w =
                x == std::string::npos ? std::nullopt : ParseWhole<int>(std::string_view(text).substr(0, x), lowWidth, high);
            const std::optional<int> h =
                x == std::string::npos ? std::nullopt : ParseWhole<int>(std::string_view(text).substr(x + 1), lowHeight, high);
            if (!w || !h)
              throw CLI::ValidationError(name, "\"" + text + "\" is not a size WxH, at least " + std::to_string(lowWidth) +
                                                   "x" + std::to_string(lowHeight) + " and at most " +
                                                   std::to_string(high) + " a side (for instance 1600x1200)");
            width = *w;
            height = *h;
          },
          description)
      ->type_name("WxH");
}

// Reads the command line. nullopt: go on. Otherwise the program ends with the status returned: 0 once the help is
// printed, 2 once a bad command line is said (through `shown`, which may hide what must not be printed).
inline std::optional<int> Parse(CLI::App& app, int argc, char** argv,
                                const std::function<std::string(const std::string&)>& shown = {}) {
  try {
    app.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& error) {
    // An unknown option is named first, before anything it kept from being read (a required option missing).
    const std::vector<std::string> unknown = app.remaining();
    const std::string said = unknown.empty() ? error.what() : CLI::ExtrasError(unknown).what();
    const std::string problem = shown ? shown(said) : said;
    std::fprintf(stderr, "%s: %s\n%s", app.get_name().c_str(), problem.c_str(), UsageLine(app).c_str());
    return 2;
  }
}

}  // namespace cli
