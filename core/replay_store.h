// Where replays are kept: the last game played (data/replays/last.qrp) and, beside the records table, the
// replay of each game whose entry is in the table (data/replays/SCORE-ID.qrp), at most one per entry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/saved_files.h"

// Keeps the replay of the game that just ended as the last one, in memory and on disk. A replay that cannot
// be written costs the player nothing but the replay: the message goes to stderr and the game goes on.
void KeepLastReplay(std::vector<uint8_t> bytes, int32_t score, const std::string& id);

// The last game made the record of `score`: its replay is kept beside the records.
void KeepRecordReplay(int32_t score);
// The replay of the record being offered for sending (the last one kept beside the records); empty if none.
const std::vector<uint8_t>& RecordReplayBytes();

// Removes every kept record replay whose entry has left the table: for each score, as many replays as the
// table has entries of that score stay, the newest first.
void PruneRecordReplays(const RecordsTable& records);
// Writes the records table (SaveRecords) and lets go of the kept replays whose entries have left it. The kept
// replays are the built-in set's: a player's set keeps none (its levels may change), so its table prunes nothing.
void SaveRecordsAndTheirReplays();

// The kept replay of each entry of the table (1 .. 10 at [0] .. [9]): a file's path, or "" for an entry without
// one. Of several entries with one score the lowest is the newest, and gets the newest replay of that score.
std::array<std::string, 10> RecordReplayFiles(const RecordsTable& records);

// "1234-0a1b2c3d.qrp" -> 1234; -1 for a name that is not a record replay's.
int64_t RecordReplayScore(const std::string& fileName);
