#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "groups/packs/host_database.hpp"
#include "groups/packs/pack_tables.hpp"
#include "groups/packs/seat_key.hpp"

namespace kesto::groups::packs {

// The columns of `table` in database `schema` ("main", "pack"), in table order; empty when there is no such table.
std::vector<std::string> table_columns(Database& db, std::string_view schema, std::string_view table);

// SHA-256 of a pack's content, independent of how SQLite stores it: the pack_info entries but the hash and the
// signature, by key; then each carried table in merge order with its column names and its rows by global id, every
// value with its storage class. Any changed value, row, column or entry changes it.
Bytes pack_digest(Database& db, std::string_view schema, PackKind kind);

// What the seat signs: a fixed label and the digest, so the signature cannot be replayed for anything else.
Bytes signed_message(const Bytes& digest);

}  // namespace kesto::groups::packs
