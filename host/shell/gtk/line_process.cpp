/*
 * Starts a helper program with its standard output piped and hands it out as a LineProcess that
 * reads that output one line at a time. start_line_process builds a null-terminated argument
 * array, spawns the program through GIO and wraps it in GioLineProcess, which reads LF-terminated
 * lines from a data stream over the pipe. A caller reads with next_line until it returns nothing,
 * then calls wait for a description of how the helper ended. Destroying the object without a
 * finished wait force-stops the helper and waits for it there.
 */
#include "shell/line_process.hpp"

#include <gio/gio.h>

#include <csignal>
#include <stdexcept>

#include "shell/gtk/glib_handle.hpp"

namespace kesto::shell {
namespace {

class GioLineProcess final : public LineProcess {
 public:
  explicit GioLineProcess(ObjectRef<GSubprocess> process)
      : process_(std::move(process)),
        lines_(
            ObjectRef<GDataInputStream>::adopt(g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_.get())))) {
    // Only a bare LF ends a line, so a CR before it stays in the returned text.
    g_data_input_stream_set_newline_type(lines_.get(), G_DATA_STREAM_NEWLINE_TYPE_LF);
  }

  ~GioLineProcess() override {
    // Also reached when wait threw, since waited_ is set only after a successful wait.
    if (!waited_) {
      stop();
      g_subprocess_wait(process_.get(), nullptr, nullptr);
    }
  }

  std::optional<std::string> next_line() override {
    gsize length = 0;
    ErrorHandle error;
    TextHandle line(g_data_input_stream_read_line(lines_.get(), &length, nullptr, error.out()));
    if (error) throw std::runtime_error(std::string("could not read from the helper: ") + error->message);
    // A null line with no error means the helper closed its output: the end of the lines.
    if (!line) return std::nullopt;
    // The length is used rather than the terminating zero, so a line holding a zero byte keeps all
    // of it.
    return std::string(line.get(), length);
  }

  void stop() override { g_subprocess_force_exit(process_.get()); }

  std::string wait() override {
    ErrorHandle error;
    if (!g_subprocess_wait(process_.get(), nullptr, error.out()))
      throw std::runtime_error(std::string("could not wait for the helper: ") + error->message);
    waited_ = true;
    if (g_subprocess_get_if_exited(process_.get())) {
      const int status = g_subprocess_get_exit_status(process_.get());
      // An empty string means success; exit code 3 gives "exit status 3".
      return status == 0 ? std::string() : "exit status " + std::to_string(status);
    }
    if (g_subprocess_get_if_signaled(process_.get()))
      return "killed by signal " + std::to_string(g_subprocess_get_term_sig(process_.get()));
    return "ended abnormally";
  }

 private:
  ObjectRef<GSubprocess> process_;
  ObjectRef<GDataInputStream> lines_;
  bool waited_ = false;
};

}  // namespace

std::unique_ptr<LineProcess> start_line_process(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::invalid_argument("no program to start");
  std::vector<const gchar*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const auto& argument : argv) arguments.push_back(argument.c_str());
  arguments.push_back(nullptr);
  ErrorHandle error;
  auto process =
      ObjectRef<GSubprocess>::adopt(g_subprocess_newv(arguments.data(), G_SUBPROCESS_FLAGS_STDOUT_PIPE, error.out()));
  if (!process) throw std::runtime_error(error->message);
  return std::make_unique<GioLineProcess>(std::move(process));
}

}  // namespace kesto::shell
