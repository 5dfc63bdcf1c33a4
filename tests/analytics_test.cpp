/*
 * Sends analytics events through a headless session and reads them back from its trace and debug
 * lines. The first word of an event is its name, and up to four more nest into a JSON text in
 * which the last of several words is the value. First-time events add a flag in the saved metrica
 * values that decides which variant goes out. A Fixture owns a session with its own data folder;
 * trace lines pile up in it, so a test that sends several times clears them before reading
 * reports() again.
 */
#include "game/services/analytics.h"

#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/base/settings.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using nlohmann::json;

struct Fixture {
  Fixture() {
    platform::RunConfig c;
    c.system = SystemKind::kAndroid;
    c.data_dir = dir.path();
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    session = std::make_unique<app::Session>(c);
    session->platform().trace().setKeep(true);
    // Starts from the default flags, so the first-time events count as not yet sent.
    app().g.metrica = defaultMetrica();
  }
  App& app() { return session->app(); }
  headless::HeadlessPlatform& platform() { return session->platform(); }

  // One analytics line of the trace. An absent document differs from an empty one, and the
  // document is compared as text, so key order and spacing count.
  struct Report {
    std::string name;
    std::optional<std::string> doc;
    bool operator==(const Report&) const = default;
  };
  // The analytics lines of the trace, in order.
  std::vector<Report> reports() {
    std::vector<Report> out;
    for (const std::string& text : platform().trace().lines()) {
      const json line = json::parse(text);
      if (!line.contains("analytics")) continue;
      Report r{line["analytics"].get<std::string>(), std::nullopt};
      if (line.contains("doc")) r.doc = line["doc"].get<std::string>();
      out.push_back(std::move(r));
    }
    return out;
  }
  void clear() { platform().trace().clearLines(); }

  // Declared before the session, so it is destroyed after it and the folder outlasts its user.
  testing::TempDir dir{"tt-analytics"};
  std::unique_ptr<app::Session> session;
};

using Report = Fixture::Report;

// `values` starts with the event name; `expected` is the one report the whole list must give.
struct ShapeCase {
  const char* what;
  std::vector<EventWord> values;
  Report expected;
};

TEST(Analytics, WordsNestIntoTheParameterText) {
  // Text words refer to the caller's characters, which must outlive the list.
  const std::string language = "язык";
  // The nesting rule by example: after the name, one word becomes a key with an empty value, two
  // become key and value, and each further word adds a level, so "funnel", "rm_menu", "end", 4
  // gives {"rm_menu":{"end":"4"}}. Numbers and truth values end up as quoted text in either place.
  const std::vector<ShapeCase> cases = {
      {"name alone", {"new_session"}, {"new_session", std::nullopt}},
      {"one word is a key with an empty value",
       {"discovered", "rm_menu"},
       {"discovered", R"({"rm_menu":""})"}},
      {"a number as the only word", {"session_numb", 12}, {"session_numb", R"({"12":""})"}},
      {"two words",
       {"ads_counter", "before_banner", "tick"},
       {"ads_counter", R"({"before_banner":"tick"})"}},
      {"a number is a text value",
       {"ads_counter", "before_banner", 2},
       {"ads_counter", R"({"before_banner":"2"})"}},
      {"three words", {"funnel", "rm_menu", "end", 4}, {"funnel", R"({"rm_menu":{"end":"4"}})"}},
      {"four words, numbers as keys",
       {"user_flow", 3, 5, "firstRoom", 2},
       {"user_flow", R"({"3":{"5":{"firstRoom":"2"}}})"}},
      {"first-time variant",
       {"other", events::kFirstSession, "main_menu", "first_action", "btn_parental"},
       {"other", R"({"first_session":{"main_menu":{"first_action":"btn_parental"}}})"}},
      {"ordinary variant",
       {"other", "main_menu", "action", "btn_parental"},
       {"other", R"({"main_menu":{"action":"btn_parental"}})"}},
      {"digit text",
       {"other", "capcha", "solve_capcha", "lang_menu", "0"},
       {"other", R"({"capcha":{"solve_capcha":{"lang_menu":"0"}}})"}},
      {"truth values",
       {"ads_counter", "age_gate", "adult", true},
       {"ads_counter", R"({"age_gate":{"adult":"true"}})"}},
      {"false",
       {"ads_counter", "age_gate", "adult", false},
       {"ads_counter", R"({"age_gate":{"adult":"false"}})"}},
      {"whole double without fraction",
       {"ads_counter", "banner_show_time", 7.0},
       {"ads_counter", R"({"banner_show_time":"7"})"}},
      {"negative and wide integers",
       {"x", -3, uint64_t{18446744073709551615u}, int64_t{-9223372036854775807 - 1}},
       {"x", R"({"-3":{"18446744073709551615":"-9223372036854775808"}})"}},
      {"std::string and non-ASCII unchanged",
       {"other", language, "ü"},
       {"other", R"({"язык":"ü"})"}},
      {"empty words", {"other", "", ""}, {"other", R"({"":""})"}},
  };
  Fixture f;
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    f.clear();
    // clear() empties the trace but not the debug lines, so the count before the call is needed to
    // see that exactly one was added.
    const size_t logged = f.platform().debugLines().size();
    send_event(f.app(), std::span<const EventWord>(c.values));
    ASSERT_EQ(f.reports(), std::vector<Report>{c.expected});
    // The debug line: the name, or name:document; nothing in the crash log.
    const std::string line =
        c.expected.doc ? c.expected.name + ":" + *c.expected.doc : c.expected.name;
    ASSERT_EQ(f.platform().debugLines().size(), logged + 1);
    EXPECT_EQ(f.platform().debugLines().back(), line);
  }
  EXPECT_TRUE(f.platform().crashLogLines().empty());
}

