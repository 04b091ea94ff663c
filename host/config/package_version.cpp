#include "config/package_version.hpp"

namespace kesto::config {

std::string_view package_version() { return KESTO_PACKAGE_VERSION; }

}  // namespace kesto::config
