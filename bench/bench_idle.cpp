// Idle benchmark: a window showing a still picture (a full-screen background, a few pictures and lines of text
// printed anew every frame, as the menus do) for 10 seconds with the engine's own pacing, then the CPU used.
// Run:  xvfb-run -a ./bench_idle [seconds]
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_host.h"
#include "engine/file_formats.h"

namespace {

// Folder is set by main before any Png or Font call. Every generated file (pictures, font, quad)
// is written there.
std::string Folder;

// Png writes a w by h RGBA32 gradient and returns its path. Red is the low byte of x, green the
// low byte of y, blue is fixed at 128 and alpha is constant. For example, on the 800 wide
// background red wraps to 0 at column 256.
std::string Png(const std::string& name, int w, int h, uint8_t alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are stepped by pitch rather than w * 4, because a surface row may be wider than its
      // pixels.
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = 128;
      p[3] = alpha;
    }
  std::string path = Folder + "/" + name;
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// Font builds a .wid file in four parts: a 16-byte header (4 magic bytes and three int32 metrics),
// 256 glyph records indexed by character code, a 4-byte PNG length, and the PNG bytes.
std::string Font() {
  std::string atlas = Png("idle_font.png", 16, 24, 255);
  std::vector<uint8_t> png;
  FILE* f = std::fopen(atlas.c_str(), "rb");
  // The whole atlas PNG is read into memory byte by byte so it can be appended after the glyph
  // table.
  for (int c; (c = std::fgetc(f)) != EOF;) png.push_back(uint8_t(c));
  std::fclose(f);
  std::vector<uint8_t> wid(16 + 256 * sizeof(WidGlyph));
  std::memcpy(wid.data(), kWidMagic, 4);
  int32_t metrics[3] = {30, 20, 18};
  std::memcpy(wid.data() + 4, metrics, sizeof metrics);
  // Only codes 33 to 127 get a glyph; every other record, space included, stays all zero.
  for (int code = 33; code < 128; ++code) {
    WidGlyph g{0, 0, 12, 18, 1, 18, 14, 0};
    // Each record sits at 16 + code * sizeof(WidGlyph), so 'A' (65) lands at 16 + 65 records.
    std::memcpy(wid.data() + 16 + code * sizeof(WidGlyph), &g, sizeof g);
  }
  uint32_t size = uint32_t(png.size());
  // The PNG length is stored in host byte order.
  wid.insert(wid.end(), reinterpret_cast<uint8_t*>(&size), reinterpret_cast<uint8_t*>(&size) + 4);
  wid.insert(wid.end(), png.begin(), png.end());
  std::string path = Folder + "/idle.wid";
  f = std::fopen(path.c_str(), "wb");
  std::fwrite(wid.data(), 1, wid.size(), f);
  std::fclose(f);
  return path;
}

// CpuSeconds adds user and system time. The microsecond parts are summed before scaling, so a sum
// above one million still converts correctly.
double CpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}
double Seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric argument gives 0, and then the loop ends at once.
  double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  Folder = (std::filesystem::temp_directory_path() / "quorvane_bench").string();
  std::filesystem::create_directories(Folder);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::printf("SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_HIDDEN);
  if (!window || !i3ImpactOpen(window, 0) || !i3ImpactSettings(0)) {
    std::printf("no window or engine: %s\n", SDL_GetError());
    return 1;
  }
  std::string quad = Folder + "/sprite.x";
  if (FILE* f = std::fopen(quad.c_str(), "w")) {
    std::fputs("xof 0303txt 0032\nQuad 0.8 0.8\n", f);
    std::fclose(f);
  }
  const struct { const char* name; int w, h; uint8_t alpha; float x, y; } pictures[] = {
      {"idle_back.png", 800, 600, 255, 400, 300}, {"idle_button.png", 256, 64, 200, 400, 200},
      {"idle_panel.png", 300, 400, 180, 600, 300},
  };
  for (const auto& p : pictures) {
    int mesh = iMeshCreate(quad.c_str());
    iMeshTextureSet(mesh, iTextureCreate(Png(p.name, p.w, p.h, p.alpha).c_str()));
    // Pixel positions become world units: 8 pixels per unit, origin at the window centre, y
    // upwards. The button at (400, 200) lands at (0, 12.5).
    iMeshLocationSet(mesh, {(p.x - 400) / 8, (300 - p.y) / 8, 1});
    // Scale is 20 units per 256 pixels: the 256-wide button gets 20 and the 800-wide background
    // gets 62.5.
    iMeshScaleSet(mesh, {p.w * 20 / 256.0f, p.h * 20 / 256.0f, 1});
    iMeshShow(mesh);
  }
  int font = iFontCreate(Font().c_str(), 0);

  double wallStart = Seconds(), cpuStart = CpuSeconds();
  long passes = 0;
  // The loop stops at the time limit or as soon as the engine no longer reports rendering.
  while (Seconds() - wallStart < seconds && i3ImpactIsRendering()) {
    SDL_Event event;
    // Pending events are drained and discarded each pass.
    while (SDL_PollEvent(&event)) {}
    i3ImpactMain();
    if (i3ImpactIsInitializing()) {
      i3ImpactInitEnd();
    }
    // The prints are hidden and issued again every pass, so five lines are redrawn from y = 3 down
    // to y = -1.
    iPrintsHide();
    for (int line = 0; line < 5; ++line) iPrint("MENU LINE", {-4, 3.0f - line}, {0.5f, 0.5f}, 0.1f, font);
    iRender();
    i3ImpactRender();
    ++passes;
  }
  double wall = Seconds() - wallStart, cpu = CpuSeconds() - cpuStart;
  EngineRenderStats stats = iHostRenderStats();
  // CPU is shown as a share of one core: 0.5 s of CPU over 10 s of wall time prints 5 %.
  std::printf("renderer %s  %.1f s  passes %ld (%.1f per second)  frames drawn %ld  unchanged %ld  CPU %.2f s = %.2f %% "
              "of one core\n",
              iHostRendererName(), wall, passes, passes / wall, stats.framesDrawn, stats.framesUnchanged, cpu,
              100.0 * cpu / wall);
  i3ImpactClose();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
