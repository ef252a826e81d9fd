// Damaged and hostile files against the engine's readers: each is refused like any unreadable file, quickly,
// without undefined behaviour and without allocating for what the file only claims.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>

#include "engine/engine_fixtures.h"
#include "engine/internal.h"
#include "platform/platform.h"
#include "time_limit.h"

using namespace fixtures;
using namespace std::chrono_literals;

namespace {

// Signature, a whole IHDR of 1 x 1, then a bKGD chunk that claims 2000 bytes of the 6 that follow: a
// decoder fed past the end of these bytes used to re-read stale data for ever.
const std::vector<uint8_t> kPngWithALongChunk = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
    0x89, 0x00, 0x00, 0x07, 0xD0, 0x62, 0x4B, 0x47, 0x44, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

std::vector<uint8_t> Be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// A PNG made of the given chunks (CRCs left 0: only the layout is checked before decoding).
std::vector<uint8_t> PngOfChunks(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const auto& [type, data] : chunks) {
    for (uint8_t b : Be32(uint32_t(data.size()))) png.push_back(b);
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    for (int i = 0; i < 4; ++i) png.push_back(0);
  }
  return png;
}
std::vector<uint8_t> Ihdr(uint32_t w, uint32_t h) {
  std::vector<uint8_t> data = Be32(w);
  for (uint8_t b : Be32(h)) data.push_back(b);
  data.insert(data.end(), {8, 6, 0, 0, 0});
  return data;
}

// SOI, then a baseline frame header of w x h with one component, then EOI.
std::vector<uint8_t> JpegHeader(uint16_t w, uint16_t h) {
  return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46,                    // SOI, a short APP0
          0xFF, 0xC0, 0x00, 0x0B, 0x08, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w), 0x01, 0x01, 0x11, 0x00,
          0xFF, 0xD9};
}

bool DecodesToNothing(const std::vector<uint8_t>& bytes) {
  auto source = eng::SourceFromBytes({}, bytes.data(), bytes.size());
  return !source || eng::DecodedImage(*source) == nullptr;
}

TEST(HostilePictures, APngChunkLongerThanTheFileIsRefusedAtOnce) {
  EXPECT_FALSE(eng::PngIsWhole(kPngWithALongChunk.data(), kPngWithALongChunk.size()));
  EXPECT_EQ(limits::RunWithin(10s, [] { return DecodesToNothing(kPngWithALongChunk); }), "");
}

TEST(HostilePictures, ABareJpegSignatureIsRefusedWithoutReadingPastIt) {
  // Found by the picture fuzz target: three bytes that start a JPEG were compared with "DDS " (four bytes).
  const std::vector<uint8_t> signature = {0xFF, 0xD8, 0xFF};
  EXPECT_TRUE(DecodesToNothing(signature));
}

TEST(HostilePictures, PngAndJpegLayoutsAndSizesAreCheckedBeforeDecoding) {
  const std::vector<uint8_t> whole = PngOfChunks({{"IHDR", Ihdr(16, 16)}, {"IDAT", {1, 2, 3}}, {"IEND", {}}});
  std::vector<uint8_t> cut(whole.begin(), whole.end() - 2);
  std::vector<uint8_t> giantChunk = whole;
  giantChunk[33] = 0xFF;                                  // the IDAT length's top byte: beyond 2^31 - 1
  const struct { const char* what; std::vector<uint8_t> bytes; bool whole; } pngs[] = {
      {"whole", whole, true},
      {"cut inside IEND", cut, false},
      {"no IEND", PngOfChunks({{"IHDR", Ihdr(16, 16)}, {"IDAT", {1}}}), false},
      {"no IHDR", PngOfChunks({{"IDAT", {1}}, {"IEND", {}}}), false},
      {"chunk length above 2^31 - 1", giantChunk, false},
      {"100000 pixels wide", PngOfChunks({{"IHDR", Ihdr(100000, 1)}, {"IEND", {}}}), false},
      {"no pixels", PngOfChunks({{"IHDR", Ihdr(0, 5)}, {"IEND", {}}}), false},
      {"4096 x 4096", PngOfChunks({{"IHDR", Ihdr(4096, 4096)}, {"IEND", {}}}), true},
  };
  for (const auto& c : pngs) EXPECT_EQ(eng::PngIsWhole(c.bytes.data(), c.bytes.size()), c.whole) << c.what;
  // The size of a picture out of sight comes from its header alone: a first IHDR within the limits.
  const struct { const char* what; std::vector<uint8_t> bytes; int w, h; } sizes[] = {
      {"whole", whole, 16, 16},
      {"4096 x 4096", PngOfChunks({{"IHDR", Ihdr(4096, 4096)}, {"IEND", {}}}), 4096, 4096},
      {"no IHDR first", PngOfChunks({{"IDAT", {1}}, {"IHDR", Ihdr(16, 16)}, {"IEND", {}}}), 0, 0},
      {"100000 pixels wide", PngOfChunks({{"IHDR", Ihdr(100000, 1)}, {"IEND", {}}}), 0, 0},
      {"no pixels", PngOfChunks({{"IHDR", Ihdr(0, 5)}, {"IEND", {}}}), 0, 0},
      {"the signature alone", std::vector<uint8_t>(whole.begin(), whole.begin() + 8), 0, 0},
  };
  for (const auto& c : sizes) {
    int w = 0, h = 0;
    EXPECT_EQ(eng::PngSize(c.bytes.data(), c.bytes.size(), w, h), c.w > 0) << c.what;
    if (c.w > 0) {
      EXPECT_TRUE(w == c.w && h == c.h) << c.what << ": " << w << " x " << h;
    }
  }

  const struct { uint16_t w, h; bool fits; } jpegs[] = {{64, 64, true}, {4096, 4096, true}, {65535, 65535, false},
                                                        {4097, 1, false}, {1, 0, false}};
  for (const auto& c : jpegs) {
    const std::vector<uint8_t> jpeg = JpegHeader(c.w, c.h);
    EXPECT_EQ(eng::JpegSizeFits(jpeg.data(), jpeg.size()), c.fits) << c.w << " x " << c.h;
    if (!c.fits) { EXPECT_TRUE(DecodesToNothing(jpeg)) << c.w << " x " << c.h; }
  }
  std::vector<uint8_t> noFrame = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x40, 0, 0};   // a segment longer than the file
  EXPECT_FALSE(eng::JpegSizeFits(noFrame.data(), noFrame.size()));
}

