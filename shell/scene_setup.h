// Building every engine object of a screen: the first set-up and the rebuild after the engine reopens.
#pragma once

void SceneSetup();
