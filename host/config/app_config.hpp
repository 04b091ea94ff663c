#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/json.hpp"
#include "config/semantic_version.hpp"

namespace kesto::config {

// Names the per-user data folder; the database and the reset request file live there.
inline constexpr const char* kAppIdentifier = "com.kestotypingtool.app";
// The program's database in that folder; the sql group preloads it as "sqlite:" followed by this name.
inline constexpr const char* kDatabaseFileName = "typingtest.db";

struct WindowConfig {
  std::string label;
  bool create = true;
  std::string title;
  std::string url;
  int width = 0, height = 0;
  int min_width = 0, min_height = 0;
  bool center = false;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool fullscreen = false, maximized = false;
  bool visible = true, focus = true, decorations = true;
  bool zoom_hotkeys_enabled = false;
  bool browser_accelerator_keys = true;
  bool devtools = false;
};

// NOLINTNEXTLINE(bugprone-exception-escape): nlohmann::json's noexcept move is read as throwing
struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  std::vector<std::string> bundle_icons;
  Json plugins;         // command-group settings: "sql", then "updater"
  std::string dev_url;  // development builds load the page from here
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string description;
  std::string package_name;
  std::string authors;
};

// What the page's window needs of the configuration.
const WindowConfig& main_window(const AppConfig& config);

}  // namespace kesto::config
