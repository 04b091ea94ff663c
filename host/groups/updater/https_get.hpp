#pragma once
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/line_process.hpp"

namespace kesto::groups::updater {

// One GET over HTTPS with certificates and host names verified; redirects are followed to HTTPS only.
struct HttpsRequest {
  std::string url;
  std::string extra_ca_file;       // trusted besides the system's authorities; empty: none
  std::optional<long> timeout_ms;  // the whole transfer; unset: only a stalled transfer times out
  std::uint64_t max_bytes = 0;     // a larger body is refused
  // A transfer that stays below this rate for the whole window is given up as stalled.
  std::uint64_t stall_bytes_per_second = 1024;
  std::chrono::seconds stall_window{30};
  // Called once before the body's first byte (or at its end when it is empty); the size when announced.
  std::function<void(std::optional<std::uint64_t> content_length)> on_started;
  std::function<void(std::size_t chunk_length)> on_chunk;
  // Set: each piece of the body goes here as it arrives and the response's body stays empty. What it throws
  // ends the transfer and is thrown again by https_get.
  std::function<void(std::span<const std::uint8_t> piece)> on_data;
};

struct HttpsResponse {
  long status = 0;
  std::vector<std::uint8_t> body;
};

struct HttpsFailure : std::runtime_error {
  enum class Kind { timed_out, unreachable, http_status, too_large, larger_than_announced, cut_short, failed };
  HttpsFailure(Kind kind, const std::string& detail, long status = 0)
      : std::runtime_error(detail), kind(kind), status(status) {}
  Kind kind;
  long status;  // for http_status
};

// The program that makes the transfer (host/fetcher), so the window's process never loads the HTTPS client and
// its TLS libraries, and how to start it.
struct FetchHelper {
  std::filesystem::path program;  // absolute: never looked up on the PATH
  shell::StartLineProcess start;
};

// Answers a status below 300; throws HttpsFailure for everything else. The helper's lines are checked again
// here (the size limit, the announced length), and a helper that ends without its last line fails the request.
HttpsResponse https_get(const HttpsRequest& request, const FetchHelper& helper);

}  // namespace kesto::groups::updater
