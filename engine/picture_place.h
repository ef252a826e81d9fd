// The 800 x 600 picture in a window of any size.
#pragma once

// The picture is scaled to fit the window with its shape kept and centred, black around it; at whole multiples
// (whole = true) each picture pixel becomes k x k window pixels, in between it is smoothed.
struct EnginePicturePlace { int x, y, w, h; bool whole; };
EnginePicturePlace iHostPicturePlace(int width, int height);   // window pixels

// As iHostScreenshot, the picture as a window of width x height shows it (scaled, black around it).
bool iHostScreenshotAtSize(const char* pngFile, int width, int height);
