#include "game/menus/parent_corner.h"

#include "game/age/age_input.h"
#include "game/base/image_cache.h"
#include "game/base/navigation.h"
#include "game/base/settings.h"
#include "game/base/sound.h"
#include "game/base/view.h"
#include "game/menus/keep_melody.h"
#include "game/menus/outside_link.h"
#include "game/services/analytics.h"
#include "game/ui/dlg.h"
#include "game/ui/text_image.h"
#include "game/ui/text_table.h"

#include <algorithm>

namespace tt::game {

namespace {

constexpr int kCrossFade = 0;

// The store buttons act only online; offline they say so in a dialog.
bool online_or_tell(App& app) {
  if (app.platform().online()) return true;
  open_dialog(app, "no_inet");
  return false;
}

void report_action(App& app, std::string_view what) {
  send_event(app, {events::kOther, "parent_corner", "action", what});
}

// The menu music follows the switches at once, as it does when a menu screen
// starts.
void follow_music_switch(App& app, bool on) {
  Globals& g = app.g;
  Audio& audio = app.platform().audio();
  if (!on) {
    // Returns here so that the start below is reached only when the switch is on.
    audio.stopSound(g.menu_snd);
    return;
  }
  // Music already playing is left alone, so it neither restarts nor plays twice over.
  if (!audio.isSoundPlaying(g.menu_snd)) snd(app, g.menu_snd, true, 1);
}

ImageId text_slot(const Globals& g, size_t slot) {
  // A slot beyond the list gives no image rather than an out-of-range read.
  return slot < g.spr_text.size() ? g.spr_text[slot] : kNoImage;
}

// A control of the middle of the corner: stays where the layout puts it.
void centre_control(btn& b, std::string_view path, std::string_view name) {
  // The callers run btn::onCreate() first, so this setting is made after the base class has done
  // its own.
  b.btn_auto_align = false;
  b.image = loadSprite(b.app(), path, name);
}

// A switch, then its label under it, in the button colour.
// Both labels stand on one baseline, the lower of their two first lines
// from their image tops, so the two labels share a line even when an accent
// over a capital ("Âm thanh" beside "Nhạc") makes one image taller.
void draw_labelled_switch(btn& b, int slot) {
  b.btn::onDraw();
  World& w = b.world();
  const ImageDesc* img = w.images().get(b.image);
  const float below = img ? (static_cast<float>(img->height) - img->origin_y) * b.yscale : 0;
  const ImageId label = text_slot(b.g(), static_cast<size_t>(slot));
  const ImageDesc* text = w.images().get(label);
  if (!text) return;
  float line = 0;
  for (const int s : {kSlotSoundLabel, kSlotMusicLabel})
    if (const ImageDesc* t = w.images().get(text_slot(b.g(), static_cast<size_t>(s))))
      line = std::max(line, t->baseline);
  const float baseline = b.y + below + kSwitchLabelGap + line * b.yscale;
  draw_text_image(w, label, b.x, baseline + (text->origin_y - text->baseline) * b.yscale, b.col,
                  b.xscale);
}

}  // namespace

std::string_view developer_page(SystemKind system) {
  // Every system other than iOS gets the Google page.
  return system == SystemKind::kIos ? TINYTUNES_DEVELOPER_PAGE_APPLE
                                    : TINYTUNES_DEVELOPER_PAGE_GOOGLE;
}

void parental_screen_created(App& app) {
  setup_view(app);
  World& w = app.world;
  w.create<btnBackParental>(kCornerHomeSpot.x, kCornerHomeSpot.y, 0);
  w.create<btnSound>(kCornerSoundSpot.x, kCornerSoundSpot.y, 0);
  w.create<btnMusic>(kCornerMusicSpot.x, kCornerMusicSpot.y, 0);
  w.create<rate_it>(kCornerRateSpot.x, kCornerRateSpot.y, 0);
  w.create<btnOther>(kCornerOtherSpot.x, kCornerOtherSpot.y, 0);
  if (auto* l = w.create<corner_link>(kCornerPrivacySpot.x, kCornerPrivacySpot.y, 0))
    l->show(kSlotPrivacyLink, std::string(privacy_policy_url(app.system())));
  if (auto* l = w.create<corner_link>(kCornerTermsSpot.x, kCornerTermsSpot.y, 0))
    l->show(kSlotTermsLink, std::string(terms_page()));
  create_keep_melody(app);
  send_first_time(app, events::kFirstEnterPc,
                  {events::kOther, "parent_corner", "first_enter", app.g.run_count},
                  {events::kOther, "parent_corner", "enter"});
}

// ------------------------------------------------------------------ switches

void btnSound::onCreate() {
  btn::onCreate();
  centre_control(*this, "UI/parental/btn_sound.png", "spr_btn_sound");
  // Any value but 0 shows as on, since the stored setting is a number.
  frame = static_cast<float>(g().sound != 0 ? kSwitchOn : kSwitchOff);
}

void btnSound::onUser(int n) {
  if (n != kActivate) return;
  Globals& gl = g();
  // The music can only be on while the sound is: it goes off first, with
  // its own report.
  if (gl.sound != 0 && gl.music != 0)
    world().forEachOf<btnMusic>([](btnMusic& m) { m.runUser(kActivate); });
  // Flipped only after the music button has run, because that button ignores a press while the
  // sound is 0. From sound 1 and music 1, one press saves music 0 and reports "music", then saves
  // sound 0 and reports "btn_sound".
  gl.sound = gl.sound != 0 ? 0 : 1;
  frame = static_cast<float>(gl.sound);
  save_settings(app());
  report_action(app(), "btn_sound");
  follow_music_switch(app(), gl.sound != 0);
}

void btnSound::onDraw() {
  draw_labelled_switch(*this, kSlotSoundLabel);
}

void btnMusic::onDraw() {
  draw_labelled_switch(*this, kSlotMusicLabel);
}

void btnMusic::onCreate() {
  btn::onCreate();
  centre_control(*this, "UI/parental/btn_music.png", "spr_btn_music");
  frame = static_cast<float>(g().music != 0 ? kSwitchOn : kSwitchOff);
}

void btnMusic::onUser(int n) {
  if (n != kActivate) return;
  Globals& gl = g();
  // With the sound off a press does nothing: no change, no save and no report.
  if (gl.sound == 0) return;
  gl.music = gl.music != 0 ? 0 : 1;
  frame = static_cast<float>(gl.music);
  save_settings(app());
  report_action(app(), "music");
  follow_music_switch(app(), gl.music != 0);
}

// ------------------------------------------------------------ store buttons

void rate_it::onCreate() {
  btn::onCreate();
  centre_control(*this, "UI/parental/btn_rate.png", "spr_btn_rate");
  spr = text_slot(g(), kRateUsTextSlot);
}

void rate_it::onUser(int n) {
  if (n != kActivate || !online_or_tell(app())) return;
  // The app controller's, registered by name as the rating dialog's button
  // finds its own: the controller is built above the rooms.
  world().routines().run(world().routines().find("rate_app_from_parent_corner"));
  report_action(app(), "btn_rate_us");
}

void rate_it::onDraw() {
  // The check covers the picture alone; the label is drawn even when the picture is not loaded.
  if (world().images().exists(image)) drawSelf();
  draw_text_image(world(), spr, x, y, col);
}

void btnOther::onCreate() {
  btn::onCreate();
  centre_control(*this, "UI/parental/btn_other.png", "spr_btn_other");
  spr = text_slot(g(), kOtherGamesTextSlot);
}

void btnOther::onUser(int n) {
  if (n != kActivate || !online_or_tell(app())) return;
  OutsideLink::fromParentCorner(app(), developer_page(app().system()));
  report_action(app(), "btn_other_game");
}

void btnOther::onDraw() {
  btn::onDraw();
  // Drawn after the button so that the label lies on top, shifted from the button's position,
  // unlike the label of rate_it.
  draw_text_image(world(), spr, x + kOtherTextDx, y + kOtherTextDy, col);
}

// --------------------------------------------------------------------- links

namespace {
constexpr Color kLinkBacking = Color::rgb(0xFFF4D6);
constexpr float kLinkBackingAlpha = 0.9f, kLinkPadX = 12, kLinkStripHeight = 38;
}  // namespace

std::string_view terms_page() {
  return TINYTUNES_TERMS_URL;
}

void corner_link::onCreate() {
  btn::onCreate();
  btn_auto_align = false;
}

void corner_link::show(int slot, std::string page) {
  page_ = std::move(page);
  // The text is its image: its box is what a finger hits.
  image = text_slot(g(), static_cast<size_t>(slot));
}

void corner_link::onUser(int n) {
  if (n != kActivate) return;
  OutsideLink::fromParentCorner(app(), page_);
}

// On a cream strip of its own: the meadow's flowers behind it would swallow
// a small text.
void corner_link::onDraw() {
  if (const ImageDesc* text = world().images().get(image)) {
    const float half_w = static_cast<float>(text->width) / 2 * xscale + kLinkPadX;
    const float half_h = kLinkStripHeight / 2 * yscale;  // both strips alike
    app().platform().renderer().fillRect(x - half_w, y - half_h, x + half_w, y + half_h,
                                         kLinkBacking, kLinkBackingAlpha);
  }
  draw_text_image(world(), image, x, y, col, xscale);
}

// ---------------------------------------------------------------------- home

void btnBackParental::onCreate() {
  btn::onCreate();
  // Needed for the device's back key to act here as a press of this button.
  track_back_key = true;
  image = loadSprite(app(), "UI/transport/btn_home.png", "spr_btn_home");
}

void btnBackParental::onUser(int n) {
  if (n != kActivate) return;
  report_action(app(), "btn_home");
  room_goto_ext(app(), app().ids.rm_menu, kCrossFade, true);
}

void btnBackParental::onBackKey() {
  // Goes through the same handler as a press, so the back key is reported as "btn_home" too.
  runUser(kActivate);
}

}  // namespace tt::game
