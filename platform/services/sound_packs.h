// Stand-in of the sound-pack service: the spoken sounds of each language
// come as a pack the game downloads on demand.
//
// The "server" holds a fixed catalogue. A download reports progress every
// kStepFrames frames, kProgressSteps times, then completes; from then on the
// pack is on the device until the run ends. Answers of pack_check and
// pack_download are JSON texts, as the service on a phone gives them.
#pragma once

#include "platform/services/service.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tt::services {

class SoundPacks final : public Service {
 public:
  static constexpr int kStepFrames = 10;
  static constexpr int kProgressSteps = 3;

  struct Pack {
    std::string_view path;  // e.g. "sound/de"
    int64_t total_size;     // bytes
  };
  static const std::vector<Pack>& catalogue();

  std::string_view name() const override { return "packs"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;

 private:
  struct Download {
    uint64_t id;  // tells a live download's steps from those of a cancelled one
    const Pack* pack;
  };

  Json findFirst(const Json& args);
  Json findNext();
  Json check(const Json& args) const;
  Json download(const Json& args, Outbox& out);
  Json stepDue(uint64_t id, int step, const Outbox& out);

  std::vector<const Pack*> listing_;
  size_t listed_ = 0;
  std::optional<Download> running_;
  uint64_t downloads_ = 0;
  std::set<std::string, std::less<>> on_device_;
};

}  // namespace tt::services
