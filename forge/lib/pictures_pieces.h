// The pieces' drawings shared between their files: what the packs hold beyond the single pieces of
// pictures_set.h, and the parts that two pieces share.
#pragma once

#include "forge/lib/pictures_set.h"

namespace forge::pics {

art::CanvasPtr DrawBlockShard(int type);           // a block's debris, types 1..10
art::CanvasPtr DrawBlast(int k);                   // 64 x 64, frame k of 16
art::CanvasPtr DrawGunOverlay(int size);           // the bat's guns, sizes 1..4
art::CanvasPtr DrawMissile(int variant);           // 18 x 49, nose up
art::CanvasPtr DrawBatShard(int w, int h, int seed);

// A metal rivet (blocks, the armoured ball).
void Rivet(cairo_t* cr, double x, double y, double r);
// The outline of the bat's hull (the bat, the drone), as a closed path.
void HullPath(cairo_t* cr, double x0, double top, double x1, double bottom);

}  // namespace forge::pics
