/*
 * Plays a pack download out in frames against a fixed catalogue. download() posts all its steps at
 * once, each carrying the download's id, and stepDue() decides at delivery whether a step still
 * counts. The last step puts the pack into on_device_, which pack_check reads. Queued steps hold
 * this object and the outbox by address, so both must still exist when a step is run.
 */
#include "platform/services/sound_packs.h"

#include "platform/services/pack_answers.h"

#include <algorithm>

namespace tt::services {

const std::vector<SoundPacks::Pack>& SoundPacks::catalogue() {
  // Built once and never changed, so the pointers into it that listing_ and running_ keep stay
  // valid.
  static const std::vector<Pack> packs = {
      {"sound/ar", 3'482'112}, {"sound/de", 4'105'216}, {"sound/es", 4'012'032},
      {"sound/fa", 3'371'008}, {"sound/fr", 4'233'728}, {"sound/hi", 3'817'472},
      {"sound/id", 3'590'144}, {"sound/it", 3'964'928}, {"sound/nl", 3'688'448},
      {"sound/pl", 3'746'816}, {"sound/pt", 4'071'424}, {"sound/ro", 3'522'560},
      {"sound/ru", 4'358'144}, {"sound/th", 3'295'232}, {"sound/tr", 3'610'624},
      {"sound/uk", 4'186'112}, {"sound/vi", 3'438'592}, {"sound/zh", 2'981'888},
  };
  return packs;
}

Json SoundPacks::call(std::string_view call, const Json& args, Outbox& out) {
  if (call == "pack_find_first") return findFirst(args);
  if (call == "pack_find_next") return findNext();
  if (call == "pack_check") return check(args);
  if (call == "pack_download") return download(args, out);
  // The steps already queued are left there; with running_ empty they deliver nothing.
  if (call == "pack_cancel") running_.reset();
  return nullptr;
}

// Lists the packs inside a folder ("sound", "sound/" or "./sound/"); ""
// lists all.
Json SoundPacks::findFirst(const Json& args) {
  listing_.clear();
  listed_ = 0;
  if (std::optional<std::string> folder = firstText(args)) {
    if (folder->starts_with("./")) folder->erase(0, 2);
    if (!folder->empty() && folder->back() != '/') *folder += '/';
    for (const Pack& p : catalogue())
      if (p.path.starts_with(*folder)) listing_.push_back(&p);
  }
  return findNext();
}

Json SoundPacks::findNext() {
  if (listed_ >= listing_.size()) return "";
  return std::string(listing_[listed_++]->path);
}

Json SoundPacks::check(const Json& args) const {
  const std::optional<std::string> path = firstText(args);
  return answer(path && on_device_.contains(*path) ? "ready" : "none");
}

Json SoundPacks::download(const Json& args, Outbox& out) {
  // The order of the tests decides the answer: offline wins over a bad path, and an unknown path
  // is "unknown" even while another download runs.
  if (!out.online()) return answer("no_inet");
  const std::optional<std::string> path = firstText(args);
  const auto& packs = catalogue();
  const auto pack = std::find_if(packs.begin(), packs.end(),
                                 [&](const Pack& p) { return path && p.path == *path; });
  if (pack == packs.end()) return answer("unknown");
  if (running_) return answer("busy");

  // Ids are not reused, so steps left from a cancelled download cannot act on the next one.
  // Progress falls due 10, 20 and 30 frames from now, completion at 40.
  running_ = Download{++downloads_, &*pack};
  // The whole run of steps is posted now; each step decides when it is due
  // whether it still happens (see stepDue).
  for (int step = 1; step <= kProgressSteps + 1; ++step)
    out.postWhenDue([this, id = running_->id, step, &out] { return stepDue(id, step, out); },
                    step * kStepFrames);
  return answer("start");
}

Json SoundPacks::stepDue(uint64_t id, int step, const Outbox& out) {
  if (!running_ || running_->id != id) return nullptr;  // cancelled, failed or replaced
  const Pack& pack = *running_->pack;
  // Clearing running_ here silences the remaining steps, so a lost network is reported once.
  if (!out.online()) {
    running_.reset();
    return {{"service", "packs"}, {"status", "error"}};
  }
  // The divisor counts the completing step too, so progress stops short of the total: "sound/de",
  // 4105216 bytes, reports 1026304, 2052608 and 3078912.
  if (step <= kProgressSteps)
    return {{"service", "packs"},
            {"status", "download"},
            {"total_size", pack.total_size},
            {"downloaded_size", pack.total_size * step / (kProgressSteps + 1)}};
  // `pack` refers into the catalogue, not into running_, so it can still be used after the reset.
  running_.reset();
  on_device_.emplace(pack.path);
  return {{"service", "packs"}, {"status", "complete"}, {"path", pack.path}};
}

}  // namespace tt::services
