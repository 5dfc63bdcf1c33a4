// The browser's transfer: the page's own XMLHttpRequest, synchronous (the
// page has no threads to wait on; the pack client calls it from the frame,
// for files on the page's own origin). Bytes come as a binary string and are
// copied into the program's memory once complete.
#include "platform/packs/fetch.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace tt::packs {
namespace {

// Fetches url; answers the HTTP status (0: no answer) and, on 200, the
// length and a malloc'ed copy of the body. Nothing is kept past
// `max_bytes` + 1 bytes: a longer body fails.
// clang-format off
EM_JS(int, tinytunes_fetch, (const char* url, double max_bytes, char** body, double* length), {
  var request = new XMLHttpRequest();
  try {
    request.open('GET', UTF8ToString(url), false);
    request.overrideMimeType('text/plain; charset=x-user-defined');
    request.send(null);
  } catch (e) {
    return 0;
  }
  if (request.status !== 200) return request.status;
  var text = request.responseText;
  var n = Math.min(text.length, max_bytes + 1);
  var p = _malloc(Math.max(n, 1));
  for (var i = 0; i < n; ++i) HEAPU8[p + i] = text.charCodeAt(i) & 0xff;
  HEAPU32[body >> 2] = p;
  HEAPF64[length >> 3] = n;
  return 200;
});
// clang-format on

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if ((text[i] | 0x20) != prefix[i]) return false;
  return true;
}

}  // namespace

struct Fetcher::Handle {};

bool acceptedSource(std::string_view url) {
  return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

Fetcher::Fetcher() : handle_(std::make_unique<Handle>()) {}
Fetcher::~Fetcher() = default;

bool Fetcher::fetch(const std::string& url, uint64_t max_bytes, const FetchSettings& /*settings*/,
                    const std::atomic<bool>& cancel, const Progress& progress, std::string& out,
                    std::string& error) {
  out.clear();
  if (!acceptedSource(url)) {
    error = "refused address " + url + ": only http and https in the browser";
    return false;
  }
  if (cancel.load()) {
    error = url + ": cancelled";
    return false;
  }
  char* body = nullptr;
  double length = 0;
  const int status = tinytunes_fetch(url.c_str(), static_cast<double>(max_bytes), &body, &length);
  if (status != 200) {
    error = url + (status == 0 ? ": no answer" : ": HTTP " + std::to_string(status));
    return false;
  }
  out.assign(body, static_cast<size_t>(length));
  std::free(body);
  if (out.size() > max_bytes) {
    out.clear();
    error = url + ": more than " + std::to_string(max_bytes) + " bytes";
    return false;
  }
  if (progress) progress(out.size());
  return true;
}

}  // namespace tt::packs
