#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::identity {

// The computer's identity: the first 10 bytes of a SHA-256 digest over its normalised source values.
using MachineId = std::array<std::uint8_t, 10>;

// Where the two source values are read from.
struct MachineIdSources {
  std::vector<std::filesystem::path> machine_guid_files;  // the first readable one counts
  std::filesystem::path last_config_file;                 // optional value
};

// /etc/machine-id (then D-Bus's copy) and the firmware's product UUID.
const MachineIdSources& system_machine_id_sources();

// Reads both sources afresh; throws CommandError with the text for the page.
MachineId read_machine_id(const MachineIdSources& sources = system_machine_id_sources());

// The primary value, white space trimmed; throws CommandError when no source can be read as text.
std::string read_machine_guid(const MachineIdSources& sources = system_machine_id_sources());

// Removes every "{" and "}" at the two ends.
std::string_view trim_braces(std::string_view text);

// The optional value, normalised; nothing when it carries no hexadecimal digit other than 0 and f.
std::optional<std::string> normalise_last_config(std::string_view text);

// The kept values joined by "|".
std::string join_id_parts(const std::vector<std::string>& parts);

// SHA-256 over the domain text, one 0x00 byte and the joined text; the first 10 bytes.
MachineId hash_machine_id(std::string_view joined);

// 16 base32 characters in four groups of four joined by "-".
std::string format_machine_id(const MachineId& id);

}  // namespace kesto::identity
