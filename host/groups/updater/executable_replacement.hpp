#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

namespace kesto::groups::updater {

// The file the running program was started from.
std::filesystem::path running_executable();

// Replaces `target` with `contents` in one step: the new file is written and synced beside it, given the
// target's permissions (at least executable by its owner), then renamed over it. On failure the target is
// untouched and the CommandError says which step failed.
void replace_executable(const std::filesystem::path& target, std::span<const std::uint8_t> contents);

}  // namespace kesto::groups::updater
