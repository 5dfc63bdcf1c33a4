// The one interface between the engine and the outside world.
//
// Everything observable (drawing, sound, files, addresses, messages, service
// calls, debug output) and everything that varies (clock, input, device
// language, network, randomness) passes through here, so the headless
// backend can script and record a whole session. Service results come back
// as notifications, which the engine collects between frames and hands to
// the entities on the game thread.
#pragma once

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/text.h"
#include "engine/value.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

using Json = nlohmann::json;

namespace game {
class OutsideLink;
}  // namespace game

// The system the game believes it runs on: a run-time setting, so every
// system's behaviour runs on a developer machine.
enum class SystemKind : uint8_t { kAndroid, kIos, kWindows };
std::string_view systemName(SystemKind kind);
std::optional<SystemKind> parseSystem(std::string_view name);

class Platform {
 public:
  virtual ~Platform() = default;

  // --- device and clock ---
  virtual SystemKind system() const = 0;
  virtual DateTime now() const = 0;
  virtual uint64_t entropy() = 0;                  // a varying seed; fixed under scripted runs
  virtual std::string deviceLanguage() const = 0;  // two letters, e.g. "de"
  virtual bool online() const = 0;
  virtual void setPowerSaving(bool allowed) = 0;
  virtual std::string projectDirectory() const = 0;
  // The project's source tree (projectDirectory) for the developer tools
  // that write back into it; nullptr when the platform offers none. Paths
  // are relative to it and never leave it, as for files().
  virtual Files* projectFiles() { return nullptr; }
  virtual void windowSize(int& w, int& h) const = 0;  // pixels
  // True: the system turns the game's window to landscape (a phone's app
  // held upright), so a portrait size is a report from before the turn.
  // False: the window keeps the shape it is given (a desktop window, a
  // browser page), and a portrait one is shown as it is.
  virtual bool windowTurnsToLandscape() const { return true; }

  // --- input of the current frame (mutable: the dispatcher consumes keys) ---
  virtual InputState& input() = 0;

  // --- output ---
  virtual Renderer& renderer() = 0;
  virtual Audio& audio() = 0;
  virtual Files& files() = 0;  // the app's data folder
  virtual TextRenderer& text() = 0;
  virtual void debugLine(std::string_view text) = 0;
  virtual void crashLog(std::string_view text) = 0;  // the crash-report log
  virtual void messageBox(std::string_view text) = 0;

  // --- included files (read-only, shipped with the game) ---
  // Paths are relative to the assets folder, e.g. "UI/dlg/btn_l_size.png".
  virtual std::optional<std::string> readAsset(std::string_view path) = 0;
  // Decodes an included image; nullopt when missing or not an image.
  virtual std::optional<ImageDesc> loadImage(std::string_view path) = 0;
  // Pixels a layout unit the pictures are drawn at (loadImage's); images the
  // game makes itself, texts, may be drawn at it too.
  virtual int pictureScale() const { return 1; }

  // --- service extensions (ads, analytics, sound packs, ...) ---
  // One entry for every call, so a backend can record them uniformly.
  // The result is the service's immediate answer (null when it has none).
  virtual Json callService(std::string_view service, std::string_view call, const Json& args) = 0;
  // A yes-or-no call without arguments, made every frame: the same call as
  // callService with an empty array (traced alike), answered without
  // building JSON where the backend can. True for true or a non-zero number.
  virtual bool serviceFlag(std::string_view service, std::string_view call) = 0;
  // Moves the notifications that arrived since the last call into `out`.
  // Each is an object with at least a "service" member.
  virtual void takeNotifications(std::vector<Json>& out) = 0;

  // --- what the device shows above the game ---
  // Views of the device's own (an advert, a system sheet) that sit above the
  // game's view, as on a phone. Drawn by the platform after the overlay pass
  // of every frame, in window pixels, from `images` (the store the renderer
  // draws from). The game never draws or sees them.
  virtual void drawAboveGame(ImageStore& /*images*/) {}

  // --- observation hooks (no effect on the game) ---
  virtual void screenStarted(std::string_view /*name*/) {}
  virtual void screenEnded(std::string_view /*name*/) {}

 private:
  // Opens an address in the system browser or store. The game reaches it
  // only through OutsideLink (game/menus/outside_link.h), which opens an
  // address a child may tap behind the parental gate: nothing in the game
  // can leave it another way. Backends override it; the app layer, which
  // holds them by their own types, may call it there.
  friend class game::OutsideLink;
  virtual void openUrl(std::string_view url) = 0;
};

}  // namespace tt
