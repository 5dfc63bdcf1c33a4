// The one way out of the game: every address the game opens (a store page,
// a web page, a mail) passes here. A link a child can reach opens the
// parental gate first and its address only when a grown-up has solved it;
// the parent corner, which a solved gate leads to, opens its own at once.
// Platform::openUrl is private to this class, so a new link cannot skip the
// gate by calling the platform itself.
#pragma once

#include "engine/entity.h"
#include "engine/handler.h"

#include <string>
#include <string_view>

namespace tt::game {

class App;
class captcha;

class OutsideLink {
 public:
  // Opens the parental gate for `caller` (reported as the gate's caller).
  // On the right answer, once the gate has closed and reported it, `url`
  // opens and then custom handler `then` of the caller runs (kNone: none);
  // a wrong answer or a close opens nothing. The caller must still be there
  // when the gate is solved. While a gate is open another one is not
  // opened, and this call does nothing.
  static void behindGate(App& app, Entity& caller, std::string url, int then = kNone);

  // The parent corner's links: the gate was solved to reach that screen.
  // Anywhere else it opens nothing and writes a debug line.
  static void fromParentCorner(App& app, std::string_view url);

 private:
  friend class captcha;  // opens the address of a solved gate
  static void open(App& app, std::string_view url);
};

}  // namespace tt::game
