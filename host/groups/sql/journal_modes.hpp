#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace kesto::groups::sql {

// Puts the database file into write-ahead logging, which syncs the disk half as often per commit as the rollback
// journal and lets readers go on while a write commits. The mode is stored in the file, so this runs once per file
// before its connections open; an older file converts here with its rows. Where the log cannot work (no shared
// memory for its index on this file system, or another process keeps the file busy) the file stays in, or goes
// back to, the rollback journal with every committed row, and the program goes on in that mode. Answers the mode
// the file is in afterwards ("wal", "delete", ...), or nothing when the file could not be read at all (the
// connections' own statements then report why).
std::string use_write_ahead_log(const std::filesystem::path& file);

// Every commit is on disk before it is reported done, in either journal mode: a candidate's saved work must survive
// a power cut. A per-connection setting; throws with SQLite's message.
void sync_every_commit(sqlite3* db);

// The write-ahead log keeps the size of the largest transaction it held (an import, a reset) until the program
// closes; with this limit it shrinks back the next time a write starts it over after a checkpoint. About what the
// automatic checkpoint (every 1,000 pages) lets it reach, so everyday writes never cut it.
inline constexpr long long kLogSizeLimit = 4LL * 1024 * 1024;
// Sets that limit; a per-connection setting; throws with SQLite's message.
void limit_log_size(sqlite3* db);

}  // namespace kesto::groups::sql
