// The generated working folder: every file the game names is there, and the engine's formats hold.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/file_formats.h"
#include "forge/lib/output.h"
#include "forge/lib/synth.h"

namespace fs = std::filesystem;

namespace {

const std::string kGameDir = QUORVANE_GAME_DIR;

// Resolves a name as the game writes it ("data\Sprite.x") inside the working folder, matching each part
// of the path case-insensitively; empty when nothing matches.
std::string Resolve(const std::string& gameName) {
  std::string name = gameName;
  std::replace(name.begin(), name.end(), '\\', '/');
  fs::path at = kGameDir;
  std::stringstream parts(name);
  std::string part;
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  while (std::getline(parts, part, '/')) {
    std::error_code ec;
    bool found = false;
    for (const auto& e : fs::directory_iterator(at, ec))
      if (lower(e.path().filename().string()) == lower(part)) {
        at = e.path();
        found = true;
        break;
      }
    if (!found) return "";
  }
  return fs::is_regular_file(at) ? at.string() : "";
}

forge::Bytes Load(const std::string& gameName) {
  forge::Bytes bytes;
  const std::string path = Resolve(gameName);
  if (!path.empty()) forge::ReadBytes(path, bytes);
  return bytes;
}

// Every file the game names that the generator's sound, font, mesh and level parts make.
constexpr const char* kCoreFiles[] = {
    "data\\sprite.x", "data\\Sprite.x", "data/sprite.x", "data\\particle_clot.dds",
    "data\\_fontg\\Trebuchet MS.wid", "data\\_fontl\\Arial.wid", "data\\Levels.dat", "data\\Dynamic.dat",
    "sound\\Block1.wav", "sound\\Block10.wav", "sound\\Bita_Sound.wav", "sound\\Bonus1.wav",
    "sound\\Bonus6.wav", "sound\\Bita_Shot.wav", "sound\\bita_explo.wav", "sound\\Enemy1.wav",
    "sound\\EnemyHit.wav", "sound\\level_complete.wav", "sound\\game_over.wav", "sound\\out_time.wav",
    "sound\\mainmenuchg.WAV", "sound/btn_clk.wav", "sound\\musmenu.wav", "sound\\musgame.wav",
};

// Every picture the game names: drawn by the pictures part of the generator.
constexpr const char* kPictureFiles[] = {
    "data\\Asteroid.dat", "data\\Background.dat", "data\\Bita.dat", "data\\Blocks.dat",
    "data\\BlocksExplo.dat", "data\\Bonuses.dat", "data\\Bubble.png", "data\\BubbleArmored.png",
    "data\\BubbleGlare.png", "data\\Congratulations.png", "data\\Cursor.dat", "data\\DB.png",
    "data\\Enemies.dat", "data\\Explo.dat", "data\\Forms.dat", "data\\GameBack.dat", "data\\GameOver.png",
    "data\\Interface.dat", "data\\MainMenu.dat", "data\\Numbers.dat", "data\\OptMenu.dat", "data\\Over1.png",
    "data\\Over2.png", "data\\Over3.png", "data\\Over4.png", "data\\Over5.png", "data\\Over6.png",
    "data\\Pause.png", "data\\cursor.png", "data\\loading.jpg", "data\\splash.png", "wdata\\config.ini",
};

constexpr const char* kEffects[] = {
    "sound\\Block1.wav", "sound\\Block10.wav", "sound\\Bita_Sound.wav", "sound\\Bonus1.wav",
    "sound\\Bonus6.wav", "sound\\Bita_Shot.wav", "sound\\bita_explo.wav", "sound\\Enemy1.wav",
    "sound\\EnemyHit.wav", "sound\\level_complete.wav", "sound\\game_over.wav", "sound\\out_time.wav",
    "sound\\mainmenuchg.WAV", "sound/btn_clk.wav",
};

TEST(GameFolder, EveryGeneratedFileTheGameNamesIsThere) {
  for (const char* name : kCoreFiles) EXPECT_FALSE(Resolve(name).empty()) << name;
  // The two names with an exact letter case of their own are written that way.
  EXPECT_TRUE(fs::exists(kGameDir + "/sound/mainmenuchg.WAV"));
  EXPECT_TRUE(fs::exists(kGameDir + "/data/_fontg/Trebuchet MS.wid"));
}

// The pictures come from the pictures part of the generator; this passes once it writes them all.
TEST(GameFolder, EveryPictureTheGameNamesIsThere) {
  for (const char* name : kPictureFiles) EXPECT_FALSE(Resolve(name).empty()) << name;
  // Every file line of the exit screen's description names a file that exists.
  const forge::Bytes ini = Load("wdata\\config.ini");
  std::stringstream lines(std::string(ini.begin(), ini.end()));
  std::string line;
  while (std::getline(lines, line)) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    line.erase(0, line.find_first_not_of(' '));
    const size_t dot = line.rfind('.');
    if (line.empty() || line.find(' ') != std::string::npos || line.find("://") != std::string::npos ||
        dot == std::string::npos || dot + 1 >= line.size() ||
        !std::all_of(line.begin() + dot + 1, line.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
      continue;
    EXPECT_FALSE(Resolve(line).empty()) << "config.ini names " << line;
  }
}

TEST(GameFolder, QuadMeshAndParticleTexture) {
  const forge::Bytes x = Load("data\\Sprite.x");
  const std::string text(x.begin(), x.end());
  EXPECT_EQ(text.rfind("xof 0303txt 0032\n", 0), 0u);
  EXPECT_NE(text.find("\nQuad 0.8 0.8\n"), std::string::npos);

  const forge::Bytes dds = Load("data\\particle_clot.dds");
  ASSERT_GE(dds.size(), 128u);
  int32_t magic = 0, height = 0, width = 0, flags = 0, bits = 0, r = 0, g = 0, b = 0, a = 0;
  forge::GetI32(dds, 0, magic);
  forge::GetI32(dds, 12, height);
  forge::GetI32(dds, 16, width);
  forge::GetI32(dds, 80, flags);
  forge::GetI32(dds, 88, bits);
  forge::GetI32(dds, 92, r);
  forge::GetI32(dds, 96, g);
  forge::GetI32(dds, 100, b);
  forge::GetI32(dds, 104, a);
  EXPECT_EQ(std::memcmp(dds.data(), "DDS ", 4), 0);
  EXPECT_TRUE(width == 32 || width == 64) << width;
  EXPECT_EQ(width, height);
  EXPECT_EQ(flags, 0x41);  // RGB with alpha
  EXPECT_EQ(bits, 32);
  EXPECT_EQ(static_cast<uint32_t>(r), 0x00FF0000u);
  EXPECT_EQ(static_cast<uint32_t>(g), 0x0000FF00u);
  EXPECT_EQ(static_cast<uint32_t>(b), 0x000000FFu);
  EXPECT_EQ(static_cast<uint32_t>(a), 0xFF000000u);
  ASSERT_EQ(dds.size(), 128u + width * height * 4u);
  auto alpha = [&](int px, int py) { return dds[128 + (py * width + px) * 4 + 3]; };
  EXPECT_GT(alpha(width / 2, height / 2), 200);        // solid in the middle
  EXPECT_EQ(alpha(0, 0), 0);                           // nothing in the corners
  EXPECT_EQ(alpha(width / 2, 0), 0);                   // nor at the rim
  EXPECT_GT(alpha(width / 2, height / 2), alpha(width / 2 + width / 4, height / 2));  // falls off outwards
  EXPECT_EQ(dds[128 + (height / 2 * width + width / 2) * 4], 0xFF);  // white
}

struct Font {
  int LineHeight = 0, Ascent = 0, CapHeight = 0;
  WidGlyph Glyphs[256] = {};
  int AtlasW = 0, AtlasH = 0;
  std::vector<uint8_t> Alpha;  // atlas alpha, row by row
};

bool ReadFont(const forge::Bytes& b, Font& f) {
  const size_t glyphsAt = 16, pngSizeAt = glyphsAt + 256 * sizeof(WidGlyph);
  if (b.size() < pngSizeAt + 4 || std::memcmp(b.data(), kWidMagic, 4) != 0) return false;
  int32_t v = 0;
  forge::GetI32(b, 4, v);
  f.LineHeight = v;
  forge::GetI32(b, 8, v);
  f.Ascent = v;
  forge::GetI32(b, 12, v);
  f.CapHeight = v;
  std::memcpy(f.Glyphs, b.data() + glyphsAt, sizeof f.Glyphs);
  int32_t pngSize = 0;
  forge::GetI32(b, pngSizeAt, pngSize);
  if (pngSize <= 0 || b.size() != pngSizeAt + 4 + static_cast<size_t>(pngSize)) return false;
  struct Reader {
    const uint8_t* p;
    size_t left;
  } reader{b.data() + pngSizeAt + 4, static_cast<size_t>(pngSize)};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
      [](void* c, unsigned char* data, unsigned int n) {
        auto* r = static_cast<Reader*>(c);
        if (n > r->left) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->p, n);
        r->p += n;
        r->left -= n;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    f.AtlasW = cairo_image_surface_get_width(s);
    f.AtlasH = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint8_t* px = cairo_image_surface_get_data(s);
    for (int y = 0; y < f.AtlasH; ++y)
      for (int x = 0; x < f.AtlasW; ++x) {
        uint32_t argb;
        std::memcpy(&argb, px + y * stride + x * 4, 4);
        f.Alpha.push_back(static_cast<uint8_t>(argb >> 24));
      }
  }
  cairo_surface_destroy(s);
  return ok;
}

// Codes the game prints: ASCII text, the CP866 capitals and lower case, and the name entry's
// lower case at capital + 32.
std::vector<int> NeededCodes() {
  std::vector<int> codes;
  for (const char* s = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz:-.,!?'\"()/+%"; *s; ++s)
    codes.push_back(static_cast<unsigned char>(*s));
  for (int c = 0x80; c <= 0xBF; ++c) codes.push_back(c);
  for (int c = 0xE0; c <= 0xEF; ++c) codes.push_back(c);
  return codes;
}

TEST(GameFolder, FontsHaveEveryGlyphTheGamePrints) {
  for (const char* name : {"data\\_fontg\\Trebuchet MS.wid", "data\\_fontl\\Arial.wid"}) {
    SCOPED_TRACE(name);
    Font f;
    ASSERT_TRUE(ReadFont(Load(name), f));
    EXPECT_GE(f.CapHeight, 26);
    EXPECT_LE(f.CapHeight, 34);
    EXPECT_GT(f.Ascent, f.CapHeight);
    EXPECT_GT(f.LineHeight, f.Ascent);
    EXPECT_GT(f.Glyphs[' '].advance, 5);
    EXPECT_EQ(f.Glyphs[' '].w, 0);
    for (int code : NeededCodes()) {
      const WidGlyph& g = f.Glyphs[code];
      ASSERT_GT(g.w, 0) << "no picture for code " << code;
      ASSERT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.w <= f.AtlasW && g.y + g.h <= f.AtlasH) << code;
      EXPECT_GT(g.advance, 0) << code;
      int ink = 0;
      for (int y = g.y; y < g.y + g.h; ++y)
        for (int x = g.x; x < g.x + g.w; ++x) ink += f.Alpha[y * f.AtlasW + x] > 128;
      EXPECT_GT(ink, 3) << "an empty picture for code " << code;
    }
    // The name entry's lower case (capital + 32 for 0x90..0x9F) draws the same letters as 0xE0..0xEF.
    for (int i = 0; i < 16; ++i) {
      const WidGlyph &a = f.Glyphs[0xB0 + i], &b = f.Glyphs[0xE0 + i];
      EXPECT_EQ(a.w, b.w);
      EXPECT_EQ(a.h, b.h);
      EXPECT_EQ(a.advance, b.advance);
      EXPECT_EQ(a.bearingY, b.bearingY);
    }
  }
  // The play overlay centres numbers at 35 px a character.
  Font game;
  ASSERT_TRUE(ReadFont(Load("data\\_fontg\\Trebuchet MS.wid"), game));
  for (int d = '0'; d <= '9'; ++d) EXPECT_EQ(game.Glyphs[d].advance, 35) << static_cast<char>(d);
}

forge::synth::WavData ReadWav(const char* name) {
  forge::synth::WavData wav;
  std::string error;
  EXPECT_TRUE(forge::synth::DecodeWav(Load(name), wav, error)) << name << ": " << error;
  return wav;
}

int Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

TEST(GameFolder, EffectsAreCleanDistinctMonoWaves) {
  constexpr int kMinus3Db = 23198;  // -3 dBFS of 32767
  std::map<std::vector<int16_t>, const char*> seen;
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const auto wav = ReadWav(name);
    EXPECT_EQ(wav.Channels, 1);
    EXPECT_EQ(wav.Rate, 44100);
    EXPECT_EQ(wav.Bits, 16);
    ASSERT_GT(wav.Samples.size(), 44100u / 20);  // at least 50 ms
    EXPECT_LE(Peak(wav.Samples), kMinus3Db + 2);
    EXPECT_GE(Peak(wav.Samples), kMinus3Db - 400);
    // No click at either end: the wave starts and ends at (nearly) silence.
    EXPECT_LE(std::abs(wav.Samples.front()), 300);
    EXPECT_LE(std::abs(wav.Samples.back()), 300);
    EXPECT_TRUE(seen.emplace(wav.Samples, name).second) << "sounds the same as " << seen[wav.Samples];
  }
}

