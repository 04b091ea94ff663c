#include "groups/process_group.hpp"

#include <spawn.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

extern char** environ;

namespace kesto::groups {
namespace {

// Owns the attributes of one spawn: the new process starts with no signal blocked or ignored and inherits no
// descriptor beyond the standard three, whichever worker thread asks for the restart.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
};

}  // namespace

std::filesystem::path started_executable() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

ProcessGroup::ProcessGroup(std::filesystem::path executable) : CommandGroup("process") {
  add("restart", [executable = std::move(executable)](const Invocation&) -> Json { restart_process(executable); });
}

void restart_process(const std::filesystem::path& executable) {
  if (executable.empty()) throw CommandError("Could not restart: the program's file was not found at start-up");
  const SpawnSettings settings;
  const std::string path = executable.string();
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t started = 0;
  if (const int error = posix_spawn(&started, path.c_str(), settings.actions(), settings.attributes(), argv, environ))
    throw CommandError(std::string("Could not restart: ") + std::strerror(error));
  // Everything the program keeps is on disk already (each statement commits on its own), so ending at once is
  // as safe as a crash and skips tearing down the window from a worker thread.
  _exit(0);
}

}  // namespace kesto::groups
