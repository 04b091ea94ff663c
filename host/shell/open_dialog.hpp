#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kesto::shell {

struct OpenDialogOptions {
  std::string title;         // empty: "Open File", or "Select Folder" for a folder
  std::string default_path;  // folder to start in
  bool folder = false;       // choose a folder instead of files
  bool multiple = false;     // allow several files at once
  std::string filter_name;
  std::vector<std::string> extensions;  // without the dot; empty: no filter
};

// Receives the chosen paths; none when the user cancelled.
using OpenPathsAnswer = std::function<void(std::vector<std::string>)>;
// Asks the user for files or a folder to open and answers when the user does, without blocking the caller.
using OpenDialog = std::function<void(OpenDialogOptions, OpenPathsAnswer)>;

// The native open dialog, modal to the active window, shown on the main loop.
void ask_open_paths(OpenDialogOptions options, OpenPathsAnswer answer);

}  // namespace kesto::shell
