/*
 * Turns the program's arguments into checked run options and starts the run they describe.
 * parseCommandLine lets CLI11 fill a Raw with the text as typed, check and its helpers turn that
 * text into RunOptions, and only then is the script loaded, since the last rules depend on its
 * steps. runCommandLine hands the result to the headless runner or to the window runner. The check
 * functions return an empty string on success, else the message to print, and the first message
 * ends the parse. Failures leave no options and kUsageError; a request for help leaves no options
 * and 0.
 */
#include "app/command_line.h"

#include "platform/assets/regular_file.h"
#include "platform/common/disk_files.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace tt::app {
namespace {

// The largest side --window accepts; the refusal message is built from it too.
constexpr int kMaxWindowSide = 16384;
// Far above an hour of recorded input; a larger file is not a script.
constexpr std::uintmax_t kMaxScriptBytes = std::uintmax_t{1} << 30;

// Reads the whole text as one decimal number, or gives nullopt. from_chars skips no white space
// and takes no plus sign, so " 5" and "+5" fail; a minus sign is read only for a signed T, so "-1"
// is an int but not a uint64_t.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text: for "12ab" from_chars reads 12 and stops at the a. A value
  // that does not fit T, such as 3000000000 for a 32-bit int, comes back as an error in ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Takes digits only, so the minus sign that parseNumber<int> would read is refused: "-5" gives
// nullopt, "007" gives 7. A run of digits too large for an int still fails in parseNumber.
std::optional<int> parseDigits(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return parseNumber<int>(text);
}

// "WIDTHxHEIGHT", window pixels.
bool parseWindow(std::string_view text, int& w, int& h) {
  // Splits at the first x: "1024x575" gives 1024 and 575. In "800x600x2" the second part is
  // "600x2", which is not all digits, so the text is refused. w and h are written only once both
  // sides have passed.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const std::optional<int> pw = parseDigits(text.substr(0, x));
  const std::optional<int> ph = parseDigits(text.substr(x + 1));
  if (!pw || !ph || *pw < 1 || *ph < 1 || *pw > kMaxWindowSide || *ph > kMaxWindowSide)
    return false;
  w = *pw;
  h = *ph;
  return true;
}

// "YYYY-MM-DDTHH:MM:SS", UTC.
std::optional<DateTime> parseDate(std::string_view text) {
  // Length and separators come first, so the substr calls below stay in range and each field has
  // its full width: "2024-3-01T00:00:00" has 18 characters and is refused.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  const auto y = parseDigits(text.substr(0, 4)), mon = parseDigits(text.substr(5, 2)),
             d = parseDigits(text.substr(8, 2)), h = parseDigits(text.substr(11, 2)),
             min = parseDigits(text.substr(14, 2)), s = parseDigits(text.substr(17, 2));
  if (!y || !mon || !d || !h || !min || !s) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*y},
                                         std::chrono::month{static_cast<unsigned>(*mon)},
                                         std::chrono::day{static_cast<unsigned>(*d)}};
  // ok() knows month lengths and leap years, so 2023-02-29 fails and 2024-02-29 passes. Year 0 is
  // valid to chrono and needs its own test; 24:00:00 and a leap second's :60 are refused.
  if (*y < 1 || !date.ok() || *h > 23 || *min > 59 || *s > 59) return std::nullopt;
  return DateTime::fromCivil(*y, *mon, *d, *h, *min, *s);
}

// The floor drops the fraction, so the clock starts on a whole second, the same precision --date
// can give.
DateTime systemNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return {std::floor(std::chrono::duration<double>(since).count())};
}

