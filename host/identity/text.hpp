#pragma once
#include <string>
#include <string_view>

namespace kesto::identity {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_well_formed_utf8(std::string_view text);

// Removes Unicode white space at both ends; `text` must be well-formed UTF-8.
std::string_view trim_white_space(std::string_view text);

// Lower-cases the ASCII letters and leaves every other byte alone.
std::string lower_ascii(std::string_view text);

}  // namespace kesto::identity
