// The interface string table: its fixed layout, language changes, the
// English fallback, and lookups the table cannot answer.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/base/app.h"
#include "game/lang/loc_table.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/temp_dir.h"

namespace tt::game {
namespace {

using headless::HeadlessPlatform;
using platform::RunConfig;

// The contract with the rest of the game: these keys and languages, in this
// order, fixed for good (indices found once stay valid); new keys (the
// melody keepsake's) only ever follow.
constexpr std::string_view kKeys[] = {
    "5_stars",
    "continue",
    "exit",
    "exit_game",
    "leave_feedback",
    "like_game",
    "new_level",
    "no",
    "no_internet",
    "ok",
    "other_games",
    "play_now",
    "play_now_1",
    "privacy_pol",
    "rate_it",
    "rate_us",
    "send_letter",
    "terms_of_use",
    "thanks",
    "updates",
    "yes",
    "build_a_collect",
    "build_a_hose",
    "build_togetheg",
    "const_machines",
    "continue_ios",
    "dream_house",
    "for_real_men",
    "how_tu_build",
    "like_our_game",
    "lost_of_build",
    "loved_by_girl",
    "new_build",
    "new_levels",
    "no_internet_ios",
    "ok_ios",
    "play_and_build",
    "play_now_ios",
    "play_now_1_ios",
    "privacy_policy",
    "rate_us_ios",
    "stage_by_stage",
    "term_of_use",
    "various_types",
    // After the 44: the age gate's, the parental gate's line, the parent
    // corner's switch labels and the language screen's.
    "age_year",
    "age_ok",
    "age_cancel",
    "age_confirm",
    "age_privacy",
    "age_message",
    "gate_hint",
    "corner_sound",
    "corner_music",
    "language_name",
    "downloading",
    // Then the melody keepsake's.
    "keep_melody",
    "melody_kept",
    "melody_none",
    "melody_no_room",
    "melody_no_folder",
};
// Russian and English lead and the rest follow by code. Besides the order check, this list drives
// the loops over the languages below, so a code added here is also tested for missing and
// untranslated texts.
constexpr std::string_view kLanguages[] = {"ru", "en", "ar", "de", "es", "fa", "fr",
                                           "hi", "id", "it", "nl", "pl", "pt", "ro",
                                           "th", "tr", "uk", "vi", "zh"};

// A game session, not booted: the tests set current_mod themselves.
struct Game {
  explicit Game(const testing::TempDir& dir) : platform(config(dir)), app(platform) {}
  static RunConfig config(const testing::TempDir& dir) {
    RunConfig c;
    c.data_dir = dir.path();
    return c;
  }
  // A running total that nothing here resets: a test making two failing lookups expects 1 and then
  // 2, so the checks depend on the order of the lookups.
  size_t debugLines() const { return platform.debugLines().size(); }
  // Declared ahead of app because members are built in declaration order: App's constructor is
  // handed this platform, and app must be destroyed before it.
  HeadlessPlatform platform;
  App app;
};

class LocTableTest : public ::testing::Test {
 protected:
  // Comes before game_, whose initializer reads it; in the reverse order of destruction the
  // directory also outlasts the app that uses it.
  testing::TempDir dir_;
  Game game_{dir_};
  App& app() { return game_.app; }
  // The table built for `code`.
  LocTable built(std::string_view code, const LocData& data = shippedLocData()) {
    LocTable table(data);
    // zet_loc_text reads the language from current_mod, so the code has to be set first. It stays
    // set after the return, yet tables built earlier keep their own texts, which lets a test hold
    // an English table beside another one.
    app().g.current_mod = code;
    table.zet_loc_text(app());
    return table;
  }
};

std::vector<std::string_view> list(std::span<const std::string_view> s) {
  return {s.begin(), s.end()};
}

TEST_F(LocTableTest, HoldsEveryKeyInTableOrderWithATextInEveryLanguage) {
  const LocData& data = shippedLocData();
  EXPECT_EQ(list(data.keys), list(kKeys));
  EXPECT_EQ(list(data.languages), list(kLanguages));
  for (std::string_view code : kLanguages) {
    SCOPED_TRACE(code);
    const LocTable table = built(code);
    EXPECT_EQ(table.language(), code);
    EXPECT_EQ(list(table.loc_key()), list(kKeys));
    ASSERT_EQ(table.loc_val().size(), std::size(kKeys));
    for (std::string_view text : table.loc_val()) {
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(text.find_first_of("\r\n"), std::string_view::npos) << text;
    }
  }
}

TEST_F(LocTableTest, EnglishHasTheTextsTheGameShowsAndIosTwinsMatch) {
  const LocTable en = built("en");
  const struct {
    std::string_view key, text;
  } shown[] = {
      {"other_games", "Other games"},
      {"rate_us", "Rate us"},
      {"ok", "OK"},
      {"no_internet", "Oops! No internet connection."},
      {"leave_feedback", "Leave feedback"},
      {"like_game", "Like our game?"},
      {"rate_it", "Rate it!"},
      {"exit", "Are you sure you want to quit?"},
  };
  for (const auto& c : shown) EXPECT_EQ(en.zet_get_loc_text(app(), c.key), c.text);
  // These six are the keys of kKeys that have a twin spelt with "_ios" added, such as "ok" and
  // "ok_ios". If both lookups missed, each would return its own key and the comparison would still
  // fail.
  for (std::string_view key :
       {"ok", "rate_us", "no_internet", "continue", "play_now", "play_now_1"})
    EXPECT_EQ(en.zet_get_loc_text(app(), key),
              en.zet_get_loc_text(app(), std::string(key) + "_ios"))
        << key;
  // A failed lookup logs a line, so zero shows that the texts above came straight from the table.
  EXPECT_EQ(game_.debugLines(), 0u);
}

// A text equal to the English one is a translation left undone, except for
// words these languages write the same way.
TEST_F(LocTableTest, NoLanguageLeavesEnglishTexts) {
  const LocTable en = built("en");
  const struct {
    std::string_view code, key;
  } same_word[] = {
      {"de", "ok"},     {"fr", "ok"},     {"it", "ok"},     {"nl", "ok"},     {"pl", "ok"},
      {"pt", "ok"},     {"ro", "ok"},     {"es", "no"},     {"it", "no"},     {"nl", "updates"},
      {"de", "age_ok"}, {"es", "age_ok"}, {"it", "age_ok"}, {"pl", "age_ok"}, {"pt", "age_ok"},
      {"id", "age_ok"}, {"nl", "age_ok"}, {"ro", "age_ok"}, {"vi", "age_ok"},
  };
  for (std::string_view code : kLanguages) {
    if (code == "en") continue;
    const LocTable table = built(code);
    for (size_t i = 0; i < std::size(kKeys); ++i) {
      std::string_view key = kKeys[i];
      // One exemption serves both twins: "ok_ios" is cut to "ok" and then found in same_word,
      // whereas "age_ok" has rows of its own. Only the lookup key is shortened; the failure
      // message below names the full one.
      if (key.ends_with("_ios")) key.remove_suffix(4);
      bool allowed = false;
      for (const auto& s : same_word) allowed = allowed || (s.code == code && s.key == key);
      if (allowed) continue;
      // Comparing by position works because both tables share the key order of kKeys, so slot i is
      // the same key in each.
      EXPECT_NE(table.loc_val()[i], en.loc_val()[i]) << code << " " << kKeys[i];
    }
  }
}

TEST_F(LocTableTest, ChangingTheLanguageRebuildsOnlyTheTexts) {
  LocTable table = built("de");
  EXPECT_EQ(table.zet_get_loc_text(app(), "exit"), "Möchten Sie das Spiel wirklich beenden?");
  // Taken before the change, as a caller that caches them would; the checks at the end show that
  // the span and the index survive the rebuild.
  const std::span<const std::string_view> keys = table.loc_key();
  const std::optional<size_t> exit = table.index("exit");

  app().g.current_mod = "ru";
  EXPECT_EQ(table.zet_get_loc_text(app(), "exit"), "Möchten Sie das Spiel wirklich beenden?")
      << "the texts follow only when rebuilt";
  table.zet_change_loc(app());
  EXPECT_EQ(table.language(), "ru");
  EXPECT_EQ(table.zet_get_loc_text(app(), "exit"), "Вы уверены, что хотите выйти?");
  // Compares addresses, not contents: the keys must be the very same storage, or a span kept from
  // before the change could dangle.
  EXPECT_EQ(table.loc_key().data(), keys.data());
  EXPECT_EQ(list(table.loc_key()), list(kKeys));
  EXPECT_EQ(table.index("exit"), exit);
  EXPECT_EQ(table.loc_val()[*exit], "Вы уверены, что хотите выйти?");
}

TEST_F(LocTableTest, ACodeWithoutTextsOfItsOwnSelectsEnglish) {
  const LocTable en = built("en");
  // Matching is exact, so neither "RU" nor "english" finds a near neighbour. language() then
  // reports "en", not the code that was asked for.
  for (std::string_view code : {"XX", "ja", "RU", "", "english"}) {
    SCOPED_TRACE(code);
    const LocTable table = built(code);
    EXPECT_EQ(table.language(), "en");
    EXPECT_EQ(list(table.loc_val()), list(en.loc_val()));
    EXPECT_EQ(table.zet_get_loc_text(app(), "ok"), "OK");
  }
  // The fallback happens once for the whole table when it is built, so single lookups stay silent,
  // unlike a gap in one language's row.
  EXPECT_EQ(game_.debugLines(), 0u);
}

TEST_F(LocTableTest, AKeyNotInTheTableGivesTheKeyAndOneDebugLine) {
  const LocTable table = built("fr");
  EXPECT_EQ(table.zet_get_loc_text(app(), "rate_uss"), "rate_uss");
  ASSERT_EQ(game_.debugLines(), 1u);
  EXPECT_NE(game_.platform.debugLines().back().find("rate_uss"), std::string::npos);
  EXPECT_EQ(table.zet_get_loc_text(app(), ""), "");
  EXPECT_EQ(game_.debugLines(), 2u);

  const LocTable unbuilt;  // looked up before zet_loc_text: no crash either
  EXPECT_EQ(unbuilt.zet_get_loc_text(app(), "ok"), "ok");
  EXPECT_EQ(game_.debugLines(), 3u);
}

// The build refuses a PO file lacking a text; a table over other data still
// answers a gap with the English text.
TEST_F(LocTableTest, AKeyWithoutATextInTheLanguageGivesEnglishAndOneDebugLine) {
  static constexpr std::string_view keys[] = {"ok", "exit"};
  static constexpr std::string_view codes[] = {"en", "de"};
  // One row per language, each in key order: the slot is language * 2 + key. German "exit" is 1 *
  // 2 + 1 = 3, which holds no text, so the answer comes from English slot 1, "Quit?". "Ok" and
  // "OK" differ so that the first lookup shows which row answered.
  static constexpr std::string_view texts[] = {"Ok", "Quit?", "OK", ""};
  static constexpr LocData gap{keys, codes, texts, "en"};
  const LocTable table = built("de", gap);
  EXPECT_EQ(table.zet_get_loc_text(app(), "ok"), "OK");
  EXPECT_EQ(game_.debugLines(), 0u);
  EXPECT_EQ(table.zet_get_loc_text(app(), "exit"), "Quit?");
  ASSERT_EQ(game_.debugLines(), 1u);
  EXPECT_NE(game_.platform.debugLines().back().find("exit"), std::string::npos);

  // Only English "ok" exists here. German "exit" needs slot 3 and its English fallback slot 1,
  // both past the end, so the key itself is returned instead of reading outside the array.
  static constexpr std::string_view short_texts[] = {"Ok"};  // rows cut short
  static constexpr LocData broken{keys, codes, short_texts, "en"};
  const LocTable cut = built("de", broken);
  EXPECT_EQ(cut.zet_get_loc_text(app(), "exit"), "exit");
}

}  // namespace
}  // namespace tt::game
