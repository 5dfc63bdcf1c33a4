// Every notification decoder of the game: the input's first byte picks the
// service (one the game handles, or the input's own), the rest is the
// notification as JSON (anything but an object becomes its "event"). It is
// delivered to a booted headless game, which then runs a few frames.
#include "app/headless_session.h"
#include "engine/json_depth.h"
#include "fuzz/fuzz_support.h"

#include <array>
#include <memory>
#include <string_view>

namespace {

using namespace tt;

constexpr std::array<std::string_view, 7> kServices = {
    "system", "connection", "remote_config", "dev", "update", "ads", "packs"};
constexpr int kFramesPerInput = 3;
constexpr int kBootFrames = 120;  // past the start screen, at the menu

std::unique_ptr<app::Session> bootedSession() {
  platform::RunConfig c;
  c.data_dir = fuzz::scratchDir() / "data";
  auto session = std::make_unique<app::Session>(c);
  session->boot();
  session->steps(kBootFrames);
  return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<app::Session> session;
  static int runs = 0;
  if (size == 0) return 0;
  if (!session || ++runs % fuzz::kRunsPerGame == 0) session = bootedSession();
  const size_t pick = data[0] % (kServices.size() + 1);
  nlohmann::json note =
      parseBoundedJson(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (note.is_discarded()) note = nullptr;
  if (!note.is_object()) note = nlohmann::json{{"event", std::move(note)}};
  if (pick < kServices.size()) note["service"] = kServices[pick];
  session->platform().notify(std::move(note));
  session->steps(kFramesPerInput);
  return 0;
}