TEST(Analytics, NoValueOrMoreThanFiveReportsNothing) {
  Fixture f;
  send_event(f.app(), {});
  send_event(f.app(), std::vector<EventWord>{});
  // Six values, one more than the longest list accepted above. It is dropped whole, not cut to
  // five, and leaves no debug line either.
  send_event(f.app(), {"other", "a", "b", "c", "d", "e"});
  EXPECT_TRUE(f.reports().empty());
  EXPECT_TRUE(f.platform().debugLines().empty());
}

TEST(Analytics, ReachesTheTraceAsOneLineOfTheFrame) {
  Fixture f;
  // These steps are frames 0 and 1, so the events sent inside the next step carry "frame":2.
  f.session->steps(2);
  f.session->step([&](headless::HeadlessPlatform&) {
    send_event(f.app(), {"other", "main_menu", "action", "btn_parental"});
    send_event(f.app(), {"new_session"});
  });
  EXPECT_EQ(
      f.platform().trace().lines(),
      (std::vector<std::string>{
          R"({"frame":2,"analytics":"other","doc":"{\"main_menu\":{\"action\":\"btn_parental\"}}"})",
          R"({"frame":2,"analytics":"new_session"})"}));
}

TEST(Analytics, AwkwardTextsStillGiveValidJson) {
  // The null byte needs an explicit length of 8, or the string would end at "nul". The broken
  // samples cover a lead byte with nothing after it, bytes UTF-8 never uses, an overlong form and
  // an encoded surrogate.
  const std::vector<std::string> texts = {"say \"hi\"",
                                          "back\\slash",
                                          "tab\tnew\nline",
                                          std::string("nul\0byte", 8),
                                          "\x01\x1f",
                                          "broken \xC3",
                                          "\xFF\xFE",
                                          "overlong \xC0\xAF",
                                          "surrogate \xED\xA0\x80",
                                          "emoji \xF0\x9F\x8E\xB5",
                                          "trailing \\"};
  for (const std::string& text : texts) {
    // Escaped to ASCII so that the failure message is readable; without the replace handler, dump
    // would throw on the broken bytes.
    SCOPED_TRACE(json(text).dump(-1, ' ', true, json::error_handler_t::replace));
    // event_document takes the words without the event name. The text stands first and last, so it
    // is tried both as a key and as a value.
    const std::vector<EventWord> words = {text, "k", text};
    const std::string doc = event_document(words);
    const json parsed = json::parse(doc, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << doc;
    // Valid UTF-8 survives unchanged; broken bytes become U+FFFD, as the
    // JSON library itself would write them.
    const std::string want = json(text).dump(-1, ' ', false, json::error_handler_t::replace);
    // Both sides are compared in their quoted, escaped form.
    EXPECT_EQ(json(parsed.begin().key()).dump(-1, ' ', false, json::error_handler_t::replace),
              want);
    EXPECT_EQ(parsed.begin().value()["k"], json::parse(want));
    // A line break within a text must come out as an escape, since the document has to stay on one
    // line.
    EXPECT_EQ(doc.find('\n'), std::string::npos);
  }
}

TEST(Analytics, WordsKeepTheirTextWhenCopied) {
  // Number words hold their digits; a copied list must not point into the
  // originals.
  std::vector<EventWord> words;
  // The vector also reallocates as it grows, so the words have to survive being relocated as well
  // as the copy below.
  for (int i = 0; i < 40; ++i) words.emplace_back(i * 1000);
  const std::vector<EventWord> copy = words;
  // Destroys the originals before the copy is read; the last one, 39 * 1000, must still read
  // "39000".
  words.clear();
  EXPECT_EQ(copy[39].text(), "39000");
  EXPECT_EQ(EventWord(0.5).text(), "0.5");
  // Negative zero loses its sign, and a whole double has no fraction.
  EXPECT_EQ(EventWord(-0.0).text(), "0");
}

// `first_run` is what the first call reports, `later_run` what each call after it reports.
struct FirstTimeCase {
  const char* what;
  FirstTimeFlag flag;
  std::vector<Report> first_run, later_run;
};

TEST(Analytics, FirstTimePatterns) {
  const Report first{"other", R"({"first_session":{"x":"enter"}})"};
  const Report ordinary{"other", R"({"x":"enter"})"};
  const std::vector<FirstTimeCase> cases = {
      {"either-or", {"first_enter_lang", FirstTime::kEitherOr}, {first}, {ordinary}},
      {"first-time and always",
       {"first_enter_menu", FirstTime::kFirstAndAlways},
       {first, ordinary},
       {ordinary}},
      {"first-time only", {"first_no_inet", FirstTime::kFirstOnly}, {first}, {}},
  };
  for (const FirstTimeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    // Passes both variants each time; the pattern in the flag decides whether the first, the
    // second, both or neither is sent.
    const auto send = [&] {
      send_first_time(f.app(), c.flag, {"other", events::kFirstSession, "x", "enter"},
                      {"other", "x", "enter"});
    };
    send();
    EXPECT_EQ(f.reports(), c.first_run);
    // Saved at once, so a restart does not report it again.
    const std::optional<ValueMap> saved = f.app().storage.load(kMetricaFile);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(getBool(*saved, c.flag.key));
    f.clear();
    send();
    send();
    // Two more calls were made, so the later reports are expected twice over.
    std::vector<Report> twice = c.later_run;
    twice.insert(twice.end(), c.later_run.begin(), c.later_run.end());
    EXPECT_EQ(f.reports(), twice);

    // A restart is played by a second session with a folder of its own, whose default flags are
    // replaced by the values loaded above.
    Fixture restarted;
    restarted.app().g.metrica = *saved;
    send_first_time(restarted.app(), c.flag, {"other", events::kFirstSession, "x", "enter"},
                    {"other", "x", "enter"});
    EXPECT_EQ(restarted.reports(), c.later_run);
  }
}

TEST(Analytics, SharedFlagAndClaim) {
  Fixture f;
  // The parent-corner button marks the flag before it reports.
  ASSERT_TRUE(claim_first_time(f.app(), events::kFirstActionMenu.key));
  EXPECT_FALSE(claim_first_time(f.app(), events::kFirstActionMenu.key));
  EXPECT_FALSE(is_first_time(f.app(), events::kFirstActionMenu.key));
  // The language button then sends its ordinary event.
  send_first_time(f.app(), events::kFirstActionMenu,
                  {"other", events::kFirstSession, "main_menu", "first_action", "btn_lang_menu"},
                  {"other", "main_menu", "action", "btn_lang_menu"});
  EXPECT_EQ(f.reports(),
            (std::vector<Report>{{"other", R"({"main_menu":{"action":"btn_lang_menu"}})"}}));
  // Other flags are untouched.
  EXPECT_TRUE(is_first_time(f.app(), events::kFirstEnterMenu.key));
}

TEST(Analytics, CatalogueFlagsAreTheSavedOnes) {
  const ValueMap defaults = defaultMetrica();
  // A flag added to the catalogue needs an entry in defaultMetrica() too, or this fails and names
  // its key.
  for (const FirstTimeFlag& flag : events::kFirstTimeFlags)
    EXPECT_TRUE(defaults.contains(flag.key)) << flag.key;
}

}  // namespace
}  // namespace tt::game
