#include "shell/data_folder.hpp"

#include <glib.h>

#include <stdexcept>

namespace kesto::shell {

std::filesystem::path app_data_folder_path(const std::string& identifier) {
  const char* base = g_get_user_data_dir();
  if (base == nullptr || *base == '\0') throw std::runtime_error("unknown path");
  return std::filesystem::path(base) / identifier;
}

}  // namespace kesto::shell
