#pragma once
#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>

#include "shell/invocation.hpp"

namespace kesto::shell {

// The script that hands `message` to the function the page registered as
// window.__KESTO_HOST__.channels[channel]; it does nothing when no function is registered.
std::string channel_delivery_script(std::uint64_t channel, const Json& message);

// A sender that evaluates the delivery script in `view` on the main loop, one message after another
// in the order they were sent. The sender keeps the view alive while messages are in flight.
ChannelSender web_view_channel_sender(WebKitWebView* view);

}  // namespace kesto::shell
