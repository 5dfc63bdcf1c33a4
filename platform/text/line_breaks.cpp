#include "platform/text/line_breaks.h"

#include <hb.h>

namespace tt::text {

namespace {

bool isMark(char32_t c) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);  // joiner, variation selectors
  }
}

// Ideographs, kana, CJK punctuation and full-width forms: each may stand alone
// on a line.
bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool closesLine(char32_t c) {  // must not start a line
  static constexpr std::u32string_view kClosing = U"，。、！？：；）》】」』〉〕’”…·～,.!?:;)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool opensLine(char32_t c) {  // must not end a line
  static constexpr std::u32string_view kOpening = U"（《【「『〈〔‘“([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

bool isThai(char32_t c) {
  return c >= 0x0E00 && c <= 0x0E7F;
}

// Thai vowels and signs that belong to the cluster before them.
bool isThaiFollower(char32_t c) {
  return c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45 || c == 0x0E46;
}

bool isThaiLeadingVowel(char32_t c) {
  return c >= 0x0E40 && c <= 0x0E44;
}

bool mayBreakBetween(char32_t before, char32_t after) {
  if (isSpace(after) || isMark(after)) return false;
  if (isSpace(before)) return true;
  if (isCjk(before) || isCjk(after)) return !closesLine(after) && !opensLine(before);
  if (isThai(before) && isThai(after)) return !isThaiFollower(after) && !isThaiLeadingVowel(before);
  return false;
}

}  // namespace

bool isSpace(char32_t c) {
  return c == U' ' || c == 0x3000 || c == 0x200B;
}

std::vector<bool> breakOpportunities(std::u32string_view paragraph) {
  std::vector<bool> breaks(paragraph.size(), false);
  for (size_t i = 1; i < paragraph.size(); ++i)
    breaks[i] = mayBreakBetween(paragraph[i - 1], paragraph[i]);
  return breaks;
}

}  // namespace tt::text
