// Every picture of play shown or hidden in one go.
#pragma once

void ShowPlayfield();                // shows every picture of play in use
void HidePlayfield();                // hides every picture of play