uint64_t systemEntropy() {
  std::random_device device;
  // Two draws make the 64-bit value, one for each half. The cast comes before the shift, since
  // shifting a 32-bit value by 32 is undefined.
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// The values as typed; checked after parsing so every message has one form.
struct Raw {
  // CLI11 writes into these fields while parsing. Empty text may mean not given or given as empty,
  // so the checks ask cli.count to tell the two apart; platform and window start with their
  // default text and are checked either way.
  bool headless = false, trace_debug = false, offline = false, exit_after_first_frame = false;
  std::string platform = "windows", window = "1024x575", data_dir, script, record, frames, trace,
              seed, device_lang, date, assets_delay, connection_delay, remote_config_delay,
              remote_config_result;
  std::string assets_dir, pack_source;
  std::string ads_banner_fill, ads_interstitial_fill, ads_banner_delay, ads_interstitial_delay,
      ads_shown_delay, ads_closed_delay, ads_dismiss_delay, ads_consent, ads_consent_value;
  std::string update_result, update_delay;
  std::string promo_validate, promo_get, promo_life, promo_pause, promo_link;
};

// Binds each option to its field of raw, which therefore has to live until cli.parse has returned.
// Numbers are bound as text, so CLI11 does not judge them; the check functions do. Defaults taken
// from device follow RunConfig by themselves, but those written out in the help text have to be
// kept in step by hand.
void declare(CLI::App& cli, Raw& raw) {
  const platform::RunConfig device;  // the defaults the help shows
  // Builds the end of a help line: 30 gives " (default 30)". It also serves the options counted in
  // seconds.
  const auto frames = [](int n) { return " (default " + std::to_string(n) + ")"; };
  cli.add_flag("--headless", raw.headless, "Run without a window, deterministic (seed 1)");
  // capture_default_str puts the field's present value into the help, so raw must still hold its
  // initial text when this runs.
  cli.add_option("--platform", raw.platform, "The system the game runs as")
      ->type_name("android|ios|windows")
      ->capture_default_str();
  cli.add_option("--window", raw.window, "Window size in pixels")
      ->type_name("WIDTHxHEIGHT")
      ->capture_default_str();
  cli.add_option("--data-dir", raw.data_dir, "The app's data folder (default: the user's)")
      ->type_name("DIR");
  cli.add_option("--assets-dir", raw.assets_dir,
                 "The included files (default: next to the program)")
      ->type_name("DIR");
  cli.add_option("--script", raw.script, "Scenario script, JSON lines")->type_name("FILE");
  cli.add_option("--record", raw.record,
                 "Write the window session's input as a scenario script that replays it")
      ->type_name("FILE");
  cli.add_option("--frames", raw.frames, "Run frames 0 to N-1")->type_name("N");
  cli.add_option("--trace", raw.trace, "Trace file, JSON lines; - for standard output")
      ->type_name("FILE|-");
  cli.add_flag("--trace-debug", raw.trace_debug, "Also trace the game's debug lines");
  cli.add_option("--seed", raw.seed, "Random seed (default: 1 headless, else entropy)")
      ->type_name("N");
  cli.add_option("--device-lang", raw.device_lang, "Device language (default: the locale's)")
      ->type_name("CODE");
  cli.add_flag("--offline", raw.offline, "Start with the network down");
  cli.add_option("--pack-source", raw.pack_source,
                 "Download sound packs from this folder (default: the build's own)")
      ->type_name("URL");
  cli.add_option("--date", raw.date, "Clock at frame 0, UTC (default: now)")
      ->type_name("YYYY-MM-DDTHH:MM:SS");
  cli.add_option("--assets-delay", raw.assets_delay,
                 "Frame of Android's included-files notification, -1: never" +
                     frames(device.assets_copied_frame))
      ->type_name("N");
  cli.add_option("--connection-delay", raw.connection_delay,
                 "Frame the service connection reports ready, -1: never" +
                     frames(device.connection_ready_frame))
      ->type_name("N");
  cli.add_option("--remote-config-delay", raw.remote_config_delay,
                 "Frame the remote configuration fetch ends, -1: never" +
                     frames(device.remote_config_frame))
      ->type_name("N");
  cli.add_option("--remote-config-result", raw.remote_config_result,
                 "Result of that fetch, 0 = failed (default 1)")
      ->type_name("N");
  const services::AdsSdkSettings& ads = device.ads;
  cli.add_option("--ads-banner-fill", raw.ads_banner_fill,
                 "Which banner loads fill: always, never, or every N-th (default always)")
      ->type_name("always|never|N")
      ->group("Ads stand-in");
  cli.add_option("--ads-interstitial-fill", raw.ads_interstitial_fill,
                 "Which interstitial loads fill: always, never, or every N-th (default always)")
      ->type_name("always|never|N")
      ->group("Ads stand-in");
  cli.add_option("--ads-banner-delay", raw.ads_banner_delay,
                 "Frames a banner takes to load, -1: never" + frames(ads.banner_load_frames))
      ->type_name("N")
      ->group("Ads stand-in");
  cli.add_option(
         "--ads-interstitial-delay", raw.ads_interstitial_delay,
         "Frames an interstitial takes to load, -1: never" + frames(ads.interstitial_load_frames))
      ->type_name("N")
      ->group("Ads stand-in");
  cli.add_option(
         "--ads-shown-delay", raw.ads_shown_delay,
         "Frames from a show until the interstitial is up, -1: never" + frames(ads.shown_frames))
      ->type_name("N")
      ->group("Ads stand-in");
  // No single number fits this default: parseCommandLine replaces it with -1 for a window run
  // without script steps.
  cli.add_option("--ads-closed-delay", raw.ads_closed_delay,
                 "Frames an interstitial stays up before it closes by itself, -1: until the "
                 "viewer closes it (default 150; -1 in the window without a script)")
      ->type_name("N")
      ->group("Ads stand-in");
  cli.add_option("--ads-dismiss-delay", raw.ads_dismiss_delay,
                 "Frames from the viewer's close until the interstitial is closed" +
                     frames(ads.close_tap_frames))
      ->type_name("N")
      ->group("Ads stand-in");
  const services::UpdatePromptSettings& update = device.update;
  cli.add_option("--update-result", raw.update_result,
                 "How each update prompt ends; none: it reports nothing (default " +
                     std::string(services::updateOutcomeText(update.outcome)) + ")")
      ->type_name("Flexible_close|Immediate_close|Last_ver|none")
      ->group("Store prompts stand-in");
  cli.add_option("--update-delay", raw.update_delay,
                 "Frames from an update prompt to its report" + frames(update.result_frames))
      ->type_name("N")
      ->group("Store prompts stand-in");
  cli.add_option("--ads-consent", raw.ads_consent,
                 "The consent flow ads_init starts: none, consent (the consent is ready), or "
                 "age_gate (the age gate is asked for first) (default none)")
      ->type_name("none|consent|age_gate")
      ->group("Ads stand-in");
  cli.add_option("--ads-consent-value", raw.ads_consent_value,
                 "What ads_read_consent answers (default " + ads.consent_value + ")")
      ->type_name("TEXT")
      ->group("Ads stand-in");
  const services::PromoSettings& promo = device.promo;
  cli.add_option("--promo-validate", raw.promo_validate,
                 "What promo_validate answers: true or false (default true)")
      ->type_name("true|false")
      ->group("Promotion stand-in");
  cli.add_option("--promo-get", raw.promo_get,
                 "The promotion promo_get answers; empty_promo: none (default " + promo.promo + ")")
      ->type_name("TEXT")
      ->group("Promotion stand-in");
  cli.add_option("--promo-life", raw.promo_life,
                 "Seconds a badge stays (promo_life)" + frames(promo.life_seconds))
      ->type_name("N")
      ->group("Promotion stand-in");
  cli.add_option("--promo-pause", raw.promo_pause,
                 "Seconds between badges (promo_pause)" + frames(promo.pause_seconds))
      ->type_name("N")
      ->group("Promotion stand-in");
  cli.add_option("--promo-link", raw.promo_link,
                 "The address a badge opens (promo_link) (default " + promo.link + ")")
      ->type_name("URL")
      ->group("Promotion stand-in");
  // Start-up timing for the benchmark: not for users, so not listed.
  cli.add_flag("--exit-after-first-frame", raw.exit_after_first_frame)->group("");
}

// The ads stand-in's settings; "" when all are valid, else the reason.
std::string checkAds(const Raw& raw, const CLI::App& cli, services::AdsSdkSettings& ads) {
  // Each row ties an option to its typed text and to the setting it fills; the reference members
  // write straight into ads.
  const struct {
    const char* name;
    const std::string& text;
    services::AdsFill& fill;
  } fills[] = {{"--ads-banner-fill", raw.ads_banner_fill, ads.banner_fill},
               {"--ads-interstitial-fill", raw.ads_interstitial_fill, ads.interstitial_fill}};
  for (const auto& f : fills) {
    // Not given: the setting keeps the default it came with.
    if (!cli.count(f.name)) continue;
    const std::optional<services::AdsFill> fill = parseAdsFill(f.text);
    if (!fill)
      return std::string(f.name) + " must be always, never or a whole number N >= 1 (every N-th " +
             "request fills), not \"" + f.text + "\"";
    f.fill = *fill;
  }
  // lowest carries the difference between these options: -1 is accepted for all but the dismiss
  // delay, which starts at 0.
  const struct {
    const char* name;
    const std::string& text;
    int& frames;
    int lowest;
  } delays[] = {
      {"--ads-banner-delay", raw.ads_banner_delay, ads.banner_load_frames, -1},
      {"--ads-interstitial-delay", raw.ads_interstitial_delay, ads.interstitial_load_frames, -1},
      {"--ads-shown-delay", raw.ads_shown_delay, ads.shown_frames, -1},
      {"--ads-closed-delay", raw.ads_closed_delay, ads.closed_frames, -1},
      {"--ads-dismiss-delay", raw.ads_dismiss_delay, ads.close_tap_frames, 0}};
  for (const auto& d : delays) {
    if (!cli.count(d.name)) continue;
    // parseNumber rather than parseDigits, so that "-1" can be read; "-2" is read too and then
    // falls below lowest.
    const std::optional<int> frames = parseNumber<int>(d.text);
    if (!frames || *frames < d.lowest)
      return std::string(d.name) +
             (d.lowest < 0 ? " must be a number of frames or -1, not \""
                           : " must be a number of frames, not \"") +
             d.text + "\"";
    d.frames = *frames;
  }
  return {};
}

// The consent flow and the promotion stand-in; "" when all are valid, else
// the reason.
std::string checkConsentAndPromo(const Raw& raw, const CLI::App& cli, platform::RunConfig& c) {
  if (cli.count("--ads-consent")) {
    const std::optional<services::AdsConsent> flow = parseAdsConsent(raw.ads_consent);
    if (!flow)
      return "--ads-consent must be none, consent or age_gate, not \"" + raw.ads_consent + "\"";
    c.ads.consent = *flow;
  }
  // Taken as typed, with no list of allowed words, since the text is simply what ads_read_consent
  // answers.
  if (cli.count("--ads-consent-value")) c.ads.consent_value = raw.ads_consent_value;
  services::PromoSettings& p = c.promo;
  if (cli.count("--promo-validate")) {
    // Only the two exact words count; without this test "True" or "1" would be read as false by
    // the comparison below.
    if (raw.promo_validate != "true" && raw.promo_validate != "false")
      return "--promo-validate must be true or false, not \"" + raw.promo_validate + "\"";
    p.validate = raw.promo_validate == "true";
  }
  if (cli.count("--promo-get")) {
    // Having no promotion is asked for with the word empty_promo, so empty text is refused.
    if (raw.promo_get.empty()) return "--promo-get needs a promotion or empty_promo";
    p.promo = raw.promo_get;
  }
  const struct {
    const char* name;
    const std::string& text;
    int& seconds;
  } times[] = {{"--promo-life", raw.promo_life, p.life_seconds},
               {"--promo-pause", raw.promo_pause, p.pause_seconds}};
  for (const auto& t : times) {
    if (!cli.count(t.name)) continue;
    const std::optional<int> seconds = parseNumber<int>(t.text);
    // Both ends are included: "3600" passes, "0" and "3601" do not.
    if (!seconds || *seconds < 1 || *seconds > 3600)
      return std::string(t.name) + " must be whole seconds, 1-3600, not \"" + t.text + "\"";
    t.seconds = *seconds;
  }
  if (cli.count("--promo-link")) {
    if (raw.promo_link.empty()) return "--promo-link needs an address";
    p.link = raw.promo_link;
  }
  return {};
}

// The update prompt stand-in's settings; "" when valid, else the reason.
std::string checkUpdate(const Raw& raw, const CLI::App& cli,
                        services::UpdatePromptSettings& update) {
  if (cli.count("--update-result")) {
    const std::optional<services::UpdateOutcome> outcome =
        services::parseUpdateOutcome(raw.update_result);
    if (!outcome)
      return "--update-result must be Flexible_close, Immediate_close, Last_ver or none, not \"" +
             raw.update_result + "\"";
    update.outcome = *outcome;
  }
  if (cli.count("--update-delay")) {
    const std::optional<int> frames = parseNumber<int>(raw.update_delay);
    // 0 is allowed but -1 is not; a prompt that reports nothing is chosen with --update-result
    // none.
    if (!frames || *frames < 0)
      return "--update-delay must be a number of frames, not \"" + raw.update_delay + "\"";
    update.result_frames = *frames;
  }
  return {};
}

// Turns the typed values into options; "" when all are valid, else the
// reason.
std::string check(const Raw& raw, const CLI::App& cli, platform::RunOptions& o) {
  // Settings go into o as they pass, so after a failure o is only partly filled; parseCommandLine
  // then drops it.
  platform::RunConfig& c = o.config;
  // No cli.count here or for --window: without the option, the default text from Raw goes through
  // the same check.
  const std::optional<SystemKind> system = parseSystem(raw.platform);
  if (!system) return "--platform must be android, ios or windows, not \"" + raw.platform + "\"";
  c.system = *system;
  if (!parseWindow(raw.window, c.window_w, c.window_h))
    return "--window must be WIDTHxHEIGHT with sides 1-" + std::to_string(kMaxWindowSide) +
           ", not \"" + raw.window + "\"";

  if (cli.count("--data-dir") && raw.data_dir.empty()) return "--data-dir needs a folder";
  // defaultDataDir is called only when the option is missing, so a run with its own folder does
  // not ask for the user's.
  c.data_dir =
      cli.count("--data-dir") ? std::filesystem::path(raw.data_dir) : platform::defaultDataDir();
  if (cli.count("--assets-dir")) {
    // Given an error_code, is_directory does not throw on a file system error; a path that is
    // missing or cannot be examined gives false and so the message below.
    std::error_code ec;
    if (raw.assets_dir.empty() || !std::filesystem::is_directory(raw.assets_dir, ec))
      return "--assets-dir must be a folder, not \"" + raw.assets_dir + "\"";
  }
  c.assets_dir = raw.assets_dir;  // empty: next to the program

  if (cli.count("--frames")) {
    // Read as uint64_t, so a minus sign fails. 0 passes and still counts as given: o.frames then
    // holds 0, which is not the same as holding nothing.
    const auto frames = parseNumber<uint64_t>(raw.frames);
    if (!frames || *frames > platform::kMaxScriptFrame)
      return "--frames must be a whole number 0-" + std::to_string(platform::kMaxScriptFrame) +
             ", not \"" + raw.frames + "\"";
    o.frames = *frames;
  }
  // Refusing an empty name leaves an empty o.trace with one meaning, no --trace; the same goes for
  // o.record below.
  if (cli.count("--trace") && raw.trace.empty()) return "--trace needs a file name or -";
  o.trace = raw.trace;
  o.trace_debug = raw.trace_debug;
  o.headless = raw.headless;
  if (cli.count("--record") && raw.record.empty()) return "--record needs a file name";
  if (raw.headless && cli.count("--record"))
    return "--record records a session in the window; a headless run replays a script";
  if (raw.headless && raw.exit_after_first_frame)
    return "--exit-after-first-frame needs the window";
  o.record = raw.record;
  o.exit_after_first_frame = raw.exit_after_first_frame;

  if (cli.count("--seed")) {
    // Takes the full range of a uint64_t, so 18446744073709551615 passes and one more fails.
    const auto seed = parseNumber<uint64_t>(raw.seed);
    if (!seed) return "--seed must be a non-negative integer, not \"" + raw.seed + "\"";
    c.seed = *seed;
  } else {
    // Without --seed a headless run gets the same seed each time, while a window run draws a fresh
    // one.
    c.seed = raw.headless ? 1 : systemEntropy();
  }

  // Only the typed code needs this check: localeLanguage gives two lower-case letters whatever the
  // variables hold.
  if (cli.count("--device-lang") && !platform::isLanguageCode(raw.device_lang))
    return "--device-lang must be two lower-case letters, not \"" + raw.device_lang + "\"";
  // getenv gives null for an unset variable, which localeLanguage accepts. The environment is read
  // only when no code was typed.
  c.device_lang =
      cli.count("--device-lang")
          ? raw.device_lang
          : localeLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  c.online = !raw.offline;
  if (cli.count("--pack-source")) {
    const std::string& url = raw.pack_source;
    if (!url.starts_with("http://") && !url.starts_with("https://") && !url.starts_with("file://"))
      return "--pack-source must be an http://, https:// or file:// address, not \"" + url + "\"";
    c.pack_source = url;
  }

  if (cli.count("--date")) {
    const std::optional<DateTime> date = parseDate(raw.date);
    if (!date) return "--date must be a valid YYYY-MM-DDTHH:MM:SS, not \"" + raw.date + "\"";
    c.start_time = *date;
  } else {
    c.start_time = systemNow();
  }

  // The rows write into c through the frame reference. -1 passes as "never", and a number too
  // large for an int fails in parseNumber.
  const struct {
    const char* name;
    const std::string& text;
    int& frame;
  } delays[] = {{"--assets-delay", raw.assets_delay, c.assets_copied_frame},
                {"--connection-delay", raw.connection_delay, c.connection_ready_frame},
                {"--remote-config-delay", raw.remote_config_delay, c.remote_config_frame}};
  for (const auto& d : delays) {
    if (!cli.count(d.name)) continue;
    const std::optional<int> frame = parseNumber<int>(d.text);
    if (!frame || *frame < -1)
      return std::string(d.name) + " must be a frame number or -1, not \"" + d.text + "\"";
    d.frame = *frame;
  }
  if (cli.count("--remote-config-result")) {
    const std::optional<int> result = parseNumber<int>(raw.remote_config_result);
    // Any int passes, negative ones too; 0 is the value the help gives for a failed fetch.
    if (!result)
      return "--remote-config-result must be an integer, not \"" + raw.remote_config_result + "\"";
    c.remote_config_result = *result;
  }
  // The order of these calls decides which fault is reported when several groups have one: the
  // update prompt's comes first.
  if (std::string reason = checkUpdate(raw, cli, c.update); !reason.empty()) return reason;
  if (std::string reason = checkAds(raw, cli, c.ads); !reason.empty()) return reason;
  return checkConsentAndPromo(raw, cli, c);
}

}  // namespace

