#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_groups.hpp"
#include "app/context_thread.hpp"
#include "config/build_settings.hpp"
#include "test_support.hpp"

using namespace kesto;

TEST(Startup, RegistersTheGroupsInTheirFixedOrder) {
  shell::AppBuilder builder;
  app::register_command_groups(builder);
  EXPECT_EQ(builder.plugin_names(), (std::vector<std::string>{"updater", "process", "dialog", "fs", "sql", "password",
                                                              "opener", "centre", "packs"}));
}

TEST(Startup, ContextIsBuiltOnItsOwnThread) {
  std::string thread_name;
  const auto context = app::build_context_on_thread(config::embedded_assets(), [&](config::EmbeddedAssets assets) {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    thread_name = name;
    return config::build_app_context(std::move(assets));
  });
  EXPECT_EQ(thread_name, app::kContextThreadName);
  EXPECT_EQ(context.config.version, test_support::kBuiltVersion);
  EXPECT_EQ(context.config.identifier, "com.kestotypingtool.app");
  // The updater's settings carry the build's key (empty in the shipped program, the test key here).
  EXPECT_EQ(context.config.plugins["updater"]["pubkey"], std::string(config::build_settings().update_pubkey));
  EXPECT_TRUE(context.default_window_icon.has_value());
}

TEST(StartupDeathTest, ContextFailureExits101WithItsLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(app::build_context_on_thread(config::embedded_assets(),
                                           [](const config::EmbeddedAssets&) -> config::AppContext {
                                             throw std::runtime_error("bad constant");
                                           }),
              ::testing::ExitedWithCode(101), "generated application context failed during creation");
}

TEST(StartupDeathTest, ThreadThatCannotStartExits101) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No machine grants a stack this size.
  EXPECT_EXIT(app::build_context_on_thread(config::embedded_assets(), app::run_context_thread, std::size_t{1} << 46),
              ::testing::ExitedWithCode(101), "unable to create thread with 8MiB stack: ");
}

namespace {

struct ProgramRun {
  int exit_code;
  std::string stderr_text;
};

ProgramRun run_program(const std::string& environment) {
  const std::string command = "env " + environment + " " KESTO_EXECUTABLE " 2>&1 >/dev/null";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace

TEST(Startup, NoDisplayExits101WithTheRunningError) {
  test_support::TempDir home;
  const auto run = run_program("-u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + home.path().string());
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_NE(run.stderr_text.find("error while running Kesto Typing Tool: "), std::string::npos) << run.stderr_text;
}
