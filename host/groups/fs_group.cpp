#include "groups/fs_group.hpp"

#include "shell/percent_decode.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kesto::groups {

FsGroup::FsGroup(std::shared_ptr<const AdmittedPaths> admitted) : CommandGroup("fs") {
  add("write_file", [admitted = std::move(admitted)](const Invocation& call) {
    const auto header = call.headers.find("path");
    if (header == call.headers.end()) throw CommandError("missing file path in the request header `path`");
    const auto path = shell::percent_decode(header->second);
    if (!path) throw CommandError("malformed percent-encoding in the request header `path`");
    if (!admitted->contains(*path)) throw CommandError("forbidden path: " + *path);
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    if (!out) throw CommandError("failed to open file at path: " + *path + " with error: " + std::strerror(errno));
    out.write(reinterpret_cast<const char*>(call.body.data()), static_cast<std::streamsize>(call.body.size()));
    out.close();
    if (!out) throw CommandError("failed to write file at path: " + *path + " with error: " + std::strerror(errno));
    return Json(nullptr);
  });
}

}  // namespace kesto::groups
