// Saved files as they come from the disk: the protected map loader with the
// input as a whole file, maps made from the input saved and loaded back
// (past the MAC, into the decoder), and load_struct / save_struct.
#include "engine/files.h"
#include "engine/map_storage.h"
#include "fuzz/fuzz_support.h"
#include "game/base/app.h"
#include "game/base/settings.h"
#include "platform/common/sodium_mac.h"
#include "platform/headless/headless_platform.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace tt;

class MemoryFiles final : public Files {
 public:
  std::unique_ptr<Mac> mac(std::string_view secret) override {
    return platform::makeSodiumMac(secret);
  }
  std::optional<std::string> read(std::string_view path) override {
    const auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  bool write(std::string_view path, std::string_view bytes) override {
    files_[std::string(path)] = std::string(bytes);
    return true;
  }
  bool exists(std::string_view path) override { return files_.count(path) > 0; }
  bool remove(std::string_view path) override {
    const auto it = files_.find(path);
    if (it != files_.end()) files_.erase(it);
    return true;
  }

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

// Takes `n` bytes off the front of `in` (fewer when it is shorter).
std::string_view take(std::string_view& in, size_t n) {
  const std::string_view part = in.substr(0, n);
  in.remove_prefix(part.size());
  return part;
}

double takeDouble(std::string_view& in) {
  double v = 0;
  const std::string_view bytes = take(in, sizeof v);
  std::memcpy(&v, bytes.data(), bytes.size());
  return v;
}

// A map read from the bytes: entries of a type byte, a key and a value.
ValueMap mapFrom(std::string_view in) {
  ValueMap map;
  while (in.size() >= 2) {
    const auto type = static_cast<unsigned char>(take(in, 1)[0]) % 4;
    const std::string key(take(in, static_cast<unsigned char>(take(in, 1)[0]) % 32));
    const std::string_view first = take(in, 1);  // a length, a truth value or a number's first byte
    const auto byte = first.empty() ? 0 : static_cast<unsigned char>(first[0]);
    if (type == 0) map[key] = takeDouble(in) + byte;
    if (type == 1) map[key] = std::string(take(in, byte));
    if (type == 2) map[key] = (byte & 1) != 0;
    if (type == 3) map[key] = DateTime{takeDouble(in) + byte};
  }
  return map;
}

bool validUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

// The storage keeps texts that are valid UTF-8 exactly.
bool keptExactly(const ValueMap& map) {
  for (const auto& [key, value] : map) {
    if (!validUtf8(key)) return false;
    if (const auto* text = std::get_if<std::string>(&value); text && !validUtf8(*text))
      return false;
  }
  return true;
}

bool sameValue(const Value& a, const Value& b) {
  const auto nan = [](const Value& v) {
    if (const auto* d = std::get_if<double>(&v)) return std::isnan(*d);
    if (const auto* t = std::get_if<DateTime>(&v)) return std::isnan(t->seconds);
    return false;
  };
  return a.index() == b.index() && (a == b || (nan(a) && nan(b)));
}

bool sameMap(const ValueMap& a, const ValueMap& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !sameValue(i->second, j->second)) return false;
  return true;
}

struct Game {
  Game() : platform(config()), app(platform) {}
  static platform::RunConfig config() {
    platform::RunConfig c;
    c.data_dir = fuzz::scratchDir() / "data";
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    return c;
  }
  headless::HeadlessPlatform platform;
  game::App app;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  static MemoryFiles files;
  static MapStorage storage(files, "fuzz-secret");
  files.write("a.map", input);
  (void)storage.loadChecked("a.map");

  const ValueMap map = mapFrom(input);
  if (keptExactly(map)) {
    storage.save("b.map", map);
    const std::optional<ValueMap> back = storage.load("b.map");
    if (!back || !sameMap(*back, map)) std::abort();  // a saved map must load back whole
  }

  static std::unique_ptr<Game> game;
  static int runs = 0;
  if (!game || ++runs % fuzz::kRunsPerGame == 0) game = std::make_unique<Game>();
  fuzz::writeScratchFile(Game::config().data_dir / "misc" / "s.map", input);
  if (const std::optional<nlohmann::json> value = game::load_struct(game->app, "misc/s.map"))
    game::save_struct(game->app, *value, "misc/t.map");
  return 0;
}
