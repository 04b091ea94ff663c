#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/json.hpp"

namespace kesto::shell {

// No command needs arguments nested deeper than this; deeper values could exhaust the stack when copied.
inline constexpr std::size_t kMaxArgumentDepth = 64;

struct PageJsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Rewrites every escape of a lone UTF-16 surrogate (\uD800 without its low half, or a stray low half) as
// \uFFFD. Text typed in the page may hold one; JSON readers refuse it otherwise.
std::string replace_lone_surrogate_escapes(std::string_view text);

// Reads JSON text from the page: lone surrogates become U+FFFD, and arguments nested more than
// kMaxArgumentDepth deep are refused while reading, before any deeper value is built. `envelope_depth`
// counts the containers around the arguments (the call's own object). Throws PageJsonError.
Json parse_page_json(std::string_view text, std::size_t envelope_depth = 0);

}  // namespace kesto::shell
