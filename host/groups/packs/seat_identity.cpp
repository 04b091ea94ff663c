#include "groups/packs/seat_identity.hpp"

#include <unistd.h>

#include <climits>
#include <mutex>

#include "identity/machine_id.hpp"
#include "shell/invocation.hpp"

namespace kesto::groups::packs {
namespace {

std::optional<std::string> machine_id_text() {
  try {
    return identity::format_machine_id(identity::read_machine_id());
  } catch (const std::exception&) {
    return std::nullopt;  // a computer without an identity is still a seat
  }
}

}  // namespace

std::string this_host_name() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "This PC";
  return name;
}

Seat open_seat(Database& db, const std::filesystem::path& data_folder) {
  // Two calls at once must not make two keys; the data folder lock keeps other copies of the program out.
  static std::mutex making_key;
  std::lock_guard lock(making_key);
  SeatKey key = SeatKey::load_or_create(data_folder / kSeatKeyFile);
  const std::string public_key = to_hex(key.public_key());
  const std::optional<std::string> machine = machine_id_text();

  Statement read = [&] {
    try {
      return db.prepare("SELECT seat_id, seat_name, machine_id, public_key, created_at FROM seat_identity LIMIT 1");
    } catch (const shell::CommandError&) {
      throw shell::CommandError("The database has no seat record yet");
    }
  }();
  if (!read.step()) throw shell::CommandError("The database has no seat record yet");
  SeatInfo info{
      .seat_id = read.text_at(0).value_or(""),
      .seat_name = read.text_at(1).value_or(""),
      .host_name = this_host_name(),
      .machine_id = read.text_at(2),
      .public_key = read.text_at(3).value_or(""),
      .created_at = read.text_at(4).value_or(""),
  };
  read.reset();
  // The key file is the seat's signing identity: the record follows it, so a missing record key is filled in.
  if (info.public_key != public_key || (!info.machine_id && machine)) {
    info.public_key = public_key;
    if (!info.machine_id) info.machine_id = machine;
    db.prepare("UPDATE seat_identity SET public_key = ?1, machine_id = ?2 WHERE seat_id = ?3")
        .bind(1, info.public_key)
        .bind(2, info.machine_id ? Value(*info.machine_id) : Value(nullptr))
        .bind(3, info.seat_id)
        .step();
  }
  if (info.seat_name.empty()) info.seat_name = info.host_name;
  return Seat{std::move(info), std::move(key)};
}

Json seat_info_json(const SeatInfo& info) {
  Json json = Json::object();
  json["seat_id"] = info.seat_id;
  json["seat_name"] = info.seat_name;
  json["host_name"] = info.host_name;
  json["machine_id"] = info.machine_id ? Json(*info.machine_id) : Json(nullptr);
  json["public_key"] = info.public_key;
  json["created_at"] = info.created_at;
  return json;
}

}  // namespace kesto::groups::packs
