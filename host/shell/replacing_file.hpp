#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>

namespace kesto::shell {

// A new file written beside `target` under a temporary name and renamed over it only when complete, so a write
// that fails or is interrupted leaves whatever was at `target` whole. Nothing at `target` is opened or followed:
// a symbolic link there is replaced, not written through. The temporary file goes again unless committed.
// Failures throw std::system_error whose text names the step.
class ReplacingFile {
 public:
  // The new file starts with `mode` less the process's umask.
  explicit ReplacingFile(std::filesystem::path target, mode_t mode = 0666);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void write(std::span<const std::uint8_t> bytes);
  void set_mode(mode_t mode);
  // Syncs the file, renames it over the target and syncs the folder, so the new file survives a power cut.
  void commit();

  const std::filesystem::path& temporary_path() const { return path_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path path_;  // empty once renamed into place
  int fd_ = -1;
};

// Makes a rename or removal in `folder` durable; best effort.
void sync_folder(const std::filesystem::path& folder);

}  // namespace kesto::shell
