// Flat pictures placed in screen pixels, glowing two-picture buttons, and the picture-pack reader.
#include "sprites/mesh_sprite.h"

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "platform/platform.h"

namespace {
// Each sprite creates its own mesh instance from this quad file, so every sprite can carry its own
// texture, size, place and alpha.
constexpr const char* kQuadMesh = "data/sprite.x";
// From alpha 0, a hovered button reaches kGlowMax after 20 frames: 19 steps give 0.95, and the
// 20th gives 1.0, which is clamped to 0.99.
constexpr float kGlowStep = 0.05f;   // per frame, not scaled by the frame time
constexpr float kGlowMax = 0.99f;    // the glow never reaches full strength
constexpr float kFaceAlpha = 0.9f;
// Any entry whose Size is above this is marked invalid, so LoadPackTexture never allocates more
// than 64 MiB for one picture.
constexpr uint32_t kLargestPackEntry = 64u << 20;   // bytes; far beyond any picture of the game

// The lowest byte comes first whatever the host's byte order, so a pack reads the same on every
// machine.
uint32_t LittleEndian32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
}  // namespace

// ---- Screen pixels and mesh space ---------------------------------------------------------------------------

iVector3 MeshLocationForScreen(float x, float y) { return {(x - 400.0f) / 8.0f, (300.0f - y) / 8.0f, 1.0f}; }

// A width of 256 pixels becomes scale 20, and 128 pixels becomes 10; the quad is scaled in
// proportion to its pixel size.
iVector3 MeshScaleForScreenSize(float width, float height) {
  return {width * 20.0f / 256.0f, height * 20.0f / 256.0f, 1.0f};
}

// These invert MeshLocationForScreen. For example, screen (480, 220) becomes mesh (10, 10), and
// that maps back to (480, 220).
float ScreenXFromMesh(iVector3 location) { return location.x * 8.0f + 400.0f; }
float ScreenYFromMesh(iVector3 location) { return 300.0f - location.y * 8.0f; }

iVector3 EmitterAt(long double x, long double y) {
  return iVector3{static_cast<float>(x * 3.12L), static_cast<float>(y * 3), 1.5f};
}

void SetMeshScreenPos(int mesh, float x, float y) { iMeshLocationSet(mesh, MeshLocationForScreen(x, y)); }

void SetMeshScreenSize(int mesh, float width, float height) {
  iMeshScaleSet(mesh, MeshScaleForScreenSize(width, height));
}

// ---- Picture packs --------------------------------------------------------------------------------------------

namespace {
// FileFound is set before the directory read, so a caller can tell an opened pack whose entry is
// unreadable (FileFound true, Valid false) from a pack that did not open (the default entry).
// Entry 3 is read from bytes 24 to 31.
PackEntry EntryOf(const platform::RegularFile& file, uint16_t index) {
  PackEntry entry;
  entry.FileFound = true;
  uint8_t directory[8];
  if (!file.ReadAt(static_cast<uint64_t>(index) * 8, directory, sizeof directory)) return entry;
  entry.Offset = LittleEndian32(directory);
  // Offset and Size are kept as read even when Valid is false. The end check adds them in 64 bits,
  // so a large Offset plus a large Size cannot wrap past the file size.
  entry.Size = LittleEndian32(directory + 4);
  // A damaged or foreign pack may name bytes it does not hold: such an entry has no picture.
  entry.Valid = entry.Size > 0 && entry.Size <= kLargestPackEntry &&
                static_cast<uint64_t>(entry.Offset) + entry.Size <= file.Size();
  return entry;
}
}  // namespace

// Unlike LoadPackTexture, this opens realFile as given, without ResolvePath.
PackEntry FindPackEntry(const std::string& realFile, uint16_t index) {
  platform::RegularFile file;
  return file.Open(realFile) ? EntryOf(file, index) : PackEntry{};
}

// The pack is opened, its directory entry is checked, and exactly entry.Size bytes are read before
// the engine decodes them under textureId. Any failed step returns 0.
int LoadPackTexture(const std::string& packFile, uint16_t index, int textureId) {
  platform::RegularFile file;
  if (!file.Open(platform::ResolvePath(packFile))) return 0;
  const PackEntry entry = EntryOf(file, index);
  if (!entry.Valid) return 0;
  std::vector<uint8_t> bytes(entry.Size, 0);
  if (!file.ReadAt(entry.Offset, bytes.data(), bytes.size())) return 0;
  return iTextureCreateFromMemory(bytes.data(), static_cast<int>(bytes.size()), textureId);
}

// ---- TMeshSprite ------------------------------------------------------------------------------------------------

