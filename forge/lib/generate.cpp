// The whole working folder in one call: the sounds and music run beside the rest on a second thread.
#include "forge/lib/generate.h"

#include <thread>

#include "forge/lib/fonts.h"
#include "forge/lib/icons.h"
#include "forge/lib/levels.h"
#include "forge/lib/mesh_files.h"
#include "forge/lib/online_settings_file.h"
#include "forge/lib/output.h"
#include "forge/lib/pages.h"
#include "forge/lib/pictures.h"
#include "forge/lib/sounds.h"

namespace forge {

bool Generate(const GenerateOptions& options, std::string& error) {
  const std::string& out = options.OutDir;
  for (const char* folder : {"/data", "/data/_fontg", "/data/_fontl", "/sound", "/wdata"})
    if (!MakeFolder(out + folder, error)) return false;

  // The levels first: a fault in a level source stops the build at once, before the long work starts.
  if (!MakeLevels(options.LevelsDir, out, error)) return false;

  // The music is the slowest part: it gets the second core while the rest is made here.
  std::string soundError;
  bool soundOk = false;
  std::thread sounds([&] { soundOk = MakeSounds(out, soundError); });

  bool ok = MakeMeshFiles(out, error) && MakeFonts(out, error) && MakeOnlineSettings(out, error) &&
            MakePages(out, error) && (options.IconsDir.empty() || MakeIcons(options.IconsDir, error));
  if (ok && !MakePictures(out, options.ContactSheet, options.TextList)) {
    error = "the pictures could not be made";
    ok = false;
  }
  sounds.join();
  if (ok && !soundOk) {
    error = soundError;
    ok = false;
  }
  return ok;
}

}  // namespace forge
