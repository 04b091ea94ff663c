#pragma once
#include <filesystem>
#include <string>

namespace kesto::app {

// The page writes a backup under a temporary name beside the target and has it renamed into place only when the
// database engine finished it, so an interrupted backup never leaves a partly written file under the chosen name.
std::string partial_backup_path(const std::string& path);

// Readies the backup's target: checks the name, refuses a folder and the program's own database (`own_database`,
// compared as real files, so links and other spellings of its path are caught), then deletes whatever file is at
// the path and a partial backup an earlier, interrupted attempt left beside it. Throws CommandError with the page's
// text.
void prepare_backup_target(const std::string& path, const std::filesystem::path& own_database);

// Renames the finished partial backup over `path`, durably. Throws CommandError with the page's text.
void finish_backup_target(const std::string& path, const std::filesystem::path& own_database);

}  // namespace kesto::app
