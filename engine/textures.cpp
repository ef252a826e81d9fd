// Textures: handles on shared picture sources, decoded on first use (PNG and JPEG by SDL2_image, DDS by our
// reader), with the box of their visible pixels so that drawing skips transparent margins.
#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "engine/internal.h"
#include "platform/platform.h"

namespace eng {

// Sources live for the whole process: the same file or memory id is decoded once, whatever the openings.
static std::unordered_map<std::string, std::shared_ptr<TextureSource>> Sources;
static uint64_t NextSerial = 1;

bool LooksLikePicture(const uint8_t* bytes, size_t size) {
  if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0) return true;
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return true;
  if (size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0) return true;
  return false;
}

std::shared_ptr<TextureSource> SourceFromBytes(const std::string& key, const uint8_t* bytes, size_t size) {
  if (!key.empty())
    if (auto found = Sources.find(key); found != Sources.end()) return found->second;
  if (!bytes || !LooksLikePicture(bytes, size)) return nullptr;
  auto source = std::make_shared<TextureSource>();
  source->serial = NextSerial++;
  source->encoded.assign(bytes, bytes + size);
  if (size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0) {   // cheap to check at once: a broken DDS gives no texture
    if (!DecodedImage(*source)) return nullptr;
  }
  if (!key.empty()) Sources[key] = source;
  return source;
}

// 0 nothing visible, 1 fully opaque, 2 anything else.
static int ClassOf(const Image& image, int x0, int y0, int x1, int y1) {
  bool any = false, all = true;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* p = image.rgba.data() + (size_t(y) * image.width + x0) * 4 + 3;
    for (int x = x0; x < x1; ++x, p += 4) {
      any |= *p != 0;
      all &= *p == 255;
    }
  }
  return !any ? 0 : all ? 1 : 2;
}

// Cuts the visible box into runs of cells of one kind, row by row, joining equal runs of neighbouring rows.
static void FindPieces(Image& image) {
  image.pieces.clear();
  int x0 = image.trimX, y0 = image.trimY, x1 = x0 + image.trimW, y1 = y0 + image.trimH;
  if (image.trimW <= 4 * kPieceCell && image.trimH <= 4 * kPieceCell) {
    image.pieces.push_back({x0, y0, x1, y1, ClassOf(image, x0, y0, x1, y1) == 1});
    return;
  }
  for (int cy = y0; cy < y1; cy += kPieceCell) {
    int cy1 = std::min(cy + kPieceCell, y1);
    size_t rowStart = image.pieces.size();
    int runClass = 0, runX = x0;
    for (int cx = x0;; cx = std::min(cx + kPieceCell, x1)) {
      int cellClass = cx < x1 ? ClassOf(image, cx, cy, std::min(cx + kPieceCell, x1), cy1) : 0;   // 0 closes the row
      if (cellClass != runClass) {
        if (runClass) image.pieces.push_back({runX, cy, cx, cy1, runClass == 1});
        runClass = cellClass;
        runX = cx;
      }
      if (cx >= x1) break;
    }
    // A run equal in extent and kind to one of the row above grows that one instead.
    std::vector<ImagePiece> row(image.pieces.begin() + rowStart, image.pieces.end());
    image.pieces.resize(rowStart);
    for (const ImagePiece& piece : row) {
      bool joined = false;
      for (size_t i = 0; i < rowStart && !joined; ++i) {
        ImagePiece& above = image.pieces[i];
        if (above.x0 == piece.x0 && above.x1 == piece.x1 && above.opaque == piece.opaque && above.y1 == piece.y0) {
          above.y1 = piece.y1;
          joined = true;
        }
      }
      if (!joined) image.pieces.push_back(piece);
    }
  }
}

void FindOpaqueBox(Image& image) {
  int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.rgba.data() + size_t(y) * image.width * 4;
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x)
      if (row[x * 4 + 3]) { first = x; break; }
    if (first < 0) continue;
    for (int x = image.width - 1; x >= first; --x)
      if (row[x * 4 + 3]) { last = x; break; }
    if (first < minX) minX = first;
    if (last > maxX) maxX = last;
    if (y < minY) minY = y;
    maxY = y;
  }
  if (maxX < 0) {
    image.trimX = image.trimY = image.trimW = image.trimH = 0;
    image.pieces.clear();
    return;
  }
  // One transparent pixel of margin keeps filtered edges soft.
  minX = minX > 0 ? minX - 1 : 0;
  minY = minY > 0 ? minY - 1 : 0;
  maxX = maxX < image.width - 1 ? maxX + 1 : maxX;
  maxY = maxY < image.height - 1 ? maxY + 1 : maxY;
  image.trimX = minX;
  image.trimY = minY;
  image.trimW = maxX - minX + 1;
  image.trimH = maxY - minY + 1;
  FindPieces(image);
}

