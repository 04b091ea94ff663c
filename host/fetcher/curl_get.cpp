#include "fetcher/curl_get.hpp"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>

namespace kesto::groups::updater {
namespace {

constexpr long kConnectTimeoutMs = 20000;
constexpr long kMaxRedirects = 5;

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

struct Transfer {
  Transfer(const HttpsRequest& request, CURL* curl) : request(request), curl(curl) {}

  const HttpsRequest& request;
  CURL* curl;
  HttpsResponse response;
  std::optional<std::uint64_t> announced;
  std::uint64_t received = 0;
  bool started = false;
  std::optional<HttpsFailure> refusal;  // why the write callback stopped the transfer
  std::exception_ptr sink_failure;      // what `on_data` threw

  void start() {
    started = true;
    if (request.on_started) request.on_started(announced);
  }
};

long response_status(CURL* curl) {
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (!transfer.started) {
    if (const long status = response_status(transfer.curl); status >= 300) {
      transfer.refusal.emplace(HttpsFailure::Kind::http_status, "status " + std::to_string(status), status);
      return 0;
    }
    curl_off_t announced = -1;
    curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced >= 0) transfer.announced = static_cast<std::uint64_t>(announced);
    if (transfer.announced && *transfer.announced > transfer.request.max_bytes) {
      transfer.refusal.emplace(HttpsFailure::Kind::too_large, "announced " + std::to_string(*transfer.announced));
      return 0;
    }
    transfer.start();
  }
  const std::uint64_t total = transfer.received + length;
  if (total > transfer.request.max_bytes) {
    transfer.refusal.emplace(HttpsFailure::Kind::too_large, "more than " + std::to_string(transfer.request.max_bytes));
    return 0;
  }
  if (transfer.announced && total > *transfer.announced) {
    transfer.refusal.emplace(HttpsFailure::Kind::larger_than_announced,
                             "more than the announced " + std::to_string(*transfer.announced) + " bytes");
    return 0;
  }
  transfer.received = total;
  if (transfer.request.on_data) {
    try {
      transfer.request.on_data({reinterpret_cast<const std::uint8_t*>(data), length});
    } catch (...) {
      transfer.sink_failure = std::current_exception();
      return 0;
    }
  } else {
    transfer.response.body.insert(transfer.response.body.end(), data, data + length);
  }
  if (transfer.request.on_chunk) transfer.request.on_chunk(length);
  return length;
}

CURLcode trust_extra_authority(CURL*, void* ssl_context, void* user) {
  const auto* file = static_cast<const std::string*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_context));
  return X509_STORE_load_file(store, file->c_str()) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

HttpsFailure failure_of(CURLcode code, const char* message) {
  using Kind = HttpsFailure::Kind;
  const std::string detail = message[0] ? message : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return {Kind::timed_out, detail};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return {Kind::unreachable, detail};
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return {Kind::cut_short, detail};
    default:
      return {Kind::failed, detail};
  }
}

}  // namespace

HttpsResponse curl_get(const HttpsRequest& request) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  Easy easy(curl_easy_init(), &curl_easy_cleanup);
  if (!easy) throw HttpsFailure(HttpsFailure::Kind::failed, "could not start an HTTPS request");
  CURL* curl = easy.get();
  Transfer transfer(request, curl);
  char message[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(request.stall_bytes_per_second));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stall_window.count()));
  if (request.timeout_ms) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, *request.timeout_ms);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "kesto-typing-tool-updater");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  if (!request.extra_ca_file.empty()) {
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &trust_extra_authority);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &request.extra_ca_file);
  }

  const CURLcode code = curl_easy_perform(curl);
  if (transfer.sink_failure) std::rethrow_exception(transfer.sink_failure);
  if (transfer.refusal) throw *transfer.refusal;
  if (code != CURLE_OK) throw failure_of(code, message);
  transfer.response.status = response_status(curl);
  if (transfer.response.status >= 300)
    throw HttpsFailure(HttpsFailure::Kind::http_status, "status " + std::to_string(transfer.response.status),
                       transfer.response.status);
  if (transfer.announced && transfer.received < *transfer.announced)
    throw HttpsFailure(HttpsFailure::Kind::cut_short, std::to_string(transfer.received) + " of " +
                                                          std::to_string(*transfer.announced) + " bytes received");
  if (!transfer.started) transfer.start();
  return std::move(transfer.response);
}

}  // namespace kesto::groups::updater
