#include "game/menus/parental_gate.h"

#include "game/base/image_cache.h"
#include "game/menus/outside_link.h"
#include "game/services/analytics.h"
#include "game/ui/btn_close.h"
#include "game/ui/dlg.h"
#include "game/ui/fit_text.h"
#include "game/ui/screen_locker.h"
#include "game/ui/text_image.h"
#include "game/ui/text_table.h"

#include <algorithm>
#include <utility>

namespace tt::game {

namespace {

constexpr int kQuestionStyle = 0;  // the default font
constexpr int kAnswerStyle = kInterfaceTextStyle;

// The gate's texts, made once and owned by their entity.
ImageId text_image(World& world, std::string_view text, int size, int style) {
  return _text_to_sprite(screen_text_maker(world), text, size, style);
}

// In place, each order equally likely.
void shuffle(std::array<int, kGateAnswers>& list, Random& random) {
  // Walks down from the last place, swapping each with one at or below it. The range includes i
  // itself, so a value may stay put; with four answers that gives 4 * 3 * 2 = 24 equally likely
  // orders.
  for (int i = kGateAnswers - 1; i > 0; --i)
    std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(random.range(0, i))]);
}

}  // namespace

GateTask make_gate_task(Random& random) {
  GateTask t;
  t.num1 = static_cast<int>(random.range(0, kGateMaxSum));
  // The second addend only gets what the first leaves: with num1 = 7 it is 0..3, so the sum cannot
  // pass 10.
  t.num2 = static_cast<int>(random.range(0, kGateMaxSum - t.num1));
  t.num3 = t.num1 + t.num2;
  t.answers[0] = t.num3;
  // n advances only when a candidate differs from the answers already placed, so duplicates are
  // drawn again. For a sum of 7, the draws 7, 2, 2, 9, 0 give 7, 2, 9, 0. The loop needs
  // kGateMaxSum + 1 to be at least kGateAnswers, or it would never end; now it picks 4 out of 11
  // values.
  for (size_t n = 1; n < t.answers.size();) {
    const int candidate = static_cast<int>(random.range(0, kGateMaxSum));
    if (std::find(t.answers.begin(), t.answers.begin() + static_cast<long>(n), candidate) ==
        t.answers.begin() + static_cast<long>(n))
      t.answers[n++] = candidate;
  }
  shuffle(t.answers, random);
  shuffle(t.answers, random);
  return t;
}

std::string gate_question(int num1, int num2) {
  return std::to_string(num1) + " + " + std::to_string(num2) + " = ?";
}

// ------------------------------------------------------------------ captcha

void captcha::onCreate() {
  mtObj::onCreate();
  track_back_key = true;
  image = loadSprite(app(), "UI/spr_dlg_base.png", "spr_frame_captcha");
  x = kGateX;
  y = kGateY;
  xscale = yscale = 1;
  depth = kGateDepth;
  spr = loadSprite(app(), "UI/spr_captcha_greybase.png", "spr_podklad");
  timer[kGateEnterTimer] = 1;
  callback = kNoCallback;
  dlg_type_ = world().types().idOf<dlg>();

  World& w = world();
  if (auto* locker = w.create<screen_locker>(0, 0, kGateLockerDepth)) {
    locker->owner = {id(), kGateFail};
    ist = locker->id();
  }
  float right = x, top = y;
  if (const ImageDesc* window = w.images().get(image)) {
    right = x + (static_cast<float>(window->width) - window->origin_x) * xscale;
    top = y - window->origin_y * yscale;
  }
  if (auto* close =
          w.create<btn_close>(right - kGateCloseInset, top + kGateCloseDrop, kGatePartDepth)) {
    close->image = loadSprite(app(), "UI/dlg/btn_close.png", "spr_btn_close");  // as on dialogs
    close->owner = {id(), kGateFail};
    istt = close->id();
  }

  const GateTask task = make_gate_task(w.random());
  num1 = task.num1;
  num2 = task.num2;
  num3 = task.num3;
  task_string = gate_question(num1, num2);
  for (size_t i = 0; i < task.answers.size(); ++i) {
    const float bx = kGateAnswerX + kGateAnswerPitch * static_cast<float>(i);
    if (auto* b = w.create<gate_answer_btn>(bx, y + kGateAnswerDy, kGatePartDepth)) {
      b->gate = id();
      b->frame = static_cast<float>(i);  // each place its own colour
      b->show(task.answers[i]);
    }
  }
  otvet = -1;

  // Made once: the window and the question stay as they are while it is open.
  question_ = text_image(w, task_string, kGateQuestionSize, kQuestionStyle);
  if (const ImageDesc* window = w.images().get(image))
    question_scale_ =
        fit_text_scale(w.platform().text(), static_cast<float>(window->width) - kGateTextMargin,
                       static_cast<float>(window->height) - kGateTextMargin, task_string,
                       kGateQuestionSize, kQuestionStyle);
}

