/*
 * Tests the exclusive lock on the data folder and the per-folder application id. `refusal` tries
 * to take the lock without waiting and returns the refusal text, or an empty string when it
 * succeeds. `OtherHolder` runs `flock` in a child process and blocks until the child reports
 * holding the lock, so another process's hold can be tested and ended as a crash ends it. The
 * cases cover a hold in the same process, a hold in another process, and lock files or folders
 * that are broken.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>

#include "shell/data_folder_lock.hpp"
#include "shell/gtk/single_instance.hpp"
#include "test_support.hpp"

// Passed to `posix_spawnp` so the child gets this process's environment.
extern char** environ;

using namespace kesto;
using shell::DataFolderLock;
using shell::DataFolderLockError;
using std::chrono::milliseconds;

namespace {

// A successful `take` returns a lock that is a temporary, released at the end of the statement, so
// calling `refusal` leaves the folder free.
std::string refusal(const std::filesystem::path& folder) {
  try {
    DataFolderLock::take(folder, milliseconds(0));
  } catch (const DataFolderLockError& error) {
    return error.what();
  }
  return {};
}

// Another process holding the folder's lock, as another copy of the program would; `flock` is util-linux's.
class OtherHolder {
 public:
  explicit OtherHolder(const std::filesystem::path& folder) {
    std::array<int, 2> pipe_ends{};
    EXPECT_EQ(::pipe(pipe_ends.data()), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout goes to the pipe's write end and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    const std::string file = (folder / shell::kLockFileName).string();
    // Without a fork of its own, so the one process killed below is the one that holds the lock.
    const char* argv[] = {"flock", "--no-fork", "--exclusive", file.c_str(), "sh", "-c", "echo held; exec sleep 600",
                          nullptr};
    EXPECT_EQ(posix_spawnp(&pid_, "flock", &actions, nullptr, const_cast<char* const*>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    // The line comes once the lock is held.
    char first = 0;
    // Blocks until the child's first byte, which `flock` lets it print only after the lock is
    // held.
    EXPECT_EQ(::read(pipe_ends[0], &first, 1), 1);
    ::close(pipe_ends[0]);
  }
  // Killing the child on destruction keeps its lock from outliving the test.
  ~OtherHolder() { kill(); }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;

  // Ends it as a crash would.
  void kill() {
    // `pid_` is reset to 0 after the child is reaped, so a second `kill()`, as from the
    // destructor, does nothing.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

}  // namespace

TEST(DataFolderLock, SecondOpenerInTheSameProcessIsRefusedUntilTheFirstLetsGo) {
  test_support::TempDir home;
  const auto folder = home.path() / "data";
  {
    // The folder did not exist beforehand; taking the lock creates both it and a regular lock
    // file.
    const auto first = DataFolderLock::take(folder, milliseconds(0));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / shell::kLockFileName));
    const std::string text = refusal(folder);
    EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
    EXPECT_NE(text.find("another copy of Kesto Typing Tool"), std::string::npos) << text;
  }
  // Once `first` leaves scope the lock is free again.
  EXPECT_EQ(refusal(folder), "");
}

TEST(DataFolderLock, AnotherProcessKeepsItOutAndItsDeathFreesIt) {
  test_support::TempDir home;
  std::filesystem::create_directories(home.path());
  // The lock file already exists before the other process locks it, so `take` must work with an
  // existing file.
  std::ofstream(home.path() / shell::kLockFileName).put('\n');
  OtherHolder other(home.path());
  EXPECT_NE(refusal(home.path()).find("another copy"), std::string::npos);
  // Killing the child with SIGKILL, without any cleanup, is enough to free the lock.
  other.kill();
  EXPECT_EQ(refusal(home.path()), "");
}

TEST(DataFolderLock, ABrokenLockFileOrFolderIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    void (*arrange)(const std::filesystem::path& folder, const std::filesystem::path& home);
    const char* reason;
  };
  const Case cases[] = {
      {"directory",
       [](const std::filesystem::path& folder, const std::filesystem::path&) {
         std::filesystem::create_directories(folder / shell::kLockFileName);
       },
       "is a directory"},
      {"symbolic link",
       [](const std::filesystem::path& folder, const std::filesystem::path& home) {
         std::filesystem::create_directories(folder);
         std::ofstream(home / "elsewhere.lock").put('\n');
         std::filesystem::create_symlink(home / "elsewhere.lock", folder / shell::kLockFileName);
       },
       "is a symbolic link"},
      {"dangling symbolic link",
       [](const std::filesystem::path& folder, const std::filesystem::path& home) {
         std::filesystem::create_directories(folder);
         // A dangling link is refused for being a link. The final check on "missing.lock" shows
         // that `take` did not create its target.
         std::filesystem::create_symlink(home / "missing.lock", folder / shell::kLockFileName);
       },
       "is a symbolic link"},
      {"folder that is a file",
       [](const std::filesystem::path& folder, const std::filesystem::path&) { std::ofstream(folder).put('\n'); },
       "cannot be created"},
  };
  for (const auto& [name, arrange, reason] : cases) {
    SCOPED_TRACE(name);
    test_support::TempDir home;
    const auto folder = home.path() / "data";
    arrange(folder, home.path());
    const std::string text = refusal(folder);
    // Each refusal opens with the same words naming the folder, followed by its own reason.
    EXPECT_NE(text.find("cannot use the data folder " + folder.string()), std::string::npos) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(home.path() / "missing.lock"));
  }
}

// Two data folders get different ids. A "." segment in the path gives the same id. The id must
// pass GLib's application id check.
TEST(SingleInstance, EachDataFolderHasItsOwnValidApplicationId) {
  const auto a = shell::instance_id_for("/home/a/.local/share/com.kestotypingtool.app");
  const auto b = shell::instance_id_for("/home/b/.local/share/com.kestotypingtool.app");
  EXPECT_NE(a, b);
  EXPECT_EQ(a, shell::instance_id_for("/home/a/.local/share/./com.kestotypingtool.app"));
  EXPECT_TRUE(g_application_id_is_valid(a.c_str())) << a;
}
