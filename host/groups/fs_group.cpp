#include "groups/fs_group.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "shell/percent_decode.hpp"
#include "shell/replacing_file.hpp"

namespace kesto::groups {
namespace {

[[noreturn]] void fail(const char* step, const std::string& path, const std::string& error) {
  throw CommandError(std::string("failed to ") + step + " file at path: " + path + " with error: " + error);
}

// The new file keeps the permissions of a regular file it replaces (none: the usual ones for a new file); a file we
// may not write stays refused, as writing into it would be.
std::optional<mode_t> mode_for(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return std::nullopt;
  if (S_ISDIR(info.st_mode)) fail("open", path, std::strerror(EISDIR));
  if (S_ISREG(info.st_mode) && ::access(path.c_str(), W_OK) != 0) fail("open", path, std::strerror(errno));
  return info.st_mode & 07777;
}

}  // namespace

FsGroup::FsGroup(std::shared_ptr<const AdmittedPaths> admitted) : CommandGroup("fs") {
  add("write_file", [admitted = std::move(admitted)](const Invocation& call) {
    const auto header = call.headers.find("path");
    if (header == call.headers.end()) throw CommandError("missing file path in the request header `path`");
    const auto path = shell::percent_decode(header->second);
    if (!path) throw CommandError("malformed percent-encoding in the request header `path`");
    if (!admitted->contains(*path)) throw CommandError("forbidden path: " + *path);
    // Written beside the target and renamed over it: a failed or interrupted save leaves the old file whole, and a
    // link put at the path after the dialog answered is replaced, never written through.
    const auto mode = mode_for(*path);
    std::optional<shell::ReplacingFile> file;
    try {
      file.emplace(*path);
      if (mode) file->set_mode(*mode);
    } catch (const std::system_error& error) {
      fail("open", *path, error.code().message());
    }
    try {
      file->write(call.body);
      file->commit();
    } catch (const std::system_error& error) {
      fail("write", *path, error.code().message());
    }
    return Json(nullptr);
  });
}

}  // namespace kesto::groups