std::string localeLanguage(const char* lc_all, const char* lc_messages, const char* lang) {
  std::string_view value;
  // The first variable that is set and not empty decides alone: with LC_ALL=C and LANG=de_DE the
  // answer is "en", not "de".
  for (const char* v : {lc_all, lc_messages, lang}) {
    if (v && *v) {
      value = v;
      break;
    }
  }
  // Cuts off the encoding and the modifier: "pt_BR.UTF-8" becomes "pt_BR" and gives "pt" below.
  // Without a dot or an @ the search gives npos and substr keeps the whole name.
  const std::string_view name = value.substr(0, value.find_first_of(".@"));
  // Compares by range instead of calling isalpha, so the answer does not depend on the C locale in
  // force.
  const auto letter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
  // The names are tested after the cut, so "C.UTF-8" counts as C. Without the test POSIX would
  // come out as "po".
  if (name == "C" || name == "POSIX" || name.size() < 2 || !letter(name[0]) || !letter(name[1]))
    return "en";
  std::string code(name.substr(0, 2));
  // Setting bit 0x20 turns 'D' (0x44) into 'd' (0x64); this works because both characters are
  // known to be letters by now.
  for (char& ch : code) ch = static_cast<char>(ch | 0x20);  // ASCII lower case
  return code;
}

