#pragma once
#include <string_view>

namespace kesto::config {

// The program's version (semantic). Each executable links one definition: package_version.cpp compiled with the
// project's version, or with a later one for the build that the update tests install.
std::string_view package_version();

}  // namespace kesto::config
