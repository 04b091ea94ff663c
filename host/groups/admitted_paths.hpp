#pragma once
#include <mutex>
#include <set>
#include <string>

namespace kesto::groups {

// Paths the save dialog returned in this run: the only ones the file group may write.
class AdmittedPaths {
 public:
  void admit(const std::string& path) {
    std::lock_guard lock(mutex_);
    paths_.insert(path);
  }
  bool contains(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return paths_.contains(path);
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

}  // namespace kesto::groups
