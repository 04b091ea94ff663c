#include "app/dispatch_command.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "config/app_config.hpp"
#include "config/build_settings.hpp"
#include "identity/machine_id.hpp"
#include "identity/reset_codes.hpp"
#include "shell/data_folder.hpp"

namespace kesto::app {
namespace {

using shell::CommandError;
using shell::Invocation;
using shell::Reply;

// The last element of the path, or nothing when it is no name ("..", a root, an empty path).
std::string_view last_name(std::string_view path) {
  while (true) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name != ".") return name == ".." ? std::string_view{} : name;
    path.remove_suffix(name.size());
  }
}

bool has_db_extension(std::string_view path) {
  const std::string_view name = last_name(path);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view extension = name.substr(dot + 1);
  return extension.size() == 2 && (extension[0] | 0x20) == 'd' && (extension[1] | 0x20) == 'b';
}

Reply run_prepare_backup_target(const Invocation& call) {
  prepare_backup_target(shell::string_arg(call, "path"));
  return Reply::success(nullptr);
}

Reply run_admin_reset_request(const Invocation&) {
  const identity::MachineId machine_id = identity::read_machine_id();
  const std::filesystem::path folder = app_data_folder(config::kAppIdentifier);
  const identity::ResetRequest request = identity::create_reset_request(folder, machine_id);
  const AdminResetRequestResult result{
      .request_code = identity::format_request_code(request),
      .machine_id = identity::format_machine_id(request.machine_id),
  };
  return Reply::success(Json::parse(serialize_admin_reset_request_result(result)));
}

Reply run_admin_reset_redeem(const Invocation& call) {
  const std::string code = shell::string_arg(call, "code");
  const identity::VerifyingKey key = identity::parse_verifying_key(config::build_settings().reset_verifying_key);
  const std::filesystem::path folder = app_data_folder(config::kAppIdentifier);
  const identity::MachineId machine_id = identity::read_machine_id();
  identity::redeem_reset_code(folder, machine_id, code, key);
  return Reply::success(nullptr);
}

using OwnCommand = Reply (*)(const Invocation&);

struct NamedCommand {
  std::string_view name;
  OwnCommand run;
};

constexpr NamedCommand kOwnCommands[] = {
    {"prepare_backup_target", &run_prepare_backup_target},
    {"admin_reset_request", &run_admin_reset_request},
    {"admin_reset_redeem", &run_admin_reset_redeem},
};

}  // namespace

bool dispatch_command(const Invocation& call, const shell::Responder& respond) {
  for (const auto& command : kOwnCommands) {
    if (call.command != command.name) continue;
    Reply reply;
    try {
      reply = command.run(call);
    } catch (const std::exception& error) {
      reply = Reply::failure(error.what());
    }
    respond(std::move(reply));
    return true;
  }
  return false;
}

void prepare_backup_target(const std::string& path) {
  if (!has_db_extension(path)) throw CommandError("Backup file name must end in .db");
  struct stat attributes {};
  // Attributes that cannot be read count as nothing there: the page's write reports what is wrong.
  if (::stat(path.c_str(), &attributes) != 0) return;
  if (S_ISDIR(attributes.st_mode)) throw CommandError("Choose a file name, not a folder");
  // Deleting needs only the folder's write permission here, so a read-only file goes too.
  if (::unlink(path.c_str()) != 0)
    throw CommandError("Could not replace " + path + ": " + std::error_code(errno, std::generic_category()).message());
}

std::filesystem::path app_data_folder(std::string_view identifier) {
  try {
    return shell::app_data_folder_path(std::string(identifier));
  } catch (const std::exception& error) {
    throw CommandError(std::string("Could not find the app's data folder: ") + error.what());
  }
}

std::string serialize_admin_reset_request_result(const AdminResetRequestResult& result) {
  Json object = Json::object();
  object["request_code"] = result.request_code;
  object["machine_id"] = result.machine_id;
  return object.dump();
}

}  // namespace kesto::app
