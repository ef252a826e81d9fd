// The window's picture in shared memory, on a real X server: after a present and the wait for the server, the
// window holds exactly the rectangles presented, and the rest as it was.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/shared_picture.h"

namespace {
constexpr int kW = 160, kH = 120;

// What the X server holds for the window, read over a connection of the test's own.
std::vector<uint32_t> ShownByTheServer(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  std::vector<uint32_t> pixels;
  if (!SDL_GetWindowWMInfo(window, &info)) return pixels;
  Display* display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (!display) return pixels;
  if (XImage* image = XGetImage(display, info.info.x11.window, 0, 0, kW, kH, AllPlanes, ZPixmap)) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixels;
}

uint32_t Before(int x, int y) { return uint32_t(x) << 16 | uint32_t(y * 2) << 8 | 0x40; }
uint32_t After(int x, int y) { return 0xFF8000u ^ uint32_t(x * 4 + y); }

void Paint(SDL_Surface* surface, uint32_t (*colour)(int, int)) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch)[x] = colour(x, y);
}

class SharedPicture : public ::testing::Test {
protected:
  void SetUp() override {
    const char* driver = std::getenv("DISPLAY") && SDL_Init(SDL_INIT_VIDEO) == 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || std::strcmp(driver, "x11") != 0) GTEST_SKIP() << "no X display";
    window = SDL_CreateWindow("shared picture", 0, 0, kW, kH, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr);
    // Mapped and exposed before the server's copy of it is read.
    const Uint32 until = SDL_GetTicks() + 5000;
    for (bool exposed = false; !exposed && SDL_GetTicks() < until;) {
      SDL_Event event;
      while (SDL_PollEvent(&event))
        exposed |= event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED;
      SDL_Delay(5);
    }
  }
  void TearDown() override {
    platform::CloseSharedPicture(picture);
    EXPECT_EQ(picture, nullptr);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  SDL_Window* window = nullptr;
  platform::SharedPicture* picture = nullptr;
};

TEST_F(SharedPicture, TheWindowHoldsWhatWasPresentedAndTheRestAsItWas) {
  picture = platform::OpenSharedPicture(window, kW, kH);
  ASSERT_NE(picture, nullptr) << "an X display on this machine reads the game's memory";
  SDL_Surface* surface = platform::SharedPictureSurface(*picture);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->w, kW);
  ASSERT_EQ(surface->h, kH);

  Paint(surface, Before);
  const SDL_Rect whole{0, 0, kW, kH};
  platform::PresentSharedPicture(*picture, &whole, 1);
  platform::AwaitSharedPicture(*picture);
  std::vector<uint32_t> shown = ShownByTheServer(window);
  ASSERT_EQ(shown.size(), size_t(kW) * kH);
  for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(shown[i], Before(i % kW, i / kW)) << "pixel " << i % kW << "," << i / kW;

  // The whole picture changes; two parts of it are handed over (one reaching past the edge), nothing else.
  platform::AwaitSharedPicture(*picture);
  Paint(surface, After);
  const SDL_Rect parts[] = {{10, 20, 50, 30}, {140, 90, 40, 40}, {300, 300, 10, 10}};
  platform::PresentSharedPicture(*picture, parts, 3);
  platform::AwaitSharedPicture(*picture);
  shown = ShownByTheServer(window);
  ASSERT_EQ(shown.size(), size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool handed = (x >= 10 && x < 60 && y >= 20 && y < 50) || (x >= 140 && y >= 90);
      ASSERT_EQ(shown[size_t(y) * kW + x], handed ? After(x, y) : Before(x, y)) << "pixel " << x << "," << y;
    }

  // Nothing handed over: the wait returns at once.
  platform::PresentSharedPicture(*picture, parts + 2, 1);
  const Uint32 start = SDL_GetTicks();
  platform::AwaitSharedPicture(*picture);
  EXPECT_LT(SDL_GetTicks() - start, 50u);
}
}  // namespace
