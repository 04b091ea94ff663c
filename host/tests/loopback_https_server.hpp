#pragma once
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kesto::test_support {

// What the server answers for one path.
struct CannedResponse {
  int status = 200;
  std::string body;
  bool chunked = false;                         // no Content-Length: the size stays unknown to the client
  std::optional<std::size_t> announced_length;  // Content-Length to send instead of the body's size
  std::chrono::milliseconds delay{0};           // before the answer starts
  std::size_t bytes_per_second = 0;             // not 0: the body trickles out at about this rate
};

// An HTTPS server on a loopback address with the certificate of the test authority (fixtures/test-ca.pem)
// for localhost, 127.0.0.1 and ::1. It answers one connection at a time and stops with the object.
class LoopbackHttpsServer {
 public:
  explicit LoopbackHttpsServer(const std::string& address = "127.0.0.1");
  ~LoopbackHttpsServer();
  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  void serve(const std::string& path, CannedResponse response);
  // https://localhost:<port><path>, or the address itself when it is not 127.0.0.1
  std::string url(const std::string& path) const;
  std::vector<std::string> requested_paths() const;

 private:
  void accept_loop();
  void answer(int client);
  void send_response(SSL* ssl, const CannedResponse& response);
  bool send_body(SSL* ssl, std::string_view body, std::size_t bytes_per_second);

  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls_{nullptr, &SSL_CTX_free};
  int listener_ = -1;
  std::string host_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable stop_signal_;
  std::map<std::string, CannedResponse> responses_;
  std::vector<std::string> requested_;
  std::thread thread_;
};

// A loopback port on which nothing listens.
int unused_loopback_port();

}  // namespace kesto::test_support
