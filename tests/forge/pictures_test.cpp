// The pictures: every pack holds the entries the game loads, every picture decodes at the size the game shows
// it, the closing screen's config.ini names pictures that exist, and two runs give the same bytes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "forge/lib/pages.h"
#include "forge/lib/pictures.h"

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

struct PackCount {
  const char* file;
  size_t entries;
};
constexpr PackCount kPacks[] = {
    {"MainMenu.dat", 16}, {"OptMenu.dat", 33},   {"Forms.dat", 55},    {"Background.dat", 4}, {"Numbers.dat", 10},
    {"Cursor.dat", 11},   {"Blocks.dat", 10},    {"BlocksExplo.dat", 10}, {"Explo.dat", 16}, {"Asteroid.dat", 12},
    {"Bita.dat", 23},     {"Enemies.dat", 15},   {"Bonuses.dat", 128}, {"GameBack.dat", 7},   {"Interface.dat", 2}};

struct Sized {
  const char* file;
  int first, last;  // entries first..last of a pack; -1 for a single picture
  int w, h;
};
constexpr Sized kSizes[] = {
    {"MainMenu.dat", 0, 11, 366, 133}, {"MainMenu.dat", 12, 15, 256, 128},
    {"OptMenu.dat", 0, 2, 500, 400},   {"OptMenu.dat", 6, 7, 300, 200},   {"OptMenu.dat", 9, 9, 400, 100},
    {"OptMenu.dat", 10, 15, 300, 200}, {"OptMenu.dat", 20, 23, 200, 50},  {"OptMenu.dat", 24, 25, 100, 100},
    {"OptMenu.dat", 26, 28, 450, 80},  {"OptMenu.dat", 29, 32, 500, 100},
    {"Forms.dat", 1, 2, 500, 400},     {"Forms.dat", 3, 3, 512, 256},     {"Forms.dat", 4, 7, 200, 100},
    {"Forms.dat", 16, 19, 300, 200},   {"Forms.dat", 20, 23, 250, 150},   {"Forms.dat", 40, 41, 400, 100},
    {"Forms.dat", 46, 46, 450, 80},    {"Forms.dat", 48, 51, 200, 100},   {"Forms.dat", 54, 54, 500, 400},
    {"Background.dat", 0, 0, 118, 110}, {"Background.dat", 1, 1, 304, 92}, {"Background.dat", 2, 2, 212, 47},
    {"Background.dat", 3, 3, 800, 600}, {"Cursor.dat", 0, 10, 256, 256},
    {"Blocks.dat", 0, 9, 40, 30},      {"BlocksExplo.dat", 0, 9, 16, 15}, {"Asteroid.dat", 0, 11, 54, 53},
    {"Bita.dat", 0, 2, 140, 65},       {"Bita.dat", 3, 5, 95, 50},        {"Bita.dat", 6, 8, 185, 58},
    {"Bita.dat", 9, 11, 235, 57},      {"Bita.dat", 12, 12, 91, 34},      {"Bita.dat", 13, 13, 56, 25},
    {"Bita.dat", 14, 14, 139, 35},     {"Bita.dat", 15, 15, 188, 42},     {"Bita.dat", 16, 17, 18, 49},
    {"Bita.dat", 18, 18, 35, 31},      {"Bita.dat", 19, 19, 35, 26},      {"Bita.dat", 20, 20, 26, 22},
    {"Bita.dat", 21, 21, 31, 33},      {"Bita.dat", 22, 22, 30, 26},
    {"Enemies.dat", 0, 4, 94, 65},     {"Enemies.dat", 5, 9, 70, 70},     {"Enemies.dat", 10, 14, 79, 81},
    {"Bonuses.dat", 0, 127, 63, 49},   {"GameBack.dat", 0, 5, 800, 600},  {"GameBack.dat", 6, 6, 153, 153},
    {"Interface.dat", 0, 0, 802, 600}, {"Interface.dat", 1, 1, 802, 22},
    {"loading.jpg", -1, -1, 800, 600}, {"GameOver.png", -1, -1, 800, 600}, {"Congratulations.png", -1, -1, 800, 600},
    {"Pause.png", -1, -1, 800, 600},   {"splash.png", -1, -1, 800, 600},  {"cursor.png", -1, -1, 256, 256},
    {"DB.png", -1, -1, 129, 33},       {"Bubble.png", -1, -1, 100, 100},  {"BubbleGlare.png", -1, -1, 100, 100},
    {"BubbleArmored.png", -1, -1, 100, 100}, {"Over1.png", -1, -1, 323, 241}, {"Over2.png", -1, -1, 323, 241},
    {"Over3.png", -1, -1, 323, 241},   {"Over4.png", -1, -1, 343, 241},   {"Over5.png", -1, -1, 343, 241},
    {"Over6.png", -1, -1, 333, 241}};

TEST_F(Pictures, EveryPackHoldsTheEntriesTheGameLoadsAndEachDecodes) {
  ASSERT_TRUE(made_);
  for (const PackCount& p : kPacks) {
    const std::vector<Bytes> entries = Entries(Read(Game() / "data" / p.file));
    EXPECT_GE(entries.size(), p.entries) << p.file;
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_GT(Decode(entries[i].data(), entries[i].size()).first, 0) << p.file << " entry " << i;
  }
}

TEST_F(Pictures, PicturesHaveTheSizeTheGameShowsThemAt) {
  ASSERT_TRUE(made_);
  std::map<std::string, std::vector<Bytes>> packs;
  for (const Sized& s : kSizes) {
    const fs::path path = Game() / "data" / s.file;
    if (s.first < 0) {
      const Bytes b = Read(path);
      EXPECT_EQ(Decode(b.data(), b.size()), std::make_pair(s.w, s.h)) << s.file;
      continue;
    }
    auto it = packs.find(s.file);
    if (it == packs.end()) it = packs.emplace(s.file, Entries(Read(path))).first;
    for (int i = s.first; i <= s.last; ++i) {
      ASSERT_LT(static_cast<size_t>(i), it->second.size()) << s.file;
      const Bytes& b = it->second[static_cast<size_t>(i)];
      EXPECT_EQ(Decode(b.data(), b.size()), std::make_pair(s.w, s.h)) << s.file << " entry " << i;
    }
  }
  // The loading picture is a JPEG, as its name says.
  const Bytes jpeg = Read(Game() / "data" / "loading.jpg");
  ASSERT_GE(jpeg.size(), 3u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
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
  if (text() == "TRUE") EXPECT_GT(numbers(1)[0], 0);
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
