/*
 * Asks the player for a birth year before the menu opens and hands the resulting age to the ads
 * service. A press on the window's year field opens the picker; its OK button writes the age into
 * the window and clears start, and from then on Confirm sends the age, resumes the audio and
 * leaves for the menu. While start is set, Confirm opens the picker instead. The parts hold each
 * other's entity ids and look them up at each use, so one that is gone is skipped. Text images
 * belong to the entity that made or was given them and are freed in onScreenEnd, which onDestroy
 * runs again.
 */
#include "game/age/age_input.h"

#include "game/age/age_input_controller.h"
#include "game/age/age_texts.h"
#include "game/base/helpers.h"
#include "game/base/image_cache.h"
#include "game/base/view.h"
#include "game/menus/outside_link.h"
#include "game/services/analytics.h"
#include "game/ui/btn.h"
#include "game/ui/text_image.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <string>

namespace tt::game {

namespace {

// In the house's colours, as every other dialog: brown texts and lines on
// white, the picker a warm cream card with its rows away from the centre
// faded towards it.
constexpr Color kInk = kLabelBrown;
constexpr Color kRowFaded = Color::rgb(0xB99A82);
constexpr Color kPickerButtonInk = kLabelBrown;
constexpr Color kPickerPanelTint = Color::rgb(0xFFEBC8);

// Text sizes and styles of _text_to_sprite.
struct TextLook {
  int size, style, width;
};
constexpr TextLook kMessageLook = {30, 6, 800};
// The message shrinks (by 2) until it fits the panel's cream band above the
// year field: four lines of German do not at 30.
constexpr int kMessageMaxHeight = 126;
constexpr TextLook kConfirmLook = {30, 6, 300};
// Wide enough for one line in every language: a second would leave the top
// edge.
constexpr TextLook kLinkLook = {20, 22, 600};
constexpr TextLook kYearLook = {60, 5, 300};
constexpr TextLook kOkLook = {30, 5, 300};
constexpr TextLook kCancelLook = {30, 4, 300};
// OK and Cancel each keep to their half of the picker's button strip: from
// 45 pixels beyond the button's centre to just short of the strip's middle
// line ("Abbrechen" and "D'accord" at 30 would cross it), on one line.
constexpr int kPickerButtonTextWidth = 120, kPickerButtonTextHeight = 44;
constexpr TextLook kAgeFont = {48, 6, 0};

constexpr std::string_view kPlaceholderYear = "----";

struct ImageFile {
  std::string_view path, name;
};
constexpr ImageFile kPanel = {"UI/age/spr_age_panel.png", "spr_age_panel"};
constexpr ImageFile kSelect = {"UI/age/spr_age_select.png", "spr_age_select"};
constexpr ImageFile kFrame = {"UI/age/spr_age_frame.png", "spr_age_frame"};
constexpr ImageFile kConfirmImage = {"UI/age/btn_age_confirm.png", "btn_age_confirm"};

// Window layout, relative to its centre.
constexpr float kConfirmDrop = 140;
constexpr float kMessageRise = 153;  // the middle of the panel's band
constexpr float kFieldLineLeft = 80, kFieldLineRight = 78;
constexpr float kFieldLineTop = 51, kFieldLineBottom = 50, kFieldLineWidth = 5;
constexpr float kBlinkStep = 0.2f;
constexpr float kLinkInset = 20;  // from the view's left and top edges
// Picker layout, relative to its centre.
constexpr float kYearRise = 180;
constexpr float kPickerButtonDx = 85, kPickerButtonDrop = 155;
constexpr float kButtonTextInset = 45, kButtonTextRise = 2;
constexpr float kButtonHitW = 80, kButtonHitH = 40;
constexpr float kCutLeft = 90, kCutTop = 75, kCutRight = 90, kCutBottom = 105, kCutEdge = 20;
constexpr float kSlotLineLeft = 70, kSlotLineRight = 68;
constexpr float kSlotLineTop = 41, kSlotLineBottom = 40, kSlotLineWidth = 4;
constexpr int kRowsAround = 2;  // rows drawn above and below the centre row
constexpr float kPanelW = 900, kPanelH = 500;

// The parameters are looked up once at namespace scope, without an app or a renderer object, and
// reused in every draw of the picker.
const ShaderParam kCutoutLeft = Renderer::shaderParam(kCutoutShader, "left");
const ShaderParam kCutoutTop = Renderer::shaderParam(kCutoutShader, "top");
const ShaderParam kCutoutRight = Renderer::shaderParam(kCutoutShader, "right");
const ShaderParam kCutoutBottom = Renderer::shaderParam(kCutoutShader, "bottom");
const ShaderParam kCutoutEdge = Renderer::shaderParam(kCutoutShader, "edge");

TextImageMaker maker(App& app) {
  return screen_text_maker(app.world);
}

ImageId render(App& app, std::string_view text, TextLook look) {
  return _text_to_sprite(maker(app), text, look.size, look.style, look.width);
}

AgeTexts texts(const App& app) {
  return age_texts(app.g.current_mod);
}

void draw(const Entity& e, ImageId image, float x, float y, Color tint, float alpha = 1,
          float scale = 1) {
  // An image the store does not hold is skipped, so callers may pass an id that was never made or
  // is already freed.
  if (!e.world().images().exists(image)) return;
  ImageDraw d;
  d.image = image;
  d.x = x;
  d.y = y;
  d.xscale = d.yscale = scale;
  d.tint = tint;
  d.alpha = alpha;
  e.world().platform().renderer().drawImage(d);
}

// hw and hh are half sizes and the edges count as inside: a panel of 900 by 500 is tested with 450
// and 250.
bool inBox(float px, float py, float cx, float cy, float hw, float hh) {
  return px >= cx - hw && px <= cx + hw && py >= cy - hh && py <= cy + hh;
}

void destroyEntity(World& world, EntityId id) {
  if (Entity* e = world.get(id)) e->destroy();
}

template <class T>
T* createNear(App& app, const Entity& owner, float x, float y, int steps) {
  // Depth counts down from the owner: with the window at -1, Confirm and the link get -2, the
  // picker -3 and the picker's own buttons -4. The picker has to keep its two steps to stay clear
  // of Confirm's depth.
  return app.world.create<T>(x, y, owner.depth - steps);
}

}  // namespace

int age_year(int year, int age) {
  // Only calendar years count: in 2024 an age of 10 gives 2014, whether or not the birthday has
  // passed.
  return year - age;
}

int current_year(const App& app) {
  using namespace std::chrono;
  // The clock's fraction of a second is cut off and the rest read as seconds since 1970, with no
  // time zone applied here.
  const auto secs = sys_seconds(seconds(static_cast<long long>(app.platform().now().seconds)));
  return static_cast<int>(year_month_day(floor<days>(secs)).year());
}

std::string_view privacy_policy_url(SystemKind system) {
  return system == SystemKind::kIos ? TINYTUNES_PRIVACY_URL_IOS : TINYTUNES_PRIVACY_URL;
}

void age_input_screen_created(App& app) {
  // The view has to be set up first, because the window's onCreate places the link from view.x and
  // view.y.
  setup_view(app);
  app.world.create<age_input_window>(kAgeWindowX, kAgeWindowY, -1);
}

// --- the window ---

void age_input_window::onCreate() {
  App& a = app();
  // The audio stays paused while the question is open; confirm() resumes it.
  a.platform().audio().pauseAll();
  dlog(a, "AGE WINDOW");
  send_event(a, {"ads_counter", "age_gate", "age_request"});
  const AgeTexts t = texts(a);
  message_ = zet_resize(maker(a), kMessageLook.size, t.message, kMessageLook.style,
                        kMessageLook.width, kMessageMaxHeight);
  const int year = current_year(a);
  // One label per age, both ends included, so the index is the age itself. The array's last
  // element is kept for the placeholder and must lie beyond kOldestAge, or the placeholder would
  // replace the oldest age's year.
  for (int age_row = 0; age_row <= AgeListPhysics::kOldestAge; ++age_row)
    labels_[static_cast<size_t>(age_row)] =
        render(a, std::to_string(age_year(year, age_row)), kAgeFont);
  labels_.back() = render(a, kPlaceholderYear, kAgeFont);

  auto* c = createNear<age_input_confirm>(a, *this, x, y + kConfirmDrop, 1);
  c->window = id();
  c->text = render(a, t.confirm, kConfirmLook);
  confirm_btn = c->id();

  auto* l = createNear<age_input_link>(a, *this, x, y, 1);
  l->link_init(t.privacy);
  // This needs the image link_init has just made. Adding the origin puts the image's left edge on
  // the inset: with an origin of 100, x is the view's left plus 120 and the edge lies at plus 20.
  if (const ImageDesc* img = a.world.images().get(l->image)) {
    l->x = a.world.view.x + kLinkInset + img->origin_x;
    l->y = a.world.view.y + kLinkInset;
    l->aligned_x = l->aligned_y = 1;  // kept in the view's top-left corner
  }
  link = l->id();
}

// Each id is reset after its image is freed, because onDestroy calls this again and must not free
// the same id twice.
void age_input_window::onScreenEnd() {
  App& a = app();
  sprite_delete_safe(a, message_);
  message_ = kNoImage;
  for (ImageId& label : labels_) {
    sprite_delete_safe(a, label);
    label = kNoImage;
  }
}

void age_input_window::onDestroy() {
  App& a = app();
  onScreenEnd();
  for (EntityId part : {list, confirm_btn, link}) destroyEntity(a.world, part);
}

// The whole panel takes the press, while onPress acts only on the smaller year field.
bool age_input_window::mtHit(float px, float py) const {
  return inBox(px, py, x, y, kPanelW / 2, kPanelH / 2);
}

void age_input_window::onPress() {
  // press stays set until the release, so one held press opens the picker once.
  if (press || !inBox(mt_mouse_x, mt_mouse_y, x, y, hit_w, hit_h)) return;
  press = true;
  openPicker();
}

void age_input_window::onGlobalRelease() {
  press = false;
}

void age_input_window::openPicker() {
  // list keeps its id after the picker is gone, so the test is whether that entity still exists,
  // not whether an id was stored.
  if (world().exists(list)) return;
  auto* picker = createNear<age_input_list>(app(), *this, x, y, 2);
  picker->window = id();
  // After a first answer the picker opens on the age already chosen; before it, the start set in
  // the picker's onCreate stands.
  if (!start) picker->age_list_set_start_year(age);
  list = picker->id();
}

void age_input_window::confirm() {
  App& a = app();
  // Without a chosen year there is no age to send, so Confirm leads to the picker and nothing
  // below runs.
  if (start) {
    openPicker();
    return;
  }
  a.platform().callService("ads", "ads_set_age", nlohmann::json::array({age}));
  send_event(a, {"ads_counter", "age_gate", "age_input", age});
  // The comparison is strict: an age equal to kChildAgeLimit is reported as not adult.
  send_event(a, {"ads_counter", "age_gate", "adult", age > kChildAgeLimit});
  a.platform().audio().resumeAll();
  // The drawing font needs no restoring: every text here is a text image.
  ScreenId menu = a.ids.rm_menu;
  // A controller in the world decides which screen follows; without one it is rm_menu.
  if (auto* c = static_cast<age_input_controller*>(
          a.world.first(a.world.types().idOf<age_input_controller>())))
    menu = c->NameRoomMenu;
  a.world.gotoScreen(menu);
  destroy();
}

ImageId age_input_window::label(std::optional<int> shown_age) const {
  // No age means the placeholder. An age outside the table gives kNoImage instead of reading past
  // the labels.
  if (!shown_age) return labels_.back();
  if (*shown_age < 0 || *shown_age > AgeListPhysics::kOldestAge) return kNoImage;
  return labels_[static_cast<size_t>(*shown_age)];
}

void age_input_window::onFrame() {
  // At 0.2 a frame a full blink takes about 31 frames (2π / 0.2), and it stops with the first
  // answer.
  if (start) blink_c += kBlinkStep;
}

void age_input_window::onDraw() {
  App& a = app();
  Renderer& r = a.platform().renderer();
  draw(*this, loadSprite(a, kPanel.path, kPanel.name), x, y, kWhite);
  r.drawLine(x - kFieldLineLeft, y - kFieldLineTop, x + kFieldLineRight, y - kFieldLineTop,
             kFieldLineWidth, kInk, 1);
  r.drawLine(x - kFieldLineLeft, y + kFieldLineBottom, x + kFieldLineRight, y + kFieldLineBottom,
             kFieldLineWidth, kInk, 1);
  // The sine is shifted into 0 to 1, so the marker fades out fully and back; once a year is chosen
  // it stays solid.
  const float select_alpha = start ? static_cast<float>(0.5 + 0.5 * std::sin(blink_c)) : 1.0f;
  draw(*this, loadSprite(a, kSelect.path, kSelect.name), x, y, kWhite, select_alpha);
  draw(*this, message_, x, y - kMessageRise, kInk);
  draw(*this, start ? label(std::nullopt) : label(age), x, y, kInk);
}

// --- the picker ---

void age_input_list::onCreate() {
  App& a = app();
  age_list_set_start_year();
  const AgeTexts t = texts(a);
  year_ = render(a, t.year, kYearLook);
  const auto fitted = [&](std::string_view text, TextLook look) {
    return zet_resize(maker(a), look.size, text, look.style, kPickerButtonTextWidth,
                      kPickerButtonTextHeight);
  };
  const ImageId ok = fitted(t.ok, kOkLook);
  const ImageId cancel = fitted(t.cancel, kCancelLook);
  // OK is aligned by its end and Cancel by its start, so both grow towards the middle from their
  // outer edge. OK's text ends 85 + 45 = 130 right of the picker's centre and, at most 120 wide,
  // starts no closer than 10.
  center_text_image(a.world.images(), ok, InkAlign::kEnd, InkAlign::kCentre);
  center_text_image(a.world.images(), cancel, InkAlign::kStart, InkAlign::kCentre);
  const std::array<std::pair<int, ImageId>, 2> buttons = {
      {{kAgeListCancel, cancel}, {kAgeListOk, ok}}};
  for (const auto& [kind, text] : buttons) {
    const float dx = kind == kAgeListOk ? kPickerButtonDx : -kPickerButtonDx;
    auto* b = createNear<age_input_btn>(a, *this, x + dx, y + kPickerButtonDrop, 1);
    // kind serves twice: it tells the picker's buttons apart, and onDraw computes the text's side
    // from it.
    b->picker = {id(), kind};
    b->text = text;
    (kind == kAgeListOk ? btn_ok : btn_cancel) = b->id();
  }
}

void age_input_list::age_list_set_start_year(std::optional<int> start_age) {
  ph.setStart(start_age);
  // In the picker, age is the row at the centre, not an age in years; ph.ageOfRow turns one into
  // the other.
  age = ph.row();
}

void age_input_list::onScreenEnd() {
  sprite_delete_safe(app(), year_);
  year_ = kNoImage;
}

void age_input_list::onDestroy() {
  onScreenEnd();
  destroyEntity(world(), btn_cancel);
  destroyEntity(world(), btn_ok);
}

// The picker covers its whole panel, so nothing behind it takes a press;
// only presses in the drag area move the rows.
bool age_input_list::mtHit(float px, float py) const {
  return inBox(px, py, x, y, kPanelW / 2, kPanelH / 2);
}

bool age_input_list::inDragArea(float px, float py) const {
  return inBox(px, py, x, y, hit_w, drag_h);
}

void age_input_list::onPress() {
  // A drag already under way keeps its starting point; a second press does not restart it.
  if (ph.md || !inDragArea(mt_mouse_x, mt_mouse_y)) return;
  ph.press(mt_mouse_x, mt_mouse_y);
}

void age_input_list::onFrame() {
  ph.frame(mt_mouse_x, mt_mouse_y);
  age = ph.row();
}

void age_input_list::onGlobalRelease() {
  ph.release(mt_mouse_y, y);
}

void age_input_list::onUser(int n) {
  // Cancel leaves the window's age and start as they were.
  if (n == kAgeListCancel) {
    destroy();
    return;
  }
  if (n != kAgeListOk) return;
  age = ph.row();
  // OK is ignored, and the picker stays open, while the rows are dragged or still moving or the
  // placeholder is at the centre, so only a settled year is taken.
  if (ph.md || ph.moving() || ph.onPlaceholder()) return;
  if (auto* w = world().get<age_input_window>(window)) {
    w->age = ph.ageOfRow(age);
    // Clearing start switches the window from placeholder and blinking to the year, and lets its
    // confirm() go through.
    w->start = false;
  }
  destroy();
}

void age_input_list::onDraw() {
  App& a = app();
  Renderer& r = a.platform().renderer();
  draw(*this, loadSprite(a, kPanel.path, kPanel.name), x, y, kPickerPanelTint);
  draw(*this, loadSprite(a, kFrame.path, kFrame.name), x, y, kWhite);
  draw(*this, year_, x, y - kYearRise, kInk);
  const auto* w = world().get<age_input_window>(window);
  // The year labels belong to the window, so without it no rows can be drawn.
  if (w) {
    r.setShader(kCutoutShader);
    r.setShaderParam(kCutoutLeft, x - kCutLeft);
    r.setShaderParam(kCutoutTop, y - kCutTop);
    r.setShaderParam(kCutoutRight, x + kCutRight);
    r.setShaderParam(kCutoutBottom, y + kCutBottom);
    r.setShaderParam(kCutoutEdge, kCutEdge);
    // Up to five rows are drawn, clamped to the list: row 10 at the centre gives 8 to 12, row 0
    // gives 0 to 2.
    for (int row = std::max(age - kRowsAround, 0);
         row <= std::min(age + kRowsAround, ph.total_years); ++row) {
      // The placeholder takes up a row only while first_choose is set; otherwise that row shows an
      // age like its neighbours.
      const bool placeholder = ph.first_choose && row == AgeListPhysics::kPlaceholderRow;
      const ImageId shown = w->label(placeholder ? std::nullopt : std::optional(ph.ageOfRow(row)));
      // offset is the scroll distance in pixels: a row is centred when offset equals row * kSpace.
      // It is not rounded to a row, so the years glide during a drag.
      const auto row_y = static_cast<float>(y + row * AgeListPhysics::kSpace - ph.offset);
      draw(*this, shown, x, row_y, row == age ? kInk : kRowFaded);
    }
    // The cutout must end here, or the slot lines below would be drawn through it too.
    r.setShader(kNone);
  }
  r.drawLine(x - kSlotLineLeft, y - kSlotLineTop, x + kSlotLineRight, y - kSlotLineTop,
             kSlotLineWidth, kInk, 1);
  r.drawLine(x - kSlotLineLeft, y + kSlotLineBottom, x + kSlotLineRight, y + kSlotLineBottom,
             kSlotLineWidth, kInk, 1);
}

// --- the picker's buttons ---

void age_input_btn::onCreate() {
  // The button takes no press until the timer fires, so a tap straight after the picker opens
  // cannot hit OK or Cancel.
  mt_enable = false;
  timer[kAgeButtonEnableTimer] = kAgeButtonEnableFrames;
}

void age_input_btn::onTimer(int n) {
  if (n == kAgeButtonEnableTimer) mt_enable = true;
}

void age_input_btn::onScreenEnd() {
  sprite_delete_safe(app(), text);
  text = kNoImage;
}

void age_input_btn::onDestroy() {
  onScreenEnd();
}

bool age_input_btn::mtHit(float px, float py) const {
  return inBox(px, py, x, y, kButtonHitW, kButtonHitH);
}

void age_input_btn::onPress() {
  if (held) return;
  held = true;
  picker.run(world());
}

void age_input_btn::onGlobalRelease() {
  held = false;
}

void age_input_btn::onDraw() {
  // Handler 0 puts the text 45 left of the button's centre and handler 1 puts it 45 right (-45 +
  // 90), matching the alignment set in the picker's onCreate.
  const float tx = x - kButtonTextInset + 2 * kButtonTextInset * static_cast<float>(picker.handler);
  draw(*this, text, tx, y - kButtonTextRise, kPickerButtonInk, alpha, xscale);
}

// --- Confirm ---

void age_input_confirm::onCreate() {
  image = loadSprite(app(), kConfirmImage.path, kConfirmImage.name);
}

void age_input_confirm::onScreenEnd() {
  sprite_delete_safe(app(), text);
  text = kNoImage;
}

void age_input_confirm::onDestroy() {
  // onPress disables the buttons for the length of the squeeze; if this one is destroyed before it
  // ends, they must still be enabled again.
  set_buttons_enabled(world(), true);
  onScreenEnd();
}

// The base button's squeeze, without its click.
void age_input_confirm::onPress() {
  if (btn_frozen) return;
  // btn_pos is 0 at rest, so the first step of 0.1 also marks the squeeze as running for onFrame.
  if (btn_pos == 0) {
    btn_pos = 0.1;
    btn_start_scale = xscale;
    btn_end_scale = xscale * kSqueezeScale;
    btn_frozen = true;
  }
  set_buttons_enabled(world(), false);
}

void age_input_confirm::onFrame() {
  if (btn_pos == 0) return;
  if (!squeeze_step(btn_pos, 0.1, btn_start_scale, btn_end_scale, *this)) return;
  // The state is reset and the buttons enabled before the action runs, because the action can
  // destroy the window and this button with it.
  btn_pos = 0;
  set_buttons_enabled(world(), true);
  btn_frozen = false;
  runUser(kActivate);
}

void age_input_confirm::onUser(int n) {
  if (n != kActivate) return;
  if (auto* w = world().get<age_input_window>(window)) w->confirm();
}

void age_input_confirm::onDraw() {
  drawSelf();
  draw(*this, text, x, y, kInk, alpha, xscale);
}

// --- the privacy link ---

void age_input_link::onCreate() {
  url = privacy_policy_url(app().system());
}

void age_input_link::link_init(std::string_view text) {
  // Freeing the earlier image first lets the text be set again without leaking it.
  sprite_delete_safe(app(), image);
  image = render(app(), text, kLinkLook);
}

void age_input_link::onScreenEnd() {
  sprite_delete_safe(app(), image);
  image = kNoImage;
}

void age_input_link::onDestroy() {
  onScreenEnd();
}

void age_input_link::onPress() {
  // held lasts until the release, so one press counts and opens the link once.
  if (held) return;
  held = true;
  send_event(app(), {"ads_counter", "age_gate", "policy_link"});
  OutsideLink::behindGate(app(), *this, std::string(url));
}

void age_input_link::onGlobalRelease() {
  held = false;
}

void age_input_link::onDraw() {
  draw(*this, image, x, y, col, alpha);
}

}  // namespace tt::game
