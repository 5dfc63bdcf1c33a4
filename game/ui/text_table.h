// The shared text images `spr_text`: interface texts of the current
// language rendered once, indexed by slot. Buttons and dialogs draw them;
// the table owns them and frees them only when it is rebuilt. The app
// controller builds the table; the rooms read its slots.
#pragma once

#include "engine/ids.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tt::game {

class App;
class LocTable;

// Slots of spr_text that hold an image; every other slot holds none.
inline constexpr int kSlotOtherGames = 3;
inline constexpr int kSlotRateUs = 6;
inline constexpr int kSlotOk = 7;
inline constexpr int kSlotNoInternet = 8;
inline constexpr int kSlotLeaveFeedback = 10;
inline constexpr int kSlotLikeGame = 11;  // "like_game", a line break, "rate_it"
inline constexpr int kSlotExit = 14;
inline constexpr int kSlotGateHint = 15;    // the parental gate's line for grown-ups
inline constexpr int kSlotSoundLabel = 16;  // the parent corner's switch labels
inline constexpr int kSlotMusicLabel = 17;
inline constexpr int kSlotPrivacyLink = 18;  // the parent corner's two links
inline constexpr int kSlotTermsLink = 19;
inline constexpr size_t kTextSlotCount = 20;

// How one slot is made: the texts of `key` (and `second_key` on a line of
// its own after it, when given) at `size` in the interface style, wrapped
// at `max_width` pixels. A slot sized by script starts at the size that
// looks as big as Latin at `size` (script_size). A fitted slot
// (fit_height > 0) shrinks by zet_resize until it fits max_width x
// fit_height.
struct TextSlot {
  int slot;
  std::string_view key;
  std::string_view second_key;
  int size;
  int max_width;
  int fit_height;  // 0: not fitted
  bool by_script = false;
};

// The parent corner's texts are sized by script: its short labels looked
// small in Arabic, Hindi or Thai beside the Latin ones.
inline constexpr std::array<TextSlot, 12> kTextSlots = {{
    {kSlotOtherGames, "other_games", {}, 22, 150, 100, true},
    {kSlotRateUs, "rate_us", {}, 26, 170, 100, true},  // between the rate button's stars
    {kSlotOk, "ok", {}, 36, 250, 0},
    {kSlotNoInternet, "no_internet", {}, 30, 400, 0},
    {kSlotLeaveFeedback, "leave_feedback", {}, 26, 400, 0},
    {kSlotLikeGame, "like_game", "rate_it", 32, 1000, 120},
    {kSlotExit, "exit", {}, 42, 500, 0},
    {kSlotGateHint, "gate_hint", {}, 26, 500, 36},
    {kSlotSoundLabel, "corner_sound", {}, 24, 170, 40, true},
    {kSlotMusicLabel, "corner_music", {}, 24, 170, 40, true},
    {kSlotPrivacyLink, "privacy_pol", {}, 22, 320, 40, true},
    {kSlotTermsLink, "terms_of_use", {}, 22, 320, 40, true},
}};

// Frees every image the table holds, then makes each listed slot, in slot
// order, from the texts `loc` holds now.
void build_text_table(App& app, const LocTable& loc);

// Frees every image of the table and leaves its slots empty.
void free_text_table(App& app);

// The text of `key` in the current language as an image made now, as a
// slot is made; the caller owns it (sprite_delete_safe). For the texts of
// one screen (the melody keepsake's), which the shared table need not hold
// for every screen's sake.
ImageId own_text_image(App& app, const TextSlot& how);

}  // namespace tt::game
