/*
 * Builds the error texts commands throw for unusable arguments and reads required arguments from a
 * call's JSON args, throwing CommandError when one is missing or mistyped.
 */
#include "shell/invocation.hpp"

namespace kesto::shell {

CommandError invalid_args(const Invocation& call, std::string_view key, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(call.command).append("`: ").append(reason);
  return CommandError(text);  // NOLINT(modernize-return-braced-init-list): the inherited constructor is explicit
}

const Json& required_arg(const Invocation& call, const char* key) {
  // Args that are not a JSON object count as missing every key.
  if (!call.args.is_object() || !call.args.contains(key))
    throw invalid_args(call, key, "command " + call.command + " missing required key " + key);
  return call.args.at(key);
}

std::string string_arg(const Invocation& call, const char* key) {
  const Json& value = required_arg(call, key);
  // No conversion is tried: a number, or a string of digits given as a number, fails here.
  if (!value.is_string())
    throw invalid_args(call, key, "invalid type: " + std::string(value.type_name()) + ", expected a string");
  return value.get<std::string>();
}

}  // namespace kesto::shell
