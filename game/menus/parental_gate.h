// The arithmetic gate in front of the grown-ups' screens: a window asking a
// sum no larger than 10, with four answers to pick from. A correct answer
// runs the caller's success handler; a wrong answer, the close button, a tap
// beside the window, the back key or a dialog opening over it close the
// gate with nothing done. There is no second try.
#pragma once

#include "engine/random.h"
#include "game/base/callback.h"
#include "game/ui/btn.h"

#include <array>
#include <string>

namespace tt::game {

// Custom handlers of captcha.
inline constexpr int kGateFail = 1;   // close as failed ("0")
inline constexpr int kGateSolve = 2;  // run the caller's handler, close as solved ("1")
inline constexpr int kGateCheck = 3;  // an answer button has set `otvet`
// Timer of captcha: the "enter" report, one frame after opening, once the
// opener has set `callback`.
inline constexpr int kGateEnterTimer = 1;

// Depths: the window nearer than any screen's own entities, its locker just
// behind it, its close button and answers just in front.
inline constexpr int kGateDepth = -100;
inline constexpr int kGateLockerDepth = kGateDepth + 1;
inline constexpr int kGatePartDepth = kGateDepth - 1;

// Layout, in layout units at the gate's scale 1.
inline constexpr float kGateX = 512, kGateY = 287.5f;  // centre of the reference screen
inline constexpr float kGateCloseInset = 22, kGateCloseDrop = 60;
// The grey base and the question on it, from the gate's position.
inline constexpr float kGateBaseDx = 15, kGateBaseDy = -385 + 256 + 2.0f / 3 + 50;
// Answers: a row at x = first + pitch * i, below the gate's centre.
inline constexpr float kGateAnswerX = 303, kGateAnswerPitch = 150, kGateAnswerDy = 120;
// The question fits the window less this margin.
inline constexpr float kGateTextMargin = 20;
// The line for grown-ups above the question, centred over the grey base,
// this far above the gate's centre (between the window's top edge and the
// base), clear of the window's stars and its close button.
inline constexpr float kGateHintDy = -178;
// Text sizes (renderer units): the question in the default style, the
// answers in the interface style.
inline constexpr int kGateQuestionSize = 60;
inline constexpr int kGateAnswerSize = 56;

inline constexpr int kGateMaxSum = 10;
inline constexpr int kGateAnswers = 4;

// One task: the addends, their sum (the correct answer) and the four
// answers offered, in the order shown.
struct GateTask {
  int num1 = 0, num2 = 0, num3 = 0;
  std::array<int, kGateAnswers> answers{};
};

// Draws a task from `random`: num1 in 0..10, num2 in 0..10 - num1; three
// further distinct answers in 0..10 beside the sum; shuffled twice.
GateTask make_gate_task(Random& random);

// "3 + 4 = ?" for the addends 3 and 4.
std::string gate_question(int num1, int num2);

class captcha : public mtObj {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onScreenEnd() override;
  void onTimer(int n) override;
  void onUser(int n) override;
  void onDraw() override;
  void onBackKey() override;

  Callback callback;  // the caller and its success handler; none until the opener sets it
  // An address to open once solved (OutsideLink::behindGate); "" for none.
  // It opens after the solved report, then `callback` runs.
  std::string address;
  int num1 = 0, num2 = 0, num3 = 0;
  std::string task_string;
  int otvet = -1;             // the answer chosen; -1 until a button sets it
  ImageId spr = kNoImage;     // the grey base behind the question
  EntityId ist = kNoEntity;   // its screen locker
  EntityId istt = kNoEntity;  // its close button

 private:
  // Removes every gate and its parts, then reports `solved` as from the
  // caller (when it still lives).
  void close(bool solved);
  void solvedForAddress();

  ImageId question_ = kNoImage;  // task_string as a text image, owned
  float question_scale_ = 1;     // fit_text_scale of the question in the window
  TypeId dlg_type_ = kNone;
};

// One answer: shows `ind` and, when activated, gives `num` to its gate.
class gate_answer_btn : public btn {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onScreenEnd() override;
  void onUser(int n) override;
  void onDraw() override;

  // Sets `num`, `ind` and the label shown.
  void show(int number);

  EntityId gate = kNoEntity;
  std::string ind;
  int num = 0;

 private:
  ImageId label_ = kNoImage;  // ind as a text image, owned
};

// Opens a gate over the current screen for `caller`; a correct answer runs
// custom handler `handler` of the caller. While a gate is open, another
// opening does nothing. The gate opened, or nullptr.
captcha* open_parental_gate(App& app, Entity& caller, int handler);

}  // namespace tt::game
