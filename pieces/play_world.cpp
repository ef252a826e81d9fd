// The world of the pieces of play.
#include "pieces/play_world.h"

TPlayWorld& PlayWorld() {
  static TPlayWorld world;  // made on first use, so the game can fill it in while the program starts
  return world;
}
