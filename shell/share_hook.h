// Where the main menu's quit fade-out hands over to the closing screen, and the screen's frame.
#pragma once

void StartShareScreen();             // after the fade-out, ScreenState is already ssShareScreen
void UpdateShareScreen();            // once per frame in ssShareScreen, before the render
void RebuildShareScreen();           // after the engine reopened in ssShareScreen
