// Where the main menu's quit fade-out hands over to the exit promotion screen.
// Until that screen exists these end the program at once through iExit.
#pragma once

void StartShareScreen();             // after the fade-out, ScreenState is already ssShareScreen
void UpdateShareScreen();            // once per frame in ssShareScreen, before the render
