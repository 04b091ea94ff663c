#include "loopback_https_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace kesto::test_support {
namespace {

constexpr std::size_t kMaxRequestBytes = std::size_t{16} * 1024;
constexpr std::size_t kChunkBytes = std::size_t{16} * 1024;

int bound_loopback_socket(const std::string& ip = "127.0.0.1") {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1 || (ntohl(address.sin_addr.s_addr) >> 24) != 127) {
    close(fd);
    throw std::runtime_error("not a loopback address: " + ip);
  }
  address.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    throw std::runtime_error("bind failed");
  }
  return fd;
}

int port_of(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

bool write_all(SSL* ssl, std::string_view data) {
  while (!data.empty()) {
    const int n = SSL_write(ssl, data.data(), static_cast<int>(std::min<std::size_t>(data.size(), 1 << 20)));
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

int unused_loopback_port() {
  const int fd = bound_loopback_socket();
  const int port = port_of(fd);
  close(fd);
  return port;
}

LoopbackHttpsServer::LoopbackHttpsServer(const std::string& address)
    : host_(address == "127.0.0.1" ? "localhost" : address) {
  // A client that hangs up early must not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  tls_.reset(SSL_CTX_new(TLS_server_method()));
  const std::string fixtures = KESTO_TEST_FIXTURES_DIR;
  if (!tls_ || SSL_CTX_use_certificate_chain_file(tls_.get(), (fixtures + "/localhost-cert.pem").c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(tls_.get(), (fixtures + "/localhost-key.pem").c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("could not load the localhost certificate");
  listener_ = bound_loopback_socket(address);
  if (listen(listener_, 8) != 0) throw std::runtime_error("listen failed");
  port_ = port_of(listener_);
  thread_ = std::thread([this] { accept_loop(); });
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_signal_.notify_all();
  thread_.join();
  close(listener_);
}

void LoopbackHttpsServer::serve(const std::string& path, CannedResponse response) {
  std::lock_guard lock(mutex_);
  responses_[path] = std::move(response);
}

std::string LoopbackHttpsServer::url(const std::string& path) const {
  return "https://" + host_ + ":" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpsServer::requested_paths() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

void LoopbackHttpsServer::accept_loop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 50) <= 0) continue;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // A client that stops talking cannot hold the server for long.
    timeval limit{5, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    answer(client);
    close(client);
  }
}

void LoopbackHttpsServer::answer(int client) {
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(tls_.get()), &SSL_free);
  SSL_set_fd(ssl.get(), client);
  if (SSL_accept(ssl.get()) != 1) return;

  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
    const int n = SSL_read(ssl.get(), buffer, sizeof buffer);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  const auto first_space = request.find(' ');
  const auto second_space = request.find(' ', first_space + 1);
  if (first_space == std::string::npos || second_space == std::string::npos) return;
  const std::string path = request.substr(first_space + 1, second_space - first_space - 1);

  CannedResponse response{.status = 404};
  {
    std::unique_lock lock(mutex_);
    requested_.push_back(path);
    if (const auto it = responses_.find(path); it != responses_.end()) response = it->second;
    if (response.delay.count() > 0 && stop_signal_.wait_for(lock, response.delay, [this] { return stopping_.load(); }))
      return;
  }
  send_response(ssl.get(), response);
  SSL_shutdown(ssl.get());
}

void LoopbackHttpsServer::send_response(SSL* ssl, const CannedResponse& response) {
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
  head += "Connection: close\r\n";
  if (response.status != 204) {
    if (response.chunked)
      head += "Transfer-Encoding: chunked\r\n";
    else
      head += "Content-Length: " + std::to_string(response.announced_length.value_or(response.body.size())) + "\r\n";
  }
  head += "\r\n";
  if (!write_all(ssl, head)) return;
  if (!response.chunked) {
    send_body(ssl, response.body, response.bytes_per_second);
    return;
  }
  std::string_view rest = response.body;
  while (!rest.empty()) {
    const auto piece = rest.substr(0, kChunkBytes);
    rest.remove_prefix(piece.size());
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    if (!write_all(ssl, size) || !send_body(ssl, piece, response.bytes_per_second) || !write_all(ssl, "\r\n")) return;
  }
  write_all(ssl, "0\r\n\r\n");
}

bool LoopbackHttpsServer::send_body(SSL* ssl, std::string_view body, std::size_t bytes_per_second) {
  if (bytes_per_second == 0) return write_all(ssl, body);
  constexpr auto kTick = std::chrono::milliseconds(100);
  const std::size_t per_tick = std::max<std::size_t>(1, bytes_per_second / 10);
  while (!body.empty()) {
    const auto piece = body.substr(0, per_tick);
    if (!write_all(ssl, piece)) return false;
    body.remove_prefix(piece.size());
    std::unique_lock lock(mutex_);
    if (stop_signal_.wait_for(lock, kTick, [this] { return stopping_.load(); })) return false;
  }
  return true;
}

}  // namespace kesto::test_support
