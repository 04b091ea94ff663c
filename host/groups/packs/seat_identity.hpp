#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "config/json.hpp"
#include "groups/packs/host_database.hpp"
#include "groups/packs/seat_key.hpp"

namespace kesto::groups::packs {

inline constexpr const char* kSeatKeyFile = "seat-signing-key.pem";

struct SeatInfo {
  std::string seat_id;
  std::string seat_name;  // the name the admin set, else the host name
  std::string host_name;
  std::optional<std::string> machine_id;  // display form; absent when the computer gives none
  std::string public_key;                 // hex
  std::string created_at;
};

// This database's seat with its key: the key is made on first use and the seat record completed with the public
// key and the machine identity. Fails when the database has no seat record yet (not migrated).
struct Seat {
  SeatInfo info;
  SeatKey key;
};
Seat open_seat(Database& db, const std::filesystem::path& data_folder);

Json seat_info_json(const SeatInfo& info);

std::string this_host_name();

}  // namespace kesto::groups::packs
