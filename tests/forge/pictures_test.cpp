// The pictures: every pack holds the entries of the pack table, every picture decodes at its row's size (the
// size the game shows it at), the generator refuses a pack that breaks the table, the closing screen's
// config.ini names pictures that exist, and two runs give the same bytes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "assets/pack_table.h"
#include "forge/lib/pages.h"
#include "forge/lib/pictures.h"
#include "forge/lib/pictures_set.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Decodes an image with SDL2_image as the engine does; width and height, or -1 when it does not decode.
std::pair<int, int> Decode(const uint8_t* data, size_t size) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) return {-1, -1};
  const std::pair<int, int> wh{s->w, s->h};
  SDL_FreeSurface(s);
  return wh;
}

// The entries of a pack file, each as its bytes; empty when the directory is inconsistent.
std::vector<Bytes> Entries(const Bytes& pack) {
  std::vector<Bytes> out;
  if (pack.size() < 8) return out;
  const uint32_t first = U32(pack, 0);
  if (first % 8 != 0 || first > pack.size()) return out;
  for (size_t i = 0; i < first / 8; ++i) {
    const uint32_t off = U32(pack, i * 8), size = U32(pack, i * 8 + 4);
    if (off < first || static_cast<size_t>(off) + size > pack.size()) return {};
    out.emplace_back(pack.begin() + off, pack.begin() + off + size);
  }
  return out;
}

class Pictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("quorvane_pictures_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // The closing screen's link buttons lead to the pages: they are written beside the pictures.
    std::string error;
    made_ = forge::MakePictures((root_ / "a").string(), (root_ / "sheet_a.png").string()) &&
            forge::MakePages((root_ / "a").string(), error);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  static fs::path Game() { return root_ / "a"; }
  static inline fs::path root_;
  static inline bool made_ = false;
};

// The single pictures (the packs are the pack table's) at the size the game shows them.
struct Single {
  const char* file;
  int w, h;
};
constexpr Single kSingles[] = {
    {"loading.jpg", 800, 600},      {"GameOver.png", 800, 600},    {"Congratulations.png", 800, 600},
    {"Pause.png", 800, 600},        {"splash.png", 800, 600},      {"cursor.png", 256, 256},
    {"DB.png", 129, 33},            {"Bubble.png", 100, 100},      {"BubbleGlare.png", 100, 100},
    {"BubbleArmored.png", 100, 100}, {"Over1.png", 323, 241},      {"Over2.png", 323, 241},
    {"Over3.png", 323, 241},        {"Over4.png", 343, 241},       {"Over5.png", 343, 241},
    {"Over6.png", 333, 241}};

// The pack's file under the working folder: "data\\Bita.dat" is data/Bita.dat.
fs::path PackFile(const fs::path& game, std::string_view pack) {
  std::string path(pack);
  std::replace(path.begin(), path.end(), '\\', '/');
  return game / path;
}

TEST_F(Pictures, EveryPackHoldsTheEntriesOfThePackTableAndEachDecodes) {
  ASSERT_TRUE(made_);
  std::set<std::string_view> packs;
  for (const assets::PackRun& run : assets::kPackRuns) packs.insert(run.Pack);
  EXPECT_EQ(packs.size(), 15u);
  for (std::string_view pack : packs) {
    const std::vector<Bytes> entries = Entries(Read(PackFile(Game(), pack)));
    EXPECT_EQ(entries.size(), static_cast<size_t>(assets::PackEntryCount(pack))) << pack;
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_GT(Decode(entries[i].data(), entries[i].size()).first, 0) << pack << " entry " << i;
  }
}

