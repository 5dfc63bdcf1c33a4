#include "game/ui/dlg.h"

#include "game/base/helpers.h"
#include "game/base/image_cache.h"
#include "game/dev/layout_mode.h"
#include "game/menus/outside_link.h"
#include "game/ui/btn_close.h"
#include "game/ui/screen_locker.h"
#include "game/ui/text_image.h"
#include "game/ui/text_table.h"

#include <string>

namespace tt::game {

namespace {

// The window of the reference view the layout rows are written for.
constexpr LayoutPos kReferenceCentre = {512, 287.5f};

struct ImageFile {
  std::string_view path, name;  // included file, and the cache name it loads under
};
constexpr ImageFile kWindowImage = {"UI/dlg/spr_base_dlg7_7.png", "spr_base_dlg7_7"};
constexpr ImageFile kButtonImage = {"UI/dlg/btn_dlg.png", "spr_btn_dlg"};
constexpr ImageFile kLongButton = {"UI/dlg/btn_l_size.png", "spr_btn_long"};
constexpr ImageFile kNoInetPic = {"UI/dlg/spr_dlg5_6.png", "no_inet"};
constexpr ImageFile kRatePic = {"UI/dlg/spr_pic_dlg7_7.png", "spr_dlg_pic"};

struct ButtonPart {
  int ind = -1;             // -1: no button
  bool long_image = false;  // else the button type's own image
  int slot = -1;
  std::string_view action;  // a registered routine
};
struct DialogKind {
  std::string_view name;
  std::array<ButtonPart, 2> buttons;
  int text_ind, text_slot;  // slot -1: the text of text_key, made for the dialog
  int pic_ind;              // -1: no picture
  ImageFile pic;
  std::string_view text_key = {};
};
constexpr ButtonPart kMelodyOk = {3, true, kSlotOk, "dialog_ok"};
constexpr std::array<DialogKind, 7> kKinds = {{
    {"no_inet", {{{3, true, kSlotOk, "dialog_ok"}, {}}}, 2, kSlotNoInternet, 1, kNoInetPic},
    {"exit", {{{2, true, kSlotOk, "yes_exit"}, {}}}, 1, kSlotExit, -1, {}},
    {"rate_us",
     {{{0, false, kSlotRateUs, "rate_app"}, {1, true, kSlotLeaveFeedback, "send_feedback"}}},
     0,
     kSlotLikeGame,
     0,
     kRatePic},
    {"melody_kept", {{kMelodyOk, {}}}, 1, -1, -1, {}, "melody_kept"},
    {"melody_none", {{kMelodyOk, {}}}, 1, -1, -1, {}, "melody_none"},
    {"melody_no_room", {{kMelodyOk, {}}}, 1, -1, -1, {}, "melody_no_room"},
    {"melody_no_folder", {{kMelodyOk, {}}}, 1, -1, -1, {}, "melody_no_folder"},
}};
// How a dialog's own text is made.
constexpr int kOwnTextSize = 32, kOwnTextWidth = 500;

// The detail line: below the kind's text, smaller, wrapped to the window.
constexpr float kDetailDrop = 90;
constexpr int kDetailSize = 24;
constexpr int kDetailWidth = 620;

// Matches the exact name; the pointer refers to the constant table and stays valid for the whole
// run.
const DialogKind* findKind(std::string_view name) {
  for (const DialogKind& k : kKinds)
    if (k.name == name) return &k;
  return nullptr;
}

// A kind no table lists: said once, and nothing is opened.
const DialogKind* knownKind(App& app, std::string_view name) {
  const DialogKind* kind = findKind(name);
  if (!kind) dlog(app, "dlg: no dialog of kind \"" + std::string(name) + "\"");
  return kind;
}

ImageId textSlot(const App& app, int slot) {
  const auto& table = app.g.spr_text;
  // A negative slot, or one past the end of the table, yields kNoImage instead of reading outside
  // it.
  return slot >= 0 && static_cast<size_t>(slot) < table.size() ? table[static_cast<size_t>(slot)]
                                                               : kNoImage;
}

// Where a layout row lands for a window at (wx, wy).
LayoutPos placed(LayoutPos p, const dlg& window) {
  // Shifts a row by the window's offset from the reference centre: row (512, 441.5) for a window
  // at (600, 300) lands at (600, 454). kDialogScale plays no part in it.
  return {p.x + window.x - kReferenceCentre.x, p.y + window.y - kReferenceCentre.y};
}

template <class T>
T* createPart(App& app, LayoutPos at, int depth) {
  return app.world.create<T>(at.x, at.y, depth);
}

void destroyAll(World& world, TypeId type) {
  world.forEach(type, [](Entity& e) { e.destroy(); });
}

// Every dialog window and part but `keep`.
void destroyDialogs(World& world, EntityId keep) {
  // `keep` spares a window but not its parts, which suits onCreate: the new window has none yet.
  const TypeRegistry& types = world.types();
  world.forEach(types.idOf<dlg>(), [&](Entity& e) {
    if (e.id() != keep) e.destroy();
  });
  // These go by type and not by owner, so a locker or close button put up by something other than
  // a dialog is removed too.
  for (TypeId t : {types.idOf<screen_locker>(), types.idOf<btn_close>(), types.idOf<dlg_btn>(),
                   types.idOf<dlg_text>(), types.idOf<dlg_pic>()})
    destroyAll(world, t);
}

}  // namespace

// Asks silently, unlike knownKind, which writes a debug line for an unknown name.
bool is_dialog_kind(std::string_view name) {
  return findKind(name) != nullptr;
}

void dlg::onCreate() {
  track_back_key = true;
  image = loadSprite(app(), kWindowImage.path, kWindowImage.name);
  xscale = yscale = kDialogScale;
  // Set here as well, so a window created directly at another depth still gets it; get_dialog
  // derives the parts' depths from this value.
  depth = kDialogDepth;
  destroyDialogs(world(), id());
  name.clear();
  created_frame_ = world().frameNumber();
  timer[kDialogBuildTimer] = 1;
}

// A window made before the timer pass of a frame (by a press or the back
// key) would see its timer run out in that same frame: the build waits for
// the next one, so the creator's whole frame is its own.
void dlg::onTimer(int n) {
  if (n != kDialogBuildTimer) return;
  if (world().frameNumber() == created_frame_) {
    timer[kDialogBuildTimer] = 1;
    return;
  }
  runUser(kDialogBuild);
}

void dlg::onUser(int n) {
  if (n == kDialogClose) {
    // No window is spared, this one included.
    destroyDialogs(world(), kNoEntity);
    return;
  }
  if (n != kDialogBuild || inited) return;
  // Marked before building, so a further kDialogBuild cannot make a second set of parts.
  inited = true;
  // An unknown kind ends the window before a locker exists, so nothing is left covering the
  // screen.
  if (!get_dialog(*this, name)) {
    destroy();
    return;
  }
  App& a = app();
  auto* locker = a.world.create<screen_locker>(0, 0, kDialogLockerDepth);
  // The callback names the window by id and handler number, so the locker holds no pointer to it.
  locker->owner = {id(), kDialogClose};
  scr = locker->id();
  // The close button is measured from the window's box and not from a layout row, so it follows
  // the window's right and top edges.
  const Box box = bbox();
  auto* close =
      a.world.create<btn_close>(box.right - kCloseInset, box.top + kCloseDrop, kDialogCloseDepth);
  close->owner = {id(), kDialogClose};
  close->image = loadSprite(a, "UI/dlg/btn_close.png", "spr_btn_close");
  ist = close->id();
}

void dlg::onBackKey() {
  runUser(kDialogClose);
}

void dlg_btn::onCreate() {
  btn::onCreate();
  // get_dialog has already placed the button relative to its window; aligning it at screen start
  // could move it away.
  btn_auto_align = false;
  image = loadSprite(app(), kButtonImage.path, kButtonImage.name);
}

namespace {
constexpr Color kDevModeGreen = Color::rgb(0x008000);

LayoutTable tableOf(bool text) {
  return text ? LayoutTable::kTexts : LayoutTable::kPictures;
}
}  // namespace

// In the layout mode a press only grabs: no sound, squeeze or activation.
void dlg_btn::onPress() {
  dev_grab(*this, *this, mt_mouse_x, mt_mouse_y);
  if (!dev_mode) btn::onPress();
}

void dlg_btn::onGlobalRelease() {
  md = false;
}

void dlg_btn::onFrame() {
  btn::onFrame();
  dev_drag(*this, *this, mt_mouse_x, mt_mouse_y, true);
}

void dlg_btn::onTab() {
  dev_tab(app(), *this);
}

void dlg_btn::onHome() {
  if (layout_mode_available(app())) save_layout_row(app(), LayoutTable::kButtons, ind, x, y);
}

void dlg_free_part::onPress() {
  dev_grab(*this, *this, mt_mouse_x, mt_mouse_y);
}

void dlg_free_part::onGlobalRelease() {
  md = false;
}

void dlg_free_part::onFrame() {
  dev_drag(*this, *this, mt_mouse_x, mt_mouse_y, false);
}

void dlg_free_part::onTab() {
  dev_tab(app(), *this);
}

void dlg_free_part::onHome() {
  // isText() picks the table and `ind` the row within it that is saved.
  if (layout_mode_available(app())) save_layout_row(app(), tableOf(isText()), ind, x, y);
}

void dlg_free_part::onDraw() {
  drawSelf();
  dev_draw_centre_line(*this, *this);
}

void dlg_btn::onUser(int n) {
  // Until get_dialog fills in `use`, activating the button does nothing.
  if (n == kActivate && use != kNone) world().routines().run(use);
}

namespace {

// A text image at the entity's position with its opacity.
void drawTextImage(const Entity& e, ImageId image, float xscale, float yscale, Color tint) {
  if (!e.world().images().exists(image)) return;
  ImageDraw d;
  d.image = image;
  d.x = e.x;
  d.y = e.y;
  d.xscale = xscale;
  d.yscale = yscale;
  d.tint = tint;
  d.alpha = e.alpha;
  e.world().platform().renderer().drawImage(d);
}

}  // namespace

// The label keeps scale 1 through the squeeze.
void dlg_btn::onDraw() {
  tint = dev_mode ? kDevModeGreen : kWhite;
  btn::onDraw();
  // Drawn after the button's own image so that the label lies on top.
  drawTextImage(*this, spr, 1, 1, col);
  dev_draw_button_guides(*this);
}

// An entity leaves with its screen without its destroy handler: its own
// image goes either way.
void dlg_text::onDestroy() {
  freeOwnText();
}

void dlg_text::onScreenEnd() {
  freeOwnText();
}

void dlg_text::freeOwnText() {
  if (!owns_text) return;
  sprite_delete_safe(app(), spr_text);
  spr_text = image = kNoImage;
  owns_text = false;
}

void dlg_text::onDraw() {
  // Takes the place of the base class's drawSelf, so the text is drawn once, tinted with `col`.
  drawTextImage(*this, spr_text, xscale, yscale, col);
  dev_draw_centre_line(*this, *this);
}

bool get_dialog(dlg& window, std::string_view name) {
  App& app = window.app();
  const DialogKind* kind = knownKind(app, name);
  if (!kind) return false;
  for (const ButtonPart& b : kind->buttons) {
    const std::optional<LayoutPos> at = get_btn_pos(b.ind);
    if (!at) continue;
    auto* button = createPart<dlg_btn>(app, placed(*at, window), window.depth - 1);
    button->ind = b.ind;
    if (b.long_image) button->image = loadSprite(app, kLongButton.path, kLongButton.name);
    button->spr = textSlot(app, b.slot);
    button->use = app.world.routines().find(b.action);
  }
  if (const std::optional<LayoutPos> at = get_text_pos(kind->text_ind)) {
    auto* text = createPart<dlg_text>(app, placed(*at, window), window.depth - 2);
    text->ind = kind->text_ind;
    text->owns_text = kind->text_slot < 0;
    text->spr_text = text->image =
        text->owns_text
            ? own_text_image(app, {-1, kind->text_key, {}, kOwnTextSize, kOwnTextWidth, 0})
            : textSlot(app, kind->text_slot);
    text->col = kLabelBrown;
    if (!window.detail.empty()) {
      LayoutPos below = placed(*at, window);
      below.y += kDetailDrop;
      auto* line = createPart<dlg_text>(app, below, window.depth - 2);
      line->spr_text = line->image =
          _text_to_sprite(screen_text_maker(app.world), window.detail, kDetailSize,
                          kInterfaceTextStyle, kDetailWidth);
      line->owns_text = true;
      line->col = kLabelBrown;
    }
  }
  if (const std::optional<LayoutPos> at = get_pic_pos(kind->pic_ind)) {
    auto* pic = createPart<dlg_pic>(app, placed(*at, window), window.depth - 3);
    pic->ind = kind->pic_ind;
    pic->image = loadSprite(app, kind->pic.path, kind->pic.name);
  }
  return true;
}

dlg* open_dialog(App& app, std::string_view kind, std::string_view detail) {
  if (!knownKind(app, kind)) return nullptr;
  const auto [cx, cy] = screen_centre(app);
  auto* window = app.world.create<dlg>(cx, cy, kDialogDepth);
  if (window) {
    window->name = kind;
    window->detail = detail;
  }
  return window;
}

void dialog_ok(App& app) {
  app.world.forEachOf<dlg>([](dlg& d) { d.runUser(kDialogClose); });
}

std::string_view support_mail() {
  return TINYTUNES_SUPPORT_MAIL;
}

// The gate cannot open over a dialog, so the dialog closes first; the app
// controller, which outlives it, is the gate's caller.
void send_feedback(App& app) {
  dialog_ok(app);
  // The gate's caller is the app controller, which outlives the dialog; it
  // is built above the rooms, so it is found by its registered name.
  if (Entity* caller = app.world.first(app.world.types().find("appController")))
    OutsideLink::behindGate(app, *caller, "mailto:" + std::string(support_mail()));
}

}  // namespace tt::game
