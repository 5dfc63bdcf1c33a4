/*
 * Draws the picture behind each screen and asks about leaving the game when the back key is
 * pressed on the menu. onScreenStart picks the picture; background() loads the main ones from
 * files and holds one at a time, tracked by owned_ and owned_kind_. onDraw works out the placing
 * afresh on each draw from the current view, so a resized window needs no extra step here.
 */
#include "game/top/bg.h"

#include "game/base/helpers.h"
#include "game/base/image_cache.h"
#include "game/ui/btn.h"
#include "game/ui/dlg.h"

#include <optional>
#include <string>

namespace tt::game {

ImageDraw stretched_draw(ImageId image, const ImageDesc& desc, float x, float y, float w, float h) {
  ImageDraw d;
  d.image = image;
  // An image without a size would divide by zero below; zero scale makes it draw nothing.
  if (desc.width <= 0 || desc.height <= 0) {
    d.xscale = d.yscale = 0;
    return d;
  }
  d.xscale = w / static_cast<float>(desc.width);
  d.yscale = h / static_cast<float>(desc.height);
  // The draw position is where the image's origin goes, so the scaled origin is added to bring the
  // top-left corner to x. An image 1000 wide with origin 500, stretched to 2000 from x = 0, gets
  // scale 2 and position 1000.
  d.x = x + desc.origin_x * d.xscale;
  d.y = y + desc.origin_y * d.yscale;
  return d;
}

ImageDraw background_draw(ImageId image, const ImageDesc& desc, float ref_w, float ref_h, float x,
                          float y, float w, float h) {
  const auto iw = static_cast<float>(desc.width), ih = static_cast<float>(desc.height);
  // Centres the image at its own size on the reference area, so left is negative for a wider
  // image. With ref_w 1000 and a width of 1400 it spans -200 to 1200: a view from -100 to 1100 is
  // covered, one starting at -300 is not and gets the stretched image.
  const float left = (ref_w - iw) / 2, top = (ref_h - ih) / 2;
  // A hair of tolerance: the view's edges come from a division.
  constexpr float kSlack = 0.01f;
  const bool covers = left <= x + kSlack && top <= y + kSlack && left + iw >= x + w - kSlack &&
                      top + ih >= y + h - kSlack;
  if (!covers) return stretched_draw(image, desc, x, y, w, h);
  return stretched_draw(image, desc, left, top, iw, ih);
}

bool any_button_frozen(World& world) {
  bool frozen = false;
  world.forEach(world.types().idOf<btn>(), [&](Entity& e) {
    if (static_cast<btn&>(e).btn_frozen) frozen = true;
  });
  return frozen;
}

void bg::onCreate() {
  depth = 1;
  const Point centre = screen_centre(app());
  x = centre.x;
  y = centre.y;
  track_back_key = true;
  dlg_type_ = world().types().find("dlg");
}

namespace {

// The backgrounds bg loads itself, by kind.
constexpr std::string_view kBackgroundFiles[] = {
    "background/main_menu_background.png",
    "background/first_room_background.png",
    "background/second_room_background.png",
    "background/third_room_background.png",
};
// Each kind is both an index into kBackgroundFiles and a bit number in failed_, so the order must
// match the list above.
constexpr int kMenuBackground = 0, kFirstRoomBackground = 1, kSecondRoomBackground = 2,
              kThirdRoomBackground = 3;

}  // namespace

void bg::onDestroy() {
  release();
}

std::string_view bg::loaded_path() const {
  // The kind is tested first because -1, for nothing owned, must not be used as an index.
  if (owned_kind_ < 0 || !world().images().exists(owned_)) return {};
  return kBackgroundFiles[owned_kind_];
}

void bg::release() {
  sprite_delete_safe(app(), owned_);
  owned_ = kNoImage;
  // Cleared together with the handle, so background() cannot take the freed image for a loaded
  // one.
  owned_kind_ = -1;
}

// The old background goes before the new one is read, so the two are never
// held at once.
ImageId bg::background(int kind) {
  // Going from rm_parental to rm_menu asks for the same kind, so the file is not read twice.
  if (kind == owned_kind_ && world().images().exists(owned_)) return owned_;
  release();
  const unsigned bit = 1u << kind;
  // A file that failed once is not tried again by this entity; kind 2, for example, is remembered
  // as bit value 4.
  if (failed_ & bit) return kNoImage;
  const std::string_view path = kBackgroundFiles[kind];
  std::optional<ImageDesc> file = app().platform().loadImage(path);
  if (!file) {
    failed_ |= bit;
    dlog(app(), "bg: no background " + std::string(path));
    return kNoImage;
  }
  owned_ = world().images().add(std::move(*file));
  owned_kind_ = kind;
  return owned_;
}

// A screen not named here leaves `image` as it was.
void bg::onScreenStart() {
  App& a = app();
  const ScreenId here = a.screen();
  const Ids& ids = a.ids;
  if (here == ids.firstRoom) {
    image = background(kFirstRoomBackground);
  } else if (here == ids.secondRoom) {
    image = background(kSecondRoomBackground);
  } else if (here == ids.thirdRoom) {
    image = background(kThirdRoomBackground);
  } else if (here == ids.rm_parental || here == ids.rm_menu) {
    image = background(kMenuBackground);
  } else if (here == ids.rm_langSel) {
    // The language picture comes from loadSprite and is not recorded in owned_, so the owned
    // background is freed here and the next menu visit loads it again.
    release();
    image = loadSprite(a, "background/spr_parentalBack.png", "spr_bg1");
  }
}

void bg::onDraw() {
  const ImageDesc* desc = world().images().get(image);
  if (!desc) return;
  const Globals& gl = g();
  world().platform().renderer().drawImage(background_draw(
      image, *desc, static_cast<float>(gl.ref_width), static_cast<float>(gl.ref_height),
      static_cast<float>(gl.view_x), static_cast<float>(gl.view_y),
      static_cast<float>(gl.game_width), static_cast<float>(gl.game_height)));
}

// Nearer entities (dialogs, gates, back buttons) take the key before this
// one, so here it only ever means "leave the game?" on the menu.
void bg::onBackKey() {
  if (any_button_frozen(world())) return;
  if (app().screen() != app().ids.rm_menu) return;
  // An open dialog, the exit one included, stops another from being opened over it.
  if (world().count(dlg_type_) > 0) return;
  askExit();
}

void bg::askExit() {
  open_dialog(app(), "exit");
}

}  // namespace tt::game
