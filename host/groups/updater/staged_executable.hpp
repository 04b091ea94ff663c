#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "shell/replacing_file.hpp"

namespace kesto::groups::updater {

using Sha256Digest = std::array<std::uint8_t, 32>;

// A new executable written beside the one it will replace, so the download never sits in memory and the
// replacement is one rename on the same file system. The file is removed again unless it is installed.
// Failures throw CommandError saying which step failed.
class StagedExecutable {
 public:
  explicit StagedExecutable(std::filesystem::path target);
  ~StagedExecutable();
  StagedExecutable(const StagedExecutable&) = delete;
  StagedExecutable& operator=(const StagedExecutable&) = delete;

  void append(std::span<const std::uint8_t> bytes);
  // SHA-256 of everything appended; appending ends with the first call.
  const Sha256Digest& sha256();
  // Gives the file the target's permissions (at least executable by its owner), syncs it and renames it over
  // the target. On failure the target is untouched.
  void install();

 private:
  struct Digest;
  std::filesystem::path target_;
  std::unique_ptr<Digest> digest_;
  std::optional<Sha256Digest> sha256_;
  std::optional<shell::ReplacingFile> file_;
};

}  // namespace kesto::groups::updater
