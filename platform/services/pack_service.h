// The sound-pack service on the real pack client: downloads run on the
// client's worker thread, and once per frame tick() turns what the client
// reports into the service's notifications. The calls and notifications
// are those of the frame-clocked stand-in (sound_packs.h), which headless
// scenario runs keep for their deterministic traces.
#pragma once

#include "platform/packs/pack_client.h"
#include "platform/services/service.h"

#include <string>
#include <vector>

namespace tt::services {

class PackService final : public Service {
 public:
  // Starts the client; the index is fetched in the background from the
  // first call, or kIndexDelayFrames frames in: not while the game's first
  // frames are being made (the fetch loads the network libraries). When the
  // first index has arrived it says so ("status":"list"): a screen that
  // listed the packs before then lists them again.
  explicit PackService(packs::ClientSettings settings);
  static constexpr int kIndexDelayFrames = 15;

  std::string_view name() const override { return "packs"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;
  void tick(Outbox& out) override;
  bool inFlight() const override { return client_.inFlight(); }

 private:
  Json findFirst(const Json& args);
  Json findNext();
  void refreshOnce();

  packs::PackClient client_;
  std::vector<std::string> listing_;
  size_t listed_ = 0;
  int frames_ = 0;
  bool refreshed_ = false;
  bool announced_ = false;  // the "list" notification is out
};

}  // namespace tt::services
