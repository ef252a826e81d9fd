// Frame benchmark: one heavy frame of the engine (600 textured quads of mixed sizes with four full-screen
// layers, 90 particle systems of 100 live particles, 30 lines of text) drawn at 800 x 600 in a window, first
// with SDL's software renderer, then with the renderer SDL picks. Reports the time per frame and the overdraw.
// Then the real game's heaviest frames, the whole game running in a window with the software renderer: the
// main menu with every button glowing (the glows flicker so that every frame changes), and play with 20 balls,
// every fragment and explosion in flight and the moving background. Each reports the median and the 99th
// percentile of the frame (the game's run phase and its render).
// Run:  xvfb-run -a -s "-screen 0 1024x768x24" ./bench_frame [frames] [split]
#include "build_paths.h"
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/full_play.h"
#include "core/screen_state.h"
#include "engine/engine_host.h"
#include "engine/file_formats.h"
#include "menus/main_menu.h"
#include "platform/platform.h"
#include "shell/main_loop.h"

namespace {

std::string Folder;
double FakeNow = 10.0;
double FakeClock() { return FakeNow; }

struct Rgba { uint8_t r, g, b, a; };

template <typename Paint>
std::string Png(const std::string& name, int w, int h, Paint paint) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = paint(x, y);
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
  std::string path = Folder + "/" + name;
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// A picture like the game's sprites: a shaded round shape inside a square with transparent margins.
std::string Blob(const std::string& name, int w, int h, Rgba tint, float fill) {
  return Png(name, w, h, [=](int x, int y) {
    float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f * fill), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f * fill);
    float d = dx * dx + dy * dy;
    if (d > 1) return Rgba{0, 0, 0, 0};
    float shade = 1 - 0.5f * d;
    return Rgba{uint8_t(tint.r * shade), uint8_t(tint.g * shade), uint8_t(tint.b * shade), 255};
  });
}

std::string Font() {
  // 96 glyphs of 14 x 24 in a 16 x 6 atlas, each a hollow box, like real letters in coverage.
  constexpr int gw = 14, gh = 24;
  std::string atlas = Png("font.png", gw * 16, gh * 6, [](int x, int y) {
    int gx = x % gw, gy = y % gh;
    bool ink = gx == 2 || gx == 11 || gy == 3 || gy == 20 || (gx + gy) % 7 == 0;
    return ink && gx > 1 && gx < 12 && gy > 2 && gy < 21 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0};
  });
  FILE* f = std::fopen(atlas.c_str(), "rb");
  std::vector<uint8_t> png;
  int c;
  while ((c = std::fgetc(f)) != EOF) png.push_back(uint8_t(c));
  std::fclose(f);
  std::vector<uint8_t> wid(16 + 256 * sizeof(WidGlyph));
  std::memcpy(wid.data(), kWidMagic, 4);
  int32_t metrics[3] = {gh + 6, gh - 4, 17};
  std::memcpy(wid.data() + 4, metrics, sizeof metrics);
  for (int code = 32; code < 128; ++code) {
    int i = code - 32;
    WidGlyph g{int16_t(i % 16 * gw), int16_t(i / 16 * gh), gw, gh, 0, int16_t(gh - 4), 12, 0};
    std::memcpy(wid.data() + 16 + code * sizeof(WidGlyph), &g, sizeof g);
  }
  uint32_t size = uint32_t(png.size());
  wid.insert(wid.end(), reinterpret_cast<uint8_t*>(&size), reinterpret_cast<uint8_t*>(&size) + 4);
  wid.insert(wid.end(), png.begin(), png.end());
  std::string path = Folder + "/bench.wid";
  f = std::fopen(path.c_str(), "wb");
  std::fwrite(wid.data(), 1, wid.size(), f);
  std::fclose(f);
  return path;
}

void Place(int mesh, float x, float y, float w, float h) {
  iMeshLocationSet(mesh, {(x - 400) / 8, (300 - y) / 8, 1.0f});
  iMeshScaleSet(mesh, {w * 20 / 256, h * 20 / 256, 1.0f});
}

struct Scene {
  int moving = 0;
  double fullArea = 0;   // pixels the quads would cover without trimming their margins
  int font = 0;
};

