#include "game/lang/lang_control.h"

#include "game/base/helpers.h"
#include "game/base/image_cache.h"
#include "game/base/navigation.h"
#include "game/base/settings.h"
#include "game/base/view.h"
#include "game/lang/lang_events.h"
#include "game/lang/loc_data.h"
#include "game/lang/pack_service.h"
#include "game/ui/dlg.h"
#include "game/ui/text_image.h"

#include <algorithm>
#include <cmath>

namespace tt::game {

namespace {

constexpr int kCrossFade = 0;
constexpr std::string_view kNoInet = "no_inet";
constexpr std::string_view kListedFolder = "./sound/";

bool listed(const std::vector<std::string>& list, std::string_view code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

// A reported byte count as a number; anything else counts as 0.
double bytes(const nlohmann::json& value) {
  // The type is checked first because get<double>() throws on a string or null.
  return value.is_number() ? value.get<double>() : 0.0;
}

}  // namespace

void lang_screen_created(App& app) {
  setup_view(app);
  report_lang_enter(app);
}

void lang_control::onCreate() {
  App& a = app();
  pending_loc.clear();
  dl_size = 100;
  dl = 0;
  load = false;
  lang_list = list_packs(a, kListedFolder);
  // Loaded before the tiles are built, so each tile keeps their handles.
  loadSprite(a, "lang/spr_no_wifi.png", "wifi");
  loadSprite(a, "lang/spr_check.png", "spr_sel");
  loadSprite(a, "lang/spr_download.png", "spr_download");
  bar_ = loadSprite(a, "lang/progress_full.png", "spr_bar");
  bar_end_ = loadSprite(a, "lang/progress_end.png", "spr_bar_end");
  back_ = loadSprite(a, "lang/progress_empty.png", "spr_back");
  runUser(kBuildTiles);
  timer[kNetPollTimer] = kNetPollFrames;
}

void lang_control::onUser(int n) {
  if (n == kBuildTiles) buildTiles();
}

void lang_control::clearTiles() {
  world().forEach(world().types().idOf<btn_lang>(), [](Entity& e) { e.destroy(); });
}

// Current language first; then the languages usable at once (ready, English,
// or start-up's automatic one); then those still to download, each in the
// service's order.
void lang_control::buildTiles() {
  App& a = app();
  const bool net = a.platform().online();
  // Added to the member list itself, so a rebuild after an error finds it there and adds no second
  // one.
  if (!listed(lang_list, "en")) lang_list.emplace_back("en");
  const std::string& current = g().current_mod;
  const std::string loc_lang = getText(g().setting, "loc_lang", "XX");
  const auto usable = [&](const std::string& code) {
    // The order matters for cost: English and the automatic language are accepted without a call
    // to the service, the others take one pack_check each per build.
    return code == "en" || code == loc_lang || pack_ready(a, code);
  };
  struct Tile {
    std::string code;
    bool usable;
  };
  // The current language gets its tile even when the service did not list it; the loop below skips
  // it so that it appears once.
  std::vector<Tile> order = {{current, usable(current)}};
  std::vector<Tile> later;
  for (const std::string& code : lang_list) {
    if (code == current) continue;
    const bool now = usable(code);
    (now ? order : later).push_back({code, now});
  }
  order.insert(order.end(), later.begin(), later.end());

  clearTiles();
  for (size_t i = 0; i < order.size(); ++i) {
    // Index 7 gives column 1 and row 2, so that tile stands at x = 145 + 245 = 390, y = 170 + 2 *
    // 90 = 350.
    const auto column = static_cast<float>(i / kTilesPerColumn);
    const auto row = static_cast<float>(i % kTilesPerColumn);
    auto* tile = world().create<btn_lang>(kTileX0 + column * kTileColumnPitch,
                                          kTileY0 + row * kTileRowPitch, -1);
    tile->ctrl = id();
    tile->online = net;
    tile->sel = order[i].code == current;
    tile->download = !order[i].usable;
    // Moves the code out of the list entry, so it has to come after the comparison for `sel`.
    tile->setLocale(std::move(order[i].code));
  }
}

void lang_control::onTimer(int n) {
  if (n != kNetPollTimer) return;
  const bool net = app().platform().online();
  // Only the flag changes; which packs still need a download is decided again at the next build,
  // not here.
  world().forEach(world().types().idOf<btn_lang>(),
                  [net](Entity& e) { static_cast<btn_lang&>(e).online = net; });
  // The timer runs once per setting, so it is set again for the next poll.
  timer[kNetPollTimer] = kNetPollFrames;
}

void lang_control::onNotify(const nlohmann::json& note) {
  if (text_member(note, "service") != kPackService) return;
  const std::string_view status = text_member(note, "status");
  if (status == "download") {
    dl_size = note.value("total_size", nlohmann::json());
    dl = note.value("downloaded_size", nlohmann::json());
    showStatus();
  } else if (status == "list") {
    // The list came after the screen had asked (a slow network): the tiles
    // follow it at once, unless a download has taken their place.
    if (load) return;
    lang_list = list_packs(app(), kListedFolder);
    runUser(kBuildTiles);
  } else if (status == "error") {
    onError();
  } else if (status == "complete") {
    onComplete();
  }
}

void lang_control::onError() {
  dl = 0;
  load = false;
  showStatus();
  runUser(kBuildTiles);
  open_dialog(app(), kNoInet);
}

void lang_control::onComplete() {
  App& a = app();
  if (g().auto_lang) report_lang_auto(a);
  report_lang_success(a, pending_loc);
  // A completion can also belong to the download begun at start-up. It is reported above, but it
  // neither switches the language nor leaves the screen.
  if (!load) return;
  // Set before the save and before the menu opens, because the menu's language button picks its
  // flag from current_mod when it is created.
  g().current_mod = pending_loc;
  save_settings(a);
  dl = 0;
  load = false;
  room_goto_ext(a, a.ids.rm_menu, kCrossFade, true);
}

double lang_control::fill() const {
  const double total = bytes(dl_size);
  // Written as a negation so that NaN is refused along with 0 and negative totals. With a total of
  // 200, 50 bytes give 0.25 and 250 bytes are clamped to 1.
  if (!(total > 0) || !std::isfinite(total)) return 0;
  const double share = bytes(dl) / total;
  return std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
}

void lang_control::showStatus() {
  App& a = app();
  const int percent = static_cast<int>(std::floor(fill() * 100));
  // A download reports every few kilobytes: the line is laid out again only
  // when what it says changes.
  if (load && status_ != kNoImage && percent == status_percent_) return;
  sprite_delete_safe(a, status_);
  status_ = kNoImage;
  if (!load) return;
  status_percent_ = percent;
  const LocData& data = shippedLocData();
  std::string text(data.text(g().current_mod, "downloading"));
  text += ": ";
  text += data.text(pending_loc, "language_name");
  text += " ";
  text += std::to_string(percent);
  text += "%";
  status_ = zet_resize(screen_text_maker(world()), kStatusSize, text, kInterfaceTextStyle,
                       kStatusWidth, kStatusHeight);
}

// The line is its own: freed by destroy or with the screen (which runs no
// destroy handler).
void lang_control::onDestroy() {
  onScreenEnd();
}

void lang_control::onScreenEnd() {
  sprite_delete_safe(app(), status_);
  status_ = kNoImage;
}

namespace {

// One image drawn with its origin at (x, y), shown only between `from` and
// `to` across and over `h` from `top` down.
void drawCut(Renderer& r, ImageId image, int frame, float x, float y, float from, float to,
             float top, float h) {
  static const ShaderParam kLeft = Renderer::shaderParam(kCutoutShader, "left");
  static const ShaderParam kTop = Renderer::shaderParam(kCutoutShader, "top");
  static const ShaderParam kRight = Renderer::shaderParam(kCutoutShader, "right");
  static const ShaderParam kBottom = Renderer::shaderParam(kCutoutShader, "bottom");
  static const ShaderParam kEdge = Renderer::shaderParam(kCutoutShader, "edge");
  r.setShader(kCutoutShader);
  r.setShaderParam(kLeft, from);
  r.setShaderParam(kTop, top);
  r.setShaderParam(kRight, to);
  r.setShaderParam(kBottom, top + h);
  r.setShaderParam(kEdge, 0);
  ImageDraw d;
  d.image = image;
  d.frame = frame;
  d.x = x;
  d.y = y;
  r.drawImage(d);
  r.setShader(kNone);
}

}  // namespace

void lang_control::onDraw() {
  if (!load) return;
  App& a = app();
  Renderer& r = a.platform().renderer();
  draw_text_image(world(), status_, kBarX, kBarY - kStatusRise, kLabelBrown);
  const ImageStore& images = world().images();
  const ImageDesc* back_desc = images.get(back_);
  const ImageDesc* bar_desc = images.get(bar_);
  if (back_desc) {
    ImageDraw d;
    d.image = back_;
    d.x = kBarX;
    d.y = kBarY;
    r.drawImage(d);
  }
  const ImageDesc* end_desc = images.get(bar_end_);
  if (!back_desc || !bar_desc || !end_desc || end_desc->frames < 1) return;
  const auto bar_w = static_cast<float>(bar_desc->width);
  const auto bar_h = static_cast<float>(bar_desc->height);
  const float left = kBarX - bar_w / 2;
  const float top = kBarY - bar_h / 2 + kBarFillDrop;
  // The pill is the share of its full length long (in whole units, so the
  // end's stripes meet the fill's): from the first percent on it shows.
  const float length = std::round(static_cast<float>((bar_w - 2 * kBarFillInset) * fill()));
  if (length <= 0) return;
  const float pill_end = kBarFillInset + length;  // in the fill image's columns
  // The fill cut short of its end, then the round end after it; a fill
  // shorter than both ends shows half of each.
  const auto radius = static_cast<float>(end_desc->width);
  const float seam = left + pill_end - std::min(radius, length / 2);
  const float end_left = left + pill_end - radius;
  // The end's frame whose stripes continue the fill's at its left edge.
  const int frames = end_desc->frames;
  const int phase = (static_cast<int>(pill_end - radius) % frames + frames) % frames;
  drawCut(r, bar_, 0, left + bar_desc->origin_x, top + bar_desc->origin_y, left, seam, top, bar_h);
  drawCut(r, bar_end_, phase, end_left + end_desc->origin_x, top + end_desc->origin_y, seam,
          left + pill_end, top, bar_h);
}

}  // namespace tt::game
