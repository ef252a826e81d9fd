// The set of generated picture files, the pack layout and the contact sheet.
#include "forge/lib/pictures_set.h"

#include <algorithm>
#include <cmath>

namespace forge::pics {

// Returns the text after the last '/', or the whole string when there is none. Only '/' counts, so
// the callers pass the game's pack names through PackPath first.
static std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "data\\Bita.dat" as the game names it becomes the file's path under the working folder, "data/Bita.dat".
static std::string PackPath(const std::string& pack) {
  std::string path = pack;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Every slot starts null and there is one per table entry. A count of zero leaves the vector
// empty, and that is taken to mean the name is not in the pack table.
PackDrawing::PackDrawing(const char* pack)
    : pack_(pack), pictures_(static_cast<size_t>(assets::PackEntryCount(pack))) {
  if (pictures_.empty()) errors_.push_back(BaseName(PackPath(pack_)) + " is not a pack of the pack table");
}

void PackDrawing::Draw(const assets::PackRun& run, const std::function<art::CanvasPtr(int i)>& draw) {
  const std::string name = BaseName(PackPath(pack_));
  // Comparing run.Pack with the std::string pack_ compares the text of the names. A run of another
  // pack, or one reaching past the last entry, is dropped whole with a single error, so none of
  // its pictures are stored.
  if (run.Pack != pack_ || run.End() > static_cast<int>(pictures_.size())) {
    errors_.push_back(name + ": a run of " + BaseName(PackPath(run.Pack)) + " drawn into it");
    return;
  }
  for (int i = 0; i < run.Count; ++i) {
    const int entry = run.Entry(i);
    art::CanvasPtr picture = draw(i);
    const std::string where = name + " entry " + std::to_string(entry);
    // A slot already filled means two runs cover the entry, or the same run was drawn twice. The
    // error is kept, but a new non-null picture still replaces the old one.
    if (pictures_[static_cast<size_t>(entry)]) errors_.push_back(where + " is drawn twice");
    if (!picture) continue;  // reported with the pack's undrawn entries
    // A picture of the wrong size is reported but still stored, so the pack and the contact sheet
    // show what was drawn.
    if (picture->Width() != run.Width || picture->Height() != run.Height)
      errors_.push_back(where + " is drawn " + std::to_string(picture->Width()) + " x " +
                        std::to_string(picture->Height()) + ", its row says " + std::to_string(run.Width) + " x " +
                        std::to_string(run.Height));
    pictures_[static_cast<size_t>(entry)] = std::move(picture);
  }
}

// Walks every entry the table gives the pack, not only the drawn ones, so the file has a picture
// in every slot. Each picture is encoded to PNG here and labelled "name:index".
void PictureSet::Pack(const PackDrawing& pack) {
  errors_.insert(errors_.end(), pack.Errors().begin(), pack.Errors().end());
  OutFile file;
  file.path = PackPath(pack.Pack());
  file.pack = true;
  const std::string name = BaseName(file.path);
  for (int i = 0; i < assets::PackEntryCount(pack.Pack()); ++i) {
    art::CanvasPtr picture = pack.Picture(i);
    if (!picture) {
      // Only entries that a table run covers count as undrawn. Entries outside every run take the
      // spare silently, and so do reported undrawn entries, so the index stays in step.
      if (assets::FindPackRun(pack.Pack(), i)) errors_.push_back(name + " entry " + std::to_string(i) + " is not drawn");
      picture = Spare();
    }
    file.entries.push_back({name + ":" + std::to_string(i), picture, art::EncodePng(*picture)});
  }
  files_.push_back(std::move(file));
}

void PictureSet::Png(const std::string& path, const art::CanvasPtr& picture) {
  OutFile file;
  file.path = path;
  file.entries.push_back({BaseName(path), picture, art::EncodePng(*picture)});
  files_.push_back(std::move(file));
}

void PictureSet::Jpeg(const std::string& path, const art::CanvasPtr& picture, int quality) {
  OutFile file;
  file.path = path;
  file.entries.push_back({BaseName(path), picture, art::EncodeJpeg(*picture, quality)});
  files_.push_back(std::move(file));
}

void PictureSet::Text(const std::string& path, const std::string& text) {
  OutFile file;
  file.path = path;
  file.text = text;
  files_.push_back(std::move(file));
}

static void PutU32(art::Bytes& out, size_t at, uint32_t v) {
  // Least significant byte first: 0x01020304 is written as 04 03 02 01. The caller must have room
  // for four bytes at `at`.
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// The directory is laid down zeroed first. Each image's offset is the buffer's length just before
// that image is appended, so offsets count from the start of the file. Two images of 10 and 20
// bytes give a 16-byte directory, entry 0 at (16, 10), entry 1 at (26, 20), and 46 bytes in all.
// No images give no bytes.
art::Bytes BuildPack(const std::vector<art::Bytes>& images) {
  art::Bytes out(images.size() * 8, 0);
  for (size_t i = 0; i < images.size(); ++i) {
    PutU32(out, i * 8, static_cast<uint32_t>(out.size()));
    PutU32(out, i * 8 + 4, static_cast<uint32_t>(images[i].size()));
    out.insert(out.end(), images[i].begin(), images[i].end());
  }
  return out;
}

art::CanvasPtr Spare() { return art::NewCanvas(4, 4); }

art::CanvasPtr ContactSheet(const PictureSet& set) {
  constexpr int kCellW = 124, kCellH = 120, kThumbW = 116, kThumbH = 94, kColumns = 16, kHeader = 40;
  std::vector<const Entry*> all;
  for (const OutFile& f : set.Files())
    for (const Entry& e : f.entries) all.push_back(&e);
  // The row count rounds up and the sheet has an 8-pixel margin. For example, 33 entries make 3
  // rows and a sheet of 16 × 124 + 8 = 1992 by 40 + 360 + 8 = 408 pixels.
  const int rows = static_cast<int>((all.size() + kColumns - 1) / kColumns);
  auto sheet = art::NewCanvas(kColumns * kCellW + 8, kHeader + rows * kCellH + 8);
  cairo_t* cr = sheet->Cr();
  cairo_set_source_rgb(cr, 0.09, 0.10, 0.13);
  cairo_paint(cr);
  art::TextStyle title{art::Face::SansBold, 18};
  art::TextLook look;
  look.shadow.a = 0;
  art::DrawText(*sheet, title, "Quorvane: " + std::to_string(all.size()) + " pictures", 12, 20, art::Align::Left,
                look);
  art::TextStyle label{art::Face::Condensed, 10};
  for (size_t i = 0; i < all.size(); ++i) {
    const double cx = 4 + static_cast<double>(i % kColumns) * kCellW;
    const double cy = kHeader + static_cast<double>(i / kColumns) * kCellH;
    const art::Canvas& pic = *all[i]->canvas;
    // The scale is capped at 1, so small pictures are never enlarged. An 800 × 600 picture gets
    // min(1, 0.145, 0.157) = 0.145, which makes a thumbnail of 116 × 87 centred at cx + 4, cy +
    // 7.5.
    const double s = std::min({1.0, static_cast<double>(kThumbW) / pic.Width(),
                               static_cast<double>(kThumbH) / pic.Height()});
    const double tw = pic.Width() * s, th = pic.Height() * s;
    const double tx = cx + (kCellW - tw) / 2, ty = cy + 4 + (kThumbH - th) / 2;
    // Checkerboard under the picture so that transparency shows.
    cairo_save(cr);
    cairo_rectangle(cr, tx, ty, tw, th);
    cairo_clip(cr);
    // The squares are 6 pixels and counted from the thumbnail's own corner, so each thumbnail
    // starts with a dark square. The clip trims the last row and column where they overhang.
    for (double yy = ty; yy < ty + th; yy += 6)
      for (double xx = tx; xx < tx + tw; xx += 6) {
        const bool dark = (static_cast<int>((xx - tx) / 6) + static_cast<int>((yy - ty) / 6)) % 2 == 0;
        cairo_set_source_rgb(cr, dark ? 0.22 : 0.32, dark ? 0.22 : 0.32, dark ? 0.26 : 0.36);
        cairo_rectangle(cr, xx, yy, 6, 6);
        cairo_fill(cr);
      }
    cairo_restore(cr);
    sheet->Paint(pic, tx, ty, 1.0, s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
    cairo_set_line_width(cr, 1);
    // The frame runs half a pixel outside the thumbnail on every side, so it does not cover the
    // picture's edge pixels.
    cairo_rectangle(cr, tx - 0.5, ty - 0.5, tw + 1, th + 1);
    cairo_stroke(cr);
    art::TextLook small;
    small.shadow.a = 0;
    small.fill = {0.8, 0.88, 0.95, 1};
    const std::string text = all[i]->label + "  " + std::to_string(pic.Width()) + "x" + std::to_string(pic.Height());
    // The label carries the picture's real size. It is fitted to the cell width less 6 pixels and
    // centred 14 pixels below the thumbnail area.
    art::DrawText(*sheet, art::Fit(cr, label, text, kCellW - 6), text, cx + kCellW / 2.0, cy + kThumbH + 14,
                  art::Align::Centre, small);
  }
  return sheet;
}

}  // namespace forge::pics