Scene Build() {
  Scene scene;
  std::string quad = Folder + "/sprite.x";
  if (FILE* f = std::fopen(quad.c_str(), "w")) {
    std::fputs("xof 0303txt 0032\nQuad 0.8 0.8\n", f);
    std::fclose(f);
  }
  // Four full-screen layers: an opaque background, a frame with an empty middle, a half-covering
  // panel and a light splash.
  std::string layers[4] = {
      Png("back.png", 800, 600, [](int x, int y) { return Rgba{uint8_t(x / 4), uint8_t(y / 3), 90, 255}; }),
      Png("frame.png", 800, 600, [](int x, int y) {
        bool edge = x < 24 || x >= 776 || y < 24 || y >= 576;
        return edge ? Rgba{120, 120, 160, 255} : Rgba{0, 0, 0, 0};
      }),
      Png("panel.png", 800, 600, [](int x, int y) {
        bool in = x > 420 && x < 780 && y > 60 && y < 540;
        return in ? Rgba{20, 30, 60, 200} : Rgba{0, 0, 0, 0};
      }),
      Png("splash.png", 800, 600, [](int x, int y) { return Rgba{255, 255, 255, uint8_t((x + y) % 40)}; }),
  };
  const int layerPriority[4] = {0, 10, 17, 19};
  for (int i = 0; i < 4; ++i) {
    int mesh = iMeshCreate(quad.c_str());
    iMeshTextureSet(mesh, iTextureCreate(layers[i].c_str()));
    Place(mesh, 400, 300, 800, 600);
    iMeshRenderPrioritySet(mesh, layerPriority[i]);
    iMeshShow(mesh);
    scene.fullArea += 800 * 600;
  }
  // 596 quads of mixed sizes: blocks, balls and bonuses, a few big pictures, most with transparent margins.
  struct Kind { const char* name; int w, h; Rgba tint; float fill; int count; int priority; };
  const Kind kinds[] = {
      {"block.png", 40, 20, {200, 80, 60, 255}, 1.3f, 400, 13},
      {"ball.png", 32, 32, {240, 240, 255, 255}, 0.6f, 60, 15},
      {"bonus.png", 48, 48, {80, 220, 90, 255}, 0.7f, 80, 15},
      {"fragment.png", 16, 16, {220, 200, 60, 255}, 0.8f, 40, 14},
      {"asteroid.png", 128, 128, {150, 120, 100, 255}, 0.75f, 10, 3},
      {"big.png", 256, 256, {90, 90, 200, 255}, 0.6f, 6, 5},
  };
  int index = 0;
  for (const Kind& kind : kinds) {
    std::string png = Blob(kind.name, kind.w, kind.h, kind.tint, kind.fill);
    int texture = iTextureCreate(png.c_str());
    for (int i = 0; i < kind.count; ++i, ++index) {
      int mesh = iMeshCreate(quad.c_str());
      iMeshTextureSet(mesh, texture);
      float x = float(40 + (index * 97) % 720), y = float(40 + (index * 53) % 500);
      Place(mesh, x, y, float(kind.w), float(kind.h));
      iMeshRenderPrioritySet(mesh, kind.priority);
      if (i % 7 == 3) iMeshEulerOrientationSet(mesh, 0, 0, float(index * 13 % 360), "xyz");
      iMeshShow(mesh);
      scene.fullArea += double(kind.w) * kind.h;
      scene.moving = mesh;
    }
  }
  // 90 particle systems with 100 live particles each, spread over the field.
  std::string clot = Png("clot.png", 32, 32, [](int x, int y) {
    float dx = (x - 15.5f) / 16, dy = (y - 15.5f) / 16;
    float a = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
    return Rgba{255, 255, 255, uint8_t(a * a * 255)};
  });
  for (int s = 0; s < 90; ++s) {
    int system = iParticleCreate(clot.c_str(), 100);
    iParticleLifeTimeSet(system, 1000);
    iParticleAirResistanceSet(system, 10);
    iParticleColorSet(system, {1, 0.5f, 0.1f}, {1, 1, 0});
    int emitter = iParticleEmitterCreate(system);
    iParticleEmitterLocationSet(emitter, {float(s % 10 * 9 - 40), float(s / 10 * 7 - 28), 1.5f});
    iParticleEmitterSpeedSet(emitter, 4, 40);
    iParticleEmitterScaleSet(emitter, {0.2f, 0.5f}, {0.2f, 0.5f});
    iParticleRenderModeSet(system, 0);
    iParticleShow(system);
    iParticleEmitterEmit(emitter, 1000, 0.1f);
  }
  FakeNow += 0.2;
  i3ImpactMain();
  scene.fullArea += 90 * 100 * (0.35 * 48) * (0.35 * 48);
  scene.font = iFontCreate(Font().c_str(), 0);
  return scene;
}

void PrintLines(const Scene& scene) {
  iPrintColorSet(1, 1, 1, 1);
  for (int line = 0; line < 30; ++line)
    iPrint("Score 0012345  Level 07  Lives 3  Time 01:23", {-15.5f, 11.3f - line * 0.78f}, {0.5f, 0.5f}, 0.1f,
           scene.font);
}

double Seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }
// CPU time of this thread: on a shared, busy machine it shows the work without the waiting for a core.
double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

