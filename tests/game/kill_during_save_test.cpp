// The real save path killed at random points, a few hundred times: after every kill each saved file is
// whole (the old or the new contents), and the next start reads them and clears what the kill left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/platform.h"
#include "core/saved_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 300;
constexpr auto kTimeBudget = std::chrono::seconds(20);   // a slow disk gives fewer kills, never a long test

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

template <typename T>
std::string BytesOf(const T& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The two versions of each file the saving child writes in turn.
GameSettings SettingsVersion(int v) {
  GameSettings settings = DefaultSettings();
  settings.SoundVolume = v ? 11 : 77;
  settings.AddText.Assign(v ? "first" : "second");
  return settings;
}
RecordsTable RecordsVersion(int v) {
  RecordsTable records = DefaultRecords();
  for (RecordEntry& entry : records.Entries) entry.Score += v ? 1 : 2;
  return records;
}

TEST(KillDuringSave, EverySavedFileIsTheOldOrTheNewWholeFileAndTheNextStartWorks) {
  const fs::path root = fs::temp_directory_path() / ("quorvane-kills-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  platform::SetRoot(root.string());
  platform::UseSimulatedDesktop(true);
  LoadSavedFiles();                               // the files exist before the first kill
  Settings = SettingsVersion(0);
  SaveSettings();
  Records = RecordsVersion(0);
  SaveRecords();

  const std::string settingsBytes[2] = {BytesOf(SettingsVersion(0)), BytesOf(SettingsVersion(1))};
  const std::string recordsBytes[2] = {BytesOf(RecordsVersion(0)), BytesOf(RecordsVersion(1))};
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  const auto start = std::chrono::steady_clock::now();
  int kills = 0;
  for (; kills < kKills && std::chrono::steady_clock::now() - start < kTimeBudget; ++kills) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int v = 1;; v ^= 1) {                  // saves without end, the way the options and records do
        Settings = SettingsVersion(v);
        SaveSettings();
        Records = RecordsVersion(v);
        SaveRecords();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string settings = Read(root / "data" / "settings.dat"), records = Read(root / "data" / "records.dat");
    ASSERT_TRUE(settings == settingsBytes[0] || settings == settingsBytes[1]) << "kill " << kills;
    ASSERT_TRUE(records == recordsBytes[0] || records == recordsBytes[1]) << "kill " << kills;
  }
  EXPECT_GE(kills, 50);                           // enough kills to have landed all over the save path

  LoadSavedFiles();                               // the next start
  EXPECT_TRUE(BytesOf(Settings) == settingsBytes[0] || BytesOf(Settings) == settingsBytes[1]);
  EXPECT_TRUE(BytesOf(Records) == recordsBytes[0] || BytesOf(Records) == recordsBytes[1]);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root / "data")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"records.dat", "settings.dat"}));   // no temporary left behind
  fs::remove_all(root);
}

}  // namespace
