#include "shell/gtk/event_channel.hpp"

#include <memory>

#include "shell/gtk/glib_handle.hpp"

namespace kesto::shell {

std::string channel_delivery_script(std::uint64_t channel, const Json& message) {
  // JSON text is a valid script expression; ASCII-only output keeps line separators out of it.
  const std::string payload = message.dump(-1, ' ', true, nlohmann::detail::error_handler_t::replace);
  const std::string id = std::to_string(channel);
  return "(() => { const host = window.__KESTO_HOST__; const listener = host && host.channels && host.channels[" + id +
         "]; if (typeof listener === \"function\") listener(" + payload + "); })();";
}

ChannelSender web_view_channel_sender(WebKitWebView* view) {
  return [shared = MainLoopRef<WebKitWebView>::borrow(view)](std::uint64_t channel, const Json& message) {
    struct Delivery {
      MainLoopRef<WebKitWebView> view;
      std::string script;
    };
    // Every message goes through the default main context at one priority, so they keep their order.
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* delivery = static_cast<Delivery*>(data);
          webkit_web_view_evaluate_javascript(delivery->view.get(), delivery->script.c_str(),
                                              static_cast<gssize>(delivery->script.size()), nullptr, nullptr, nullptr,
                                              nullptr, nullptr);
          return G_SOURCE_REMOVE;
        },
        std::make_unique<Delivery>(Delivery{shared, channel_delivery_script(channel, message)}).release(),
        [](gpointer data) { delete static_cast<Delivery*>(data); });
  };
}

}  // namespace kesto::shell
