#pragma once
#include <filesystem>
#include <string_view>

namespace kesto::groups::updater {

inline constexpr std::string_view kFetchHelperName = "kesto-fetch-update";

// The fetch helper in `folder` (the running program's own), ready to start. The program carries the helper
// it was built with, so a signed update brings its own: a file there that is missing or is not byte for byte
// that helper, or cannot be run, is replaced with the carried copy first. Throws std::runtime_error saying
// why when the copy cannot be written.
std::filesystem::path ready_fetch_helper(const std::filesystem::path& folder);

}  // namespace kesto::groups::updater
