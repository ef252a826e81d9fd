// The place of a line the game prints in its menu font, in any language.
#include "core/printed_line.h"

#include "engine/engine.h"
#include "texts/texts.h"

float PrintedLineX(const char* key, float baseX, float scale, int font) {
  if (texts::Language() == texts::kBaseLanguage) return baseX;
  const float base = iPrintWidth(texts::BasePrinted(key).c_str(), scale, font);
  const float own = iPrintWidth(texts::Printed(key).c_str(), scale, font);
  return baseX + (base - own) / 2;
}
