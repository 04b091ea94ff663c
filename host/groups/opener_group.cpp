#include "groups/opener_group.hpp"

#include <stdexcept>

namespace kesto::groups {

OpenerGroup::OpenerGroup(shell::UrlLauncher launch) : CommandGroup("opener") {
  add("open_url", [this, launch = std::move(launch)](const Invocation& call) {
    const std::string url = shell::string_arg(call, "url");
    if (!capability_ || !capability_->opener_allows_url(url)) throw CommandError("Not allowed to open url " + url);
    try {
      launch(url);
    } catch (const std::exception& error) {
      throw CommandError("Could not open " + url + ": " + error.what());
    }
    return Json(nullptr);
  });
}

void OpenerGroup::setup(const config::AppContext& context) { capability_ = context.capability; }

const char* const kLinkInterceptionScript = R"JS(
(() => {
  const schemes = ["http:", "https:", "mailto:", "tel:"];
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented) return;
    if (event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((el) => el instanceof Element && el.nodeName.toUpperCase() === "A");
    if (!link || !link.href) return;
    if (!(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    let url;
    try { url = new URL(link.href); } catch { return; }
    if (!schemes.includes(url.protocol)) return;
    event.preventDefault();
    window.__KESTO_HOST__.invoke("plugin:opener|open_url", { url: url.href });
  });
})();
)JS";

}  // namespace kesto::groups
