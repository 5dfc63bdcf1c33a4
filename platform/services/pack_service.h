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
  // Starts the client and fetches the index in the background.
  explicit PackService(packs::ClientSettings settings);

  std::string_view name() const override { return "packs"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;
  void tick(Outbox& out) override;

 private:
  Json findFirst(const Json& args);
  Json findNext();

  packs::PackClient client_;
  std::vector<std::string> listing_;
  size_t listed_ = 0;
};

}  // namespace tt::services