TEST(GameFolder, MusicLoopsAreLongStereoAndSeamless) {
  for (const char* name : {"sound\\musmenu.wav", "sound\\musgame.wav"}) {
    SCOPED_TRACE(name);
    const auto wav = ReadWav(name);
    ASSERT_EQ(wav.Channels, 2);
    EXPECT_EQ(wav.Bits, 16);
    ASSERT_GE(wav.Rate, 22050);
    const size_t frames = wav.Samples.size() / 2;
    EXPECT_GE(frames, static_cast<size_t>(wav.Rate) * 30);
    EXPECT_LE(Peak(wav.Samples), 23200);
    for (int ch = 0; ch < 2; ++ch) {
      auto at = [&](size_t i) { return static_cast<double>(wav.Samples[(i % frames) * 2 + ch]); };
      // The step from the last sample to the first must look like any other step of the piece, and so
      // must its change of slope (a seam shows as an outlier in both).
      std::vector<double> steps, bends;
      for (size_t i = 1; i + 1 < frames; i += 5) {  // every fifth sample is plenty for the statistics
        steps.push_back(std::abs(at(i) - at(i - 1)));
        bends.push_back(std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
      }
      auto percentile99 = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() * 99 / 100, v.end());
        return v[v.size() * 99 / 100];
      };
      const double stepLimit = percentile99(steps), bendLimit = percentile99(bends);
      const size_t last = frames - 1;
      EXPECT_LE(std::abs(at(0) - at(last)), stepLimit) << "channel " << ch;
      EXPECT_LE(std::abs(at(0) - 2 * at(last) + at(last - 1)), bendLimit) << "channel " << ch;
      EXPECT_LE(std::abs(at(1) - 2 * at(0) + at(last)), bendLimit) << "channel " << ch;
      // And the music does not start from or end in silence: it flows through the seam.
      double headEnergy = 0, tailEnergy = 0;
      for (size_t i = 0; i < 4410; ++i) {
        headEnergy += at(i) * at(i);
        tailEnergy += at(last - i) * at(last - i);
      }
      EXPECT_GT(std::sqrt(headEnergy / 4410), 300.0);
      EXPECT_GT(std::sqrt(tailEnergy / 4410), 300.0);
    }
  }
}

}  // namespace
