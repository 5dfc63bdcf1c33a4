// A small HTTP/1.0 server on 127.0.0.1 (an ephemeral port) for the pack
// client's tests: one thread, one connection at a time, GET only. Each path
// serves fixed bytes, whole or broken in a chosen way.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tt::packs::test {

class HttpServer {
 public:
  enum class Mode {
    whole,
    drop,   // announces the whole length, sends half, closes the connection
    stall,  // announces the whole length, sends half, then holds the connection open
  };

  HttpServer();
  ~HttpServer();

  void serve(const std::string& path, std::string bytes, Mode mode = Mode::whole);
  // "http://127.0.0.1:PORT"
  std::string address() const;
  // Requests answered so far, by path.
  int requests(const std::string& path) const;

 private:
  struct Route {
    std::string bytes;
    Mode mode = Mode::whole;
  };
  void run();
  void answer(int fd);
  bool holdUntilClosed(int fd);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> requests_;
  std::thread thread_;
};

}  // namespace tt::packs::test
