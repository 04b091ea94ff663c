#include "groups/process_group.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kesto::groups {

ProcessGroup::ProcessGroup() : CommandGroup("process") {
  add("restart", [](const Invocation&) -> Json { restart_process(); });
}

void restart_process() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw CommandError("Could not restart: " + ec.message());
  const std::string path = self.string();
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  execv(path.c_str(), argv);
  throw CommandError(std::string("Could not restart: ") + std::strerror(errno));
}

}  // namespace kesto::groups
