#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "groups/process_group.hpp"
#include "test_support.hpp"

using namespace kesto;
using namespace std::chrono_literals;

namespace {

void write_script(const std::filesystem::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

std::string read_when_written(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(path);
    std::string text;
    if (in && std::getline(in, text) && !text.empty()) return text;
    std::this_thread::sleep_for(20ms);
  }
  return "(never written)";
}

}  // namespace

// An update renames a new file over the program while it runs; the restart must start that new file, as a new
// process, and end the old one.
TEST(ProcessRestart, StartsTheFileRecordedAtStartUpEvenAfterItWasReplaced) {
  test_support::TempDir dir;
  const auto program = dir.path() / "program";
  const auto marker = dir.path() / "started";
  write_script(program, "echo old $$ > '" + marker.string() + "'");

  const pid_t child = fork();
  if (child == 0) {
    const groups::ProcessGroup group(program);
    const auto replacement = dir.path() / ".program.new";
    write_script(replacement, "echo new $$ > '" + marker.string() + "'");
    std::filesystem::rename(replacement, program);
    try {
      group.find("restart")->run(test_support::invocation("plugin:process|restart"));
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
    }
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the old process did not end by itself";
  const std::string started = read_when_written(marker);
  ASSERT_TRUE(started.starts_with("new ")) << started;
  EXPECT_NE(std::stoi(started.substr(4)), child) << "no new process was started";
}

TEST(ProcessRestart, ReportsWhyItCannotRestart) {
  test_support::TempDir dir;
  const groups::ProcessGroup gone(dir.path() / "missing");
  const groups::ProcessGroup unknown{std::filesystem::path()};
  struct Case {
    const groups::ProcessGroup& group;
    std::string error;
  };
  for (const Case& c : {Case{gone, "Could not restart: No such file or directory"},
                        Case{unknown, "Could not restart: the program's file was not found at start-up"}}) {
    try {
      c.group.find("restart")->run(test_support::invocation("plugin:process|restart"));
      ADD_FAILURE() << "restarted";
    } catch (const shell::CommandError& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
}

TEST(ProcessRestart, RecordsTheRunningExecutable) { EXPECT_EQ(groups::started_executable().filename(), "host_tests"); }
