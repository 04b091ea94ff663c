#include "config/main_window_capability.hpp"

#include <algorithm>
#include <initializer_list>

namespace kesto::config {
namespace {

struct GroupGrants {
  const char* group;
  std::initializer_list<const char*> commands;
};

// Granted commands by group. Three commands are granted twice by two permission entries.
// clang-format off
const GroupGrants kGranted[] = {
    {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
             "version", "shell_version"}},
    {"centre", {"folder", "list", "set_folder", "write_notice"}},
    {"dialog", {"open", "save"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs", {"open", "write", "write_file"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup",
              "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
              "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
              "set_text", "text"}},
    {"opener", {"open_url", "reveal_item_in_dir"}},
    {"packs", {"seat_info", "export_centre_pack", "import_centre_pack", "export_results_pack", "import_results_pack",
               "pack_upgrade_execute", "pack_upgrade_select", "close_pack_upgrade"}},
    {"password", {"hash", "verify"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory",
              "resolve_external_bin"}},
    {"process", {"restart"}},
    {"resources", {"close"}},
    {"sql", {"batch", "close", "execute", "load", "select", "write_backup"}},
    {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_templated",
              "set_icon_with_as_template", "set_menu", "set_native_icon", "set_show_menu_on_left_click",
              "set_show_menu_on_right_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible",
              "show_menu"}},
    {"updater", {"check", "download", "download_and_install", "install"}},
    {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window", {"activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
                "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable",
                "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
                "is_minimizable", "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position",
                "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"}},
};
// clang-format on

const char* const kGrantedTwice[] = {"plugin:fs|write", "plugin:sql|load", "plugin:sql|select"};

bool matches_pattern(std::string_view url, std::string_view pattern) {
  // Patterns are a literal prefix followed by "*".
  if (!pattern.ends_with('*')) return url == pattern;
  return url.starts_with(pattern.substr(0, pattern.size() - 1));
}

}  // namespace

MainWindowCapability MainWindowCapability::build() {
  MainWindowCapability capability;
  const Grant main_grant{ContentKind::local, {"main"}};
  for (const auto& group : kGranted)
    for (const char* command : group.commands)
      capability.allowed_[std::string("plugin:") + group.group + "|" + command].push_back(main_grant);
  for (const char* twice : kGrantedTwice) capability.allowed_[twice].push_back(main_grant);
  capability.opener_urls_ = {"mailto:*", "tel:*", "http://*", "https://*"};
  return capability;
}

bool MainWindowCapability::allows(std::string_view wire_name, std::string_view window_label,
                                  ContentKind content) const {
  const auto it = allowed_.find(wire_name);
  if (it == allowed_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Grant& grant) {
    return grant.content == content &&
           std::find(grant.windows.begin(), grant.windows.end(), window_label) != grant.windows.end();
  });
}

bool MainWindowCapability::opener_allows_url(std::string_view url) const {
  return std::any_of(opener_urls_.begin(), opener_urls_.end(),
                     [&](const std::string& pattern) { return matches_pattern(url, pattern); });
}

std::size_t MainWindowCapability::grant_count() const {
  std::size_t n = 0;
  for (const auto& [key, grants] : allowed_) n += grants.size();
  return n;
}

}  // namespace kesto::config
