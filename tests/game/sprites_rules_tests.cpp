// Mesh sprites and buttons: screen mappings, the glow fade, the hit test and the picture-pack reader.
#include <unistd.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine_host.h"
#include "platform/platform.h"
#include "sprites/mesh_sprite.h"

namespace {
namespace fs = std::filesystem;

// Hands platform::ResolvePath to the engine as a free function, so the engine's file names are
// looked up under the platform root.
std::string ResolveInGame(const char* name) { return platform::ResolvePath(name); }

// An engine opened without a window (the scene store only), reading the generated working folder.
struct EngineStore : ::testing::Test {
  // The generated game folder supplies the files the sprites name, such as data\loading.jpg.
  void SetUp() override {
    platform::SetRoot(QUORVANE_GAME_DIR);
    iHostPathResolverSet(ResolveInGame);
    ASSERT_TRUE(i3ImpactOpen(nullptr, 0));
  }
  void TearDown() override { i3ImpactClose(); }
  // Returns a pointer into a static copy of the store that every call refreshes, so a result must
  // be used before the next call; the result is nullptr when no mesh has the handle.
  static const EngineMeshView* Mesh(int handle) {
    static std::vector<EngineMeshView> meshes;
    meshes = iHostMeshes();
    for (const EngineMeshView& mesh : meshes)
      if (mesh.handle == handle) return &mesh;
    return nullptr;
  }
};

// A pack in a folder of its own: directory of (offset, size) pairs, then the bytes.
std::string PackFolder() {
  // The path depends only on the process id, so every call gives the same folder, which lets the
  // PackFile destructor remove it.
  const fs::path folder = fs::path(QUORVANE_BINARY_DIR) / ("screens_packs_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder.string();
}
struct PackFile {
  std::string name, path;          // the game's name for it inside PackFolder(), and its real path
  explicit PackFile(const std::string& file) : name(file), path(PackFolder() + "/" + file) {}
  // Removes the whole folder, not only this file; the error_code overload keeps a failed removal
  // from throwing out of a destructor.
  ~PackFile() {
    std::error_code ignored;
    fs::remove_all(PackFolder(), ignored);
  }
  void Write(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

// Writes value little-endian at offset at; the vector must already hold at + 4 bytes.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Builds a real 4 by 4 PNG through SDL_image and a temporary file, so entry 0 of a pack is a
// picture the loader can decode.
std::vector<uint8_t> SmallPng() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, 0xFF00FF00u);
  SDL_RWops* out = SDL_RWFromFile((fs::temp_directory_path() / "quorvane_pack_picture.png").c_str(), "wb");
  IMG_SavePNG_RW(surface, out, 1);
  SDL_FreeSurface(surface);
  std::ifstream in(fs::temp_directory_path() / "quorvane_pack_picture.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two entries: 0 a picture, 1 whatever the test puts in its directory.
std::vector<uint8_t> TwoEntryPack(uint32_t secondOffset, uint32_t secondSize) {
  const std::vector<uint8_t> picture = SmallPng();
  std::vector<uint8_t> bytes(16, 0);
  Put32(bytes, 0, 16);
  Put32(bytes, 4, static_cast<uint32_t>(picture.size()));
  Put32(bytes, 8, secondOffset);
  Put32(bytes, 12, secondSize);
  bytes.insert(bytes.end(), picture.begin(), picture.end());
  return bytes;
}
}  // namespace

// Pixels map to mesh space as (x − 400) / 8 and (300 − y) / 8 with z = 1, so −20, 220 gives −52.5,
// 10 and the round trip must return the pixel exactly; sizes scale differently, 256 / 12.8 = 20
// and 128 / 12.8 = 10.
TEST(ScreenMapping, PixelsBecomeMeshSpaceAndBack) {
  struct Case { float x, y, ex, ey; } cases[] = {
    {400, 300, 0, 0}, {0, 0, -50, 37.5f}, {800, 600, 50, -37.5f}, {-20, 220, -52.5f, 10},
  };
  for (const Case& c : cases) {
    const iVector3 v = MeshLocationForScreen(c.x, c.y);
    EXPECT_FLOAT_EQ(v.x, c.ex) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(v.y, c.ey) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(v.z, 1.0f);
    EXPECT_FLOAT_EQ(ScreenXFromMesh(v), c.x);
    EXPECT_FLOAT_EQ(ScreenYFromMesh(v), c.y);
  }
  const iVector3 scale = MeshScaleForScreenSize(256, 128);
  EXPECT_FLOAT_EQ(scale.x, 20);
  EXPECT_FLOAT_EQ(scale.y, 10);
  EXPECT_FLOAT_EQ(scale.z, 1);
}

// Without the last flag, x and y are the top-left corner, so an 800 by 600 sprite at 0, 0 has its
// centre at 400, 300; with it, they are the centre. A new mesh is hidden until Show.
TEST_F(EngineStore, SpriteIsPlacedByItsCornerOrCentreAndHiddenUntilShown) {
  TMeshSprite full;
  full.Create("data\\loading.jpg", 800, 600, 0, 0, 40, false);
  ASSERT_NE(full.Mesh, 0);
  EXPECT_FLOAT_EQ(full.GetX(), 400);
  EXPECT_FLOAT_EQ(full.GetY(), 300);
  ASSERT_NE(Mesh(full.Mesh), nullptr);
  EXPECT_FALSE(Mesh(full.Mesh)->visible);
  EXPECT_EQ(Mesh(full.Mesh)->priority, 40);
  full.Show();
  EXPECT_TRUE(Mesh(full.Mesh)->visible);

  TMeshSprite centred;
  centred.Create("data\\loading.jpg", 100, 50, 120, 80, 3, true);
  EXPECT_FLOAT_EQ(centred.GetX(), 120);
  EXPECT_FLOAT_EQ(centred.GetY(), 80);

  TMeshSprite blank;
  blank.CreateBlank(5);
  EXPECT_EQ(blank.Texture, 0);
  blank.Destroy();                   // only the mesh: there is no texture of its own
  // After Destroy, the handle is no longer in the store.
  EXPECT_EQ(Mesh(blank.Mesh), nullptr);
}

// Each step moves alpha by 0.05: nineteen steps up reach 0.95, the twentieth would reach 1.0 and
// is held at 0.99; steps down stop at exactly 0, and NaN resets to 0.
TEST(GlowFade, RisesToJustBelowOneAndFallsToExactlyZero) {
  float alpha = 0;
  int frames = 0;
  // The frame limit ends the loop if alpha never reaches 0.99.
  while (alpha < 0.99f && frames < 100) {
    alpha = NextGlowAlpha(alpha, 1, true);
    ++frames;
  }
  EXPECT_EQ(frames, 20);
  for (int i = 0; i < 10; ++i) alpha = NextGlowAlpha(alpha, 1, true);
  EXPECT_EQ(alpha, 0.99f);           // never 1.0
  for (int i = 0; i < 20; ++i) alpha = NextGlowAlpha(alpha, -1, true);
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_EQ(NextGlowAlpha(0, -1, true), 0.0f);
  EXPECT_EQ(NextGlowAlpha(0.5f, 1, false), 0.45f); // a disabled button only fades out
  EXPECT_EQ(NextGlowAlpha(std::numeric_limits<float>::quiet_NaN(), 1, true), 0.0f);
}

// A disabled button ignores HoverOn: its direction becomes −1, and an alpha already at 0 stays
// there.
TEST(GlowFade, ButtonFollowsHoverEveryFrame) {
  TMeshButton button;                // no engine objects: the alpha calls are no-ops
  button.Enabled = true;
  button.HoverOn();
  for (int i = 0; i < 25; ++i) button.UpdateFade();
  EXPECT_EQ(button.GlowAlpha, 0.99f);
  button.HoverOff();
  for (int i = 0; i < 25; ++i) button.UpdateFade();
  EXPECT_EQ(button.GlowAlpha, 0.0f);
  button.Enabled = false;
  button.HoverOn();
  button.UpdateFade();
  EXPECT_EQ(button.FadeDir, -1);
  EXPECT_EQ(button.GlowAlpha, 0.0f);
}

// Every edge is outside: inside means Left + mx < x < Left + Width − mx, and the same with my for
// y. With margins 10, 5 the open range is 110 to 290 by 55 to 145; with −20, 40, x widens to 80 to
// 320 while y narrows to 90 to 110.
TEST(HitTest, EdgesAreOutsideAndMarginsInsetOrWiden) {
  TMeshButton button;
  button.Left = 100;
  button.Top = 50;
  button.Width = 200;
  button.Height = 100;
  struct Case { float mx, my; int x, y; bool inside; } cases[] = {
    {0, 0, 101, 51, true},   {0, 0, 100, 60, false}, {0, 0, 300, 60, false}, {0, 0, 150, 50, false},
    {0, 0, 150, 150, false}, {0, 0, 299, 149, true}, {10, 5, 111, 60, true},  {10, 5, 110, 60, false},
    {10, 5, 150, 145, false}, {10, 5, 150, 144, true}, {-20, 0, 90, 60, true}, {-20, 0, 80, 60, false},
    {-20, 0, 319, 60, true}, {-20, 40, 150, 91, true}, {-20, 40, 150, 90, false}, {-20, 40, 150, 110, false},
  };
  for (const Case& c : cases) {
    button.SetHitMargins(c.mx, c.my);
    EXPECT_EQ(button.Contains(c.x, c.y), c.inside) << "margins " << c.mx << "," << c.my << " at " << c.x << ","
                                                   << c.y;
  }
}

// FileFound tells only whether the pack opened; Valid also requires the directory slot to lie
// within the file and the entry to have a non-zero size that ends within the file without wrapping
// past 32 bits.
TEST(PackReader, FindsEntriesInsideTheFileOnly) {
  PackFile pack("entries.dat");
  const std::vector<uint8_t> bytes = TwoEntryPack(16, 10);
  pack.Write(bytes);
  const PackEntry first = FindPackEntry(pack.path, 0);
  EXPECT_TRUE(first.FileFound);
  EXPECT_TRUE(first.Valid);
  EXPECT_EQ(first.Offset, 16u);
  EXPECT_EQ(first.Size, bytes.size() - 16);

  EXPECT_TRUE(FindPackEntry(pack.path, 1).Valid);
  // Entry 5000's slot would start at byte 40000, far past the end of the file.
  EXPECT_FALSE(FindPackEntry(pack.path, 5000).Valid);          // the directory ends long before
  EXPECT_FALSE(FindPackEntry(pack.path + ".missing", 0).FileFound);

  struct Bad { uint32_t offset, size; } bad[] = {
    {16, static_cast<uint32_t>(bytes.size())},                   // runs past the end
    {static_cast<uint32_t>(bytes.size()), 1},                    // starts at the end
    {0xFFFFFFF0u, 0x20},                                         // wraps around 32 bits
    {16, 0},                                                     // nothing to read
  };
  for (const Bad& b : bad) {
    pack.Write(TwoEntryPack(b.offset, b.size));
    EXPECT_FALSE(FindPackEntry(pack.path, 1).Valid) << b.offset << "+" << b.size;
    // A bad entry 1 never spoils entry 0, whose slot and bytes are still whole.
    EXPECT_TRUE(FindPackEntry(pack.path, 0).Valid);
  }

  // Three bytes cannot hold even the 8-byte slot of entry 0.
  pack.Write({16, 0, 0});                                        // a directory cut short
  EXPECT_FALSE(FindPackEntry(pack.path, 0).Valid);
}

// LoadPackTexture returns 0 whenever the entry is not valid, so entry 1's claim of 1 << 30 bytes,
// far beyond the file, makes no texture; the root is moved to PackFolder so pack.name resolves
// there.
TEST_F(EngineStore, LoadPackTextureMakesOnlyWhatThePackHolds) {
  PackFile pack("textures.dat");
  const std::vector<uint8_t> bytes = TwoEntryPack(16, 1u << 30);  // entry 1 claims a gigabyte it does not have
  pack.Write(bytes);
  platform::SetRoot(PackFolder());
  EXPECT_NE(LoadPackTexture(pack.name, 0, 1234567), 0);
  EXPECT_EQ(LoadPackTexture(pack.name, 1, 1234568), 0);
  EXPECT_EQ(LoadPackTexture(pack.name, 99, 1234569), 0);
  EXPECT_EQ(LoadPackTexture(pack.name + ".missing", 0, 1234570), 0);

  // The generated menu pack: all sixteen pictures of the main menu are there.
  platform::SetRoot(QUORVANE_GAME_DIR);
  // Entries 0 to 15, each with its own third argument.
  for (uint16_t entry = 0; entry < 16; ++entry)
    EXPECT_NE(LoadPackTexture("data\\MainMenu.dat", entry, 1000100 + entry), 0) << entry;
}
