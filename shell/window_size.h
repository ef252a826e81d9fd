// The game window's size and place: the first one, what the command line asks for one run, and where the pointer
// lies in the picture that is scaled to fit the window.
#pragma once

// The window's first size and place: what the command line asks for this run; else the size the player chose
// (preferences.ini) while it still fits the desktop's usable area, at its place while that lies on it; else the
// largest whole multiple of 800 x 600 that fits in 90 % of the usable area (800 x 600 where none does), centred.
struct WindowChoice { int x, y, width, height; bool maximised; };
struct UsableArea { int x, y, width, height; };
WindowChoice ChooseWindow(const UsableArea& area, int preferredWidth, int preferredHeight, int preferredX,
                          int preferredY, bool preferredMaximised, int askedWidth, int askedHeight);

// For one run, from the command line; never saved. 0 (and -1): not asked.
struct TCommandLineWindow {
  int Width = 0, Height = 0;         // --window WxH
  int Windowed = -1;                 // --windowed 1, --fullscreen 0
};
extern TCommandLineWindow CommandLineWindow;

// The client area of the game's window, beside WindowParams (whose outer rectangle has it in its middle).
struct TWindowClient {
  int Width = 800, Height = 600;
  bool Maximised = false;            // the window opens maximised
};
extern TWindowClient WindowClient;

// The pointer in a window whose client rectangle is (left, top) .. (right, bottom): inside the picture scaled to
// fit it, or in the black around that (false). The field units PointerFromDesktop gives lie beyond the picture's
// edges there.
bool PointerInPicture(int cursorX, int cursorY, int left, int top, int right, int bottom);