enum class Part { All, NoParticles, OnlyParticles };

void Run(const char* label, bool software, int frames, Part part = Part::All) {
  SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_HIDDEN);
  if (!window) {
    std::printf("%s: no window (%s)\n", label, SDL_GetError());
    return;
  }
  iHostSoftwareRendererSet(software ? 1 : 0);
  if (!i3ImpactOpen(window, 0) || !i3ImpactSettings(0)) {
    std::printf("%s: the engine did not open\n", label);
    SDL_DestroyWindow(window);
    return;
  }
  Scene scene = Build();
  if (part != Part::All)
    for (const EngineMeshView& mesh : iHostMeshes())
      if (part == Part::OnlyParticles && mesh.handle != scene.moving) iMeshHide(mesh.handle);
  if (part == Part::NoParticles)
    for (int handle = 1; handle < 20000; ++handle) iParticleHide(handle);
  std::vector<double> times, cpuTimes;
  for (int frame = 0; frame < frames + 5; ++frame) {
    SDL_PumpEvents();
    // One pixel of motion each frame, so that no frame is skipped as unchanged.
    iMeshLocationSet(scene.moving, {float(frame % 2) / 8, 0, 1});
    if (part != Part::OnlyParticles) PrintLines(scene);
    FakeNow += 1.0 / 75;
    double start = Seconds(), cpuStart = CpuSeconds();
    i3ImpactMain();
    iRender();
    double took = Seconds() - start, cpuTook = CpuSeconds() - cpuStart;
    if (frame >= 5) {   // the first frames upload the textures
      times.push_back(took * 1000);
      cpuTimes.push_back(cpuTook * 1000);
    }
  }
  std::sort(times.begin(), times.end());
  std::sort(cpuTimes.begin(), cpuTimes.end());
  EngineRenderStats stats = iHostRenderStats();
  std::printf("%-9s renderer %-8s frames %d  wall min %.2f median %.2f ms  cpu min %.2f median %.2f ms  quads %d  "
              "batches %d  overdraw %.2f (untrimmed %.2f)  live particles %d  redrawn %.0f%%\n",
              label, iHostRendererName(), int(times.size()), times.front(), times[times.size() / 2], cpuTimes.front(),
              cpuTimes[cpuTimes.size() / 2],
              stats.lastQuads, stats.lastBatches, stats.lastPixels / 480000.0, scene.fullArea / 480000.0,
              iHostLiveParticles(), stats.lastRedrawn / 4800.0);
  i3ImpactClose();
  SDL_DestroyWindow(window);
}

// ---- The real game ------------------------------------------------------------------------------------------
// The frames of the game's own loop, timed from the start of its run phase to the end of its render; the
// fake clock moves 13 ms a frame, as the harness's does.
struct GameClock final : platform::Clock {
  int64_t micros = 10'000'000;
  uint32_t TickCount() override { return static_cast<uint32_t>(micros / 1000); }
  int64_t Counter() override { return micros; }
  int64_t CounterFrequency() override { return 1'000'000; }
};
GameClock gameClock;
double GameSeconds() { return static_cast<double>(gameClock.micros) / 1e6; }

constexpr int kMenuUp = 300;                    // the opening has faded into the main menu
int gameFrames = 100;
int menuEnd = 0, playStart = 0, playEnd = 0;    // frame numbers of the phases, set from gameFrames
double frameStart = 0, frameCpuStart = 0;
std::vector<double> menuTimes, playTimes, menuCpu, playCpu;

void Report(const char* label, std::vector<double> times, std::vector<double> cpu) {
  if (times.empty()) {
    std::printf("%-9s no frames (the game did not get there)\n", label);
    return;
  }
  std::sort(times.begin(), times.end());
  std::sort(cpu.begin(), cpu.end());
  auto p99 = [](const std::vector<double>& v) { return v[std::min(v.size() - 1, v.size() * 99 / 100)]; };
  EngineRenderStats stats = iHostRenderStats();
  std::printf("%-9s renderer software frames %d  wall median %.2f ms  99th %.2f ms  cpu median %.2f ms  99th %.2f ms  "
              "last frame: quads %d overdraw %.2f redrawn %.0f%%\n",
              label, int(times.size()), times[times.size() / 2], p99(times), cpu[cpu.size() / 2], p99(cpu),
              stats.lastQuads, stats.lastPixels / 480000.0, stats.lastRedrawn / 4800.0);
}

