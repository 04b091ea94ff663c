#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config/app_config.hpp"
#include "config/asset_provider.hpp"
#include "config/main_window_capability.hpp"

namespace kesto::config {

// NOLINTNEXTLINE(bugprone-exception-escape): nlohmann::json's noexcept move is read as throwing
struct AppContext {
  AppConfig config;
  PackageInfo package;
  std::shared_ptr<const AssetProvider> assets;
  std::optional<std::vector<std::uint8_t>> default_window_icon;  // PNG bytes
  std::shared_ptr<const MainWindowCapability> capability;
};

// Everything is a constant of the build; only the icon may be missing.
AppContext build_app_context(EmbeddedAssets assets);

}  // namespace kesto::config
