/*
 * Answers the game's pack calls from a pack client and relays the client's events as
 * notifications. Calls are answered at once; a download's progress and outcome follow through
 * tick, which polls the client. The index fetch is started once, by the first call or by tick,
 * whichever comes first. Searches walk a copied list, so find_next depends on the last find_first.
 */
#include "platform/services/pack_service.h"

#include "platform/services/pack_answers.h"

#include <optional>
#include <utility>

namespace tt::services {

namespace {

std::string_view startAnswer(packs::PackClient::Start start) {
  switch (start) {
    case packs::PackClient::Start::started:
      return "start";
    case packs::PackClient::Start::busy:
      return "busy";
    case packs::PackClient::Start::invalid:
    case packs::PackClient::Start::unknown:
      break;
  }
  return "unknown";
}

}  // namespace

PackService::PackService(packs::ClientSettings settings) : client_(std::move(settings)) {}

// The flag is set before the fetch starts and is not reset here, so later calls return at once.
void PackService::refreshOnce() {
  if (std::exchange(refreshed_, true)) return;
  client_.refreshIndex();
}

Json PackService::call(std::string_view call, const Json& args, Outbox& out) {
  refreshOnce();
  if (call == "pack_find_first") return findFirst(args);
  if (call == "pack_find_next") return findNext();
  if (call == "pack_check") {
    const std::optional<std::string> path = firstText(args);
    // A missing or non-text path answers "none", as a pack that is not ready does.
    return answer(path && client_.isReady(*path) ? "ready" : "none");
  }
  if (call == "pack_download") {
    if (!out.online()) return answer("no_inet");
    const std::optional<std::string> path = firstText(args);
    return answer(path ? startAnswer(client_.download(*path)) : "unknown");
  }
  if (call == "pack_cancel") client_.cancel();
  return nullptr;
}

// The packs of the last verified index inside a folder ("sound",
// "sound/" or "./sound/"); "" lists all.
Json PackService::findFirst(const Json& args) {
  listing_.clear();
  listed_ = 0;
  if (std::optional<std::string> folder = firstText(args)) {
    if (folder->starts_with("./")) folder->erase(0, 2);
    // The closing slash stops partial name matches: "./sound" becomes "sound/", which matches
    // "sound/a" but not "soundtrack/a".
    if (!folder->empty() && folder->back() != '/') *folder += '/';
    for (std::string& path : client_.listing())
      if (path.starts_with(*folder)) listing_.push_back(std::move(path));
  }
  return findNext();
}

Json PackService::findNext() {
  // An empty text marks the end, and repeats until a new search refills the list.
  if (listed_ >= listing_.size()) return "";
  return listing_[listed_++];
}

void PackService::tick(Outbox& out) {
  // Without an earlier call, the fifteenth tick starts the fetch; after that the counter stands
  // still.
  if (!refreshed_ && ++frames_ >= kIndexDelayFrames) refreshOnce();
  if (!announced_ && client_.hasIndex()) {
    announced_ = true;
    out.post({{"service", "packs"}, {"status", "list"}}, 0);
  }
  // At most one event is taken per tick, after any "list" notice.
  const std::optional<packs::PackEvent> event = client_.poll();
  if (!event) return;
  switch (event->kind) {
    case packs::PackEvent::Kind::progress:
      out.post({{"service", "packs"},
                {"status", "download"},
                {"total_size", event->total},
                {"downloaded_size", event->downloaded}},
               0);
      break;
    case packs::PackEvent::Kind::complete:
      out.post({{"service", "packs"}, {"status", "complete"}, {"path", event->path.text()}}, 0);
      break;
    case packs::PackEvent::Kind::error:
      out.post({{"service", "packs"}, {"status", "error"}}, 0);
      break;
  }
}

}  // namespace tt::services
