#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kesto::shell {

// A request of one of the program's own schemes, as the web view hands it over.
struct HttpRequest {
  std::string method;
  std::string path;                            // as requested, still percent-encoded
  std::map<std::string, std::string> headers;  // lower-case names
  std::vector<std::uint8_t> body;
};

// The answer the web view gets; every header, the content type among them, is in `headers`.
struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The value of the first header of that name (compared without regard to case), or "".
  std::string header(std::string_view name) const;
};

}  // namespace kesto::shell
