#pragma once
#include <nlohmann/json.hpp>

namespace kesto {
// Ordered, so rows keep their columns in the order the database gives them.
using Json = nlohmann::ordered_json;
}  // namespace kesto
