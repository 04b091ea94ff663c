#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "groups/packs/host_database.hpp"
#include "groups/packs/pack_tables.hpp"

namespace kesto::groups::packs {

// A private copy of a pack in the data folder, removed when this goes: the file a user chose may sit on a share
// that changes under us, so everything is checked and merged from the copy.
class PackCopy {
 public:
  PackCopy(const std::filesystem::path& source, const std::filesystem::path& work_folder);
  ~PackCopy();
  PackCopy(PackCopy&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  PackCopy& operator=(PackCopy&&) = delete;
  PackCopy(const PackCopy&) = delete;
  PackCopy& operator=(const PackCopy&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct CheckedPack {
  PackKind kind;
  std::int64_t schema_version;
  std::string seat_id;
  std::string seat_name;
  std::string public_key;
  std::string created_at;
};

// Opens the copy and checks, in order: a SQLite file, whole; a pack of `kind`; every carried table with its
// identities, each row once; the content against its hash; the hash against the seat's signature; the seat's key
// against the one this database first saw for it (`db`, the program's database). Throws CommandError with the
// reason a person reads. Schema versions are compared by the caller.
CheckedPack check_pack(const std::filesystem::path& copy, PackKind kind, Database& db);

// The text for a pack whose signature is not its seat's.
std::string not_signed_text(const std::string& seat);

}  // namespace kesto::groups::packs
