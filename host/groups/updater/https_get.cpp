#include "groups/updater/https_get.hpp"

#include "groups/updater/fetch_lines.hpp"

namespace kesto::groups::updater {
namespace {

using Kind = HttpsFailure::Kind;

constexpr std::uint64_t kNotAnnounced = UINT64_MAX;

std::vector<std::string> helper_arguments(const HttpsRequest& request, const std::filesystem::path& program) {
  std::vector<std::string> argv{program.string(),
                                "--url",
                                request.url,
                                "--max-bytes",
                                std::to_string(request.max_bytes),
                                "--stall-rate",
                                std::to_string(request.stall_bytes_per_second),
                                "--stall-seconds",
                                std::to_string(request.stall_window.count())};
  if (request.timeout_ms) argv.insert(argv.end(), {"--timeout-ms", std::to_string(*request.timeout_ms)});
  if (!request.extra_ca_file.empty()) argv.insert(argv.end(), {"--ca-file", request.extra_ca_file});
  return argv;
}

// What has arrived so far, held to the same limits the helper applies.
struct Received {
  explicit Received(const HttpsRequest& request) : request(request) {}

  const HttpsRequest& request;
  HttpsResponse response;
  bool started = false;
  std::uint64_t announced = kNotAnnounced;
  std::uint64_t bytes = 0;

  void start(std::optional<std::uint64_t> length) {
    if (started) throw HttpsFailure(Kind::failed, "the update helper announced the transfer twice");
    if (length && *length > request.max_bytes)
      throw HttpsFailure(Kind::too_large, "announced " + std::to_string(*length));
    started = true;
    announced = length.value_or(kNotAnnounced);
    if (request.on_started) request.on_started(length);
  }

  void take(std::vector<std::uint8_t> piece) {
    if (!started) throw HttpsFailure(Kind::failed, "the update helper sent data before the transfer started");
    const std::uint64_t total = bytes + piece.size();
    if (total > request.max_bytes)
      throw HttpsFailure(Kind::too_large, "more than " + std::to_string(request.max_bytes));
    if (total > announced)
      throw HttpsFailure(Kind::larger_than_announced,
                         "more than the announced " + std::to_string(announced) + " bytes");
    bytes = total;
    const std::size_t length = piece.size();
    if (request.on_data)
      request.on_data(piece);
    else
      response.body.insert(response.body.end(), piece.begin(), piece.end());
    if (request.on_chunk) request.on_chunk(length);
  }

  void finish(long status) {
    if (status >= 300) throw HttpsFailure(Kind::http_status, "status " + std::to_string(status), status);
    if (announced != kNotAnnounced && bytes < announced)
      throw HttpsFailure(Kind::cut_short,
                         std::to_string(bytes) + " of " + std::to_string(announced) + " bytes received");
    if (!started) start(std::nullopt);
    response.status = status;
  }
};

}  // namespace

HttpsResponse https_get(const HttpsRequest& request, const FetchHelper& helper) {
  if (!helper.program.is_absolute())
    throw HttpsFailure(Kind::failed, "the update helper's path is not absolute: " + helper.program.string());
  std::unique_ptr<shell::LineProcess> process;
  try {
    process = helper.start(helper_arguments(request, helper.program));
  } catch (const std::exception& error) {
    throw HttpsFailure(Kind::failed,
                       "could not start the update helper " + helper.program.string() + ": " + error.what());
  }
  Received received(request);
  try {
    while (auto line = process->next_line()) {
      auto parsed = fetch_lines::parse(*line);
      if (auto* started = std::get_if<fetch_lines::Started>(&parsed)) {
        received.start(started->content_length);
      } else if (auto* data = std::get_if<fetch_lines::Data>(&parsed)) {
        received.take(std::move(data->bytes));
      } else if (auto* done = std::get_if<fetch_lines::Done>(&parsed)) {
        process->wait();
        received.finish(done->status);
        return std::move(received.response);
      } else {
        process->wait();
        throw std::get<HttpsFailure>(std::move(parsed));
      }
    }
  } catch (const HttpsFailure&) {
    process->stop();
    throw;
  } catch (const std::invalid_argument& error) {
    process->stop();
    throw HttpsFailure(Kind::failed, std::string("the update helper answered wrongly: ") + error.what());
  } catch (...) {
    // What `on_data` threw (a full disk), or a failed read: the helper must not go on.
    process->stop();
    throw;
  }
  const std::string ended = process->wait();
  throw HttpsFailure(Kind::failed, "the update helper stopped before the transfer finished (" +
                                       (ended.empty() ? std::string("without its last line") : ended) + ")");
}

}  // namespace kesto::groups::updater
