// Serves the host's command groups and own commands to page tests over standard input and output:
// one JSON request per line in ({id, command, args | body_base64, headers}), one answer per line out.
// Messages a command sends to a page channel come out as extra lines {channel, event}, before its answer.
// A line that cannot be read is answered as a failure of the id it starts with, so its caller hears of it.
#include <glib.h>

#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <regex>
#include <string>

#include "app/dispatch_command.hpp"
#include "config/app_config.hpp"
#include "config/app_context.hpp"
#include "groups/admitted_paths.hpp"
#include "groups/app_group.hpp"
#include "groups/centre_folder_group.hpp"
#include "groups/dialog_group.hpp"
#include "groups/fs_group.hpp"
#include "groups/packs/packs_group.hpp"
#include "groups/password_group.hpp"
#include "groups/path_group.hpp"
#include "groups/process_group.hpp"
#include "groups/sql/sql_group.hpp"
#include "groups/updater_group.hpp"
#include "shell/command_router.hpp"
#include "shell/data_folder.hpp"
#include "shell/gtk/glib_handle.hpp"
#include "shell/page_json.hpp"

using kesto::Json;
using namespace kesto;

namespace {

// The id of a request line that does not parse, if the line begins as the test host writes it.
Json leading_id(const std::string& line) {
  static const std::regex id_prefix(R"(^\s*\{\s*"id"\s*:\s*(\d{1,15})\s*[,}])");
  std::smatch match;
  if (!std::regex_search(line, match, id_prefix)) return nullptr;
  return std::stoll(match[1].str());
}

// Reads one request line into its call; `id` is set as soon as the line is read, so a later failure can
// still be answered to its caller.
shell::Invocation read_request(const std::string& line, Json& id) {
  // The request's own object holds the arguments, as the script-message envelope does.
  Json request = shell::parse_page_json(line, 1);
  if (!request.is_object()) throw std::runtime_error("a request is a JSON object");
  id = request.value("id", Json(nullptr));
  shell::Invocation call;
  call.command = request.value("command", "");
  if (request.contains("args")) call.args = std::move(request["args"]);
  if (request.contains("headers"))
    for (const auto& [name, value] : request["headers"].items()) call.headers[name] = value.get<std::string>();
  if (request.contains("body_base64")) {
    gsize size = 0;
    shell::GHandle<guchar, g_free> bytes(g_base64_decode(request["body_base64"].get<std::string>().c_str(), &size));
    call.body.assign(bytes.get(), bytes.get() + size);
  }
  return call;
}

}  // namespace

// Anything thrown outside a routed call ends the bridge with its reason instead of an abort.
int main() try {
  config::AppContext context = config::build_app_context(config::embedded_assets());
  auto admitted = std::make_shared<groups::AdmittedPaths>();
  shell::CommandRouter router(context.capability, app::own_command_handler(admitted));
  const auto executable = groups::started_executable();
  router.add_group(std::make_unique<groups::UpdaterGroup>(groups::updater_options_for(executable)));
  router.add_group(std::make_unique<groups::ProcessGroup>(executable));
  router.add_group(std::make_unique<groups::FsGroup>(admitted));
  router.add_group(std::make_unique<groups::sql::SqlGroup>(admitted));
  router.add_group(std::make_unique<groups::PasswordGroup>());
  router.add_group(std::make_unique<groups::packs::PacksGroup>(admitted));
  // No person answers here. Asked for, a stand-in save dialog chooses the proposed path, as a user accepting it
  // would; otherwise there is no dialog at all.
  if (const char* dialog = std::getenv("KESTO_TEST_SAVE_DIALOG"); dialog != nullptr && std::string(dialog) == "accept")
    router.add_group(std::make_unique<groups::DialogGroup>(
        admitted,
        [](shell::SaveDialogOptions options, const shell::SavePathAnswer& answer) { answer(options.default_path); },
        // and a stand-in open dialog chooses the folder or file it was told to start at
        [](const shell::OpenDialogOptions& options, const shell::OpenPathsAnswer& answer) {
          answer(options.default_path.empty() ? std::vector<std::string>{} : std::vector{options.default_path});
        }));
  router.add_group(std::make_unique<groups::CentreFolderGroup>(
      admitted, [] { return shell::app_data_folder_path(std::string(config::kAppIdentifier)); }));
  router.add_group(std::make_unique<groups::AppGroup>());
  router.add_group(std::make_unique<groups::PathGroup>());
  try {
    router.setup_groups(context);
  } catch (const std::exception& error) {
    std::cerr << "error while running Kesto Typing Tool: " << error.what() << "\n";
    return 101;
  }

  std::mutex mutex;
  std::condition_variable idle;
  int outstanding = 0;
  auto write_line = [&](const Json& message) {
    const std::string text = message.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    std::lock_guard lock(mutex);
    std::cout << text << std::endl;
  };
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    Json id = nullptr;
    shell::Invocation call;
    try {
      call = read_request(line, id);
    } catch (const std::exception& error) {
      if (id.is_null()) id = leading_id(line);
      write_line({{"id", id}, {"ok", false}, {"error", std::string("invalid request: ") + error.what()}});
      continue;
    }
    call.send_to_channel = [&](std::uint64_t channel, const Json& message) {
      write_line({{"channel", channel}, {"event", message}});
    };
    {
      std::lock_guard lock(mutex);
      ++outstanding;
    }
    router.route(std::move(call), [&, id](shell::Reply reply) {
      Json answer{{"id", id}, {"ok", reply.ok}};
      answer[reply.ok ? "value" : "error"] = std::move(reply.value);
      write_line(answer);
      std::lock_guard lock(mutex);
      if (--outstanding == 0) idle.notify_all();
    });
  }
  std::unique_lock lock(mutex);
  idle.wait(lock, [&] { return outstanding == 0; });
  return 0;
} catch (const std::exception& error) {
  std::cerr << "kesto-test-bridge: " << error.what() << "\n";
  return 1;
}
