// The replays kept on disk: the last game's and those of the games in the records table.
#include "core/replay_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {
// Paths with backslashes, passed through platform::ResolvePath or the platform calls before use.
constexpr const char* kReplayFolder = "data\\replays";
constexpr const char* kLastReplay = "data\\replays\\last.qrp";

// The last game's encoded replay, score and id stay in memory so that KeepRecordReplay can copy
// them once the records table is decided.
std::vector<uint8_t> lastBytes;
int32_t lastScore = 0;
std::string lastId;
std::vector<uint8_t> recordBytes;

// Returns false without writing while saving is suspended. A failure to create the folder is
// ignored; a failed write is only reported on stderr.
bool Write(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
  if (SavingSuspended()) return false;
  std::error_code ignored;
  fs::create_directories(platform::ResolvePath(kReplayFolder), ignored);
  std::string reason;
  if (platform::WriteFileAtomically(gamePath, bytes.data(), bytes.size(), reason)) return true;
  std::fprintf(stderr, "quorvane: the replay %s is not kept: %s\n", platform::ResolvePath(gamePath).c_str(),
               reason.c_str());
  return false;
}
}  // namespace

void KeepLastReplay(std::vector<uint8_t> bytes, int32_t score, const std::string& id) {
  // Memory is updated even when the write is skipped or fails.
  lastBytes = std::move(bytes);
  lastScore = score;
  lastId = id;
  Write(kLastReplay, lastBytes);
}

void KeepRecordReplay(int32_t score) {
  recordBytes.clear();
  // recordBytes stays empty when no game was kept or the score differs from the last game's.
  if (lastBytes.empty() || score != lastScore) return;   // the record is not the last game's: no replay for it
  recordBytes = lastBytes;
  // Named "<score>-<id>.qrp", such as 1250-ab12.qrp, which RecordReplayScore reads back.
  Write(std::string(kReplayFolder) + "\\" + std::to_string(score) + "-" + lastId + ".qrp", recordBytes);
}

const std::vector<uint8_t>& RecordReplayBytes() { return recordBytes; }

int64_t RecordReplayScore(const std::string& fileName) {
  const size_t dash = fileName.find('-');
  // Up to ten digits before the first dash, so the score fits int64; any other name yields -1.
  // "1250-x-y.qrp" gives 1250, while "-5.qrp" and "12a-x.qrp" give -1.
  if (dash == 0 || dash == std::string::npos || dash > 10 || !fileName.ends_with(".qrp")) return -1;
  int64_t score = 0;
  for (size_t i = 0; i < dash; ++i) {
    if (fileName[i] < '0' || fileName[i] > '9') return -1;
    score = score * 10 + (fileName[i] - '0');
  }
  return score;
}

namespace {
// The kept record replays by score, newest first.
std::map<int64_t, std::vector<std::pair<fs::file_time_type, fs::path>>> KeptByScore() {
  std::map<int64_t, std::vector<std::pair<fs::file_time_type, fs::path>>> kept;
  std::error_code error;
  // Errors go to `error` instead of throwing; a missing folder gives an empty map.
  for (const fs::directory_entry& file : fs::directory_iterator(platform::ResolvePath(kReplayFolder), error)) {
    const int64_t score = RecordReplayScore(file.path().filename().string());
    if (score < 0 || !file.is_regular_file(error)) continue;
    kept[score].emplace_back(file.last_write_time(error), file.path());
  }
  for (auto& [score, files] : kept)
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a > b; });
  return kept;
}
}  // namespace

std::array<std::string, 10> RecordReplayFiles(const RecordsTable& records) {
  std::array<std::string, 10> files;
  auto kept = KeptByScore();
  std::map<int64_t, size_t> taken;               // score -> replays given so far, from the bottom up
  // Walks from the bottom entry up, so of several entries with the same score the lowest gets the
  // newest file; entries without a file stay empty.
  for (int i = 9; i >= 0; --i) {
    const int64_t score = records.Entries[i].Score;
    const auto found = kept.find(score);
    if (found == kept.end()) continue;
    size_t& next = taken[score];
    if (next < found->second.size()) files[i] = found->second[next++].second.string();
  }
  return files;
}

void PruneRecordReplays(const RecordsTable& records) {
  std::map<int64_t, int> entries;                 // score -> entries of the table with that score
  for (const RecordEntry& entry : records.Entries) ++entries[entry.Score];
  std::error_code error;
  for (const auto& [score, files] : KeptByScore()) {
    // Keeps the newest files, as many as the table has entries with that score; a score not in the
    // table loses all its files.
    const size_t allowed = entries.contains(score) ? static_cast<size_t>(entries[score]) : 0;
    for (size_t i = allowed; i < files.size(); ++i) fs::remove(files[i].second, error);
  }
}

void SaveRecordsAndTheirReplays() {
  SaveRecords();
  // Pruning happens only while saving is allowed and RecordsSetFolder() is empty.
  if (!SavingSuspended() && RecordsSetFolder().empty()) PruneRecordReplays(Records);
}
