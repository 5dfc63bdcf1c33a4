// The skeletal animation loader with the input as the animation's JSON: a
// file it refuses, or an animation it loads and that is freed again, leaves
// no image behind.
#include "engine/skeleton.h"
#include "engine/image.h"
#include "engine/world.h"
#include "fuzz/fuzz_support.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/bmp.h"

#include <memory>

namespace {

using namespace tt;

constexpr char kPath[] = "anim/fuzz.json";

struct Loader {
  Loader() : platform(config()), world(platform) {
    // The images a slot may name: "pic.bmp" next to the animation.
    fuzz::writeScratchFile(assets() / "anim" / "pic.bmp", testing::bmp(4, 2));
  }
  static std::filesystem::path assets() { return fuzz::scratchDir() / "assets"; }
  static platform::RunConfig config() {
    platform::RunConfig c;
    c.data_dir = fuzz::scratchDir() / "data";
    c.assets_dir = assets();
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    return c;
  }
  headless::HeadlessPlatform platform;
  World world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<Loader> loader;
  static int runs = 0;
  if (!loader || ++runs % fuzz::kRunsPerGame == 0) loader = std::make_unique<Loader>();
  fuzz::writeScratchFile(Loader::assets() / kPath,
                         std::string_view(reinterpret_cast<const char*>(data), size));
  ImageStore& images = loader->world.images();
  const ImageId id = loadAnimation(loader->platform, images, kPath);
  if (id != kNoImage) images.free(id);
  if (images.liveCount() != 0) std::abort();  // a refused or freed animation leaves nothing
  return 0;
}