// How many pixels of what the game's window shows differ from the whole picture drawn afresh: the window
// gets only the changed parts of each frame drawn, so this must stay 0.
int WindowDiffersFromWholePicture() {
  std::vector<uint32_t> shown(800 * 600);   // RGBA bytes, compared with the whole picture in the same order
  const bool read = iHostReadWindowPicture(reinterpret_cast<uint8_t*>(shown.data()));
  std::string file = Folder + "/whole.png";
  SDL_Surface* whole = read && iHostScreenshot(file.c_str()) ? IMG_Load(file.c_str()) : nullptr;
  if (!whole) return -1;
  SDL_Surface* wholeRgba = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_ABGR8888, 0);   // the same bytes as RGBA
  SDL_FreeSurface(whole);
  int different = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      uint32_t a = shown[size_t(y) * 800 + x] & 0xFFFFFF;
      uint32_t b = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(wholeRgba->pixels) + y * wholeRgba->pitch)[x] & 0xFFFFFF;
      different += a != b;
    }
  SDL_FreeSurface(wholeRgba);
  return different;
}

void BeforeGameFrame(int frame) {
  gameClock.micros += 13000;
  if (frame == menuEnd) iHostKey(Key::Enter, true);             // a new game
  if (frame == menuEnd + 1) iHostKey(Key::Enter, false);
  if (frame == playStart - 2) iHostKey(Key::Space, true);       // serves the first ball
  if (frame == playStart - 1) iHostKey(Key::Space, false);
  if (frame >= kMenuUp && frame < menuEnd) {
    // Every glow up, a step apart from one frame to the next: the whole menu changes every frame.
    for (TMeshButton& button : MainMenu.Buttons) button.GlowAlpha = frame % 2 ? 0.99f : 0.9f;
  }
  if (frame >= playStart && ScreenState == ssPlaying) FillPlayPools(static_cast<uint32_t>(frame));
  frameStart = Seconds();
  frameCpuStart = CpuSeconds();
}

void AfterGameFrame(int frame) {
  double took = (Seconds() - frameStart) * 1000, cpu = (CpuSeconds() - frameCpuStart) * 1000;
  if (frame >= kMenuUp + 5 && frame < menuEnd) {
    menuTimes.push_back(took);
    menuCpu.push_back(cpu);
  }
  if (frame >= playStart + 5 && frame < playEnd) {
    playTimes.push_back(took);
    playCpu.push_back(cpu);
  }
  if (frame == menuEnd - 1 || frame == playEnd - 1) {
    bool menu = frame == menuEnd - 1;
    Report(menu ? "menu" : "play", menu ? menuTimes : playTimes, menu ? menuCpu : playCpu);
    std::printf("          the window differs from the whole picture in %d pixels\n", WindowDiffersFromWholePicture());
    iHostScreenshot((Folder + (menu ? "/game_menu.png" : "/game_play.png")).c_str());
  }
  if (frame >= playEnd) platform::SimulateMessage(platform::Message{platform::MessageKind::Close, nullptr, 0});
}

// A working folder of its own: the generated files linked in, fresh saved files.
std::string GameFolder() {
  namespace fs = std::filesystem;
  fs::path root = fs::path(Folder) / "game";
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::path built(QUORVANE_GAME_DIR);
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(built / "data", ignored)) {
    std::string name = entry.path().filename().string();
    if (name != "settings.dat" && name != "records.dat" && name != "boss.dat")
      fs::create_symlink(entry.path(), root / "data" / name, ignored);
  }
  fs::create_directory_symlink(built / "sound", root / "sound", ignored);
  fs::create_directory_symlink(built / "wdata", root / "wdata", ignored);
  return root.string();
}

void RunGame(int frames) {
  gameFrames = frames;
  menuEnd = kMenuUp + frames + 5;
  playStart = menuEnd + 260;                    // the level's caption and the bat's entry are over
  playEnd = playStart + frames + 5;
  std::string root = GameFolder();
  platform::SetRoot(root);
  platform::UseSimulatedDesktop(true);          // no shell, no boxes; the window is a real one
  platform::SetClock(&gameClock);
  iHostClockSet(GameSeconds);
  iHostSoftwareRendererSet(1);
  iHostPacingSet(0);
  iHostDrawOnDemandSet(0);
  SetFrameHook(BeforeGameFrame, AfterGameFrame);
  RunMainBlock();
  std::printf("          pictures of the last frames: %s/game_menu.png, %s/game_play.png\n", Folder.c_str(),
              Folder.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  Folder = (std::filesystem::temp_directory_path() / "quorvane_bench").string();
  std::filesystem::create_directories(Folder);
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");   // measure the drawing, not the display
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::printf("SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  iHostClockSet(FakeClock);
  iHostPacingSet(0);
  Run("software", true, frames);
  Run("default", false, frames);
  if (argc > 2) {   // where the time goes
    Run("no-parts", true, frames, Part::NoParticles);
    Run("parts", true, frames, Part::OnlyParticles);
  }
  iHostClockSet(nullptr);
  RunGame(frames);
  SDL_Quit();
  return 0;
}
