#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "config/json.hpp"
#include "groups/packs/host_database.hpp"
#include "groups/packs/pack_check.hpp"

namespace kesto::groups::packs {

struct TableMerge {
  std::int64_t inserted = 0;
  std::int64_t updated = 0;    // a changed set-up row, or a newer copy of a result row
  std::int64_t unchanged = 0;  // already here as it is in the pack (or newer)
  std::int64_t deleted = 0;    // set-up the centre no longer has
  std::int64_t kept = 0;       // set-up the centre no longer has, kept for the attempts made with it here
};

struct MergeSummary {
  std::map<std::string, TableMerge> tables;
  std::int64_t results = 0;   // results new to this database
  std::int64_t replaced = 0;  // results here replaced by a newer copy
  std::int64_t doubled = 0;   // results already here, unchanged
};

// Merges the checked pack at `copy` into `db` (the program's database) in one transaction, by global id:
// all of it or, on any failure, nothing. The pack is attached read-only on this connection alone.
MergeSummary merge_pack(Database& db, const std::filesystem::path& copy, const CheckedPack& pack);

Json merge_summary_json(const CheckedPack& pack, const MergeSummary& summary);

}  // namespace kesto::groups::packs
