/*
 * Brings the bytes of one address into a string, within a byte limit. File addresses go to a plain
 * disk read; for the rest, fetch() loads libcurl and sets every option anew on a handle it keeps
 * between calls. While easy_perform blocks, curl calls onData and onProgress, which share a
 * Transfer on fetch()'s stack: one stores bytes and enforces the limit, the other passes on a
 * cancel. As the handle is shared, a Fetcher runs one fetch at a time.
 */
#include "platform/packs/fetch.h"

#include "platform/assets/regular_file.h"
#include "platform/packs/lazy_libraries.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace tt::packs {
namespace {

// What the curl callbacks know of the running fetch. The pointers are borrowed from fetch()'s
// arguments, so it must not outlive that call.
struct Transfer {
  std::string* out;
  uint64_t max_bytes;
  // Set by onData so that fetch() can tell the size limit from other write errors.
  bool over = false;
  const std::atomic<bool>* cancel;
  const Fetcher::Progress* progress;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Checked before appending, so the output never exceeds the limit: with 90 of 100 bytes held, a
  // chunk of 10 fits and one of 16 stops the transfer.
  if (t->out->size() + n > t->max_bytes) {
    t->over = true;
    return 0;  // curl stops with a write error
  }
  t->out->append(data, n);
  if (*t->progress) (*t->progress)(t->out->size());
  return n;
}

// A nonzero answer makes curl abort. Curl also calls this while no data arrives, so a silent
// connection can still be cancelled.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<const Transfer*>(user);
  return t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

// Reads a file:// address straight from disk, whole: the packs a build
// publishes beside it need neither libcurl nor the TLS libraries it brings
// (about 7 MiB resident once loaded).
bool readFileAddress(const std::string& url, uint64_t max_bytes, const std::atomic<bool>& cancel,
                     const Fetcher::Progress& progress, std::string& out, std::string& error) {
  const std::optional<std::filesystem::path> path = fileAddressPath(url);
  if (!path) {
    error = "refused address " + url + ": not a file on this machine";
    return false;
  }
  // The only look at `cancel`: once begun, the disk read runs to its end.
  if (cancel.load(std::memory_order_relaxed)) {
    error = url + ": cancelled";
    return false;
  }
  platform::RegularFileRead read = platform::readRegularFile(*path, max_bytes);
  if (!read.bytes) {
    error = url + ": " +
            (read.too_large ? "more than " + std::to_string(max_bytes) + " bytes" : read.reason);
    return false;
  }
  out = std::move(*read.bytes);
  if (progress) progress(out.size());
  return true;
}

}  // namespace

std::optional<std::filesystem::path> fileAddressPath(std::string_view url) {
  constexpr std::string_view kScheme = "file://", kLocalHost = "localhost";
  if (!startsWithNoCase(url, kScheme)) return std::nullopt;
  std::string_view rest = url.substr(kScheme.size());
  // "localhost/p" leaves "/p". A longer name such as "localhostx/p" leaves "x/p", which the slash
  // test below refuses.
  if (startsWithNoCase(rest, kLocalHost)) rest.remove_prefix(kLocalHost.size());
  if (rest.empty() || rest.front() != '/') return std::nullopt;  // another host
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    unsigned char byte = 0;
    size_t decoded = 0;
    // Two characters must follow the '%'.
    if (i + 2 >= rest.size()) return std::nullopt;
    if (sodium_hex2bin(&byte, 1, rest.data() + i + 1, 2, nullptr, &decoded, nullptr) != 0 ||
        decoded != 1 || byte == 0)
      return std::nullopt;  // malformed, or a NUL
    path += static_cast<char>(byte);
    i += 2;
  }
  return std::filesystem::path(path);
}

// Created at the first network fetch and reused, which lets curl keep connections open between
// fetches.
struct Fetcher::Handle {
  CURL* curl = nullptr;
};

bool acceptedSource(std::string_view url) {
  return startsWithNoCase(url, "file://") || startsWithNoCase(url, "http://") ||
         startsWithNoCase(url, "https://");
}

Fetcher::Fetcher() : handle_(std::make_unique<Handle>()) {}

Fetcher::~Fetcher() {
  // Without a handle curlApi() is not called, so destroying an unused Fetcher does not load
  // libcurl.
  if (handle_->curl) curlApi()->easy_cleanup(handle_->curl);
}

bool Fetcher::fetch(const std::string& url, uint64_t max_bytes, const FetchSettings& settings,
                    const std::atomic<bool>& cancel, const Progress& progress, std::string& out,
                    std::string& error) {
  out.clear();
  if (startsWithNoCase(url, "file://"))
    return readFileAddress(url, max_bytes, cancel, progress, out, error);
  // libcurl is loaded at the first download from the network.
  const CurlApi* curl = curlApi();
  if (curl && !handle_->curl) handle_->curl = curl->easy_init();
  CURL* c = handle_->curl;
  // Reached both when the library did not load and when easy_init failed.
  if (!c) {
    error = "libcurl cannot start";
    return false;
  }
  if (!acceptedSource(url)) {
    error = "refused address " + url + ": only http, https and file";
    return false;
  }
  Transfer t{&out, max_bytes, false, &cancel, &progress};
  char message[CURL_ERROR_SIZE] = {};
  curl->easy_reset(c);
  curl->easy_setopt(c, CURLOPT_URL, url.c_str());
  curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Narrower than the first address: a server's redirect cannot lead to a local file.
  curl->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
  curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // a worker thread: no SIGALRM for DNS time-outs
  // Otherwise the body of an error page, say for a 404, would arrive as if it were the file.
  curl->easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl->easy_setopt(c, CURLOPT_ERRORBUFFER, message);
  curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, settings.connect_timeout_seconds);
  curl->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, settings.stall_bytes_per_second);
  curl->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, settings.stall_seconds);
  curl->easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
  curl->easy_setopt(c, CURLOPT_WRITEDATA, &t);
  // Curl leaves the progress callback off by default, and cancelling depends on it.
  curl->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl->easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  curl->easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "identity");
  const CURLcode r = curl->easy_perform(c);
  // The handle outlives `message`, so it must not keep a pointer to it.
  curl->easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  if (r == CURLE_OK) return true;
  if (t.over)
    error = url + ": more than " + std::to_string(max_bytes) + " bytes";
  else if (r == CURLE_ABORTED_BY_CALLBACK)
    error = url + ": cancelled";
  else
    error = url + ": " + (message[0] ? message : curl->easy_strerror(r));
  // Drops a partial body.
  out.clear();
  return false;
}

}  // namespace tt::packs
