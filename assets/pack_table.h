// What each picture pack holds, as one table shared by the asset generator and the game: every run of entries
// with its size in pixels and the texture ids the game gives it. The generator draws and writes the packs from
// these rows, the game loads its pictures from the same rows, and the picture tests check the files against them.
// Entries that no row names are spares: tiny transparent pictures the game never shows.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/bat_sizes.h"

namespace assets {

// The packs, by the names the game opens them with.
inline constexpr const char* kMainMenuPack = "data\\MainMenu.dat";
inline constexpr const char* kOptMenuPack = "data\\OptMenu.dat";
inline constexpr const char* kFormsPack = "data\\Forms.dat";
inline constexpr const char* kBackgroundPack = "data\\Background.dat";
inline constexpr const char* kNumbersPack = "data\\Numbers.dat";
inline constexpr const char* kCursorPack = "data\\Cursor.dat";
inline constexpr const char* kBlocksPack = "data\\Blocks.dat";
inline constexpr const char* kBlocksExploPack = "data\\BlocksExplo.dat";
inline constexpr const char* kExploPack = "data\\Explo.dat";
inline constexpr const char* kAsteroidPack = "data\\Asteroid.dat";
inline constexpr const char* kBitaPack = "data\\Bita.dat";
inline constexpr const char* kEnemiesPack = "data\\Enemies.dat";
inline constexpr const char* kBonusesPack = "data\\Bonuses.dat";
inline constexpr const char* kGameBackPack = "data\\GameBack.dat";
inline constexpr const char* kInterfacePack = "data\\Interface.dat";

// A run of a pack's entries: First .. First + Count - 1, every picture Width x Height pixels. Entry First + i
// is texture FirstTextureId + i in the game; a run with FirstTextureId 0 is placed by a menu, whose own
// picture table gives each of its entries a texture id and a place on the screen.
struct PackRun {
  const char* Pack;
  int First, Count;
  int32_t FirstTextureId;
  int Width, Height;

