// The engine's scene store: every object of the current opening as plain data, plus the readers of the
// engine's own file formats. Shared by the engine's units only (and by the engine's tests).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_host.h"
#include "engine/file_formats.h"

struct SDL_RWops;

struct SDL_Window;
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// ---- Constants -------------------------------------------------------------------------------------------
constexpr int   kScreenW = 800, kScreenH = 600;        // the logical picture, pixels
constexpr float kMeshPixelsPerUnit = 8.0f;              // mesh and particle space
constexpr float kSpritePixelsPerUnit = 25.0f;           // sprite and text space
constexpr float kParticlePixelsPerScale = 80.0f;        // a particle of scale 1 covers 80 pixels (sparks of 0.1 are 8 px)
constexpr int   kKeyCount = 256;
constexpr int   kMouseButtons = 2;
constexpr int   kMixChannels = 64;
constexpr double kDefaultDisplayHz = 75.0;

// ---- Pictures ------------------------------------------------------------------------------------------------
// A part of a picture worth drawing: every pixel outside the pieces is fully transparent.
struct ImagePiece {
  int x0, y0, x1, y1;                                   // picture pixels, x1 and y1 excluded
  bool opaque;                                          // every pixel fully opaque: drawn without blending
};
// Decoded pixels, RGBA bytes top row first, with the box of the pixels that are not fully transparent and,
// for large pictures, the cells of that box that hold something (a frame's empty middle is never drawn).
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  int trimX = 0, trimY = 0, trimW = 0, trimH = 0;      // trimW = 0: nothing visible at all
  std::vector<ImagePiece> pieces;
};
constexpr int kPieceCell = 32;                          // pixels; pictures of more than 4 x 4 cells are cut
void FindOpaqueBox(Image& image);                       // fills trim* (one transparent pixel of margin) and pieces

// Where a texture's pixels come from; shared by every texture of the same file or memory id and kept for
// the whole process, so reopening the engine does not read the pictures again. One decoded copy at most:
// once the window's renderer holds a picture, its decoded pixels are dropped (the file bytes, a fraction of
// their size, stay to decode them again should another renderer or a screenshot want them).
struct TextureSource : std::enable_shared_from_this<TextureSource> {
  uint64_t serial = 0;                                  // unique per source; keys the renderers' caches
  std::vector<uint8_t> encoded;                         // the file bytes (none once they failed to decode)
  std::shared_ptr<Image> image;                         // size, visible box and pieces from the first use on
  bool failed = false;
  bool keepPixels = false;                              // particle pictures: the engine scales them itself
  int width = 0, height = 0;                            // once known (PictureSize): every frame asks for them
};
std::shared_ptr<TextureSource> SourceFromBytes(const std::string& key, const uint8_t* bytes, size_t size);
const Image* DecodedImage(TextureSource& source);       // nullptr when the bytes cannot be decoded; pixels may be gone
const Image* ImageWithPixels(TextureSource& source);    // the same with its pixels, decoded again when dropped
// The picture's size, read off a PNG's header without decoding it (anything else is decoded); false as for
// DecodedImage.
bool PictureSize(TextureSource& source, int& width, int& height);
void DropPixels(TextureSource& source);                 // unless keepPixels
// Pictures decoded for their size and visible box but never handed to the window (covered by others)
// let their pixels go too, after the window's frame; they are decoded again should they ever be drawn.
bool DropUndrawnPixels();                               // true when any were let go
bool LooksLikePicture(const uint8_t* bytes, size_t size);

// ---- Readers of the engine's formats (pure functions, no SDL) -------------------------------------------------
// Limits no file of the game comes near; anything beyond them is refused like a broken file, so that a
// damaged or hostile file cannot make the engine allocate without end.
constexpr uint32_t kLargestPictureSide = 4096;          // pixels, either side, any picture format
constexpr float    kLargestQuadHalf = 100.0f;           // mesh units: a quad of 100 covers the whole screen 2.5 times
constexpr size_t   kLargestPictureFile = size_t(kLargestPictureSide) * kLargestPictureSide * 4 + 128;
constexpr size_t   kLargestFontFile = 16u << 20;
constexpr size_t   kLargestSoundFile = 64u << 20;
constexpr size_t   kLargestMeshFile = 64u << 10;

