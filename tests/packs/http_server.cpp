/*
 * Serves registered bytes over loopback from a background thread, which accepts a connection,
 * answers one request and closes it before taking the next. The test thread adds routes and reads
 * request counts while this runs, so both maps are guarded by mutex_. Waits for input are short
 * polls that recheck stop_, which lets the destructor end the thread.
 */
#include "tests/packs/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tt::packs::test {
namespace {

constexpr int kPollMs = 20;  // how soon the thread notices stop

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung up
// into a false return, where SIGPIPE would end the test process.
bool sendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

HttpServer::HttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never another address
  // Port 0 lets the system pick a free port; getsockname then writes the chosen one back into
  // addr.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  port_ = ntohs(addr.sin_port);
  // Started last, when the listener is ready and nothing after it can throw with the thread
  // running.
  thread_ = std::thread([this] { run(); });
}

HttpServer::~HttpServer() {
  stop_ = true;
  // Joined before the listener is closed, since run() still polls that descriptor.
  thread_.join();
  ::close(listener_);
}

void HttpServer::serve(const std::string& path, std::string bytes, Mode mode) {
  std::lock_guard lock(mutex_);
  routes_[path] = Route{std::move(bytes), mode};
}

std::string HttpServer::address() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

int HttpServer::requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

void HttpServer::run() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    answer(fd);
    ::close(fd);
  }
}

// Discards whatever the client sends; true means the client closed or the connection failed, false
// that the server is stopping.
bool HttpServer::holdUntilClosed(int fd) {
  char scratch[256];
  while (!stop_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) > 0 && ::recv(fd, scratch, sizeof scratch, 0) <= 0) return true;
  }
  return false;
}

void HttpServer::answer(int fd) {
  std::string request;
  char buf[1024];
  // The whole request is searched each time because the blank line may arrive split over two
  // reads.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192 && !stop_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
  }
  // In "GET /a HTTP/1.0" the spaces are at 3 and 6, so start is 4 and the path is the two
  // characters "/a".
  const size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  Route route;
  bool found = false;
  {
    // The route is copied so the lock is released before sending; a stalled answer then cannot
    // block serve() or requests(). Unknown paths are counted as well.
    std::lock_guard lock(mutex_);
    ++requests_[path];
    if (const auto it = routes_.find(path); it != routes_.end()) {
      route = it->second;
      found = true;
    }
  }
  if (!found) {
    const std::string missing = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    sendAll(fd, missing.data(), missing.size());
    return;
  }
  const std::string head =
      "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n"
      "Content-Length: " +
      std::to_string(route.bytes.size()) + "\r\nConnection: close\r\n\r\n";
  // The header above still announces the full size, so the client can tell that half is missing.
  const size_t body = route.mode == Mode::whole ? route.bytes.size() : route.bytes.size() / 2;
  if (!sendAll(fd, head.data(), head.size()) || !sendAll(fd, route.bytes.data(), body)) return;
  if (route.mode == Mode::stall) holdUntilClosed(fd);
}

}  // namespace tt::packs::test