// Whichever way the gate goes (closed, or ended with its screen), its locker
// and close button go with it.
void captcha::onDestroy() {
  onScreenEnd();
  for (const EntityId part : {ist, istt})
    if (Entity* e = world().get(part)) e->destroy();
}

// A gate still open when its screen ends goes without its destroy handler:
// its question goes here.
void captcha::onScreenEnd() {
  world().images().free(question_);
  question_ = kNoImage;
}

void captcha::onTimer(int n) {
  if (n != kGateEnterTimer) return;
  if (const Entity* caller = world().get(callback.target))
    send_event(app(), {events::kOther, "capcha", "enter", caller->typeInfo().name});
}

void captcha::onUser(int n) {
  switch (n) {
    case kGateCheck:
      runUser(otvet == num3 ? kGateSolve : kGateFail);
      break;
    case kGateSolve:
      if (address.empty()) {
        callback.run(world());
        close(true);
      } else {
        solvedForAddress();
      }
      break;
    case kGateFail:
      close(false);
      break;
    default:
      break;
  }
}

// The grown-up has answered: the report first, so that what a trace shows
// of an address always follows its solved gate; nothing opens for a caller
// that has gone.
void captcha::solvedForAddress() {
  World& w = world();
  const bool caller_lives = w.get(callback.target) != nullptr;
  const std::string url = std::move(address);
  const Callback then = callback;
  close(true);
  if (!caller_lives) return;
  OutsideLink::open(app(), url);
  then.run(w);
}

void captcha::close(bool solved) {
  World& w = world();
  const Entity* caller = w.get(callback.target);
  w.forEachOf<captcha>([](captcha& e) { e.destroy(); });
  w.forEachOf<gate_answer_btn>([](gate_answer_btn& e) { e.destroy(); });
  if (caller)
    send_event(app(), {events::kOther, "capcha", "solve_capcha", caller->typeInfo().name,
                       solved ? "1" : "0"});
}

void captcha::onDraw() {
  // A dialog that opens over the gate closes it as failed.
  if (dlg_type_ != kNone && world().count(dlg_type_) > 0) {
    runUser(kGateFail);
    return;
  }
  World& w = world();
  if (w.images().exists(image)) drawSelf();
  const float bx = x + kGateBaseDx * xscale, by = y + kGateBaseDy * yscale;
  if (w.images().exists(spr)) {
    ImageDraw base;
    base.image = spr;
    base.x = bx;
    base.y = by;
    base.xscale = base.yscale = xscale;
    w.platform().renderer().drawImage(base);
  }
  draw_text_image(w, question_, bx, by, kLabelBrown, question_scale_ * xscale);
  const std::vector<ImageId>& texts = g().spr_text;
  if (static_cast<size_t>(kSlotGateHint) < texts.size())
    draw_text_image(w, texts[kSlotGateHint], bx, y + kGateHintDy * yscale, kLabelBrown, xscale);
}

void captcha::onBackKey() {
  runUser(kGateFail);
}

// ---------------------------------------------------------- gate_answer_btn

void gate_answer_btn::onCreate() {
  btn::onCreate();
  btn_auto_align = false;
  image = loadSprite(app(), "UI/captcha/btn_answer.png", "spr_gate_answer");
}

void gate_answer_btn::onDestroy() {
  btn::onDestroy();
  onScreenEnd();
}

// Its number, also when it ends with its screen (no destroy handler then).
void gate_answer_btn::onScreenEnd() {
  world().images().free(label_);
  label_ = kNoImage;
}

void gate_answer_btn::show(int number) {
  num = number;
  ind = std::to_string(number);
  // Frees the previous label first, so show can be called again without leaking an image.
  world().images().free(label_);
  label_ = text_image(world(), ind, kGateAnswerSize, kAnswerStyle);
}

void gate_answer_btn::onUser(int n) {
  if (n != kActivate) return;
  if (auto* g = world().get<captcha>(gate)) {
    // The choice has to be stored before kGateCheck runs, because that handler compares otvet with
    // the sum straight away.
    g->otvet = num;
    g->runUser(kGateCheck);
  }
}

// The label follows the squeeze, so the number presses in with its button.
void gate_answer_btn::onDraw() {
  btn::onDraw();
  draw_text_image(world(), label_, x, y, col, xscale);
}

// ------------------------------------------------------------------ opening

captcha* open_parental_gate(App& app, Entity& caller, int handler) {
  World& w = app.world;
  if (w.count(w.types().idOf<captcha>()) > 0) return nullptr;
  auto* gate = w.create<captcha>(kGateX, kGateY, kGateDepth);
  if (!gate) return nullptr;
  gate->callback = {caller.id(), handler};
  return gate;
}

}  // namespace tt::game
