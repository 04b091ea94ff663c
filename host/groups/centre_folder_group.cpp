#include "groups/centre_folder_group.hpp"

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>
#include <span>

#include "shell/replacing_file.hpp"
#include "shell/thread_pool.hpp"

namespace kesto::groups {
namespace {

namespace fs = std::filesystem;

// Files the centre folder carries; anything else in it is none of ours and is not listed.
bool carried_file(const std::string& name) { return name.ends_with(".kestopack") || name.ends_with(".kestomove"); }

// Enough for every seat of a large centre many times over; a folder holding more is read no further.
constexpr std::size_t kMostListed = 20000;

std::string utc_text(const struct timespec& time) {
  std::tm parts{};
  gmtime_r(&time.tv_sec, &parts);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, time.tv_nsec / 1000000);
  return text;
}

Json list_folder(const std::string& folder) {
  Json files = Json::array();
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return {{"path", folder}, {"reachable", false}, {"error", error.message()}, {"files", files}};
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) return {{"path", folder}, {"reachable", false}, {"error", error.message()}, {"files", Json::array()}};
    const std::string name = entries->path().filename().string();
    if (!carried_file(name)) continue;
    struct stat info {};
    // A link is not followed: the folder's own files only.
    if (::lstat(entries->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    files.push_back({{"name", name},
                     {"path", entries->path().string()},
                     {"size", static_cast<std::int64_t>(info.st_size)},
                     {"modified_at", utc_text(info.st_mtim)}});
    if (files.size() >= kMostListed) break;
  }
  return {{"path", folder}, {"reachable", true}, {"files", files}};
}

}  // namespace

struct CentreFolderGroup::State {
  std::shared_ptr<AdmittedPaths> admitted;
  std::function<fs::path()> data_folder;
  std::mutex mutex;
  std::optional<std::string> folder;

  fs::path remembered_file() const { return data_folder() / kRememberedName; }

  std::optional<std::string> current() {
    std::lock_guard lock(mutex);
    return folder;
  }

  std::string require_folder() {
    auto chosen = current();
    if (!chosen) throw CommandError("No centre folder is set.");
    return *chosen;
  }

  void remember(const std::optional<std::string>& chosen) {
    const fs::path file = remembered_file();
    if (chosen) {
      shell::ReplacingFile replacing(file, 0600);
      const std::string& text = *chosen;
      replacing.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
      replacing.commit();
    } else {
      std::error_code ignored;
      fs::remove(file, ignored);
    }
    std::lock_guard lock(mutex);
    folder = chosen;
  }
};

CentreFolderGroup::~CentreFolderGroup() = default;

CentreFolderGroup::CentreFolderGroup(std::shared_ptr<AdmittedPaths> admitted, std::function<fs::path()> data_folder)
    : CommandGroup("centre"), state_(std::make_shared<State>()), worker_(std::make_unique<shell::ThreadPool>(1)) {
  state_->admitted = std::move(admitted);
  state_->data_folder = std::move(data_folder);
  // The worker belongs to the group, not to the state the jobs hold, so no job can end up joining its own thread.
  const auto on_worker = [worker = worker_.get()](std::function<Json(const Invocation&)> work) {
    return [worker, work = std::move(work)](const Invocation& call, shell::Responder respond) {
      worker->submit([work, call, respond = std::move(respond)] {
        try {
          respond(shell::Reply::success(work(call)));
        } catch (const std::exception& error) {
          respond(shell::Reply::failure(error.what()));
        }
      });
    };
  };
  add_async("folder", on_worker([state = state_](const Invocation&) {
              const auto chosen = state->current();
              return Json{{"path", chosen ? Json(*chosen) : Json(nullptr)}};
            }));
  // Only a folder the folder dialog returned in this run may become the centre folder; null forgets it.
  add_async("set_folder", on_worker([state = state_](const Invocation& call) {
              const Json& raw = shell::required_arg(call, "path");
              if (raw.is_null()) {
                state->remember(std::nullopt);
                return Json(nullptr);
              }
              if (!raw.is_string()) throw shell::invalid_args(call, "path", "expected a string or null");
              const std::string chosen = raw.get<std::string>();
              if (!state->admitted->contains_folder(chosen)) throw CommandError("forbidden path: " + chosen);
              state->remember(chosen);
              return Json(nullptr);
            }));
  // The packs and move notices in the folder, or whether it cannot be read now.
  add_async("list", on_worker([state = state_](const Invocation&) { return list_folder(state->require_folder()); }));
  // An empty file whose name is the notice: only the name matters to its readers.
  add_async("write_notice", on_worker([state = state_](const Invocation& call) {
              static const std::regex notice_name(R"(^[A-Za-z0-9_-]{1,200}\.kestomove$)");
              const std::string name = shell::string_arg(call, "name");
              if (!std::regex_match(name, notice_name)) throw shell::invalid_args(call, "name", "not a notice name");
              shell::ReplacingFile file(fs::path(state->require_folder()) / name);
              file.commit();
              return Json(nullptr);
            }));
}

void CentreFolderGroup::setup(const config::AppContext&) {
  // A choice remembered from an earlier run is the user's own, made with the folder dialog.
  std::ifstream in;
  try {
    in.open(state_->remembered_file());
  } catch (const std::exception&) {
    return;  // no data folder: nothing was remembered
  }
  std::string chosen;
  if (!in || !std::getline(in, chosen) || chosen.empty()) return;
  state_->admitted->admit_folder(chosen);
  std::lock_guard lock(state_->mutex);
  state_->folder = chosen;
}

}  // namespace kesto::groups
