// A window's picture in memory that the X server reads itself (MIT-SHM), handed to the window without waiting
// for the server. SDL's own window surface does the same copy but then waits for the server to finish it, every
// frame: a round trip and a sleep of the game's thread per frame. Here the server's word that it has finished
// comes as an event on a connection of the picture's own, and is looked for only before the next frame draws
// into the same memory, by when it has long arrived.
#pragma once

#include <SDL.h>

namespace platform {

struct SharedPicture;

// A w x h picture for the window (32-bit, red 0xFF0000, green 0xFF00, blue 0xFF); nullptr where the window is
// not on an X display that can read the game's memory (another driver, a display on another machine, another
// pixel layout): the caller then presents through SDL. Closed before the window is destroyed.
SharedPicture* OpenSharedPicture(SDL_Window* window, int w, int h);
void CloseSharedPicture(SharedPicture*& picture);

SDL_Surface* SharedPictureSurface(SharedPicture& picture);

// Hands the rectangles of the picture to the window, at the same place; returns at once.
void PresentSharedPicture(SharedPicture& picture, const SDL_Rect* rects, int count);

// Returns once the server has read everything presented so far: the picture may then be drawn on again.
void AwaitSharedPicture(SharedPicture& picture);

}  // namespace platform