  constexpr int End() const { return First + Count; }
  constexpr int Entry(int i) const { return First + i; }
  constexpr int32_t TextureId(int i) const { return FirstTextureId + i; }
};

// ---- The menus ---------------------------------------------------------------------------------------------------
inline constexpr PackRun kMainMenuItems{kMainMenuPack, 0, 12, 0, 366, 133};   // six items, each face then glow
inline constexpr PackRun kMainMenuLinks{kMainMenuPack, 12, 4, 0, 256, 128};   // the two small links, face and glow
inline constexpr PackRun kOptionsPanels{kOptMenuPack, 0, 3, 0, 500, 400};     // frame, page 1, page 2
inline constexpr PackRun kOptionsActiveTabs{kOptMenuPack, 6, 2, 0, 300, 200};
inline constexpr PackRun kOptionsTitle{kOptMenuPack, 9, 1, 0, 400, 100};
inline constexpr PackRun kOptionsButtons{kOptMenuPack, 10, 6, 0, 300, 200};   // the two tabs, the default keys
inline constexpr PackRun kOptionsDisplayButtons{kOptMenuPack, 20, 4, 0, 200, 50};
inline constexpr PackRun kOptionsKnobs{kOptMenuPack, 24, 2, 0, 100, 100};
inline constexpr PackRun kOptionsRowLights{kOptMenuPack, 26, 3, 0, 450, 80};
inline constexpr PackRun kOptionsKeyRowLights{kOptMenuPack, 29, 4, 0, 500, 100};
inline constexpr PackRun kFormsPanels{kFormsPack, 1, 2, 0, 500, 400};         // help frame, records frame
inline constexpr PackRun kDialogFrame{kFormsPack, 3, 1, 0, 512, 256};
inline constexpr PackRun kDialogButtons{kFormsPack, 4, 4, 0, 200, 100};       // yes, no
inline constexpr PackRun kPageButtons{kFormsPack, 16, 4, 0, 300, 200};        // back, next
inline constexpr PackRun kRecordsButtons{kFormsPack, 20, 4, 0, 250, 150};     // clear, online table
inline constexpr PackRun kFormsTitles{kFormsPack, 40, 2, 0, 400, 100};        // records, help
inline constexpr PackRun kFieldLight{kFormsPack, 46, 1, 0, 450, 80};
inline constexpr PackRun kEntryButtons{kFormsPack, 48, 4, 0, 200, 100};       // done, cancel
inline constexpr PackRun kEntryFrame{kFormsPack, 54, 1, 0, 500, 400};

// ---- The shell: the menu backdrop, the digits, the pointer ---------------------------------------------------------
inline constexpr PackRun kOrnaments[3] = {
  {kBackgroundPack, 0, 1, 1000007, 118, 110},
  {kBackgroundPack, 1, 1, 1001444, 304, 92},
  {kBackgroundPack, 2, 1, 1001445, 212, 47},
};
inline constexpr PackRun kMenuBackdrop{kBackgroundPack, 3, 1, 1000005, 800, 600};
inline constexpr PackRun kDigits{kNumbersPack, 0, 10, 1002030, 40, 56};
inline constexpr PackRun kCursorPictures{kCursorPack, 0, 11, 1004120, 256, 256};

// ---- The game in play -----------------------------------------------------------------------------------------------
inline constexpr PackRun kBlocks{kBlocksPack, 0, 10, 1002080, 40, 30};        // block type t is entry t - 1
inline constexpr PackRun kBlockDebris{kBlocksExploPack, 0, 10, 1004101, 16, 15};
inline constexpr PackRun kBlasts{kExploPack, 0, 16, 1003000, 64, 64};
inline constexpr PackRun kAsteroidPictures{kAsteroidPack, 0, 12, 1004086, 54, 53};

// The bat's pack: per size its three modes (normal, sticky, gun), then the gun overlays by size, the two
// missiles and the five shards of its explosion. Every entry's texture id is 1003050 + entry.
inline constexpr int32_t kBitaFirstTextureId = 1003050;
constexpr PackRun BitaRun(int first, int count, int width, int height) {
  return {kBitaPack, first, count, kBitaFirstTextureId + first, width, height};
}
inline constexpr PackRun kBatBodies[kBatSizeCount] = {
  BitaRun(0, 3, kBatSizeTable[0].BodyWidth, kBatSizeTable[0].BodyHeight),
  BitaRun(3, 3, kBatSizeTable[1].BodyWidth, kBatSizeTable[1].BodyHeight),
  BitaRun(6, 3, kBatSizeTable[2].BodyWidth, kBatSizeTable[2].BodyHeight),
  BitaRun(9, 3, kBatSizeTable[3].BodyWidth, kBatSizeTable[3].BodyHeight),
};
inline constexpr PackRun kBatGuns[kBatSizeCount] = {
  BitaRun(12, 1, kBatSizeTable[0].GunWidth, kBatSizeTable[0].GunHeight),
  BitaRun(13, 1, kBatSizeTable[1].GunWidth, kBatSizeTable[1].GunHeight),
  BitaRun(14, 1, kBatSizeTable[2].GunWidth, kBatSizeTable[2].GunHeight),
  BitaRun(15, 1, kBatSizeTable[3].GunWidth, kBatSizeTable[3].GunHeight),
};
inline constexpr PackRun kMissiles = BitaRun(16, 2, 18, 49);
// The shards differ in size: each is a run of its own, shown at the size it is drawn at.
inline constexpr int kBatShardPictures = 5;
inline constexpr PackRun kBatShards[kBatShardPictures] = {
  BitaRun(18, 1, 35, 31), BitaRun(19, 1, 35, 26), BitaRun(20, 1, 26, 22), BitaRun(21, 1, 31, 33), BitaRun(22, 1, 30, 26),
};

inline constexpr int kEnemyKindCount = 3;
inline constexpr PackRun kEnemyPictures[kEnemyKindCount] = {   // by kind, five frames each
  {kEnemiesPack, 0, 5, 1004010, 94, 65},
  {kEnemiesPack, 5, 5, 1004015, 70, 70},
  {kEnemiesPack, 10, 5, 1004020, 79, 81},
};
inline constexpr PackRun kBonusPictures{kBonusesPack, 0, 128, 1003085, 63, 49};     // sixteen kinds of eight frames

inline constexpr PackRun kPlayBackgrounds{kGameBackPack, 0, 6, 1004060, 800, 600}; // two layers of two, two stills
inline constexpr PackRun kSkyBody{kGameBackPack, 6, 1, 1004066, 153, 153};
inline constexpr PackRun kHudFrame{kInterfacePack, 0, 1, 1002050, 802, 600};
inline constexpr PackRun kSafetyFloor{kInterfacePack, 1, 1, 1004100, 802, 22};

// ---- The whole table ----------------------------------------------------------------------------------------------
// Every run, grouped by pack, each pack's runs in entry order.
inline constexpr PackRun kPackRuns[] = {
  kOrnaments[0], kOrnaments[1], kOrnaments[2], kMenuBackdrop,
  kMainMenuItems, kMainMenuLinks,
  kCursorPictures,
  kDigits,
  kOptionsPanels, kOptionsActiveTabs, kOptionsTitle, kOptionsButtons, kOptionsDisplayButtons, kOptionsKnobs,
  kOptionsRowLights, kOptionsKeyRowLights,
  kFormsPanels, kDialogFrame, kDialogButtons, kPageButtons, kRecordsButtons, kFormsTitles, kFieldLight,
  kEntryButtons, kEntryFrame,
  kBlocks,
  kBlockDebris,
  kBlasts,
  kAsteroidPictures,
  kBatBodies[0], kBatBodies[1], kBatBodies[2], kBatBodies[3],
  kBatGuns[0], kBatGuns[1], kBatGuns[2], kBatGuns[3],
  kMissiles,
  kBatShards[0], kBatShards[1], kBatShards[2], kBatShards[3], kBatShards[4],
  kEnemyPictures[0], kEnemyPictures[1], kEnemyPictures[2],
  kBonusPictures,
  kPlayBackgrounds, kSkyBody,
  kHudFrame, kSafetyFloor,
};

// The number of entries a pack holds: up to the end of its last run (0 for a pack the table does not know).
constexpr int PackEntryCount(std::string_view pack) {
  int count = 0;
  for (const PackRun& run : kPackRuns)
    if (run.Pack == pack && run.End() > count) count = run.End();
  return count;
}

// The run that holds entry `entry` of `pack`; nullptr for a spare.
constexpr const PackRun* FindPackRun(std::string_view pack, int entry) {
  for (const PackRun& run : kPackRuns)
    if (run.Pack == pack && entry >= run.First && entry < run.End()) return &run;
  return nullptr;
}

// The table's own rules, checked as it compiles: runs have entries and a size, no two runs of a pack share an
// entry, and no two runs share a texture id.
constexpr bool PackRunsAreSound() {
  for (const PackRun& a : kPackRuns) {
    if (a.First < 0 || a.Count <= 0 || a.Width <= 0 || a.Height <= 0 || a.FirstTextureId < 0) return false;
    for (const PackRun& b : kPackRuns) {
      if (&a == &b) continue;
      if (std::string_view(a.Pack) == b.Pack && a.First < b.End() && b.First < a.End()) return false;
      if (a.FirstTextureId != 0 && b.FirstTextureId != 0 && a.FirstTextureId < b.TextureId(b.Count) &&
          b.FirstTextureId < a.TextureId(a.Count))
        return false;
    }
  }
  return true;
}
static_assert(PackRunsAreSound(), "two runs of the pack table overlap");

}  // namespace assets
