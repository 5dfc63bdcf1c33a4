// Layout as seen in the image: wrapping, line breaks, direction, scripts,
// styles, and texts no face can show.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/font_text_renderer.h"
#include "tests/text/picture.h"

namespace tt::testing {
namespace {

constexpr int kSize = 30;
constexpr int kInterface = 6;

class TextLayoutTest : public ::testing::Test {
 protected:
  text::FontTextRenderer text_{kFontsDir};
};

struct TwoWords {
  const char* name;
  const char* first;
  const char* second;
};

TEST_F(TextLayoutTest, TwoWordsWiderThanTheLimitTakeTwoLines) {
  const TwoWords cases[] = {
      {"latin", "Hello", "world"}, {"cyrillic", "Привет", "мир"}, {"vietnamese", "Tiếng", "Việt"},
      {"arabic", "مرحبا", "بكم"},  {"persian", "سلام", "دنیا"},   {"devanagari", "नमस्ते", "दुनिया"},
  };
  for (const TwoWords& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string both = std::string(c.first) + " " + c.second;
    const Picture one_line = draw(text_, both, kSize, kInterface);
    const int widest_word = std::max(draw(text_, c.first, kSize, kInterface).width,
                                     draw(text_, c.second, kSize, kInterface).width);
    const int limit = widest_word + 2;
    ASSERT_LT(limit, one_line.width);

    const Picture wrapped = draw(text_, both, kSize, kInterface, limit);
    EXPECT_LE(wrapped.width, limit);
    EXPECT_GE(wrapped.height, one_line.height * 18 / 10);
    EXPECT_LE(wrapped.height, one_line.height * 22 / 10);
    EXPECT_GT(wrapped.inkedPixels(), 0);
  }
}

TEST_F(TextLayoutTest, AWordWiderThanTheLimitStaysOnItsLineAndWidensTheLayout) {
  const Picture word = draw(text_, "Supercalifragilistic", kSize, kInterface);
  const Picture alone = draw(text_, "Supercalifragilistic", kSize, kInterface, 40);
  EXPECT_EQ(alone.width, word.width);
  EXPECT_EQ(alone.height, word.height);

  const Picture after_short = draw(text_, "Hi Supercalifragilistic", kSize, kInterface, 40);
  EXPECT_EQ(after_short.width, word.width);
  EXPECT_GE(after_short.height, word.height * 18 / 10);
}

TEST_F(TextLayoutTest, LineBreaksStartNewLines) {
  struct Case {
    const char* text;
    int lines;
  } const cases[] = {
      {"Hello\nHello", 2}, {"Hello\r\nHello", 2}, {"Hello\n\nHello", 3}, {"Hello\n", 2}};
  const Picture line = draw(text_, "Hello", kSize, kInterface);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Picture p = draw(text_, c.text, kSize, kInterface);
    EXPECT_NEAR(p.height, line.height * c.lines, c.lines * 2);
    EXPECT_EQ(p.width, line.width);
  }
}

// The space between a long and a short word shows the order: right to left
// puts the first (long) word on the right, so the gap sits left of centre.
TEST_F(TextLayoutTest, RightToLeftScriptsRunFromTheRight) {
  struct Case {
    const char* name;
    const char* text;
    bool gap_on_left;
  } const cases[] = {
      {"latin", "mmmmmm i", false},
      {"arabic", "ممممممم ا", true},
      {"persian", "گگگگگگ و", true},
      {"latin inside arabic", "ممممممم abc", true},
      {"arabic inside latin", "mmmmmm ب", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture p = draw(text_, c.text, kSize, kInterface);
    ASSERT_GT(p.width, 0);
    // The widest run of empty columns inside the ink is the space.
    int best_start = -1, best_length = 0;
    for (int x = p.firstInkedColumn(); x <= p.lastInkedColumn();) {
      if (p.columnInked(x)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < p.width && !p.columnInked(x)) ++x;
      if (x - start > best_length) best_start = start, best_length = x - start;
    }
    ASSERT_GT(best_length, 0);
    const bool on_left = best_start + best_length / 2 < p.width / 2;
    EXPECT_EQ(on_left, c.gap_on_left);
  }
}

// Ink columns of rows [top, bottom): the centre of the ink, and where the
// widest gap inside it starts (-1 when there is none).
struct RowsInk {
  double centre = -1;
  int gap_centre = -1;
};
RowsInk rowsInk(const Picture& p, int top, int bottom) {
  auto inked = [&](int x) {
    for (int y = top; y < bottom; ++y)
      if (p.alpha(x, y) > 0) return true;
    return false;
  };
  RowsInk out;
  int first = -1, last = -1, gap_start = -1, gap_length = 0;
  for (int x = 0; x < p.width; ++x) {
    if (!inked(x)) continue;
    if (last >= 0 && x - last - 1 > gap_length) gap_start = last + 1, gap_length = x - last - 1;
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return out;
  out.centre = (first + last + 1) / 2.0;
  if (gap_length > 0) out.gap_centre = gap_start + gap_length / 2;
  return out;
}

// The empty row nearest the middle splits a two-line picture; the middle
// itself when marks of the two lines touch.
int splitRow(const Picture& p) {
  for (int d = 0; d < p.height / 4; ++d) {
    if (!p.rowInked(p.height / 2 - d)) return p.height / 2 - d;
    if (!p.rowInked(p.height / 2 + d)) return p.height / 2 + d;
  }
  return p.height / 2;
}

// Dialog texts are centred line by line: the short line's ink sits under
// the middle of the long one, in either direction, broken or wrapped.
TEST_F(TextLayoutTest, EachLineIsCentredOnItsInk) {
  struct Case {
    const char* name;
    const char* text;
    const char* first_line;
    bool wrap;  // at just wider than the first line; else the text breaks it
  } const cases[] = {
      {"latin line break", "Are you sure you want\nto quit?", "Are you sure you want", false},
      {"latin wrapped", "Are you sure you want to quit?", "Are you sure you want", true},
      {"cyrillic wrapped", "Вы уверены, что хотите выйти?", "Вы уверены, что", true},
      {"arabic wrapped", "هل أنت متأكد أنك تريد الخروج؟", "هل أنت متأكد أنك", true},
      {"persian line break", "آیا مطمئن هستید\nخروج؟", "آیا مطمئن هستید", false},
      {"devanagari wrapped", "क्या आप वाकई बाहर निकलना चाहते हैं?", "क्या आप वाकई बाहर", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture line = draw(text_, c.first_line, kSize, kInterface);
    const Picture p = draw(text_, c.text, kSize, kInterface, c.wrap ? line.width + 2 : 0);
    ASSERT_GE(p.height, line.height * 18 / 10);
    ASSERT_LE(p.height, line.height * 22 / 10);
    const int split = splitRow(p);
    const RowsInk top = rowsInk(p, 0, split), bottom = rowsInk(p, split, p.height);
    ASSERT_GE(top.centre, 0);
    ASSERT_GE(bottom.centre, 0);
    EXPECT_NEAR(top.centre, bottom.centre, 1.0);
    EXPECT_NEAR(top.centre, p.width / 2.0, 1.0);
  }
}

// A right-to-left line keeps its order when centred: of "long short" the
// long word stays on the right of the line's middle.
TEST_F(TextLayoutTest, CentredRightToLeftLinesKeepTheirOrder) {
  const Picture first = draw(text_, "ممممممممممم", kSize, kInterface);
  const Picture p = draw(text_, "ممممممممممم ممممم ا", kSize, kInterface, first.width + 2);
  ASSERT_GE(p.height, first.height * 18 / 10);
  ASSERT_LE(p.height, first.height * 22 / 10);
  const int split = splitRow(p);
  const RowsInk top = rowsInk(p, 0, split), bottom = rowsInk(p, split, p.height);
  EXPECT_NEAR(bottom.centre, top.centre, 1.0);
  ASSERT_GE(bottom.gap_centre, 0);
  EXPECT_LT(bottom.gap_centre, bottom.centre);
}

// A second line adds one pitch: room for the script's marks, never the
// blank line's worth that a face's own metrics can ask for.
TEST_F(TextLayoutTest, LinesArePitchedAtMostOneAndAHalfEms) {
  struct Case {
    const char* name;
    const char* line;
    int at_least;  // pitch in 100ths of the em
  } const cases[] = {
      {"latin", "Quit?", 110},     {"arabic", "هل تريد الخروج؟", 140}, {"thai", "ออกจากเกม", 140},
      {"devanagari", "बाहर", 125}, {"chinese", "确定要退出吗", 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture one = draw(text_, c.line, kSize, kInterface);
    const Picture two = draw(text_, std::string(c.line) + "\n" + c.line, kSize, kInterface);
    const int pitch = two.height - one.height;
    EXPECT_LE(pitch, kSize * 3 / 2 + 1);
    EXPECT_GE(pitch * 100, kSize * c.at_least);
  }
}

TEST_F(TextLayoutTest, ScriptsWithoutSpacesWrapWithinTheWidth) {
  struct Case {
    const char* name;
    const char* text;
  } const cases[] = {
      {"chinese", "欢迎来到音乐游戏，请选择一个动物！"},
      {"thai", "ยินดีต้อนรับสู่เกมดนตรีสำหรับเด็ก"},
  };
  constexpr int kLimit = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture one_line = draw(text_, c.text, kSize, kInterface);
    ASSERT_GT(one_line.width, kLimit);
    const Picture p = draw(text_, c.text, kSize, kInterface, kLimit);
    EXPECT_LE(p.width, kLimit);
    EXPECT_GE(p.height, one_line.height * 2);
    EXPECT_GT(p.inkedPixels(), 0);
  }
}

// With room for two words and part of the third, the line ends after the
// second word: no letters of the third are pulled up onto it.
TEST_F(TextLayoutTest, ThaiWrapsBetweenWords) {
  const Picture two_words = draw(text_, "แมวร้อง", kSize, kInterface);
  const Picture third = draw(text_, "เพลง", kSize, kInterface);
  const int limit = two_words.width + third.width * 3 / 4;
  const Picture p = draw(text_, "แมวร้องเพลง", kSize, kInterface, limit);
  EXPECT_GE(p.height, two_words.height * 18 / 10);
  EXPECT_LE(p.height, two_words.height * 22 / 10);
  EXPECT_EQ(p.width, two_words.width);
}

TEST_F(TextLayoutTest, TextsNoFaceCanShowDoNotBreakTheLayout) {
  struct Case {
    const char* name;
    std::string text;
    int size;
    int max_width;
  } const cases[] = {
      {"emoji", "\xF0\x9F\x98\x80", kSize, 0},
      {"emoji inside a word",
       "ab\xF0\x9F\x98\x80"
       "cd",
       kSize, 0},
      {"armenian", "Բարեւ", kSize, 0},
      {"invalid utf-8", "a\xC3\x28\xF0\x28\x8C\xBC\xFF", kSize, 0},
      {"lone mark", "\xCC\x81", kSize, 0},
      {"direction marks only", "\xE2\x80\x8F\xE2\x80\x8E", kSize, 0},
      {"embedded nul", std::string("a\0b", 3), kSize, 0},
      {"width of a pixel", "Hello big world", kSize, 1},
      {"negative width", "Hello world", kSize, -50},
      {"zero size", "Hello", 0, 0},
      {"negative size", "Hello", -3, 0},
      {"huge size", "Hi", 1000000, 0},
      {"long line", std::string(3000, 'W'), kSize, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture p = draw(text_, c.text, c.size, kInterface, c.max_width);
    EXPECT_GE(p.width, 0);
    EXPECT_GE(p.height, 0);
    EXPECT_EQ(p.rgba.size(), static_cast<size_t>(p.width) * p.height * 4);  // render accepted it
  }
  EXPECT_EQ(draw(text_, "Hello", 0).width, 0);
}

TEST_F(TextLayoutTest, StylesDifferAsTheTableSays) {
  auto ink = [&](int style) {
    const Picture p = draw(text_, "Play", kSize, style);
    long sum = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4) sum += p.rgba[i];
    return sum;
  };
  auto fullRows = [](const Picture& p) {  // rows inked across 90% of the width
    int rows = 0;
    for (int y = 0; y < p.height; ++y) {
      int inked = 0;
      for (int x = 0; x < p.width; ++x) inked += p.alpha(x, y) > 0;
      rows += inked * 10 >= p.width * 9;
    }
    return rows;
  };
  const Picture regular = draw(text_, "Play", kSize, 0);
  const Picture bold = draw(text_, "Play", kSize, 6);
  const Picture halo = draw(text_, "Play", kSize, 5);
  const Picture link = draw(text_, "Play", kSize, 22);
  const Picture unknown = draw(text_, "Play", kSize, 99);

  EXPECT_LT(ink(4), ink(0));  // light
  EXPECT_LT(ink(0), ink(6));  // bold
  EXPECT_EQ(halo.width, bold.width + 2 * 2);
  EXPECT_EQ(halo.height, bold.height + 2 * 2);
  EXPECT_GT(ink(5), ink(6));
  EXPECT_EQ(fullRows(regular), 0);
  EXPECT_GE(fullRows(link), 1);  // the underline
  EXPECT_EQ(unknown.width, regular.width);
  EXPECT_EQ(unknown.rgba, regular.rgba);
}

}  // namespace
}  // namespace tt::testing
