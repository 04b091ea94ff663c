#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kesto::shell {

// A child program started from an argument vector (never through a shell) whose standard output is read line
// by line. Its standard input is empty and its standard error is the program's own. Ending the object without
// `wait` ends the child.
class LineProcess {
 public:
  virtual ~LineProcess() = default;
  // The next line without its line feed; nullopt once the output has ended. Throws std::runtime_error when
  // reading fails.
  virtual std::optional<std::string> next_line() = 0;
  // Ends the child now if it still runs.
  virtual void stop() = 0;
  // Waits for the child to end: empty when it exited with status 0, otherwise how it ended ("exit status 3",
  // "killed by signal 9").
  virtual std::string wait() = 0;
};

// Throws std::runtime_error with the system's reason when the program cannot be started.
using StartLineProcess = std::function<std::unique_ptr<LineProcess>(const std::vector<std::string>& argv)>;

std::unique_ptr<LineProcess> start_line_process(const std::vector<std::string>& argv);

}  // namespace kesto::shell
