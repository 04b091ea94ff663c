#pragma once
// What the fetch helper (host/fetcher) writes on its standard output for its one request, a line each:
//   started <content length, or - when the server gives none>   before the body's first byte, or at its end
//   data <base64 of one piece of the body>
//   done <status>                                              the transfer completed with this status
//   failed <kind> <status> <detail>                            it did not; kind names an HttpsFailure::Kind
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "groups/updater/https_get.hpp"

namespace kesto::groups::updater::fetch_lines {

std::string started(std::optional<std::uint64_t> content_length);
std::string data(std::span<const std::uint8_t> piece);
std::string done(long status);
std::string failed(const HttpsFailure& failure);

struct Started {
  std::optional<std::uint64_t> content_length;
};
struct Data {
  std::vector<std::uint8_t> bytes;
};
struct Done {
  long status = 0;
};
using Line = std::variant<Started, Data, Done, HttpsFailure>;

// Throws std::invalid_argument for a line that is none of the above.
Line parse(std::string_view line);

}  // namespace kesto::groups::updater::fetch_lines
