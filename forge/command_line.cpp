/*
 * Builds the generator's command line with CLI11 and reads it into GenerateOptions: the output and
 * level folders are required, the contact sheet, text list and icon folder are optional. When
 * parsing ends the run (help or a refused option), its status is returned untouched and no
 * defaults are filled in. Otherwise the missing contact sheet and text list paths are placed in
 * the parent of the output folder, and nullopt tells the caller to go on.
 */
#include "forge/command_line.h"

#include <filesystem>

#include "common/command_line.h"

std::optional<int> ReadForgeOptions(int argc, char** argv, forge::GenerateOptions& options) {
  CLI::App app("Makes every file of the game's working folder (data/, sound/, wdata/), the same bytes on every run.",
               "forge");
  cli::Prepare(app);
  app.add_option("--out", options.OutDir, "the working folder to fill")->type_name("DIR")->required();
  app.add_option("--levels", options.LevelsDir, "the level sources")->type_name("DIR")->required();
  app.add_option("--contact-sheet", options.ContactSheet,
                 "the labelled sheet of every picture (default: contact_sheet.png beside DIR)")
      ->type_name("FILE");
  app.add_option("--texts", options.TextList, "the list of every text of every language, one a line after its language code (default: texts.txt beside DIR)")
      ->type_name("FILE");
  app.add_option("--icons", options.IconsDir, "where the desktop icons go, in the hicolor layout")->type_name("DIR");
  if (const std::optional<int> status = cli::Parse(app, argc, argv)) return status;
  // Example: --out build/work gives build/work/.., which normalizes to build/contact_sheet.png and
  // build/texts.txt; the normalizing is textual, so symlinks are not followed.
  const std::filesystem::path beside = std::filesystem::path(options.OutDir) / "..";
  if (options.ContactSheet.empty()) options.ContactSheet = (beside / "contact_sheet.png").lexically_normal();
  if (options.TextList.empty()) options.TextList = (beside / "texts.txt").lexically_normal();
  return std::nullopt;
}
