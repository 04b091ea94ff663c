// kesto-fetch-update: one HTTPS GET for the updater, run as a short-lived process of its own so the window's
// process never loads the HTTPS client and its TLS libraries. The program starts it from its own folder.
//
//   kesto-fetch-update --url <https address> --max-bytes <n> [--timeout-ms <n>] [--ca-file <path>]
//                      [--stall-rate <bytes a second>] [--stall-seconds <n>]
//
// It writes the body and how the transfer went as lines on standard output (groups/updater/fetch_lines.hpp),
// each flushed as it is made so progress arrives as the body does. It writes no file: the program verifies and
// stores what it receives. Exit status 0 after "done", 1 after "failed", 2 for bad arguments.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include "fetcher/curl_get.hpp"
#include "groups/updater/fetch_lines.hpp"

namespace {

using kesto::groups::updater::HttpsFailure;
using kesto::groups::updater::HttpsRequest;
namespace fetch_lines = kesto::groups::updater::fetch_lines;

void emit(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::uint64_t whole_number(const std::string& option, const std::string& text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument(option + " expects a whole number, not \"" + text + "\"");
  return value;
}

HttpsRequest request_of(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (!name.starts_with("--") || i + 1 >= argc) throw std::invalid_argument("unexpected argument " + name);
    options[name] = argv[i + 1];
  }
  const auto take = [&](const std::string& name) -> std::optional<std::string> {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    std::string value = it->second;
    options.erase(it);
    return value;
  };
  HttpsRequest request;
  const auto url = take("--url");
  const auto max_bytes = take("--max-bytes");
  if (!url || !max_bytes) throw std::invalid_argument("--url and --max-bytes are required");
  request.url = *url;
  request.max_bytes = whole_number("--max-bytes", *max_bytes);
  if (const auto timeout = take("--timeout-ms"))
    request.timeout_ms = static_cast<long>(whole_number("--timeout-ms", *timeout));
  if (const auto ca_file = take("--ca-file")) request.extra_ca_file = *ca_file;
  if (const auto rate = take("--stall-rate")) request.stall_bytes_per_second = whole_number("--stall-rate", *rate);
  if (const auto seconds = take("--stall-seconds"))
    request.stall_window = std::chrono::seconds(whole_number("--stall-seconds", *seconds));
  if (!options.empty()) throw std::invalid_argument("unknown option " + options.begin()->first);
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  HttpsRequest request;
  try {
    request = request_of(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "kesto-fetch-update: " << error.what() << '\n';
    return 2;
  }
  request.on_started = [](std::optional<std::uint64_t> length) { emit(fetch_lines::started(length)); };
  request.on_data = [](std::span<const std::uint8_t> piece) { emit(fetch_lines::data(piece)); };
  try {
    emit(fetch_lines::done(kesto::groups::updater::curl_get(request).status));
    return 0;
  } catch (const HttpsFailure& failure) {
    emit(fetch_lines::failed(failure));
  } catch (const std::exception& error) {
    emit(fetch_lines::failed(HttpsFailure(HttpsFailure::Kind::failed, error.what())));
  }
  return 1;
}
