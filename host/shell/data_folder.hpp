#pragma once
#include <filesystem>
#include <string>

namespace kesto::shell {

// The per-user data folder joined with the application identifier; not created here.
std::filesystem::path app_data_folder_path(const std::string& identifier);

}  // namespace kesto::shell
