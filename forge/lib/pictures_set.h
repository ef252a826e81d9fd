// The set of generated picture files: packs, single pictures and the few text files that go with them,
// and the drawing units that fill it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/pack_table.h"
#include "forge/lib/art.h"
#include "texts/texts.h"

namespace forge::pics {

struct Entry {
  std::string label;       // "Blocks.dat:3", "loading.jpg"
  art::CanvasPtr canvas;   // kept for the contact sheet
  art::Bytes bytes;        // the encoded image
};

struct OutFile {
  std::string path;        // relative to the working folder, forward slashes: "data/Blocks.dat"
  bool pack = false;       // a picture pack (directory of entries) rather than one picture
  std::vector<Entry> entries;  // one for a single picture, none for a text file
  std::string text;        // a text file's contents
};

// One pack drawn from its runs of the pack table, each run's pictures by a drawing function of the picture's
// place in the run. A picture drawn at another size than its row's, a run of another pack or a run drawn twice is
// an error of the generator, kept here and reported when the pack joins the set.
class PackDrawing {
 public:
  explicit PackDrawing(const char* pack);  // the pack's name as the game opens it: "data\\Bita.dat"
  void Draw(const assets::PackRun& run, const std::function<art::CanvasPtr(int i)>& draw);
  const std::string& Pack() const { return pack_; }
  // The picture of an entry: null for an entry no run has drawn yet.
  const art::CanvasPtr& Picture(int entry) const { return pictures_[static_cast<size_t>(entry)]; }
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::string pack_;
  std::vector<art::CanvasPtr> pictures_;   // by entry, as many as the table gives the pack
  std::vector<std::string> errors_;
};

class PictureSet {
 public:
  // Adds a drawn pack: entries no run of the table names become spares; a run of the table left undrawn is an
  // error, as are the drawing's own.
  void Pack(const PackDrawing& pack);
  void Png(const std::string& path, const art::CanvasPtr& picture);
  void Jpeg(const std::string& path, const art::CanvasPtr& picture, int quality = 92);
  void Text(const std::string& path, const std::string& text);
  const std::vector<OutFile>& Files() const { return files_; }
  // What went wrong while the set was made: nothing of a set with errors may be written.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::vector<OutFile> files_;
  std::vector<std::string> errors_;
};

// The bytes of a pack: a directory of (Offset, Size) little-endian u32 pairs, entry i at i * 8, then the images.
art::Bytes BuildPack(const std::vector<art::Bytes>& images);
// The contact sheet of every picture in the set: labelled thumbnails on a checkerboard.
art::CanvasPtr ContactSheet(const PictureSet& set);

// Drawing units, each adding its files to the set.
void AddMenuPictures(PictureSet& set);     // backdrop, ornaments, main menu, cursor, digits, loading
void AddPanelPictures(PictureSet& set);    // options, records, name entry, help, dialogs
void AddHelpPages(PictureSet& set);        // the six help pages
void AddPiecePictures(PictureSet& set);    // blocks, debris, blasts, asteroid, bat, enemies, bonuses, balls, drone
void AddFieldPictures(PictureSet& set);    // play backgrounds, HUD, floor, pause, game over, congratulations
void AddClosingScreen(PictureSet& set);    // wdata: the closing screen, its buttons and config.ini

// Single pieces that the help pages show too.
art::CanvasPtr DrawBlock(int type);               // 40 x 30, types 1..10
art::CanvasPtr DrawBonus(int kind, int frame);    // 63 x 49, kinds 1..16, frames 0..7
art::CanvasPtr DrawEnemy(int kind, int frame);    // kinds 1..3, frames 0..4
art::CanvasPtr DrawBat(int size, int mode);       // sizes 1..4, modes 1..3
art::CanvasPtr DrawBall(int which);               // 0 ball, 1 glare, 2 armoured; 100 x 100
art::CanvasPtr DrawDrone();                       // 129 x 33
art::CanvasPtr DrawAsteroid(int frame);           // 54 x 53

// ---- Space scenery shared by the backdrops -------------------------------------------------------------------
struct NebulaLook {
  art::Rgba deepA, deepB;    // background from the top-left to the bottom-right corner
  art::Rgba cloudA, cloudB;  // the two cloud colours, added over the background
  double scale = 220;        // feature size, pixels
  double density = 1.0;
  int periodY = 0;           // > 0: the picture repeats vertically every periodY pixels (a multiple of scale)
  std::function<double(double x, double y)> mask;  // cloud weight by place (empty: 1 everywhere)
  int seed = 1;
};
void PaintNebula(art::Canvas& canvas, const NebulaLook& look);

struct PlanetLook {
  double cx = 0, cy = 0, r = 100;
  art::Rgba light, dark;       // surface colours across the bands
  art::Rgba atmosphere;        // rim glow
  double lightX = -0.6, lightY = -0.55;  // direction towards the sun (screen x right, y down)
  double bandFreq = 6;         // bands across latitude
  double turbulence = 0.5;
  double craters = 0;          // > 0: a rocky moon with craters
  double atmosphereWidth = 0.06;  // of r
  int seed = 1;
};
void PaintPlanet(art::Canvas& canvas, const PlanetLook& look);
void DrawLogo(art::Canvas& canvas, double cx, double cy, double size);
// The 800 x 600 space scene behind the menu, the loading picture and the closing screen.
art::CanvasPtr SpaceBackdrop(int seed, bool planet, bool moon = true);

// The name of a bonus kind (1..16) in the language being drawn, for the help pages.
inline const std::string& BonusName(int kind) { return texts::Text("bonus." + std::to_string(kind)); }

// A tiny transparent picture for pack entries the game never shows.
art::CanvasPtr Spare();

}  // namespace forge::pics
