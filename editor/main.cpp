// quorvane-editor: the level editor, a program of its own beside the game, drawn with the game's engine, pictures
// and font. It edits one level set (a folder of level sources) and checks every level as the game does.
//   quorvane-editor [SET_FOLDER] [--root DIR] [--lang CODE] [--window WxH]
//                   [--script FILE] [--frames N] [--dump FILE] [--dump-at N:FILE.json]... [--shot N:FILE.png]...
//                   [--help] [--version]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "core/language.h"
#include "core/preferences.h"
#include "editor/editor_screen.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "harness/script.h"
#include "levelkit/level_set.h"
#include "platform/platform.h"
#include "platform/window_size.h"
#include "texts/texts.h"

#ifndef QUORVANE_VERSION
// Printed by --version; a build that defines no version prints "unknown".
#define QUORVANE_VERSION "unknown"
#endif
#ifndef QUORVANE_INSTALLED_DATA                   // the installed data relative to the executable's folder
// Passed to FindGameFolders beside --root, which decides where the pictures and font come from
// when no working folder is named.
#define QUORVANE_INSTALLED_DATA "../share/quorvane"
#endif

namespace fs = std::filesystem;

namespace {

// Used as levels/my-levels inside the player's folder when SET_FOLDER is not given.
constexpr const char* kDefaultSet = "my-levels";  // the set opened when none is named

// Filled by ReadOptions; an empty string or zero means the option was not given. A zero window
// size lets main pick one from the desktop, and zero frames lets main work out the end of a
// headless run.
struct Options {
  std::string set, root, language, script, dump;
  // Keyed by frame, with several files allowed per frame. Because the map is ordered, rbegin()
  // gives the latest frame asked for, which main uses to stretch a headless run.
  std::map<int, std::vector<std::string>> shots, dumps;   // by frame
  int frames = 0;
  int windowWidth = 0, windowHeight = 0;
  bool version = false;
  // Any one of these options makes the run headless: offscreen video, dummy audio, software
  // drawing and a fixed number of frames.
  bool Headless() const {
    return !script.empty() || !dump.empty() || !shots.empty() || !dumps.empty() || frames > 0;
  }
};

// A value in the result means main returns it at once, as the exit status. An empty result means
// the run goes on with `o` filled.
std::optional<int> ReadOptions(int argc, char** argv, Options& o) {
  CLI::App app("Quorvane's level editor: draws the levels of a level set and checks that each can be finished.",
               "quorvane-editor");
  cli::Prepare(app);
  app.add_option("SET_FOLDER", o.set,
                 "the level set to edit: a folder of level sources 01.txt, 02.txt, ... (made at the first save); "
                 "without it, levels/" + std::string(kDefaultSet) + " among the player's sets");
  app.add_option("--root", o.root, "take the game's pictures and font from the working folder DIR")->type_name("DIR");
  app.add_option("--lang", o.language, "speak this language (" + SpokenLanguages() + ")")
      ->type_name("CODE")
      ->check(std::function<std::string(const std::string&)>([](const std::string& code) {
        // An empty string accepts the code; any other string is the message shown for the refused
        // value.
        return SpeaksLanguage(code) ? std::string() : "needs a language of the game: " + SpokenLanguages();
      }));
  cli::AddWindowSize(app, "--window", o.windowWidth, o.windowHeight, 320, 240, 16384,
                     "open the window with a client area of W x H pixels");
  app.add_option("--script", o.script,
                 "run headless with this input script (the harness's format: FRAME key down|up|press CODE, mouse "
                 "move X Y, mouse down|up|click B, close)")
      ->type_name("FILE");
  // One frame at least; zero is left as the default, meaning the count is worked out from the
  // script, shots and dumps.
  cli::AddWhole(app, "--frames", o.frames, 1, 10000000, "headless: end after frame N (default: after the script)");
  app.add_option("--dump", o.dump, "headless: write the editor's state as JSON after the last frame")->type_name("FILE");
  // N:FILE options, repeatable: the file of frame N.
  auto atFrame = [&app](const std::string& name, const std::string& shape, std::map<int, std::vector<std::string>>& into,
                        const std::string& description) {
    app.add_option_function<std::vector<std::string>>(
           name,
           [name, shape, &into](const std::vector<std::string>& values) {
             for (const std::string& value : values) {
               // Only the first colon splits the value, so "3:c:/x.png" gives frame 3 and the file
               // "c:/x.png".
               const size_t colon = value.find(':');
               const std::optional<int> frame =
                   colon == std::string::npos ? std::nullopt
                                              : ParseWhole<int>(std::string_view(value).substr(0, colon), 1, 10000000);
               // Refused: a value without a colon, a frame outside 1..10000000 (so "0:a.png"
               // fails), or an empty file name (so "5:" fails).
               if (!frame || colon + 1 >= value.size())
                 throw CLI::ValidationError(name, "\"" + value + "\" is not " + shape);
               into[*frame].push_back(value.substr(colon + 1));
             }
           },
           description)
        ->type_name(shape)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  };
  atFrame("--shot", "N:FILE.png", o.shots, "headless: a picture of frame N (repeatable)");
  atFrame("--dump-at", "N:FILE.json", o.dumps, "headless: the state after frame N (repeatable)");
  app.add_flag("--version", o.version, "print the version and exit");
  app.footer(
      "Keys: 1-9 and 0 (steel) choose a block, Shift+1-9 an obstacle; the left button draws, the right one erases;\n"
      "M places a moving block (each click a waypoint, Enter ends it), [ and ] set its legs' length; the arrows\n"
      "and Space draw from the keyboard, Delete erases; F2 edits the title; PageUp/PageDown show another level;\n"
      "Ctrl+N, Ctrl+D, Ctrl+Delete, Ctrl+PageUp/PageDown add, copy, delete and move levels; Ctrl+Z, Ctrl+Y undo\n"
      "and redo; Ctrl+S saves; F5 plays the level in the game; Esc leaves.");
  return cli::Parse(app, argc, argv);
}

// ---- The run ----------------------------------------------------------------------------------------------------------

editor::Screen screen;
bool stopRequested = false;
// Compared from one frame to the next to tell whether the player did anything.
long inputsSeen = 0;                               // every key, button and pointer move fed to the engine

// Installed with iHostInputWatchSet, so the engine calls it for each input it receives.
void CountInput(EngineInputKind, int, bool, float, float) { ++inputsSeen; }

void EditorWindowProcedure(const platform::Message& message) {
  switch (message.kind) {
    case platform::MessageKind::Close:
      // The screen decides whether a close may go ahead. Only when it agrees is the pass loop
      // ended. A scripted close takes the same path.
      if (screen.CloseRequested()) i3ImpactIsRenderingSet(0);
      break;
    case platform::MessageKind::Terminate:
    // Terminate and Quit end the pass loop without asking the screen.
    case platform::MessageKind::Quit:
      stopRequested = true;
      i3ImpactIsRenderingSet(0);
      break;
    case platform::MessageKind::Paint:
      // Clears to black only while the engine is ready; it is not ready while the window is
      // minimised or hidden.
      if (i3ImpactIsReady()) iScreenWipe(0, 0, 0);
      break;
    default:
      break;
  }
}

// A null path is resolved as an empty one.
std::string EnginePath(const char* gamePath) { return platform::ResolvePath(gamePath ? gamePath : ""); }

void ApplyEvent(const ScriptEvent& event) {
  switch (event.action) {
    case ScriptAction::KeyDown: iHostKey(event.a, true); break;
    case ScriptAction::KeyUp: iHostKey(event.a, false); break;
    case ScriptAction::MouseDown: iHostMouseButton(event.a, true); break;
    case ScriptAction::MouseUp: iHostMouseButton(event.a, false); break;
    // Script coordinates are in the 800 x 600 picture, whatever the window size. For example,
    // (400, 300) becomes (0.5, 0.5), the engine's centre.
    case ScriptAction::MouseMove: iHostMouseMove(event.a / 800.0f, event.b / 600.0f); break;
    case ScriptAction::Close:
      // Sent as a platform message so that it reaches EditorWindowProcedure and CloseRequested
      // exactly as a real close would.
      platform::SimulateMessage(platform::Message{platform::MessageKind::Close, nullptr, 0});
      break;
    default: break;                               // the pad, the focus and signals mean nothing to the editor
  }
}

// The screen's state plus the frame number, indented by 2 spaces. False when the file cannot be
// opened or the write fails.
bool WriteDump(const std::string& file, int frame) {
  nlohmann::json state = screen.State();
  state["frame"] = frame;
  std::ofstream out(file, std::ios::binary);
  out << state.dump(2) << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const std::optional<int> status = ReadOptions(argc, argv, o)) return *status;
  if (o.version) {
    std::printf("quorvane-editor %s\n", QUORVANE_VERSION);
    return 0;
  }
  // An empty Problem means the data and player folders were found; otherwise the run exits with 1.
  const platform::GameFolders folders = platform::FindGameFolders(o.root, QUORVANE_INSTALLED_DATA);
  if (!folders.Problem.empty()) {
    std::fprintf(stderr, "quorvane-editor: %s\n", folders.Problem.c_str());
    return 1;
  }
  // The whole script is read and parsed before anything is opened; a file that cannot be read or
  // parsed exits with 2.
  std::vector<ScriptEvent> events;
  if (!o.script.empty()) {
    std::ifstream in(o.script, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "quorvane-editor: cannot read the script %s\n", o.script.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseScript(text.str(), events, error)) {
      std::fprintf(stderr, "quorvane-editor: %s: %s\n", o.script.c_str(), error.c_str());
      return 2;
    }
  }
  const bool headless = o.Headless();
  if (headless) {
    // Overwritten even when already set, and set before the window and engine are made, so SDL
    // starts without a display or a sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    // The end frame is worked out from the script and outputs. For example, events up to frame 30
    // and a shot at frame 40 give max(31, 40) = 40 frames; with nothing at all, 2 frames.
    if (o.frames == 0) {
      for (const ScriptEvent& e : events) o.frames = std::max(o.frames, e.frame + 1);
      if (!o.shots.empty()) o.frames = std::max(o.frames, o.shots.rbegin()->first);
      if (!o.dumps.empty()) o.frames = std::max(o.frames, o.dumps.rbegin()->first);
      o.frames = std::max(o.frames, 2);
    }
  } else {
    std::string why;
    // An interactive run without a display exits with 1.
    if (!platform::DisplayAvailable(why)) {
      std::fprintf(stderr, "quorvane-editor: no display: %s\n", why.c_str());
      return 1;
    }
  }
  platform::SetRoot(folders.Data);
  platform::SetPlayerFolder(folders.Player);
  CommandLineLanguage = o.language;
  LoadPreferences();
  StartChosenLanguage();

