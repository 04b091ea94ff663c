#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "config/json.hpp"
#include "groups/packs/host_database.hpp"
#include "groups/packs/pack_tables.hpp"
#include "groups/packs/seat_identity.hpp"

namespace kesto::groups::packs {

inline constexpr std::string_view kPackFormat = "kesto-pack";
inline constexpr std::string_view kPackExtension = ".kestopack";
// Far above any centre's set-up or a seat's day of results; a larger file is refused before it is read.
inline constexpr std::uintmax_t kMaxPackBytes = 256ull * 1024 * 1024;

struct WrittenPack {
  PackKind kind;
  std::map<std::string, std::int64_t> rows;  // by table
};

// Writes a pack of `kind` from `db` (the program's database) to `target`: built under a temporary name beside it,
// synced and renamed over it only when whole, so a failure leaves what was there.
WrittenPack write_pack(Database& db, const Seat& seat, PackKind kind, const std::filesystem::path& target);

Json written_pack_json(const WrittenPack& pack);

// The ATTACH form of a path: a read-only, unchanging file, so SQLite writes nothing beside it.
std::string read_only_uri(const std::filesystem::path& file);

// Statements that report the schema version the page last migrated to.
std::int64_t schema_version(Database& db, std::string_view schema = "main");

}  // namespace kesto::groups::packs