// PNG and JPEG only, each by its own decoder, and only after the checks that keep the decoders from reading
// past the bytes or allocating for a picture no file of the game holds.
static bool DecodeWithSdlImage(const std::vector<uint8_t>& bytes, Image& out) {
  const bool png = PngIsWhole(bytes.data(), bytes.size());
  if (!png && !JpegSizeFits(bytes.data(), bytes.size())) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return false;
  SDL_Surface* loaded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!loaded) return false;
  // A picture without alpha (JPEG, RGB PNG) is opaque everywhere, whatever the conversion fills in.
  bool noAlpha = !SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !loaded->format->palette &&
                 SDL_GetColorKey(loaded, nullptr) != 0;
  // Most of the game's pictures come out of the decoder in the order wanted: read as they are.
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  const size_t rowBytes = size_t(out.width) * 4;
  SDL_LockSurface(rgba);
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  if (size_t(rgba->pitch) == rowBytes) {   // mostly: taken in one go, not cleared first and then copied over
    out.rgba.assign(pixels, pixels + rowBytes * size_t(out.height));
  } else {
    out.rgba.resize(rowBytes * size_t(out.height));
    for (int y = 0; y < out.height; ++y)
      std::memcpy(out.rgba.data() + size_t(y) * rowBytes, pixels + size_t(y) * rgba->pitch, rowBytes);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  if (noAlpha)
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out.width > 0 && out.height > 0;
}

static bool Decode(const std::vector<uint8_t>& bytes, Image& out) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "DDS ", 4) == 0 ? ReadDds(bytes.data(), bytes.size(), out)
                                                                       : DecodeWithSdlImage(bytes, out);
}

// Sources whose pixels were decoded since the last window frame.
static std::vector<std::weak_ptr<TextureSource>> WithPixels;

static void NoteDecoded(TextureSource& source) {
  if (WithPixels.size() >= 4096)   // without a window nothing lets them go: forget the sources gone since
    std::erase_if(WithPixels, [](const std::weak_ptr<TextureSource>& weak) { return weak.expired(); });
  WithPixels.push_back(source.weak_from_this());
}

const Image* DecodedImage(TextureSource& source) {
  if (source.image) return source.image.get();
  if (source.failed) return nullptr;
  auto image = std::make_shared<Image>();
  if (!Decode(source.encoded, *image)) {
    source.failed = true;
    source.encoded.clear();
    source.encoded.shrink_to_fit();
    return nullptr;
  }
  FindOpaqueBox(*image);
  source.image = image;
  NoteDecoded(source);
  return source.image.get();
}

const Image* ImageWithPixels(TextureSource& source) {
  const Image* image = DecodedImage(source);
  if (!image || !image->rgba.empty()) return image;
  Image again;
  if (!Decode(source.encoded, again) || again.width != image->width || again.height != image->height) return nullptr;
  source.image->rgba = std::move(again.rgba);
  NoteDecoded(source);
  return image;
}

bool PictureSize(TextureSource& source, int& width, int& height) {
  if (source.width <= 0) {
    if (source.image || source.failed || !PngSize(source.encoded.data(), source.encoded.size(), source.width, source.height)) {
      const Image* image = DecodedImage(source);
      if (!image) return false;
      source.width = image->width;
      source.height = image->height;
    }
  }
  width = source.width;
  height = source.height;
  return true;
}

bool DropUndrawnPixels() {
  bool dropped = false;
  for (const std::weak_ptr<TextureSource>& weak : WithPixels)
    if (std::shared_ptr<TextureSource> source = weak.lock(); source && !source->keepPixels && source->image &&
                                                           !source->image->rgba.empty()) {
      DropPixels(*source);
      dropped = true;
    }
  WithPixels.clear();
  return dropped;
}

void DropPixels(TextureSource& source) {
  if (!source.image || source.keepPixels) return;
  source.image->rgba.clear();
  source.image->rgba.shrink_to_fit();
}

static std::string FileKey(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return {};
  return "file:" + path + ":" + std::to_string(info.st_size) + ":" + std::to_string(info.st_mtime);
}

static int AddTexture(std::shared_ptr<TextureSource> source) {
  if (!source) return 0;
  int handle = NewHandle();
  Engine.textures[handle].source = std::move(source);
  return handle;
}

}  // namespace eng

using namespace eng;

int iTextureCreate(const char* file) {
  if (!Engine.open) return 0;
  std::string path = ResolvePath(file);
  std::string key = FileKey(path);
  if (key.empty()) return 0;
  if (auto found = Sources.find(key); found != Sources.end()) return AddTexture(found->second);
  std::vector<uint8_t> bytes;
  if (!platform::ReadGameFile(path, kLargestPictureFile, bytes)) return 0;
  return AddTexture(SourceFromBytes(key, bytes.data(), bytes.size()));
}

int iTextureCreateFromMemory(const void* bytes, int size, int textureId) {
  if (!Engine.open || !bytes || size <= 0) return 0;
  // The same id names the same picture: it is decoded once. Id 0 is never shared.
  std::string key = textureId ? "id:" + std::to_string(textureId) + ":" + std::to_string(size) : std::string();
  return AddTexture(SourceFromBytes(key, static_cast<const uint8_t*>(bytes), size_t(size)));
}

void iTextureDestroy(int texture) { Engine.textures.erase(texture); }
