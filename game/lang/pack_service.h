// The game's side of the sound-pack service ("packs"): the calls the
// language screen and start-up make, with the answers decoded. Every answer
// the service gives is a JSON text; anything unreadable counts as a refusal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tt::game {

class App;

inline constexpr std::string_view kPackService = "packs";
// The folder the packs live in, on the device and on the server.
inline constexpr std::string_view kPackFolder = "sound/";

// "sound/" + code.
std::string pack_path(std::string_view code);

// The language codes of the packs listed under `folder`, in the service's
// order: the last part of each name ("sound/de" -> "de"), empty and
// repeated names skipped, at most kMaxListedPacks of them (a service that
// never ends its list cannot hold the game).
inline constexpr size_t kMaxListedPacks = 64;
std::vector<std::string> list_packs(App& app, std::string_view folder);

// Whether the pack of `code` is on the device: its pack_check answer is
// exactly the text {"r":"ready"}.
bool pack_ready(App& app, std::string_view code);

// Asks for the pack of `code`; the answer goes to the debug log. True when
// its "r" is "start".
bool pack_download(App& app, std::string_view code);

// Stops the running download, if any.
void pack_cancel(App& app);

}  // namespace tt::game
