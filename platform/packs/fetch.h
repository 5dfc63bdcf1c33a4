// One transfer into memory, on the calling thread (the pack client's
// worker): http and https with libcurl, file addresses read from disk. Only
// those are accepted, and redirects only to http and https.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tt::packs {

struct FetchSettings {
  long connect_timeout_seconds = 15;
  // A transfer slower than stall_bytes_per_second for stall_seconds is
  // aborted: the network went away without closing the connection.
  long stall_seconds = 20;
  long stall_bytes_per_second = 64;
};

// Whether an address uses one of the accepted schemes.
bool acceptedSource(std::string_view url);

// The path a file:// address names on this machine ("file:///p" or
// "file://localhost/p"), its %XX escapes decoded; nullopt for another
// host, a relative path or a malformed escape (or one that decodes to NUL).
std::optional<std::filesystem::path> fileAddressPath(std::string_view url);

class Fetcher {
 public:
  // Called with the bytes received so far, from inside the transfer.
  using Progress = std::function<void(uint64_t received)>;

  Fetcher();
  ~Fetcher();
  Fetcher(const Fetcher&) = delete;
  Fetcher& operator=(const Fetcher&) = delete;

  // Fetches `url` into `out` (replaced). Fails when more than `max_bytes`
  // arrive, when the server answers an HTTP error, when the transfer breaks
  // or stalls, or when `cancel` becomes true; `error` then says why.
  bool fetch(const std::string& url, uint64_t max_bytes, const FetchSettings& settings,
             const std::atomic<bool>& cancel, const Progress& progress, std::string& out,
             std::string& error);

#ifdef __EMSCRIPTEN__
  // The browser's transfers never wait: start() begins one (dropping any
  // before), poll() answers pending until its bytes are in, then its end
  // once. The same limits and errors as fetch().
  enum class State : uint8_t { pending, done, failed };
  void start(const std::string& url, uint64_t max_bytes);
  State poll(const Progress& progress, std::string& out, std::string& error);
  void drop();  // the running transfer's result is never told
#endif

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace tt::packs
