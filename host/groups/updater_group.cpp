/*
 * Implements the updater commands around one shared map of pending updates. check fetches the
 * manifest through the helper program. When the manifest offers a newer version, check stores it
 * under a new rid. download streams the new executable to disk, verifies the signed statement and
 * either keeps the file with the rid or hands it straight to install, which renames it and
 * restarts. updates_ and next_rid_ are guarded by mutex_. Each Pending is a shared_ptr, so a
 * running download keeps its entry alive while other calls lock the map.
 */
#include "groups/updater_group.hpp"

#include <algorithm>
#include <cctype>

#include "config/build_settings.hpp"
#include "groups/process_group.hpp"
#include "groups/updater/fetch_helper_file.hpp"
#include "groups/updater/https_get.hpp"
#include "groups/updater/staged_executable.hpp"
#include "groups/updater/update_manifest.hpp"
#include "groups/updater/update_signature.hpp"

namespace kesto::groups {
namespace {

using updater::HttpsFailure;

// Together with kArch this forms the platform name, here "linux-x86_64". That name fills the URL
// placeholders, selects the manifest entry and goes into the signed statement.
constexpr const char* kTarget = "linux";
#if defined(__x86_64__)
constexpr const char* kArch = "x86_64";
#elif defined(__aarch64__)
constexpr const char* kArch = "aarch64";
#else
#error "no update architecture name for this processor"
#endif

// 20 s for the whole check transfer.
constexpr long kDefaultCheckTimeoutMs = 20000;
// 1048576 bytes, the figure that appears in the "too large" message.
constexpr std::uint64_t kMaxManifestBytes = std::uint64_t{1024} * 1024;
constexpr std::uint64_t kMaxDownloadBytes = 512ull * 1024 * 1024;
// 9007199254740991, which is also the limit used for rid.
constexpr std::uint64_t kMaxChannelId = (1ull << 53) - 1;  // exact in the page's numbers
const std::string kPlatform = std::string(kTarget) + "-" + kArch;

// The search resumes after the inserted value, so a value that contains the placeholder is not
// expanded again.
std::string replace_all(std::string text, std::string_view placeholder, std::string_view value) {
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

// Accepts 1 to 86400000 ms (one day). A fractional value is truncated, so 1500.7 gives 1500.
long check_timeout(const Invocation& call) {
  const auto it = call.args.find("timeout");
  if (it == call.args.end() || it->is_null()) return kDefaultCheckTimeoutMs;
  if (!it->is_number() || it->get<double>() < 1 || it->get<double>() > 24.0 * 3600 * 1000)
    throw CommandError("the check's timeout is not a number of milliseconds");
  return static_cast<long>(it->get<double>());
}

std::uint64_t whole_number_arg(const Invocation& call, const char* key, std::uint64_t max) {
  const Json& value = shell::required_arg(call, key);
  // Only unsigned or non-negative signed integers count; a negative or non-integer number is
  // refused, as is one above `max`.
  const bool whole = value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0);
  if (!whole || value.get<std::uint64_t>() > max) throw shell::invalid_args(call, key, "expected a whole number");
  return value.get<std::uint64_t>();
}

bool is_blank(const std::vector<std::uint8_t>& body) {
  // An empty body also counts as blank, because all_of over nothing is true.
  return std::all_of(body.begin(), body.end(), [](std::uint8_t c) { return std::isspace(c) != 0; });
}

// A timeout is described with the requested limit rather than the helper's detail. Kind::failed
// leaves the switch and gets the generic text.
std::string describe_check_failure(const HttpsFailure& failure, long timeout_ms) {
  using Kind = HttpsFailure::Kind;
  switch (failure.kind) {
    case Kind::timed_out:
      return "the update server did not answer within " + std::to_string(timeout_ms) + " ms";
    case Kind::unreachable:
      return std::string("could not reach the update server: ") + failure.what();
    case Kind::http_status:
      return "the update server answered with status " + std::to_string(failure.status);
    case Kind::too_large:
      return "the update manifest is larger than " + std::to_string(kMaxManifestBytes) + " bytes";
    case Kind::larger_than_announced:
    case Kind::cut_short:
      return std::string("the update manifest was cut short: ") + failure.what();
    case Kind::failed:
      break;
  }
  return std::string("the update check failed: ") + failure.what();
}

// Reaching timed_out here means a stall, since download sets no overall timeout_ms.
std::string describe_download_failure(const HttpsFailure& failure) {
  using Kind = HttpsFailure::Kind;
  switch (failure.kind) {
    case Kind::timed_out:
      return std::string("the download stalled: ") + failure.what();
    case Kind::unreachable:
      return std::string("could not reach the download server: ") + failure.what();
    case Kind::http_status:
      return "the download server answered with status " + std::to_string(failure.status);
    case Kind::too_large:
      return "the download is larger than " + std::to_string(kMaxDownloadBytes) + " bytes";
    case Kind::larger_than_announced:
      return std::string("the download is larger than announced: ") + failure.what();
    case Kind::cut_short:
      return std::string("the download was cut short: ") + failure.what();
    case Kind::failed:
      break;
  }
  return std::string("the download failed: ") + failure.what();
}

// A missing manifest field is sent to the page as JSON null.
Json optional_json(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

struct UpdaterGroup::Pending {
  updater::UpdateManifest manifest;
  std::unique_ptr<updater::StagedExecutable> verified;  // kept by `download` for `install`
};

UpdaterGroup::UpdaterGroup(UpdaterOptions options)
    : CommandGroup("updater"), options_(std::move(options)), program_folder_(started_executable().parent_path()) {
  if (!options_.start_process) options_.start_process = &shell::start_line_process;
  add("check", [this](const Invocation& call) { return check(call); });
  // The verified file is stored under the lock. A second download for the same rid replaces the
  // first file.
  add("download", [this](const Invocation& call) -> Json {
    auto update = pending(call);
    auto file = download(call, *update);
    std::lock_guard lock(mutex_);
    update->verified = std::move(file);
    return nullptr;
  });
  add("install", [this](const Invocation& call) -> Json {
    auto update = pending(call);
    std::unique_ptr<updater::StagedExecutable> file;
    {
      std::lock_guard lock(mutex_);
      // The file is moved out under the lock, so of two install calls for one rid, only one
      // receives it. The other fails below.
      file = std::move(update->verified);
    }
    if (!file) throw CommandError("the update has not been downloaded yet");
    install(*file);
    return nullptr;
  });
  // The verified file goes straight to install and is never stored with the rid.
  add("download_and_install", [this](const Invocation& call) -> Json {
    auto update = pending(call);
    install(*download(call, *update));
    return nullptr;
  });
}

UpdaterGroup::~UpdaterGroup() = default;

void UpdaterGroup::setup(const config::AppContext& context) {
  const Json& settings = context.config.plugins.at("updater");
  // An option, when set, wins over the configuration. Only the first configured endpoint is used,
  // and at() throws when a key is missing.
  endpoint_ = options_.endpoint.value_or(settings.at("endpoints").at(0).get<std::string>());
  pubkey_ = options_.pubkey.value_or(settings.at("pubkey").get<std::string>());
  ca_file_ = options_.ca_file.value_or(std::string(config::build_settings().updater_ca_file));
  current_version_ = context.package.version.to_string();
  // Validating here lets check dereference the parse result without testing it.
  if (!config::SemanticVersion::parse(current_version_))
    throw std::runtime_error("the installed version " + current_version_ + " is not a semantic version");
}

Json UpdaterGroup::check(const Invocation& call) {
  const long timeout_ms = check_timeout(call);
  // An endpoint ending in "/{{target}}-{{arch}}/{{current_version}}" becomes "/linux-x86_64/0.3.0"
  // for installed version 0.3.0.
  std::string url = replace_all(endpoint_, "{{target}}", kTarget);
  url = replace_all(std::move(url), "{{arch}}", kArch);
  url = replace_all(std::move(url), "{{current_version}}", current_version_);
  // Checked after substitution, so a placeholder cannot bring in the scheme.
  if (!url.starts_with("https://")) throw CommandError("the update endpoint is not an HTTPS address");

  updater::HttpsRequest request;
  request.url = url;
  request.extra_ca_file = ca_file_;
  request.timeout_ms = timeout_ms;
  request.max_bytes = kMaxManifestBytes;
  updater::HttpsResponse response;
  try {
    response = updater::https_get(request, fetch_helper());
  } catch (const HttpsFailure& failure) {
    throw CommandError(describe_check_failure(failure, timeout_ms));
  }
  // No rid is allocated when there is no update.
  if (response.status == 204 || is_blank(response.body)) return nullptr;

  auto manifest = updater::parse_update_manifest(
      std::string_view(reinterpret_cast<const char*>(response.body.data()), response.body.size()), kPlatform);
  // Equal versions also answer null: 0.4.0 installed and 0.4.0 offered means no update.
  if (manifest.parsed_version <= *config::SemanticVersion::parse(current_version_)) return nullptr;

  Json answer{{"rid", 0},
              {"currentVersion", current_version_},
              {"version", manifest.version},
              {"date", optional_json(manifest.pub_date)},
              {"body", optional_json(manifest.notes)}};
  auto update = std::make_shared<Pending>(Pending{std::move(manifest), nullptr});
  std::lock_guard lock(mutex_);
  // rids start at 1 and only increase, so a handle is never handed out twice.
  const std::uint64_t rid = next_rid_++;
  updates_.emplace(rid, std::move(update));
  answer["rid"] = rid;
  return answer;
}

std::shared_ptr<UpdaterGroup::Pending> UpdaterGroup::pending(const Invocation& call) {
  const std::uint64_t rid = whole_number_arg(call, "rid", kMaxChannelId);
  std::lock_guard lock(mutex_);
  const auto it = updates_.find(rid);
  if (it == updates_.end()) throw CommandError("no update has the handle " + std::to_string(rid));
  return it->second;
}

std::unique_ptr<updater::StagedExecutable> UpdaterGroup::download(const Invocation& call, const Pending& update) {
  // The channel and the key are checked before the staged file exists, so a missing key downloads
  // nothing.
  const std::uint64_t channel = whole_number_arg(call, "onEvent", kMaxChannelId);
  updater::require_update_public_key(pubkey_);
  if (options_.executable.empty())
    throw CommandError("could not install the update: the program's file was not found at start-up");
  const auto send = [&](const Json& message) {
    // Events are dropped when the call carries no send_to_channel.
    if (call.send_to_channel) call.send_to_channel(channel, message);
  };
  // Written straight to disk beside the executable: an update can be large and is installed by one rename.
  auto file = std::make_unique<updater::StagedExecutable>(options_.executable);

  updater::HttpsRequest request;
  request.url = update.manifest.url;
  request.extra_ca_file = ca_file_;
  request.max_bytes = kMaxDownloadBytes;
  request.stall_window = options_.stall_window;
  request.on_started = [&](std::optional<std::uint64_t> length) {
    Json data = Json::object();
    if (length) data["contentLength"] = *length;
    send({{"event", "Started"}, {"data", data}});
  };
  request.on_chunk = [&](std::size_t length) { send({{"event", "Progress"}, {"data", {{"chunkLength", length}}}}); };
  // The bytes go to disk, and the response body stays empty. A CommandError thrown by append is
  // rethrown by https_get as it is, bypassing describe_download_failure.
  request.on_data = [&](std::span<const std::uint8_t> piece) { file->append(piece); };
  try {
    updater::https_get(request, fetch_helper());
  } catch (const HttpsFailure& failure) {
    throw CommandError(describe_download_failure(failure));
  }
  // Sent before verification, so the page can receive Finished and still get a signature failure.
  send({{"event", "Finished"}});

  // sha256() ends appending. The statement holds the manifest's version as written, not the parsed
  // one.
  updater::verify_update_signature(updater::update_statement(update.manifest.version, kPlatform, file->sha256()),
                                   update.manifest.signature, pubkey_);
  // Returned only after verification; any throw above destroys the staged file through the
  // unique_ptr.
  return file;
}

updater::FetchHelper UpdaterGroup::fetch_helper() const {
  if (options_.fetch_helper) return {*options_.fetch_helper, options_.start_process};
  try {
    return {updater::ready_fetch_helper(program_folder_), options_.start_process};
  } catch (const std::runtime_error& error) {
    // Failing to prepare the helper is reported as Kind::failed, so the message begins "the update
    // check failed:" or "the download failed:".
    throw HttpsFailure(HttpsFailure::Kind::failed, error.what());
  }
}

void UpdaterGroup::install(updater::StagedExecutable& file) {
  // If the rename throws, the restart below never runs.
  file.install();
  if (options_.restart)
    options_.restart();
  else
    restart_process(options_.executable);
}

}  // namespace kesto::groups
