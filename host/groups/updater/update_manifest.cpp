#include "groups/updater/update_manifest.hpp"

#include "shell/invocation.hpp"

namespace kesto::groups::updater {
namespace {

using shell::CommandError;

// A missing key and a JSON null both give nullopt; any other non-string value, such as a number,
// throws.
std::optional<std::string> optional_text(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw CommandError(std::string("the update manifest's ") + key + " is not text");
  return it->get<std::string>();
}

// `owner` names the object in the message, for example "the update manifest's linux-x86_64 entry
// has no url". An empty string is reported as "not text".
std::string required_text(const Json& object, const char* key, const std::string& owner) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) throw CommandError(owner + " has no " + key);
  if (!it->is_string() || it->get_ref<const std::string&>().empty())
    throw CommandError(owner + "'s " + key + " is not text");
  return it->get<std::string>();
}

}  // namespace

UpdateManifest parse_update_manifest(std::string_view text, const std::string& platform) {
  Json json;
  try {
    // Parses from iterators, so the string_view need not be null-terminated. Parse errors become
    // CommandError.
    json = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    throw CommandError(std::string("the update manifest is not valid JSON: ") + error.what());
  }
  if (!json.is_object()) throw CommandError("the update manifest is not a JSON object");

  UpdateManifest manifest;
  manifest.version = required_text(json, "version", "the update manifest");
  // Both forms are kept: the text as written is what the signed statement holds, and the parsed
  // value is used for comparison.
  const auto version = config::SemanticVersion::parse(manifest.version);
  if (!version)
    throw CommandError("the update manifest's version \"" + manifest.version + "\" is not a semantic version");
  manifest.parsed_version = *version;
  manifest.notes = optional_text(json, "notes");
  manifest.pub_date = optional_text(json, "pub_date");

  const auto platforms = json.find("platforms");
  if (platforms == json.end() || !platforms->is_object()) throw CommandError("the update manifest has no platforms");
  // Entries for other platforms are never inspected, so errors in them do not fail the parse.
  const auto entry = platforms->find(platform);
  if (entry == platforms->end() || !entry->is_object())
    throw CommandError("the update manifest has no download for " + platform);
  const std::string owner = "the update manifest's " + platform + " entry";
  manifest.url = required_text(*entry, "url", owner);
  if (!manifest.url.starts_with("https://")) throw CommandError(owner + "'s url is not an HTTPS address");
  manifest.signature = required_text(*entry, "signature", owner);
  return manifest;
}

}  // namespace kesto::groups::updater
