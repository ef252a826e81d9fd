// The game executable: runs the whole program from the working folder.
#include "shell/main_loop.h"

int main() {
  RunMainBlock();
  return 0;
}
