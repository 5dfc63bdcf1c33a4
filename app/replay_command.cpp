#include "app/replay_command.h"

#include "app/command_line.h"
#include "app/game_on_platform.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tt::app {
namespace {

// Seconds are counted from 1970-01-01 with no time zone applied, so 86399.9 gives
// 1970-01-01T23:59:59.
std::string isoDate(DateTime t) {
  using namespace std::chrono;
  // Rounds down rather than towards zero, so -0.5 becomes -1, the last second of 1969.
  const sys_seconds at{seconds{static_cast<int64_t>(std::floor(t.seconds))}};
  // The earlier midnight, also before 1970, which keeps the time of day below from going negative.
  const sys_days date = floor<days>(at);
  const year_month_day ymd{date};
  const hh_mm_ss time{at - date};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace

std::string replayCommand(const platform::RunOptions& o) {
  const platform::RunConfig& c = o.config;
  std::ostringstream line;
  line << "tinytunes --headless --script " << o.record << " --platform " << systemName(c.system)
       << " --window " << c.window_w << "x" << c.window_h << " --seed " << c.seed
       << " --device-lang " << c.device_lang << (c.online ? "" : " --offline") << " --date "
       << isoDate(c.start_time) << " --assets-delay " << c.assets_copied_frame
       << " --connection-delay " << c.connection_ready_frame << " --remote-config-delay "
       << c.remote_config_frame << " --remote-config-result "
       << c.remote_config_result
       // The window always downloads with the real client: the replay does too.
       << " --pack-source " << packSource(c);
  // The stand-ins' settings only where they differ from their defaults.
  const services::AdsSdkSettings defaults;
  // Leaving an option out is right only while the replaying run starts from these same defaults.
  const services::AdsSdkSettings& ads = c.ads;
  if (ads.banner_fill != defaults.banner_fill)
    line << " --ads-banner-fill " << app::adsFillText(ads.banner_fill);
  if (ads.interstitial_fill != defaults.interstitial_fill)
    line << " --ads-interstitial-fill " << app::adsFillText(ads.interstitial_fill);
  const struct {
    const char* option;
    int value, fallback;
  } delays[] = {
      {"--ads-banner-delay", ads.banner_load_frames, defaults.banner_load_frames},
      {"--ads-interstitial-delay", ads.interstitial_load_frames, defaults.interstitial_load_frames},
      {"--ads-shown-delay", ads.shown_frames, defaults.shown_frames},
      {"--ads-closed-delay", ads.closed_frames, defaults.closed_frames},
      {"--ads-dismiss-delay", ads.close_tap_frames, defaults.close_tap_frames},
  };
  // With a default of 10, for example, a value of 10 writes nothing and 25 writes the option
  // followed by 25.
  for (const auto& d : delays)
    if (d.value != d.fallback) line << " " << d.option << " " << d.value;
  const services::UpdatePromptSettings update_defaults;
  if (c.update.outcome != update_defaults.outcome)
    line << " --update-result " << services::updateOutcomeText(c.update.outcome);
  if (c.update.result_frames != update_defaults.result_frames)
    line << " --update-delay " << c.update.result_frames;
  if (ads.consent != defaults.consent) line << " --ads-consent " << adsConsentText(ads.consent);
  if (ads.consent_value != defaults.consent_value)
    line << " --ads-consent-value " << ads.consent_value;
  // The promotion stand-in's likewise.
  const services::PromoSettings promo_defaults;
  const services::PromoSettings& promo = c.promo;
  // Spelled out as a word, since the stream would print a bool as 1 or 0.
  if (promo.validate != promo_defaults.validate)
    line << " --promo-validate " << (promo.validate ? "true" : "false");
  if (promo.promo != promo_defaults.promo) line << " --promo-get " << promo.promo;
  if (promo.life_seconds != promo_defaults.life_seconds)
    line << " --promo-life " << promo.life_seconds;
  if (promo.pause_seconds != promo_defaults.pause_seconds)
    line << " --promo-pause " << promo.pause_seconds;
  if (promo.link != promo_defaults.link) line << " --promo-link " << promo.link;
  return line.str();
}

}  // namespace tt::app