  // The set: as named, else the player's default set beside the game's other sets.
  std::error_code ignored;
  // A named set is made absolute and normalised, so "a/../mine" opens as <working folder>/mine.
  // With no name, it is the player's levels/my-levels.
  const std::string set = o.set.empty() ? (fs::path(folders.Player) / "levels" / kDefaultSet).string()
                                        : fs::absolute(o.set, ignored).lexically_normal().string();
  std::vector<std::string> notes;
  std::string error;
  // A set that cannot be opened exits with 2. The notes about single levels are both printed and
  // shown on the screen.
  if (!screen.Doc.Open(set, notes, error)) {
    std::fprintf(stderr, "quorvane-editor: the level set %s cannot be opened: %s\n", set.c_str(), error.c_str());
    return 2;
  }
  // The game lists only sets whose folder name it can use in a file name (records-NAME.dat).
  if (!levelkit::IsSetName(fs::path(set).filename().string()))
    notes.push_back("the game lists only sets whose folder name is 1 to 32 letters, digits, _ and -; this one plays "
                    "with quorvane --levels " + set);
  for (const std::string& note : notes) {
    std::fprintf(stderr, "quorvane-editor: %s\n", note.c_str());
    screen.Messages.push_back(note);
  }
  screen.Language = texts::Language();
  screen.GameProgram = (fs::path(platform::ExecutableFolder()) / "quorvane").string();
  // In headless runs the screen is told not to start other programs.
  screen.StartsPrograms = !headless;

