// The interstitial allowance of the music screens: a transport button that
// starts something (a recording, a replay, the tune) asks for an
// interstitial when the screen's controller has allowed one.
#pragma once

namespace tt::game {

class App;

// True when it has started an interstitial-only end-of-play entity
// ("win_end") at the centre of the screen: the allowance
// (show_inter_in_music) and ads (ad) are on, and the ads controller says an
// interstitial may be shown now and is loaded. False otherwise, also while
// the ads controller does not exist.
bool inter_check_and_show(App& app);

}  // namespace tt::game
