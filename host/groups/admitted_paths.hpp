#pragma once
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

namespace kesto::groups {

// Paths the user chose in this run: files the save or open dialog returned, and folders the folder dialog returned
// (or the centre folder the user chose before). Only these may be written or read by the groups.
class AdmittedPaths {
 public:
  void admit(const std::string& path) {
    std::lock_guard lock(mutex_);
    paths_.insert(path);
  }
  // Admits every file directly inside `folder`, not those in folders below it.
  void admit_folder(const std::string& folder) {
    std::lock_guard lock(mutex_);
    folders_.insert(normal(folder));
  }
  bool contains(const std::string& path) const {
    std::lock_guard lock(mutex_);
    if (paths_.contains(path)) return true;
    const std::filesystem::path file(path);
    if (!file.is_absolute() || !file.has_filename()) return false;
    const std::string name = file.filename().string();
    if (name == "." || name == "..") return false;
    for (const auto& part : file)
      if (part == "..") return false;  // through a link, ".." may lead elsewhere than it reads
    return folders_.contains(normal(file.parent_path().string()));
  }
  bool contains_folder(const std::string& folder) const {
    std::lock_guard lock(mutex_);
    return folders_.contains(normal(folder));
  }

 private:
  // One spelling per folder: "/a/b/" and "/a/./b" are "/a/b".
  static std::string normal(const std::string& folder) {
    std::string text = std::filesystem::path(folder).lexically_normal().string();
    while (text.size() > 1 && text.ends_with('/')) text.pop_back();
    return text;
  }

  mutable std::mutex mutex_;
  std::set<std::string> paths_;
  std::set<std::string> folders_;
};

}  // namespace kesto::groups
