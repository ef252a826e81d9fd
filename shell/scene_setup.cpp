// Building every engine object of a screen.
#include "shell/scene_setup.h"

void SceneSetup() {}
void ShowPlayfield() {}
void HidePlayfield() {}
