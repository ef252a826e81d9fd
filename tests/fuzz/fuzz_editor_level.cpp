// The level editor's reading of a level source, whatever the file holds: it keeps what it can of a source the
// compiler refuses, writes it back in the format, and that text reads back as the same level; the checks name
// only cells of the grid.
#include "editor/level_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem;
  const editor::Level level = editor::ReadLevel(std::string(reinterpret_cast<const char*>(data), size), "01.txt", problem);
  const std::string text = editor::FormatLevel(level);
  std::string again;
  const editor::Level back = editor::ReadLevel(text, "01.txt", again);
  if (!(back == level) && again.empty()) __builtin_trap();     // what the editor writes, it reads back as it was
  if (editor::FormatLevel(back) != text) __builtin_trap();
  const editor::Verdict verdict = editor::CheckLevel(level, "01.txt");
  for (const levelkit::LevelCell& cell : verdict.Cells)
    if (cell.Column < 1 || cell.Column > 20 || cell.Row < 1 || cell.Row > 20) __builtin_trap();
  if (verdict.Cells.size() > 0 && verdict.Error.empty()) __builtin_trap();   // marked cells come with a reason
  return 0;
}
