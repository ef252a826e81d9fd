// The place of a line the game prints in its menu font, in any language.
#pragma once

// Where the printed line of `key` (a key of the tables of texts) starts: the game's own wording at baseX, as its
// place was made for; another language's wording, longer or shorter, keeps the same centre.
float PrintedLineX(const char* key, float baseX, float scale, int font);
