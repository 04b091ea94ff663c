#include "groups/password_group.hpp"

#include <thread>

#include "groups/password_kdf.hpp"

namespace kesto::groups {
namespace {

const Json& batch_arg(const Invocation& call, const char* key) {
  const Json& list = shell::required_arg(call, key);
  if (!list.is_array()) throw shell::invalid_args(call, key, "expected an array");
  if (list.size() > PasswordGroup::kMaxPasswordBatch)
    throw shell::invalid_args(call, key, "at most " + std::to_string(PasswordGroup::kMaxPasswordBatch) + " entries");
  return list;
}

unsigned hashing_threads() { return std::max(1u, std::thread::hardware_concurrency()); }

Json hash_all(const Invocation& call) {
  const Json& secrets = batch_arg(call, "secrets");
  for (const auto& secret : secrets)
    if (!secret.is_string()) throw shell::invalid_args(call, "secrets", "expected texts");
  std::vector<std::string> hashes(secrets.size());
  run_spread(secrets.size(), hashing_threads(),
             [&](std::size_t i) { hashes[i] = hash_password_secret(secrets[i].get_ref<const std::string&>()); });
  return hashes;
}

Json verify_all(const Invocation& call) {
  const Json& checks = batch_arg(call, "checks");
  for (const auto& check : checks)
    if (!check.is_object() || !check.contains("secret") || !check["secret"].is_string() || !check.contains("stored") ||
        !check["stored"].is_string())
      throw shell::invalid_args(call, "checks", "expected {secret, stored} texts");
  std::vector<PasswordCheck> answers(checks.size());
  run_spread(checks.size(), hashing_threads(), [&](std::size_t i) {
    answers[i] = check_password_secret(checks[i]["secret"].get_ref<const std::string&>(),
                                       checks[i]["stored"].get_ref<const std::string&>());
  });
  Json list = Json::array();
  for (const auto& answer : answers) list.push_back({{"ok", answer.ok}, {"current", answer.current}});
  return list;
}

}  // namespace

PasswordGroup::PasswordGroup() : CommandGroup("password") {
  add("hash", &hash_all);
  add("verify", &verify_all);
}

}  // namespace kesto::groups
