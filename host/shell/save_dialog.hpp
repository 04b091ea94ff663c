#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kesto::shell {

struct SaveDialogOptions {
  std::string default_path;  // proposed folder and file name
  std::string filter_name;
  std::vector<std::string> extensions;  // without the dot; empty: no filter
};

// Receives the chosen path, or nothing when the user cancelled.
using SavePathAnswer = std::function<void(std::optional<std::string>)>;
// Asks the user for a file to save to and answers when the user does, without blocking the caller.
using SaveDialog = std::function<void(SaveDialogOptions, SavePathAnswer)>;

// The native save dialog, modal to the active window, shown on the main loop; asks before replacing a file.
void ask_save_path(SaveDialogOptions options, SavePathAnswer answer);

}  // namespace kesto::shell
