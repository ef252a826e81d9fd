// The bat's four sizes: the pixels its body and gun pictures are drawn and shown at, and its collision box in
// field units. The asset generator draws the bat's pictures at these sizes and the game shows them at the same.
#pragma once

namespace assets {

inline constexpr int kBatSizeCount = 4;
// The field is 32 units across the 800 pixels of the picture.
inline constexpr int kPixelsPerFieldUnit = 25;

// One row of the size table: sprite sizes in pixels, collision half sizes in field units.
struct BatSizeRow {
  int BodyWidth, BodyHeight;
  long double HalfWidth, HalfHeight;
  int GunWidth, GunHeight;
  long double GunAbove;              // the gun overlay is drawn this far above the bat's centre
  long double MissileOffset;         // side shots start this far left or right of the bat's centre
};

// By size, numbered from 1: normal, small, large, largest (row size - 1).
inline constexpr BatSizeRow kBatSizeTable[kBatSizeCount] = {
  {140, 65, 2.8L, 0.64L, 91, 34, 1.9L, 1.5L},
  {95, 50, 1.88L, 0.48L, 56, 25, 1.5L, 1.0L},
  {185, 58, 3.68L, 0.56L, 139, 35, 1.9L, 2.0L},
  {235, 57, 4.68L, 0.56L, 188, 42, 1.7L, 3.5L},
};

}  // namespace assets