TEST(HostilePictures, DdsChannelMasksAreReadWithoutShiftingPastTheWord) {
  // A mask of 0xFFFFFFFF used to shift by 32 and divide by zero.
  const struct { uint32_t r, g, b, a; bool read; } cases[] = {
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, false},
      {0x00FFFFFF, 0, 0, 0xFF000000, false},              // a 24-bit channel
      {0x0000FFFF, 0xFFFF0000, 0, 0, true},               // two 16-bit channels
      {0x00FF00FF, 0x0000FF00, 0, 0, false},              // bits that are not one run
      {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, true},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> dds = DdsBytes(2, 2, {200, 100, 50, 255});
    Put32(dds, 92, c.r);
    Put32(dds, 96, c.g);
    Put32(dds, 100, c.b);
    Put32(dds, 104, c.a);
    eng::Image image;
    EXPECT_EQ(eng::ReadDds(dds.data(), dds.size(), image), c.read) << std::hex << c.r << " " << c.g;
  }
  std::vector<uint8_t> wide = DdsBytes(1, 1, {0, 0, 0, 0});
  Put32(wide, 92, 0x0000FFFF);
  Put32(wide, 128, 0x0000FFFF);                           // full red on 16 bits reads as 255
  eng::Image image;
  ASSERT_TRUE(eng::ReadDds(wide.data(), wide.size(), image));
  EXPECT_EQ(image.rgba[0], 255);
}

TEST(HostileMeshes, AQuadNoPictureNeedsIsRefused) {
  const struct { const char* text; bool ok; } cases[] = {
      {"xof 0303txt 0032\nQuad 100000 100000\n", false},
      {"xof 0303txt 0032\nQuad 0.8 1e30\n", false},
      {"xof 0303txt 0032\nQuad nan 1\n", false},
      {"xof 0303txt 0032\nQuad 100 100\n", true},
  };
  for (const auto& c : cases) {
    float w = 0, h = 0;
    EXPECT_EQ(eng::ReadMeshX(c.text, std::strlen(c.text), w, h), c.ok) << c.text;
  }
}

// Every file the engine reads goes through one reader: a pipe, a device or an oversized file in a file's
// place is refused at once instead of blocking the game or growing its memory without end.
TEST(HostileFiles, PipesDevicesAndOversizedFilesAreRefusedAtOnce) {
  const std::string fifo = PathOf("pipe.png"), huge = PathOf("huge.wid"), zero = PathOf("zero.x");
  std::remove(fifo.c_str());
  std::remove(zero.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  WriteBytes(huge, {});
  std::filesystem::resize_file(huge, eng::kLargestFontFile + 1);   // sparse: costs no disk
  const struct { std::string path; size_t cap; } cases[] = {
      {fifo, eng::kLargestPictureFile}, {zero, eng::kLargestMeshFile}, {"/dev/zero", eng::kLargestSoundFile},
      {huge, eng::kLargestFontFile}, {Dir(), eng::kLargestFontFile}};
  for (const auto& c : cases) {
    EXPECT_EQ(limits::RunWithin(10s, [&] {
                std::vector<uint8_t> bytes;
                return !platform::ReadGameFile(c.path, c.cap, bytes) && bytes.empty();
              }),
              "")
        << c.path;
  }
  // And through the engine's own calls, the way the game reaches them.
  EXPECT_EQ(limits::RunWithin(10s, [&] {
              if (i3ImpactOpen(nullptr, 0) != 1) return false;
              bool refused = iTextureCreate(fifo.c_str()) == 0 && iMeshCreate(zero.c_str()) == 0 &&
                             iFontCreate(huge.c_str(), 0) == 0 && iSoundCreate(fifo.c_str(), 0) == 0 &&
                             iSpriteCreate("/dev/zero", 0) == 0;
              i3ImpactClose();
              return refused;
            }),
            "");
  std::vector<uint8_t> bytes;
  WriteBytes(huge, {1, 2, 3});
  EXPECT_TRUE(platform::ReadGameFile(huge, 3, bytes));
  EXPECT_EQ(bytes.size(), 3u);
  std::remove(fifo.c_str());
  std::remove(zero.c_str());
  std::remove(huge.c_str());
}

}  // namespace
