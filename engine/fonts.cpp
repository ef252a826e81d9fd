// Bitmap fonts (".wid") and the print list: lines printed for the next drawn frame.
#include "engine/internal.h"
#include "platform/platform.h"

using namespace eng;

int iFontCreate(const char* fontFile, int) {
  if (!Engine.open) return 0;
  // Fonts are read once per process; every opening gets a new handle on the same data.
  static std::map<std::string, std::shared_ptr<FontData>> cache;
  std::string path = ResolvePath(fontFile);
  std::shared_ptr<FontData> data;
  if (auto found = cache.find(path); found != cache.end()) {
    data = found->second;
  } else {
    std::vector<uint8_t> bytes;
    data = std::make_shared<FontData>();
    if (!platform::ReadGameFile(path, kLargestFontFile, bytes) || !ReadWid(bytes.data(), bytes.size(), *data)) return 0;
    const Image* atlas = DecodedImage(*data->atlas);
    if (!atlas) return 0;
    for (WidGlyph& glyph : data->glyphs)   // a glyph outside the atlas draws nothing
      if (glyph.x + glyph.w > atlas->width || glyph.y + glyph.h > atlas->height) glyph.w = glyph.h = 0;
    cache[path] = data;
  }
  int handle = NewHandle();
  Engine.fonts[handle].data = data;
  return handle;
}

void iPrintColorSet(float r, float g, float b, float a) { Engine.printColour = {r, g, b, a}; }

void iPrint(const char* text, iVector2 position, iVector2 scale, float, int font) {
  if (!Engine.open || !text || !Engine.fonts.count(font)) return;
  Engine.prints.push_back({text, position, scale, Engine.printColour, font});
  Engine.printedSinceRender = true;
}

float iPrintWidth(const char* text, float scaleX, int font) {
  auto found = Engine.fonts.find(font);
  if (!text || found == Engine.fonts.end()) return 0;
  // The pen's travel over the line, as AddPrint moves it: the sum of the advances.
  float pixels = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    pixels += found->second.data->glyphs[*c].advance * scaleX;
  return pixels / kSpritePixelsPerUnit;
}

void iPrintsHide() {
  Engine.prints.clear();
  Engine.shownPrints.clear();
  Engine.printedSinceRender = false;
}