  platform::InstallTerminationHandler();
  iHostPathResolverSet(EnginePath);
  if (headless) {
    platform::UseSimulatedDesktop(true);
    iHostSoftwareRendererSet(1);
    iHostPacingSet(0);
    iHostDrawOnDemandSet(1);
  }
  // The window: 800 x 600, or the largest whole multiple of it that fits the desktop well.
  int areaX = 0, areaY = 0, areaW = 0, areaH = 0;
  platform::DesktopUsableArea(areaX, areaY, areaW, areaH);
  int width = o.windowWidth, height = o.windowHeight;
  if (width == 0) {
    int multiple = 1;
    while (800 * (multiple + 1) * 10 <= areaW * 9 && 600 * (multiple + 1) * 10 <= areaH * 9) ++multiple;
    width = 800 * multiple;
    height = 600 * multiple;
  }
  if (headless) platform::SimulateWindowSize(width, height);
  // Centred in the usable area. The outer rectangle is 6 pixels wider than the client area and 6
  // plus the caption height taller, with 3 pixels on each side.
  const int left = areaX + areaW / 2 - width / 2 - 3, top = areaY + areaH / 2 - height / 2 - 3;
  const platform::WindowSpec spec{left, top, left + width + 6, top + height + 6 + platform::CaptionHeight(),
                                  "QuorvaneEditor", texts::Text("editor.caption"), false};
  platform::Window* window =
      platform::CreateSizedGameWindow(spec, EditorWindowProcedure, platform::WindowClient{width, height, false});
  if (!window) {
    std::fprintf(stderr, "quorvane-editor: the window cannot be made\n");
    return 1;
  }
  int status = 0;
  int frame = 0;
  size_t nextEvent = 0;
  constexpr int kQuietFrames = 3, kIdleWaitMs = 250;
  int quietFrames = 0;
  long inputsBefore = 0;
  iHostInputWatchSet(CountInput);
  // The loop runs only when the engine opens in the window in windowed mode (settings 0).
  // Otherwise the run fails with status 1.
  if (i3ImpactOpen(platform::NativeWindow(window), 0) && i3ImpactSettings(0)) {
    while (i3ImpactIsRendering()) {
      platform::Message message;
      // One message per pass; `continue` drains the whole queue before a frame is drawn.
      if (platform::PeekMessage(message)) {
        platform::DispatchMessage(message);
        continue;
      }
      if (!headless && (!i3ImpactIsActive() || !i3ImpactIsReady())) {
        platform::WaitMessage(50);         // minimised: nothing to draw
        continue;
      }
      i3ImpactMain();
      if (!i3ImpactIsExecuting()) continue;
      // The screen is built on the first pass after opening, before its first Frame().
      if (i3ImpactIsInitializing()) {
        screen.Build();
        i3ImpactInitEnd();
      }
      if (!i3ImpactIsRendering()) break;
      // Draws without counting a frame, so script events and outputs are not triggered on this
      // pass.
      if (!headless && i3ImpactIsSkippingRunPhase()) {
        i3ImpactRender();
        continue;
      }
      ++frame;
      while (nextEvent < events.size() && events[nextEvent].frame <= frame) ApplyEvent(events[nextEvent++]);
      const bool goOn = screen.Frame();
      i3ImpactRender();
      // Nothing happens without the player: once a few frames have gone by without input, the editor waits for
      // the next event (or a moment, for the games it started) instead of drawing the same picture again.
      if (!headless) {
        // The counter resets on any input. Waiting starts on the fourth frame in a row without
        // input, for up to 250 ms or until the next message.
        quietFrames = inputsSeen == inputsBefore ? quietFrames + 1 : 0;
        inputsBefore = inputsSeen;
        if (quietFrames > kQuietFrames) platform::WaitMessage(kIdleWaitMs);
      }
      // Pictures are taken after the frame is rendered. A failed write sets status 1 but the run
      // goes on.
      if (auto shots = o.shots.find(frame); shots != o.shots.end())
        for (const std::string& file : shots->second)
          if (!iHostScreenshot(file.c_str())) {
            std::fprintf(stderr, "quorvane-editor: cannot write the picture of frame %d to %s\n", frame, file.c_str());
            status = 1;
          }
      if (auto dumps = o.dumps.find(frame); dumps != o.dumps.end())
        for (const std::string& file : dumps->second)
          if (!WriteDump(file, frame)) {
            std::fprintf(stderr, "quorvane-editor: cannot write the state of frame %d to %s\n", frame, file.c_str());
            status = 1;
          }
      // The screen's false ends every run; headless runs also end at o.frames.
      if (!goOn || (headless && frame >= o.frames)) break;
    }
  } else {
    std::fprintf(stderr, "quorvane-editor: the engine cannot draw in the window\n");
    status = 1;
  }
  i3ImpactClose();
  platform::DestroyGameWindow(window);
  screen.Shutdown();
  // The final dump is written after Shutdown and carries the last frame counted.
  if (!o.dump.empty() && !WriteDump(o.dump, frame)) {
    std::fprintf(stderr, "quorvane-editor: cannot write the state to %s\n", o.dump.c_str());
    status = 1;
  }
  // 0, or 1 when the engine could not draw or a picture or state file could not be written.
  return status;
}
