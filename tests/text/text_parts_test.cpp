// The renderer's parts where a fault hides behind a plausible image: decoding,
// wrap points, visual order, the layout cache, and the shipped character set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/bidi.h"
#include "platform/text/font_set.h"
#include "platform/text/layout_cache.h"
#include "platform/text/line_breaks.h"
#include "platform/text/utf8.h"
#include "tests/text/picture.h"

namespace tt::testing {
namespace {

// A sequence that begins validly but is cut off collapses into one U+FFFD, as E0 B8 does, while
// bytes that cannot form a valid prefix are replaced one by one: the five bytes C0 AF E0 80 AF
// give five. A tab becomes a space and a carriage return vanishes, so "\r\n" leaves a single line
// break.
TEST(TextPartsTest, DecodesUtf8ReplacingWhatIsNotValid) {
  struct Case {
    const char* name;
    std::string in;
    std::u32string out;
  } const cases[] = {
      {"ascii", "ab", U"ab"},
      {"two to four bytes", "\xC3\xA9\xE0\xB8\x81\xF0\x9F\x98\x80", U"\u00E9\u0E01\U0001F600"},
      {"stray continuation",
       "a\x80"
       "b",
       U"a\uFFFDb"},
      {"cut short", "a\xE0\xB8", U"a\uFFFD"},
      {"cut by ascii",
       "\xE0\xB8"
       "b",
       U"\uFFFDb"},
      {"overlong", "\xC0\xAF\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past the last code point", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"tab and carriage return", "a\tb\r\nc", U"a b\nc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text::decodeUtf8(c.in), c.out);
  }
}

// Positions count code points, not bytes. A break comes after the whole run of spaces: in "ab  cd
// e" a line may start at 4 (the c) and 7 (the e), but not at 3, the second space. Neither the
// start of the text nor its end is expected as a break.
TEST(TextPartsTest, WrapPointsFollowEachScriptsRules) {
  struct Case {
    const char* name;
    std::u32string text;
    std::vector<size_t> breaks;  // where a line may start
  } const cases[] = {
      {"after spaces", U"ab  cd e", {4, 7}},
      {"not inside words", U"abc-def", {}},
      {"between ideographs", U"你好世界", {1, 2, 3}},
      {"not before closing marks", U"你好，世界。", {1, 3, 4}},
      {"not after opening marks", U"说「你好」", {1, 3}},
      // Thai: between words (libthai's dictionary), never inside one.
      {"thai words", U"กินข้าว", {3}},
      {"one thai word", U"เกม", {}},
      {"a thai line of seven words", U"ยินดีต้อนรับสู่เกมดนตรีสำหรับเด็ก", {5, 12, 15, 18, 23, 29}},
      {"a thai question", U"คุณแน่ใจหรือไม่ว่าต้องการออกจากเกม?", {3, 8, 12, 15, 18, 25, 28, 31}},
      {"thai beside spaces and latin", U"เล่นเกม ok แมวร้องเพลง", {4, 8, 11, 14, 18}},
      {"not before a mark", U"e\u0301e", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<bool> breaks = text::breakOpportunities(c.text);
    // Collecting the set positions lets a failed comparison print where the breaks fell instead of
    // a row of flags.
    std::vector<size_t> at;
    for (size_t i = 0; i < breaks.size(); ++i)
      if (breaks[i]) at.push_back(i);
    EXPECT_EQ(at, c.breaks);
  }
}

// The result lists run indices from left to right. Runs are reversed from the highest level down
// to 1: for {2, 2, 1, 2} level 2 turns 0 1 2 3 into 1 0 2 3, then level 1 reverses the whole line
// into 3 2 0 1.
TEST(TextPartsTest, RunsGoInVisualOrder) {
  struct Case {
    std::vector<uint8_t> levels;
    std::vector<size_t> order;
  } const cases[] = {
      {{0, 0, 0}, {0, 1, 2}},       {{1, 1, 1}, {2, 1, 0}}, {{0, 1, 1, 0}, {0, 2, 1, 3}},
      {{1, 2, 1}, {2, 1, 0}},  // left-to-right number inside right-to-left text
      {{2, 2, 1, 2}, {3, 2, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(text::visualOrder(c.levels), c.order);
}

// The first strongly directional letter decides. Digits do not count, so "123 سلام" is right to
// left, while "Hi سلام" is not; an empty text counts as left to right.
TEST(TextPartsTest, ArabicAndPersianParagraphsRunRightToLeft) {
  struct Case {
    std::u32string text;
    bool rtl;
  } const cases[] = {
      {U"Hello", false}, {U"سلام", true}, {U"123 سلام", true}, {U"Hi سلام", false}, {U"", false}};
  for (const Case& c : cases) {
    // Starting from the opposite answer proves that bidiLevels writes the flag in each case, the
    // empty text included.
    bool rtl = !c.rtl;
    text::bidiLevels(c.text, &rtl);
    EXPECT_EQ(rtl, c.rtl);
  }
}

TEST(TextPartsTest, LayoutCacheDropsTheLeastRecentlyUsed) {
  text::LayoutCache cache(2);
  // One image serves all the entries because only hits and misses matter here; it must not be
  // null, since null is how find reports a miss.
  auto image = std::make_shared<const text::TextImage>();
  cache.put("a", 30, 6, 0, image);
  cache.put("b", 30, 6, 0, image);
  EXPECT_NE(cache.find("a", 30, 6, 0), nullptr);  // now "b" is the oldest
  cache.put("c", 30, 6, 0, image);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.find("b", 30, 6, 0), nullptr);
  EXPECT_NE(cache.find("a", 30, 6, 0), nullptr);
  EXPECT_NE(cache.find("c", 30, 6, 0), nullptr);
  // "a" is still cached at 30, 6, 0, so each of these misses shows that changing the size, the
  // style or the width alone makes a different key.
  for (auto [size, style, width] : {std::tuple{31, 6, 0}, {30, 0, 0}, {30, 6, 1}})
    EXPECT_EQ(cache.find("a", size, style, width), nullptr);
}

// Every letter of every language the game speaks is in some shipped face of
// every weight, so no text shows a missing glyph.
TEST(TextPartsTest, ShippedFacesCoverEveryLanguage) {
  const char* const samples[] = {
      "Play again! Let's make music: 0123456789 (\"#$%&*+,-./:;<=>?@[]_{|}~)",
      "Größe Äpfel Öl Übung",                      // de
      "¡Hola! ¿Qué tal, niño?",                    // es
      "Œuvre à l'école, ça va ? « très » où",      // fr
      "Città però è così",                         // it
      "Één ĳsje, geëerd",                          // nl
      "Zażółć gęślą jaźń",                         // pl
      "Canção, pão, você, à",                      // pt
      "Știință și țară, ăâî ȘȚ",                   // ro
      "Işık ğüşiöç İ",                             // tr
      "Ayo bermain musik bersama!",                // id
      "Съешь же ещё этих мягких булок",            // ru
      "Ґанок, їжак, єнот, і",                      // uk
      "Tiếng Việt: Đường ươn ở ỹ ặ",               // vi
      "مرحبا بك في لعبة الموسيقى ١٢٣",             // ar
      "به بازی موسیقی خوش آمدید گ پ چ ژ ی ک ۱۲۳",  // fa
      "संगीत खेल में आपका स्वागत है",                    // hi
      "ยินดีต้อนรับสู่เกมดนตรี",                          // th
      "欢迎来到音乐游戏！请选择一个动物。",        // zh
      "“Quotes” ‘too’ — and… €",
  };
  text::FontSet fonts(kFontsDir);
  for (text::Weight weight : {text::Weight::kLight, text::Weight::kRegular, text::Weight::kBold}) {
    const auto chain = fonts.chain(weight);
    ASSERT_EQ(chain.size(), 6u) << "a shipped face is missing";
    for (const char* sample : samples) {
      for (char32_t c : text::decodeUtf8(sample)) {
        bool covered = false;
        // One face of the chain having the glyph is enough, whichever it is.
        for (const text::FontFace* face : chain) covered = covered || face->hasGlyph(c);
        // The cast is needed to print the code point as a hex number, as C++20 does not allow
        // streaming a char32_t to a narrow stream.
        EXPECT_TRUE(covered) << sample << ": U+" << std::hex << static_cast<uint32_t>(c);
      }
    }
  }
}

}  // namespace
}  // namespace tt::testing