std::optional<services::AdsFill> parseAdsFill(std::string_view text) {
  using Mode = services::AdsFill::Mode;
  if (text == "always") return services::AdsFill{Mode::kAlways};
  if (text == "never") return services::AdsFill{Mode::kNever};
  // "3" means every third request; "0" is refused below, and "-1" or "Always" fails as not all
  // digits. "007" is taken as 7, so adsFillText gives back "7".
  const std::optional<int> every = parseDigits(text);
  if (!every || *every < 1) return std::nullopt;
  return services::AdsFill{Mode::kEveryNth, *every};
}

// The names are exact and case-sensitive. adsConsentText, the help and the message in
// checkConsentAndPromo list the same three and have to follow any change.
std::optional<services::AdsConsent> parseAdsConsent(std::string_view text) {
  if (text == "none") return services::AdsConsent::kNone;
  if (text == "consent") return services::AdsConsent::kConsent;
  if (text == "age_gate") return services::AdsConsent::kAgeGate;
  return std::nullopt;
}

std::string adsConsentText(services::AdsConsent flow) {
  switch (flow) {
    case services::AdsConsent::kNone:
      return "none";
    case services::AdsConsent::kConsent:
      return "consent";
    case services::AdsConsent::kAgeGate:
      return "age_gate";
  }
  // Reached only when flow holds none of the enumerators above.
  return "none";
}

