/*
 * Derives a stable 10-byte identity for this computer from the first readable machine-ID file and,
 * when it carries real digits, the firmware's product UUID. Each source is read as a small,
 * well-formed UTF-8 file, then trimmed and lower-cased. The kept values are joined with "|" and
 * hashed with SHA-256 behind a fixed domain text. format_machine_id turns the bytes into four
 * dash-joined groups for display.
 */
#include "identity/machine_id.hpp"

#include <openssl/sha.h>

#include <algorithm>
#include <system_error>

#include "identity/base32.hpp"
#include "identity/small_file.hpp"
#include "identity/text.hpp"
#include "shell/invocation.hpp"

namespace kesto::identity {
namespace {

// Placed before the hashed text with a NUL separator, so this digest differs from a plain SHA-256
// of the same values.
constexpr std::string_view kDomain = "kesto-typing-tool/machine/v1";
constexpr std::size_t kGroupLength = 4;
// The sources are a few dozen bytes; anything far larger is not one of them.
constexpr std::size_t kMaxSourceBytes = std::size_t{64} * 1024;

// The file's text, or the error that kept it from being read as well-formed text.
std::string read_source_text(const std::filesystem::path& file, std::error_code& error) {
  std::string text = read_small_file(file, kMaxSourceBytes, error);
  if (error) return {};
  // Trailing NULs are padding, not part of the value.
  while (!text.empty() && text.back() == '\0') text.pop_back();
  // Badly formed UTF-8 counts as unreadable, which also keeps trim_white_space's precondition for
  // every returned text.
  if (!is_well_formed_utf8(text)) {
    error = std::make_error_code(std::errc::illegal_byte_sequence);
    return {};
  }
  return text;
}

bool has_significant_digit(std::string_view text) {
  for (const char c : text)
    if ((c >= '1' && c <= '9') || (c >= 'a' && c <= 'e')) return true;
  return false;
}

}  // namespace

const MachineIdSources& system_machine_id_sources() {
  static const MachineIdSources sources{
      .machine_guid_files = {"/etc/machine-id", "/var/lib/dbus/machine-id"},
      .last_config_file = "/sys/class/dmi/id/product_uuid",
  };
  return sources;
}

std::string read_machine_guid(const MachineIdSources& sources) {
  // Used as is when the list holds no files; otherwise the first file's error replaces it, because
  // the first file is the preferred source.
  std::error_code first_error = std::make_error_code(std::errc::no_such_file_or_directory);
  bool first = true;
  for (const auto& file : sources.machine_guid_files) {
    std::error_code error;
    const std::string text = read_source_text(file, error);
    // The first file read successfully wins even if its trimmed text is empty; read_machine_id
    // rejects that empty value afterwards.
    if (!error) return std::string(trim_white_space(text));
    if (first) first_error = error;
    first = false;
  }
  throw shell::CommandError("Could not read this computer's ID: " + first_error.message());
}

std::string_view trim_braces(std::string_view text) {
  const auto brace = [](char c) { return c == '{' || c == '}'; };
  while (!text.empty() && brace(text.front())) text.remove_prefix(1);
  while (!text.empty() && brace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::string> normalise_last_config(std::string_view text) {
  // White space goes before braces: " {ABC-1}\n" becomes "{ABC-1}", then "ABC-1", then "abc-1".
  std::string normalised = lower_ascii(trim_braces(trim_white_space(text)));
  if (!has_significant_digit(normalised)) return std::nullopt;
  return normalised;
}

MachineId read_machine_id(const MachineIdSources& sources) {
  // Lower-casing makes upper- and lower-case spellings of one ID give the same identity.
  const std::string guid = lower_ascii(read_machine_guid(sources));
  if (guid.empty()) throw shell::CommandError("This computer has no machine ID");
  std::vector<std::string> parts{guid};
  // An empty path turns the second source off. A read failure or an uninformative value quietly
  // leaves the GUID alone.
  if (!sources.last_config_file.empty()) {
    std::error_code error;
    const std::string last_config = read_source_text(sources.last_config_file, error);
    if (!error)
      if (auto normalised = normalise_last_config(last_config)) parts.push_back(std::move(*normalised));
  }
  // A GUID "abc" with UUID "123" hashes "abc|123"; without a usable UUID it hashes "abc".
  return hash_machine_id(join_id_parts(parts));
}

std::string join_id_parts(const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += '|';
    joined += parts[i];
  }
  return joined;
}

MachineId hash_machine_id(std::string_view joined) {
  std::string input(kDomain);
  input += '\0';
  input += joined;
  std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest.data());
  MachineId id{};
  // Keeps the first 10 of the 32 digest bytes.
  std::copy_n(digest.begin(), id.size(), id.begin());
  return id;
}

std::string format_machine_id(const MachineId& id) {
  // 10 bytes are 80 bits, giving 16 characters shaped as XXXX-XXXX-XXXX-XXXX.
  return join_code_groups(chunk_code(base32_encode(id), kGroupLength));
}

}  // namespace kesto::identity