bool ReadDds(const uint8_t* bytes, size_t size, Image& out);          // uncompressed 32-bit, channels up to 16 bits
// PNG: every chunk up to IEND lies whole within the bytes and the picture fits the limit. The decoder is
// never handed a PNG that fails this: it would read past the end of the bytes.
bool PngIsWhole(const uint8_t* bytes, size_t size);
bool PngSize(const uint8_t* bytes, size_t size, int& width, int& height);   // from its header, within the limits
// JPEG: a frame header is present and its size fits the limit (the decoder allocates for it first).
bool JpegSizeFits(const uint8_t* bytes, size_t size);
bool ReadMeshX(const char* text, size_t size, float& halfW, float& halfH);
struct FontData {
  int lineHeight = 0, ascent = 0, capHeight = 0;
  WidGlyph glyphs[256] = {};
  std::shared_ptr<TextureSource> atlas;
};
bool ReadWid(const uint8_t* bytes, size_t size, FontData& out);       // atlas bytes stay encoded
std::string ResolvePath(const char* gamePath);
// A file opened for reading through a buffer of `bufferBytes` (read_ahead_file.cpp); null when it cannot be opened.
SDL_RWops* OpenReadAhead(const std::string& path, size_t bufferBytes);

// ---- Store objects -------------------------------------------------------------------------------------------
struct Mesh {
  float halfW = 0.8f, halfH = 0.8f;                     // quad half size, mesh units
  bool visible = false;
  iVector3 location{0, 0, 0}, scale{1, 1, 1};
  float alpha = 1, turn = 0;                            // turn: degrees, counter-clockwise on screen
  int texture = 0, priority = 0;
};
struct Sprite {
  float halfW = 0.8f, halfH = 0.8f;
  bool visible = false;
  iVector2 location{0, 0}, scale{1, 1};
  int texture = 0, priority = 0;
};
struct Texture { std::shared_ptr<TextureSource> source; };

struct Particle {
  float x, y, vx, vy;                                   // particle space, units and units per second
  float age, life;                                      // seconds
  float sizeStart, sizeEnd;                             // particle scale at birth and at the end of life
};
struct ParticleSystem {
  std::shared_ptr<TextureSource> texture;
  int capacity = 0;                                     // most particles alive at once; more are not born
  iVector3 gravity{0, 0, 0};
  float airResistance = 0;
  iColor3 colourStart{1, 1, 1}, colourEnd{1, 1, 1};
  float lifeTime = 1;
  int renderMode = 0;                                   // 0 additive, else alpha blending
  bool visible = false;
  std::vector<Particle> particles;
};
struct Emitter {
  int system = 0;
  iVector3 location{0, 0, 0}, dirFrom{0, 0, 0}, dirTo{0, 0, 0};
  float speedFrom = 1, speedTo = 1;
  iVector2 scaleFrom{1, 1}, scaleTo{1, 1};              // size at birth in from.x..from.y, at death in to.x..to.y
  float rate = 0;                                       // particles per second while emitting
  double emitUntil = 0;                                 // host clock
  double owed = 0;                                      // fraction of a particle carried to the next step
};
struct Sound {
  std::string file;
  Mix_Chunk* chunk = nullptr;                           // nullptr without an audio device; shared by its file
  Mix_Music* stream = nullptr;                          // a long sound (music) read from its file as it plays
  double duration = 0;                                  // seconds of one play
  bool playing = false, looping = false;
  double startTime = 0, endTime = 0;                    // host clock; endTime unused while looping
  float volume = 1;
  int starts = 0;
  int channel = -1;
};
struct Font { std::shared_ptr<FontData> data; };
struct PrintLine { std::string text; iVector2 position, scale; iColor4 colour; int font; };

// ---- A store by handle ----------------------------------------------------------------------------------------
// Objects by handle in one array, in the order of their handles (the order of creation: handles only grow), so
// that a frame walks them without chasing pointers. Creating or destroying one may move the others: pointers
// into it last until the next creation or destruction, as the engine holds them only within one call.
template <typename T>
class HandleMap {
 public:
  struct Entry {
    int first;
    T second;
  };
  using iterator = typename std::vector<Entry>::iterator;
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  iterator find(int handle) {
    iterator at = LowerBound(handle);
    return at != entries_.end() && at->first == handle ? at : entries_.end();
  }
  T& operator[](int handle) {   // the object of `handle`, made when there is none
    if (entries_.empty() || entries_.back().first < handle) return entries_.push_back(Entry{handle, T{}}), entries_.back().second;
    iterator at = LowerBound(handle);
    if (at == entries_.end() || at->first != handle) at = entries_.insert(at, Entry{handle, T{}});
    return at->second;
  }
  size_t erase(int handle) {
    iterator at = find(handle);
    if (at == entries_.end()) return 0;
    entries_.erase(at);
    return 1;
  }

