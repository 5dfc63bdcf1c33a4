// The browser's transfer: the page's own fetch(), never waited for (the page
// has no threads; the pack client polls it from the frame). Only the page's
// own origin is asked (same-origin mode: other origins and redirects to
// them fail). The body is read as a stream, its bytes counted as they come,
// and copied into the program's memory once complete.
#include "platform/packs/fetch.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace tt::packs {
namespace {

// What tinytunes_fetch_state answers besides an HTTP status.
constexpr int kPending = -1;
constexpr int kNoAnswer = 0;
constexpr int kTooLong = -2;
constexpr int kOk = 200;

// Starts a transfer of url; answers its number. Nothing is kept past
// `max_bytes`: a longer body fails as kTooLong.
// clang-format off
EM_JS(int, tinytunes_fetch_start, (const char* url, double max_bytes), {
  var all = Module.tinytunesFetches || (Module.tinytunesFetches = {next: 1, live: {}});
  var id = all.next++;
  var t = {status: -1, received: 0, chunks: [], abort: new AbortController()};
  all.live[id] = t;
  fetch(UTF8ToString(url), {mode: 'same-origin', cache: 'no-store', signal: t.abort.signal})
    .then(function (response) {
      if (!response.ok) {
        t.status = response.status;
        return;
      }
      var reader = response.body.getReader();
      function more() {
        return reader.read().then(function (part) {
          if (part.done) {
            t.status = 200;
            return;
          }
          t.received += part.value.length;
          if (t.received > max_bytes) {
            t.status = -2;
            t.abort.abort();
            return;
          }
          t.chunks.push(part.value);
          return more();
        });
      }
      return more();
    })
    .catch(function () {
      if (t.status === -1) t.status = 0;
    });
  return id;
});

EM_JS(int, tinytunes_fetch_state, (int id, double* received), {
  var t = Module.tinytunesFetches.live[id];
  HEAPF64[received >> 3] = t.received;
  return t.status;
});

// Hands over a complete body as a malloc'ed copy and forgets the transfer.
EM_JS(void, tinytunes_fetch_take, (int id, char** body, double* length), {
  var t = Module.tinytunesFetches.live[id];
  delete Module.tinytunesFetches.live[id];
  var p = _malloc(Math.max(t.received, 1));
  var at = p;
  t.chunks.forEach(function (chunk) {
    HEAPU8.set(chunk, at);
    at += chunk.length;
  });
  HEAPU32[body >> 2] = p;
  HEAPF64[length >> 3] = t.received;
});

EM_JS(void, tinytunes_fetch_drop, (int id), {
  var t = Module.tinytunesFetches.live[id];
  if (!t) return;
  delete Module.tinytunesFetches.live[id];
  if (t.status === -1) t.abort.abort();
});
// clang-format on

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if ((text[i] | 0x20) != prefix[i]) return false;
  return true;
}

}  // namespace

struct Fetcher::Handle {
  int id = 0;  // the page's transfer; 0: none
  std::string url;
  uint64_t max_bytes = 0;
  uint64_t told = 0;    // bytes last told to the progress callback
  std::string refusal;  // why start() refused the address
};

bool acceptedSource(std::string_view url) {
  return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

Fetcher::Fetcher() : handle_(std::make_unique<Handle>()) {}
Fetcher::~Fetcher() {
  drop();
}

bool Fetcher::fetch(const std::string& url, uint64_t, const FetchSettings&,
                    const std::atomic<bool>&, const Progress&, std::string& out,
                    std::string& error) {
  out.clear();
  error = url + ": the browser's transfers do not wait (start and poll)";
  return false;
}

void Fetcher::start(const std::string& url, uint64_t max_bytes) {
  drop();
  Handle& h = *handle_;
  h.url = url;
  h.max_bytes = max_bytes;
  h.told = 0;
  h.refusal.clear();
  if (!acceptedSource(url)) {
    h.refusal = "refused address " + url + ": only http and https in the browser";
    return;
  }
  h.id = tinytunes_fetch_start(url.c_str(), static_cast<double>(max_bytes));
}

Fetcher::State Fetcher::poll(const Progress& progress, std::string& out, std::string& error) {
  Handle& h = *handle_;
  if (!h.id) {
    error = h.refusal.empty() ? "no transfer" : h.refusal;
    return State::failed;
  }
  double received = 0;
  const int status = tinytunes_fetch_state(h.id, &received);
  const auto bytes = static_cast<uint64_t>(received);
  if (progress && bytes != h.told && status != kTooLong) {
    h.told = bytes;
    progress(bytes);
  }
  if (status == kPending) return State::pending;
  if (status == kOk) {
    char* body = nullptr;
    double length = 0;
    tinytunes_fetch_take(std::exchange(h.id, 0), &body, &length);
    out.assign(body, static_cast<size_t>(length));
    std::free(body);
    return State::done;
  }
  drop();
  out.clear();
  if (status == kTooLong)
    error = h.url + ": more than " + std::to_string(h.max_bytes) + " bytes";
  else
    error = h.url + (status == kNoAnswer ? ": no answer" : ": HTTP " + std::to_string(status));
  return State::failed;
}

void Fetcher::drop() {
  if (handle_->id) tinytunes_fetch_drop(std::exchange(handle_->id, 0));
}

}  // namespace tt::packs
