#include "shell/invocation.hpp"

namespace kesto::shell {

const Json& required_arg(const Invocation& call, const char* key) {
  if (!call.args.is_object() || !call.args.contains(key))
    throw CommandError("invalid args `" + std::string(key) + "` for command `" + call.command + "`: command " +
                       call.command + " missing required key " + key);
  return call.args.at(key);
}

std::string string_arg(const Invocation& call, const char* key) {
  const Json& value = required_arg(call, key);
  if (!value.is_string())
    throw CommandError("invalid args `" + std::string(key) + "` for command `" + call.command +
                       "`: invalid type: " + std::string(value.type_name()) + ", expected a string");
  return value.get<std::string>();
}

}  // namespace kesto::shell
