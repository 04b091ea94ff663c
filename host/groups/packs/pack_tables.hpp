#pragma once
#include <span>
#include <string_view>
#include <vector>

namespace kesto::groups::packs {

enum class PackKind { centre, results };

std::string_view kind_name(PackKind kind);

// A column that names a row of another travelling table by its local id; packs carry the local ids of the seat
// that wrote them, and a merge turns them into this database's ids through the rows' global ids.
struct Reference {
  std::string_view column;
  std::string_view table;
};

struct PackTable {
  std::string_view name;
  std::span<const Reference> references;
};

// The tables a pack of `kind` carries, parents before children: the order of the merge and of the content digest.
std::span<const PackTable> pack_tables(PackKind kind);

// What a results pack carries of the set-up only so its results can be placed: added where missing, never updated.
bool is_reference_table(PackKind kind, std::string_view table);

// Columns every carried table must have.
inline constexpr std::string_view kIdColumn = "id";
inline constexpr std::string_view kGlobalIdColumn = "global_id";

}  // namespace kesto::groups::packs