TEST_F(Pictures, PicturesHaveTheSizeOfTheirRowInThePackTable) {
  ASSERT_TRUE(made_);
  std::map<std::string_view, std::vector<Bytes>> packs;
  for (const assets::PackRun& run : assets::kPackRuns) {
    auto it = packs.find(run.Pack);
    if (it == packs.end()) it = packs.emplace(run.Pack, Entries(Read(PackFile(Game(), run.Pack)))).first;
    for (int i = run.First; i < run.End(); ++i) {
      ASSERT_LT(static_cast<size_t>(i), it->second.size()) << run.Pack;
      const Bytes& b = it->second[static_cast<size_t>(i)];
      EXPECT_EQ(Decode(b.data(), b.size()), std::make_pair(run.Width, run.Height)) << run.Pack << " entry " << i;
    }
  }
  for (const Single& s : kSingles) {
    const Bytes b = Read(Game() / "data" / s.file);
    EXPECT_EQ(Decode(b.data(), b.size()), std::make_pair(s.w, s.h)) << s.file;
  }
  // The loading picture is a JPEG, as its name says.
  const Bytes jpeg = Read(Game() / "data" / "loading.jpg");
  ASSERT_GE(jpeg.size(), 3u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
}

// The generator's own check: a pack is written only as the table has it.
TEST(PackDrawing, APictureOfAnotherSizeThanItsRowOrARunLeftUndrawnIsAnError) {
  using forge::pics::PackDrawing;
  auto blank = [](int w, int h) { return [w, h](int) { return forge::art::NewCanvas(w, h); }; };
  // Drawn as the table says: no error, spares where no run is, each entry at its row's size.
  forge::pics::PictureSet good;
  PackDrawing frame(assets::kInterfacePack);
  frame.Draw(assets::kHudFrame, blank(802, 600));
  frame.Draw(assets::kSafetyFloor, blank(802, 22));
  good.Pack(frame);
  EXPECT_TRUE(good.Errors().empty());
  ASSERT_EQ(good.Files().size(), 1u);
  EXPECT_EQ(good.Files()[0].path, "data/Interface.dat");
  ASSERT_EQ(good.Files()[0].entries.size(), 2u);
  EXPECT_EQ(good.Files()[0].entries[1].canvas->Height(), 22);

  forge::pics::PictureSet bad;
  PackDrawing bat(assets::kBitaPack);
  bat.Draw(assets::kMissiles, blank(18, 50));          // one pixel too tall
  bat.Draw(assets::kHudFrame, blank(802, 600));        // a run of another pack
  bat.Draw(assets::kBatShards[0], blank(35, 31));
  bat.Draw(assets::kBatShards[0], blank(35, 31));      // twice
  bad.Pack(bat);                                       // the bodies, the guns and four shards never drawn
  auto said = [&](const std::string& text) {
    for (const std::string& e : bad.Errors())
      if (e.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(said("Bita.dat entry 16 is drawn 18 x 50, its row says 18 x 49"));
  EXPECT_TRUE(said("Bita.dat entry 17 is drawn 18 x 50"));
  EXPECT_TRUE(said("Interface.dat drawn into it"));
  EXPECT_TRUE(said("Bita.dat entry 18 is drawn twice"));
  EXPECT_TRUE(said("Bita.dat entry 0 is not drawn"));
  EXPECT_TRUE(said("Bita.dat entry 22 is not drawn"));
  EXPECT_FALSE(said("entry 18 is not drawn"));
}

// Reads the closing screen's configuration as the game does and checks every picture it names.
TEST_F(Pictures, ClosingScreenConfigNamesPicturesThatExistAtTheirBoxSizes) {
  ASSERT_TRUE(made_);
  std::ifstream in(Game() / "wdata" / "config.ini");
  ASSERT_TRUE(in.good());
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  size_t at = 0;
  auto text = [&]() { return at < lines.size() ? lines[at++] : std::string(); };
  auto numbers = [&](size_t n) {
    std::vector<int> v;
    const std::string l = text();
    std::istringstream ls(l);
    for (size_t i = 0; i < n; ++i) {
      int x = 0;
      EXPECT_TRUE(static_cast<bool>(ls >> x)) << "line " << at << ": " << l;
      v.push_back(x);
    }
    EXPECT_EQ(l.find("  "), std::string::npos) << "two spaces on line " << at;
    return v;
  };
  auto picture = [&](const std::vector<int>& box) {
    const std::string name = text();
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(fs::exists(Game() / name)) << name;
    const Bytes b = Read(Game() / name);
    EXPECT_EQ(Decode(b.data(), b.size()), std::make_pair(box[2], box[3])) << name;
  };
  const int buttons = numbers(1)[0];
  ASSERT_GE(buttons, 1);
  const std::string background = text();
  ASSERT_TRUE(fs::exists(Game() / background)) << background;
  {
    const Bytes b = Read(Game() / background);
    EXPECT_EQ(Decode(b.data(), b.size()), std::make_pair(800, 600));
  }
  for (int i = 1; i < buttons; ++i) {
    const auto hover = numbers(4), normal = numbers(4);
    picture(normal);
    picture(hover);
    const std::string target = text();
    EXPECT_TRUE(fs::exists(Game() / target)) << target;
  }
  const auto hover = numbers(4), normal = numbers(4), wait = numbers(4);
  picture(normal);
  picture(hover);
  picture(wait);
  numbers(2);
  EXPECT_GT(numbers(1)[0], 0);
  for (int c : numbers(3)) EXPECT_TRUE(c >= 0 && c <= 255);
  if (text() == "TRUE") {
    EXPECT_GT(numbers(1)[0], 0);
  }
}

TEST_F(Pictures, TwoRunsMakeTheSameBytes) {
  ASSERT_TRUE(made_);
  ASSERT_TRUE(forge::MakePictures((root_ / "b").string(), (root_ / "sheet_b.png").string()));
  std::string error;
  ASSERT_TRUE(forge::MakePages((root_ / "b").string(), error)) << error;
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(root_ / "a")) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), root_ / "a");
    EXPECT_TRUE(Read(e.path()) == Read(root_ / "b" / rel)) << rel;
    ++files;
  }
  EXPECT_GT(files, 30u);
  const Bytes sheet = Read(root_ / "sheet_a.png");
  EXPECT_GT(Decode(sheet.data(), sheet.size()).first, 0);
  EXPECT_TRUE(sheet == Read(root_ / "sheet_b.png"));
}

}  // namespace
