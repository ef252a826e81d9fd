// The readers of the engine's own formats: DDS pictures, the ".x" quad and ".wid" fonts, and what they refuse.
#include <gtest/gtest.h>

#include "engine/engine_fixtures.h"
#include "engine/internal.h"

using namespace fixtures;

namespace {

TEST(Dds, ReadsUncompressed32BitPixels) {
  std::vector<uint8_t> bytes = DdsBytes(3, 2, {10, 20, 30, 40});
  eng::Image image;
  ASSERT_TRUE(eng::ReadDds(bytes.data(), bytes.size(), image));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  ASSERT_EQ(image.rgba.size(), 24u);
  EXPECT_EQ(image.rgba[0], 10);
  EXPECT_EQ(image.rgba[1], 20);
  EXPECT_EQ(image.rgba[2], 30);
  EXPECT_EQ(image.rgba[3], 40);
}

TEST(Dds, RefusesWhatItCannotRead) {
  std::vector<uint8_t> good = DdsBytes(4, 4, {1, 2, 3, 4});
  eng::Image image;
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  EXPECT_FALSE(eng::ReadDds(truncated.data(), truncated.size(), image));
  EXPECT_FALSE(eng::ReadDds(good.data(), 100, image));   // shorter than the header
  std::vector<uint8_t> compressed = good;
  Put32(compressed, 80, 0x4);                            // a FourCC (compressed) format
  EXPECT_FALSE(eng::ReadDds(compressed.data(), compressed.size(), image));
  std::vector<uint8_t> huge = good;
  Put32(huge, 16, 0x7FFFFFFF);                           // a width the bytes cannot hold
  EXPECT_FALSE(eng::ReadDds(huge.data(), huge.size(), image));
  std::vector<uint8_t> noMagic = good;
  noMagic[0] = 'X';
  EXPECT_FALSE(eng::ReadDds(noMagic.data(), noMagic.size(), image));
}

TEST(MeshX, ReadsTheQuadLine) {
  const struct { const char* text; bool ok; float w, h; } cases[] = {
      {"xof 0303txt 0032\nQuad 0.8 0.8\n", true, 0.8f, 0.8f},
      {"xof 0303txt 0032\r\n// a comment\r\n  Quad 2 0.5\r\n", true, 2.0f, 0.5f},
      {"xof 0303txt 0032\n", false, 0, 0},
      {"xof 0303txt 0032\nQuad 0.8\n", false, 0, 0},
      {"xof 0303txt 0032\nQuad -1 1\n", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    float w = 0, h = 0;
    EXPECT_EQ(eng::ReadMeshX(c.text, std::strlen(c.text), w, h), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(w, c.w);
      EXPECT_FLOAT_EQ(h, c.h);
    }
  }
}

TEST(Wid, ReadsMetricsGlyphsAndAtlas) {
  std::vector<uint8_t> bytes = WidBytes("A\xB5", 6, 10, 7);
  eng::FontData font;
  ASSERT_TRUE(eng::ReadWid(bytes.data(), bytes.size(), font));
  EXPECT_EQ(font.capHeight, 10);
  EXPECT_EQ(font.glyphs['A'].w, 6);
  EXPECT_EQ(font.glyphs[0xB5].h, 10);
  EXPECT_EQ(font.glyphs['B'].w, 0);
  EXPECT_EQ(font.glyphs['B'].advance, 7);
  ASSERT_NE(font.atlas, nullptr);
  EXPECT_NE(eng::DecodedImage(*font.atlas), nullptr);
}

TEST(Wid, RefusesBrokenFonts) {
  std::vector<uint8_t> good = WidBytes("A", 6, 10, 7);
  eng::FontData font;
  for (size_t cut : {size_t(3), size_t(100), size_t(16 + 256 * 16), good.size() - 1}) {
    std::vector<uint8_t> truncated(good.begin(), good.begin() + cut);
    // A cut inside the atlas leaves a claim of more PNG bytes than there are.
    EXPECT_FALSE(eng::ReadWid(truncated.data(), truncated.size(), font)) << cut;
  }
  std::vector<uint8_t> badMagic = good;
  badMagic[3] = '2';
  EXPECT_FALSE(eng::ReadWid(badMagic.data(), badMagic.size(), font));
  std::vector<uint8_t> hugeAtlas = good;
  Put32(hugeAtlas, 16 + 256 * 16, 0xFFFFFFF0u);
  EXPECT_FALSE(eng::ReadWid(hugeAtlas.data(), hugeAtlas.size(), font));
  std::vector<uint8_t> negativeGlyph = good;
  negativeGlyph[16 + 'A' * 16 + 5] = 0xFF;   // w < 0
  EXPECT_FALSE(eng::ReadWid(negativeGlyph.data(), negativeGlyph.size(), font));
}

TEST(Trim, TheVisibleBoxKeepsOnePixelOfMargin) {
  eng::Image image;
  image.width = 10;
  image.height = 8;
  image.rgba.assign(10 * 8 * 4, 0);
  image.rgba[(3 * 10 + 4) * 4 + 3] = 255;   // one visible pixel at (4, 3)
  image.rgba[(5 * 10 + 6) * 4 + 3] = 1;     // and a faint one at (6, 5)
  eng::FindOpaqueBox(image);
  EXPECT_EQ(image.trimX, 3);
  EXPECT_EQ(image.trimY, 2);
  EXPECT_EQ(image.trimW, 5);
  EXPECT_EQ(image.trimH, 5);
  image.rgba.assign(10 * 8 * 4, 0);
  eng::FindOpaqueBox(image);
  EXPECT_EQ(image.trimW, 0);
}

TEST(Trim, LargePicturesAreCutIntoThePiecesThatHoldSomething) {
  // A 330 x 203 frame, 12 pixels wide, opaque on the left and top, half transparent on the right and bottom.
  eng::Image image;
  image.width = 330;
  image.height = 203;
  image.rgba.assign(size_t(330) * 203 * 4, 0);
  for (int y = 0; y < 203; ++y)
    for (int x = 0; x < 330; ++x)
      if (x < 12 || y < 12 || x >= 318 || y >= 191) image.rgba[(size_t(y) * 330 + x) * 4 + 3] = x >= 318 || y >= 191 ? 128 : 255;
  eng::FindOpaqueBox(image);
  ASSERT_FALSE(image.pieces.empty());
  auto pieceOf = [&](int x, int y) -> const eng::ImagePiece* {
    for (const eng::ImagePiece& p : image.pieces)
      if (x >= p.x0 && x < p.x1 && y >= p.y0 && y < p.y1) return &p;
    return nullptr;
  };
  for (int y = 0; y < 203; ++y)
    for (int x = 0; x < 330; ++x) {
      uint8_t alpha = image.rgba[(size_t(y) * 330 + x) * 4 + 3];
      const eng::ImagePiece* piece = pieceOf(x, y);
      if (alpha) {
        ASSERT_NE(piece, nullptr) << x << "," << y;   // nothing visible is lost
      }
      if (piece && piece->opaque) {
        ASSERT_EQ(alpha, 255) << x << "," << y;
      }
    }
  EXPECT_EQ(pieceOf(165, 101), nullptr);                               // the empty middle is not drawn
  long covered = 0;
  for (const eng::ImagePiece& p : image.pieces) covered += long(p.x1 - p.x0) * (p.y1 - p.y0);
  EXPECT_LT(covered, 330L * 203 * 6 / 10);
}

}  // namespace

// The music stream's file, read through a buffer far smaller than the file: every read, wherever the reader has
// moved to (forwards, back into the buffer, back before it, from the end, past the end), gives the file's own
// bytes and leaves the reader where the plain file would stand.
TEST(ReadAhead, ReadsWhatThePlainFileReadsWhereverItMoves) {
  std::vector<uint8_t> bytes(10000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t((i * 7919u) >> 3);
  const std::string path = PathOf("read_ahead.bin");
  WriteBytes(path, bytes);
  SDL_RWops* plain = SDL_RWFromFile(path.c_str(), "rb");
  SDL_RWops* ahead = eng::OpenReadAhead(path, 1000);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(ahead, nullptr);
  EXPECT_EQ(SDL_RWsize(ahead), 10000);
  struct Step { Sint64 offset; int whence; size_t read; } steps[] = {
      {0, RW_SEEK_CUR, 44},     {0, RW_SEEK_CUR, 4096},   {0, RW_SEEK_CUR, 10},    {-20, RW_SEEK_CUR, 30},
      {100, RW_SEEK_SET, 5},    {-3000, RW_SEEK_END, 2500}, {9990, RW_SEEK_SET, 64}, {0, RW_SEEK_CUR, 8},
      {20000, RW_SEEK_SET, 4},  {999, RW_SEEK_SET, 2},    {0, RW_SEEK_SET, 10000},
  };
  for (const Step& step : steps) {
    ASSERT_EQ(SDL_RWseek(ahead, step.offset, step.whence), SDL_RWseek(plain, step.offset, step.whence))
        << "seek " << step.offset << " from " << step.whence;
    std::vector<uint8_t> want(step.read, 0), got(step.read, 0);
    const size_t wantRead = SDL_RWread(plain, want.data(), 1, step.read);
    ASSERT_EQ(SDL_RWread(ahead, got.data(), 1, step.read), wantRead) << "read " << step.read << " at " << step.offset;
    EXPECT_EQ(got, want) << "read " << step.read << " at " << step.offset;
    EXPECT_EQ(SDL_RWtell(ahead), SDL_RWtell(plain));
  }
  EXPECT_EQ(SDL_RWseek(ahead, -1, RW_SEEK_SET), -1);   // before the start
  EXPECT_EQ(SDL_RWwrite(ahead, bytes.data(), 1, 1), 0u);
  EXPECT_EQ(SDL_RWclose(ahead), 0);
  SDL_RWclose(plain);
  EXPECT_EQ(eng::OpenReadAhead(PathOf("no_such_file.bin"), 1000), nullptr);
}
