#include "game/ui/text_table.h"

#include "game/base/app.h"
#include "game/base/helpers.h"
#include "game/lang/loc_table.h"
#include "game/ui/text_image.h"

#include <string>

namespace tt::game {

void free_text_table(App& app) {
  for (ImageId& image : app.g.spr_text) {
    sprite_delete_safe(app, image);
    image = kNoImage;
  }
}

namespace {

// `language`: the code whose texts the table holds.
ImageId make(const TextImageMaker& maker, const TextSlot& s, std::string_view text,
             std::string_view language) {
  const int size = s.by_script ? script_size(maker, language, s.size) : s.size;
  // _text_to_sprite already puts each origin on the ink's centre, which
  // is what centring the slot asks for.
  return s.fit_height > 0
             ? zet_resize(maker, size, text, kInterfaceTextStyle, s.max_width, s.fit_height)
             : _text_to_sprite(maker, text, size, kInterfaceTextStyle, s.max_width);
}

}  // namespace

ImageId own_text_image(App& app, const TextSlot& how) {
  // The controller's table is rebuilt from current_mod whenever the language
  // can have changed (on leaving the language screen), so a table of
  // current_mod reads the same texts; it only holds views of static storage.
  LocTable loc;
  loc.zet_loc_text(app);
  const TextImageMaker maker = screen_text_maker(app.world);
  return make(maker, how, loc.zet_get_loc_text(app, how.key), loc.language());
}

void build_text_table(App& app, const LocTable& loc) {
  free_text_table(app);
  app.g.spr_text.assign(kTextSlotCount, kNoImage);
  const TextImageMaker maker = screen_text_maker(app.world);
  std::string joined;
  for (const TextSlot& s : kTextSlots) {
    std::string_view text = loc.zet_get_loc_text(app, s.key);
    if (!s.second_key.empty()) {
      joined.assign(text).append("\n").append(loc.zet_get_loc_text(app, s.second_key));
      text = joined;
    }
    app.g.spr_text[static_cast<size_t>(s.slot)] = make(maker, s, text, loc.language());
  }
}

}  // namespace tt::game