namespace {
// When centered is false, (x, y) is the top-left corner. A 100 x 50 quad at (10, 20) is then
// centred at (60, 45).
void PlaceQuad(int mesh, int texture, float width, float height, float x, float y, int priority, bool centered) {
  iMeshTextureSet(mesh, texture);
  SetMeshScreenSize(mesh, width, height);
  if (centered)
    SetMeshScreenPos(mesh, x, y);
  else
    SetMeshScreenPos(mesh, x + width / 2, y + height / 2);
  iMeshRenderPrioritySet(mesh, priority);
}
}  // namespace

// The texture made here is owned by the sprite, and Destroy frees it.
void TMeshSprite::Create(const std::string& fileName, float width, float height, float x, float y, int priority,
                         bool centered) {
  Mesh = iMeshCreate(kQuadMesh);
  Texture = iTextureCreate(fileName.c_str());
  PlaceQuad(Mesh, Texture, width, height, x, y, priority, centered);
}

void TMeshSprite::CreateFromPack(const std::string& packFile, uint16_t index, int textureId, float width,
                                 float height, float x, float y, int priority, bool centered) {
  Mesh = iMeshCreate(kQuadMesh);
  Texture = LoadPackTexture(packFile, index, textureId);
  PlaceQuad(Mesh, Texture, width, height, x, y, priority, centered);
}

// No size or place is set here. Texture 0 makes Destroy skip the texture.
void TMeshSprite::CreateBlank(int priority) {
  Mesh = iMeshCreate(kQuadMesh);
  Texture = 0;
  iMeshRenderPrioritySet(Mesh, priority);
}

void TMeshSprite::Destroy() {
  iMeshDestroy(Mesh);
  if (Texture != 0) iTextureDestroy(Texture);
}

void TMeshSprite::Show() { iMeshShow(Mesh); }
void TMeshSprite::Hide() { iMeshHide(Mesh); }
void TMeshSprite::SetAlpha(float alpha) { iMeshAlphaSet(Mesh, alpha); }
// The position is read back from the engine's mesh, so it is always the centre, whatever centered
// was at creation.
float TMeshSprite::GetX() { return ScreenXFromMesh(iMeshLocation(Mesh)); }
float TMeshSprite::GetY() { return ScreenYFromMesh(iMeshLocation(Mesh)); }

// ---- TMeshButton --------------------------------------------------------------------------------------------------

float NextGlowAlpha(float alpha, int32_t fadeDir, bool enabled) {
  if (!enabled) fadeDir = -1;
  alpha = fadeDir == 1 ? alpha + kGlowStep : alpha - kGlowStep;
  // NaN fails the comparison with 0, so a separate check is needed to keep NaN out of the glow.
  if (alpha < 0 || std::isnan(alpha)) alpha = 0;
  // An alpha of 0.96 fading in would become 1.01, and is held at 0.99.
  if (alpha > kGlowMax) alpha = kGlowMax;
  return alpha;
}

// The glow is drawn one priority above the face. The closing UpdateFade, with FadeDir -1 and alpha
// 0, leaves the glow at alpha 0.
void TMeshButton::Create(const std::string& packFile, uint16_t glowIndex, uint16_t faceIndex, int glowTextureId,
                         int faceTextureId, float width, float height, float x, float y, int priority,
                         bool centered) {
  Face.CreateFromPack(packFile, faceIndex, faceTextureId, width, height, x, y, priority, centered);
  Glow.CreateFromPack(packFile, glowIndex, glowTextureId, width, height, x, y, priority + 1, centered);
  FadeDir = -1;
  GlowAlpha = 0;
  Face.SetAlpha(kFaceAlpha);
  Visible = false;
  Left = x;
  Top = y;
  Width = width;
  Height = height;
  MarginX = 0;
  MarginY = 0;
  Enabled = true;
  UpdateFade();
}

void TMeshButton::Show() {
  Glow.Show();
  Face.Show();
  Visible = true;
}

void TMeshButton::Hide() {
  Glow.Hide();
  Face.Hide();
  Visible = false;
}

void TMeshButton::HoverOn() { FadeDir = 1; }
void TMeshButton::HoverOff() { FadeDir = -1; }

void TMeshButton::UpdateFade() {
  // FadeDir is kept at -1 so that re-enabling the button does not restart the fade-in; only a
  // HoverOn does.
  if (!Enabled) FadeDir = -1;
  GlowAlpha = NextGlowAlpha(GlowAlpha, FadeDir, Enabled);
  Glow.SetAlpha(GlowAlpha);
}

void TMeshButton::SetHitMargins(float marginX, float marginY) {
  MarginX = marginX;
  MarginY = marginY;
}

// With Left 100, Width 200 and MarginX 10, x from 111 to 289 is inside, while 110 and 290 are
// outside.
bool TMeshButton::Contains(int x, int y) const {
  // Integers against single-precision bounds, every comparison strict: the edges are outside.
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  return Left + MarginX < fx && fx < Left + Width - MarginX && Top + MarginY < fy && fy < Top + Height - MarginY;
}
