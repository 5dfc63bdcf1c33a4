// The language screen's analytics, each with its first-time flag in the
// `metrica` map.
#pragma once

#include <string_view>

namespace tt::game {

class App;

void report_lang_enter(App& app);                       // the screen starts
void report_lang_tap(App& app, std::string_view code);  // a language chosen or its download started
void report_lang_auto(App& app);  // start-up's download completed (first time only)
// A download completed; `code` is the one this screen started ("" when none).
void report_lang_success(App& app, std::string_view code);

}  // namespace tt::game
