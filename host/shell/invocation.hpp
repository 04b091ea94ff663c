#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/json.hpp"
#include "config/main_window_capability.hpp"

namespace kesto::shell {

// Sends one message to a channel that the page opened for a call (progress events, for instance).
using ChannelSender = std::function<void(std::uint64_t channel, const Json& message)>;

// One call from the page, as the bridge hands it on.
struct Invocation {
  std::string command;                         // wire name, or a bare own-command name
  Json args = Json::object();                  // JSON body; empty object for byte bodies
  std::vector<std::uint8_t> body;              // raw body of byte-body commands
  std::map<std::string, std::string> headers;  // lower-case names
  std::string window_label = "main";
  config::ContentKind content = config::ContentKind::local;
  ChannelSender send_to_channel;  // unset: channel messages are dropped
};

// The answer: a JSON value, or an error text that rejects the page's call.
// NOLINTNEXTLINE(bugprone-exception-escape): nlohmann::json's noexcept move is read as throwing
struct Reply {
  bool ok = true;
  Json value;  // the value, or the error text as a JSON string
  static Reply success(Json v) { return {true, std::move(v)}; }
  static Reply failure(std::string text) { return {false, Json(std::move(text))}; }
};

using Responder = std::function<void(Reply)>;

// Thrown by commands: its text goes to the page unchanged.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The error for an argument a command cannot use: "invalid args `<key>` for command `<wire name>`: <reason>".
CommandError invalid_args(const Invocation& call, std::string_view key, std::string_view reason);

// Reads a required string argument, with the text the page gets when it is missing or mistyped.
std::string string_arg(const Invocation& call, const char* key);
// Any JSON value of the argument; missing keys fail the same way.
const Json& required_arg(const Invocation& call, const char* key);

}  // namespace kesto::shell
