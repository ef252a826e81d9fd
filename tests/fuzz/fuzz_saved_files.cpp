// The saved files as a start reads them (settings, records, boss snapshot), what the screens make of their
// texts and keys, and the rewrite: the bytes of the input are the three files, each written when whole (a
// short file ends the program by design, with its message).
#include <filesystem>

#include "fuzz_support.h"
#include "menus/key_name.h"
#include "platform/platform.h"
#include "core/saved_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetRoot(fuzz::Scratch().string());
  platform::UseSimulatedDesktop(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto folder = fuzz::Scratch() / "data";
  const struct { const char* name; size_t size; } files[] = {
      {"settings.dat", sizeof(GameSettings)}, {"records.dat", sizeof(RecordsTable)}, {"boss.dat", 8}};
  size_t at = 0;
  for (const auto& file : files) {
    std::filesystem::remove(folder / file.name);
    if (size - at >= file.size) fuzz::WriteFile(folder / file.name, data + at, file.size);
    at = size - at >= file.size ? at + file.size : size;
  }
  LoadSavedFiles();
  // What the screens show of the files: texts never longer than their field, a name for any key code.
  if (Settings.AddText.Text().size() > 10) __builtin_trap();
  for (const RecordEntry& entry : Records.Entries)
    if (entry.Name.Text().size() > 10) __builtin_trap();
  for (int code : {int(Settings.KeyLeft), int(Settings.KeyRight), int(Settings.KeyFire), int(Settings.BossKey)})
    KeyName(code);
  SaveSettings();
  SaveRecords();
  return 0;
}