 private:
  iterator LowerBound(int handle) {
    return std::lower_bound(entries_.begin(), entries_.end(), handle,
                            [](const Entry& entry, int key) { return entry.first < key; });
  }
  std::vector<Entry> entries_;
};

// ---- The engine -----------------------------------------------------------------------------------------------
struct RenderContext;                                   // render_sdl.cpp

struct EngineState {
  // host set-up (survives openings)
  EngineClock clock = nullptr;
  EnginePathResolver resolver = nullptr;
  bool pacing = true, forceSoftware = false, drawOnDemand = false;
  int openings = 0;

  // lifecycle
  bool open = false;
  SDL_Window* window = nullptr;
  bool rendering = false, initializing = false, error = false;
  bool escEnabled = true;
  bool fullScreenAsked = false;
  int displayMode = 0;
  bool drawnThisPass = false;
  int nextHandle = 1;
  long passes = 0;

  // store
  HandleMap<Mesh> meshes;
  HandleMap<Sprite> sprites;
  HandleMap<Texture> textures;
  HandleMap<ParticleSystem> systems;
  HandleMap<Emitter> emitters;
  std::map<int, Sound> sounds;
  std::map<int, Font> fonts;
  std::vector<PrintLine> prints;                        // printed since the last render
  std::vector<PrintLine> shownPrints;                   // the lines of the last render
  bool printedSinceRender = false;
  iColor4 printColour{1, 1, 1, 1};
  iColor4 light{2, 2, 2, 1};
  double particleTime = -1;                             // host clock of the last particle step

  // input
  bool keyDown[kKeyCount] = {}, keyClick[kKeyCount] = {};
  long keyUpPass[kKeyCount] = {};
  bool padKeyClick[kKeyCount] = {}, padKeyHeld[kKeyCount] = {};   // keys the pad stands in for
  bool buttonDown[kMouseButtons] = {}, buttonClick[kMouseButtons] = {};
  long buttonUpPass[kMouseButtons] = {};
  float mouseX = 0.5f, mouseY = 0.5f;
  uint32_t lastInputTicks = 0;                          // SDL's ticks at the last key, mouse or pad event

  // drawing
  RenderContext* windowContext = nullptr;
  uint64_t lastPictureHash = 0;
  bool redrawNeeded = true;
  double nextFrameTime = 0;
  double displayPeriod = 1.0 / kDefaultDisplayHz;
  bool restful = false;                                 // the game's screen may be drawn slower at rest
  EngineRenderStats stats{};
};
// Never destroyed: game objects that outlive the program's last frame (blocks in a global game) may
// still release their handles while the process exits, and must find a store that is still there.
extern EngineState& Engine;

int    NewHandle();
double Now();                                           // the host clock, seconds
float  LightBrightness();
void   ClearStore();                                    // every object of the opening is gone

// particles.cpp
void StepParticles();                                   // simulates up to the host clock
// sound.cpp
void  StopAllSounds();
float GainOfVolume(float volume);                       // 10^(5 (volume - 1)) in 0..1, 0 for volume <= 0
bool  SoundIsPlaying(Sound& sound);
// input.cpp
void InstallEventWatch();
void RemoveEventWatch();
void ExpireClicks();
bool DevicesFiltered();                                  // a replay being watched takes the input
// pad.cpp
void ExpirePadClicks();
// render_*.cpp
struct DrawList;
void BuildDrawList(DrawList& list, bool withPrints, const std::vector<PrintLine>& prints);
bool DrawWindowFrame();                                 // false when the picture was unchanged
void DestroyRenderContext(RenderContext*& context);
RenderContext* CreateWindowContext(SDL_Window* window);
void PaceFrame();
void DestroyScreenshotContext();

}  // namespace eng
