// Serves the host's command groups and own commands to page tests over standard input and output:
// one JSON request per line in ({id, command, args | body_base64, headers}), one answer per line out.
// Messages a command sends to a page channel come out as extra lines {channel, event}, before its answer.
#include <glib.h>

#include <condition_variable>
#include <iostream>
#include <mutex>
#include <string>

#include "app/dispatch_command.hpp"
#include "config/app_context.hpp"
#include "groups/admitted_paths.hpp"
#include "groups/app_group.hpp"
#include "groups/fs_group.hpp"
#include "groups/path_group.hpp"
#include "groups/process_group.hpp"
#include "groups/sql/sql_group.hpp"
#include "groups/updater_group.hpp"
#include "shell/command_router.hpp"

using kesto::Json;
using namespace kesto;

int main() {
  config::AppContext context = config::build_app_context(config::embedded_assets());
  shell::CommandRouter router(context.capability, &app::dispatch_command);
  auto admitted = std::make_shared<groups::AdmittedPaths>();
  const auto executable = groups::started_executable();
  router.add_group(std::make_unique<groups::UpdaterGroup>(groups::updater_options_for(executable)));
  router.add_group(std::make_unique<groups::ProcessGroup>(executable));
  router.add_group(std::make_unique<groups::FsGroup>(admitted));
  router.add_group(std::make_unique<groups::sql::SqlGroup>());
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
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    Json request;
    try {
      request = Json::parse(line);
    } catch (const std::exception& error) {
      std::lock_guard lock(mutex);
      std::cout << Json{{"id", nullptr}, {"ok", false}, {"error", error.what()}}.dump() << std::endl;
      continue;
    }
    shell::Invocation call;
    call.command = request.value("command", "");
    if (request.contains("args")) call.args = request["args"];
    if (request.contains("headers"))
      for (const auto& [name, value] : request["headers"].items()) call.headers[name] = value.get<std::string>();
    if (request.contains("body_base64")) {
      gsize size = 0;
      guchar* bytes = g_base64_decode(request["body_base64"].get<std::string>().c_str(), &size);
      call.body.assign(bytes, bytes + size);
      g_free(bytes);
    }
    call.send_to_channel = [&](std::uint64_t channel, const Json& message) {
      const std::string text = Json{{"channel", channel}, {"event", message}}.dump(
          -1, ' ', false, nlohmann::detail::error_handler_t::replace);
      std::lock_guard lock(mutex);
      std::cout << text << std::endl;
    };
    const Json id = request.value("id", Json(nullptr));
    {
      std::lock_guard lock(mutex);
      ++outstanding;
    }
    router.route(std::move(call), [&, id](shell::Reply reply) {
      Json answer{{"id", id}, {"ok", reply.ok}};
      answer[reply.ok ? "value" : "error"] = reply.value;
      const std::string text = answer.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
      std::lock_guard lock(mutex);
      std::cout << text << std::endl;
      if (--outstanding == 0) idle.notify_all();
    });
  }
  std::unique_lock lock(mutex);
  idle.wait(lock, [&] { return outstanding == 0; });
  return 0;
}