// The text reads back to the same fill through parseAdsFill as long as fill.every is at least 1 in
// the kEveryNth mode.
std::string adsFillText(const services::AdsFill& fill) {
  switch (fill.mode) {
    case services::AdsFill::Mode::kAlways:
      return "always";
    case services::AdsFill::Mode::kNever:
      return "never";
    case services::AdsFill::Mode::kEveryNth:
      return std::to_string(fill.every);
  }
  return "always";
}

CommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err) {
  CLI::App cli{"Tinytunes, a music game for small children.", "tinytunes"};
  Raw raw;
  declare(cli, raw);
  // CLI11 takes argv[0] as the program name, and args comes without one, so a name is put in
  // front. The pointers borrow from the strings in args.
  std::vector<const char*> argv{"tinytunes"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
    // would end as a usage error.
    out << cli.help();
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& e) {
    err << "tinytunes: " << e.what() << " (see --help)\n";
    return {std::nullopt, kUsageError};
  }

  platform::RunOptions options;
  // Runs before the script is read, so a wrong option is reported without opening the file.
  if (std::string reason = check(raw, cli, options); !reason.empty()) {
    err << "tinytunes: " << reason << "\n";
    return {std::nullopt, kUsageError};
  }
  // The script has to be loaded before the two rules after it: closed_frames becomes -1 only for a
  // window run without script steps, and a headless run must have an end.
  if (cli.count("--script")) {
    const platform::RegularFileRead text = platform::readRegularFile(raw.script, kMaxScriptBytes);
    if (!text.bytes) {
      err << "script " << raw.script << ": cannot be read: " << text.reason << "\n";
      return {std::nullopt, kUsageError};
    }
    platform::ParsedScript parsed = platform::parseScript(*text.bytes);
    if (parsed.error) {
      // Printed as path, line and reason, such as "script a.jsonl:3: " and then the reason.
      err << "script " << raw.script << ":" << parsed.error->line << ": " << parsed.error->reason
          << "\n";
      return {std::nullopt, kUsageError};
    }
    options.script = std::move(parsed.script);
  }

  // In the window a person is there to close an interstitial, as on a phone;
  // a headless or scripted run has nobody, so it closes by itself.
  if (!raw.headless && options.script.steps.empty() && !cli.count("--ads-closed-delay"))
    options.config.ads.closed_frames = -1;

  // frames is tested for being given, not for its value, so --frames 0 counts as an end.
  const bool ends = options.frames || options.script.endsWithQuit();
  if (raw.headless && !ends) {
    err << "tinytunes: --headless needs --frames N or a script that ends with quit\n";
    return {std::nullopt, kUsageError};
  }
  return {std::move(options), 0};
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const WindowRunner& window) {
  CommandLine line = parseCommandLine(args, out, err);
  // No options means that the help or an error has already been printed; exit_code tells which, 0
  // or kUsageError.
  if (!line.options) return line.exit_code;
  // Tested before window, so a headless run works in a program that passes no window runner.
  if (line.options->headless) return runScenario(*line.options, out, err);
  // An empty std::function tests false, and calling one would throw.
  if (!window) {
    err << "tinytunes: this program has no window; run with --headless\n";
    return kUsageError;
  }
  // line lives until the runner returns, so a session inside it can hold a reference to the
  // options, as DesktopSession does.
  return window(*line.options, out, err);
}

}  // namespace tt::app
