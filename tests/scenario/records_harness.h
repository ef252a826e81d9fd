// The records table through the harness: a working folder with a records table of the test's own, and the
// script of a game that ends at once with a record, a name typed and accepted.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "menu_harness.h"

namespace records_harness {
using menu_harness::kMenuReady;
using Bytes = std::vector<unsigned char>;

// The keys of the typed names are named by the Cyrillic letter they give in the Russian layout.
enum : int {
  kEsc = Key::Esc, kDigit1 = Key::Digit1, kBackspace = Key::Backspace, kKeyQ = Key::Q /* Й */, kEnter = Key::Enter,
  kKeyA = Key::A /* Ф */, kKeyR = Key::H /* Р */, kKeyO = Key::J /* О */, kLeftShift = Key::LeftShift,
  kKeyZ = Key::Z /* Я */, kKeyB = Key::Comma /* Б */, kRightShift = Key::RightShift, kSpace = Key::Space,
  kFire = Key::Space, kUp = Key::Up, kLeft = Key::Left, kRight = Key::Right, kDown = Key::Down,
};

inline std::string At(int frame, const std::string& event) { return std::to_string(frame) + " " + event; }
inline std::string Press(int frame, int key) { return At(frame, "key press " + std::to_string(key)); }
inline std::string Down(int frame, int key) { return At(frame, "key down " + std::to_string(key)); }
inline std::string Up(int frame, int key) { return At(frame, "key up " + std::to_string(key)); }

struct Entry { Bytes name; int32_t score; };

inline Bytes TableBytes(const std::vector<Entry>& entries) {
  Bytes bytes;
  for (const Entry& e : entries) {
    unsigned char raw[16] = {};
    raw[0] = static_cast<unsigned char>(e.name.size());
    std::copy(e.name.begin(), e.name.end(), raw + 1);
    const uint32_t s = static_cast<uint32_t>(e.score);
    for (int k = 0; k < 4; ++k) raw[12 + k] = static_cast<unsigned char>(s >> (8 * k));
    bytes.insert(bytes.end(), raw, raw + 16);
  }
  return bytes;
}

inline const Bytes kIvan = {0x88, 0x82, 0x80, 0x8D};   // ИВАН, the default name

// A table a game that scores nothing enters at rank 8, below the equal 0 at rank 7.
inline std::vector<Entry> LowTable() {
  std::vector<Entry> table;
  for (int32_t score : {500, 400, 300, 200, 100, 50, 0, -10, -20, -30}) table.push_back({kIvan, score});
  return table;
}

// A working folder whose records file holds `table` at the start of every run (and no settings file).
class RecordsRoot : public testrun::PrivateRoot {
public:
  explicit RecordsRoot(const std::vector<Entry>& table) : testrun::PrivateRoot("records_run"), table_(TableBytes(table)) {}
  Bytes RecordsFile() const {
    std::ifstream in(Path() / "data" / "records.dat", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // `extra` is added to the harness's command line; with `limitSeconds` a run that does not end is ended.
  testrun::ScriptedRun Run(const std::vector<std::string>& script, int frames, int step = 1, int seed = 7,
                           const std::string& extra = "", int limitSeconds = 0) const {
    {
      std::ofstream out(Path() / "data" / "records.dat", std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(table_.data()), static_cast<std::streamsize>(table_.size()));
    }
    std::filesystem::remove(Path() / "data" / "settings.dat");
    return testrun::RunScripted(Path(), script, seed, step, frames, extra, limitSeconds);
  }

  // The score server's settings of this folder (data/ holds links to the generated files: replace, never write
  // through).
  void WithOnlineSettings(const std::string& text) const {
    const std::filesystem::path file = Path() / "data" / "online.ini";
    std::filesystem::remove(file);
    std::ofstream(file) << text;
  }
  // The score server's address made one where nothing listens (port 1 of this machine): every sending fails.
  void WithoutScoreServer() const {
    WithOnlineSettings("ScoreServer=http://127.0.0.1:1\nScoreKey=Q\nSymbolAlphabet=0123456789abcdefghjkmnpqrstvwxyz\n");
  }

private:
  Bytes table_;
};

// From the menu into a game, then Esc and yes in the game's dialog: the game ends with score 0.
constexpr int kStart = kMenuReady, kLeaveGame = kMenuReady + 130, kEndGame = kLeaveGame + 5;
inline std::vector<std::string> EndAGameEarly() {
  return {Press(kStart, kEnter), Press(kLeaveGame, kEsc), Press(kEndGame, kEnter)};
}

// Then the name "Роб" (Shift for the capital, a digit and Space ignored, a letter taken back), Enter, the
// second text "Йф", Enter, Enter on OK.
constexpr int kNameDone = kEndGame + 30, kAddTextDone = kNameDone + 14, kAccept = kAddTextDone + 4;
inline std::vector<std::string> TypeAndAccept() {
  std::vector<std::string> s = EndAGameEarly();
  const int t = kEndGame + 4;
  for (const std::string& line :
       {Down(t, kLeftShift), Press(t + 2, kKeyR), Up(t + 4, kLeftShift), Press(t + 6, kKeyO), Press(t + 8, kKeyZ),
        Press(t + 10, kDigit1), Press(t + 12, kSpace), Press(t + 14, kBackspace), Press(t + 16, kKeyB),
        Press(kNameDone, kEnter), Down(kNameDone + 2, kRightShift), Press(kNameDone + 4, kKeyQ),
        Up(kNameDone + 6, kRightShift), Press(kNameDone + 8, kKeyA), Press(kAddTextDone, kEnter),
        Press(kAccept, kEnter)})
    s.push_back(line);
  return s;
}
inline const Bytes kTypedName = {0x90, 0xAE, 0xA1};      // Р, о, б
inline const Bytes kTypedAddText = {0x89, 0xB4};          // Й, ф

inline Bytes JsonBytes(const nlohmann::json& array) {
  Bytes bytes;
  for (const auto& b : array) bytes.push_back(static_cast<unsigned char>(b.get<int>()));
  return bytes;
}

inline std::vector<std::string> With(std::vector<std::string> script, const std::vector<std::string>& more) {
  script.insert(script.end(), more.begin(), more.end());
  return script;
}
}  // namespace records_harness
