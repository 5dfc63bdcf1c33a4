#include "platform/text/line_breaks.h"

#include <hb.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <memory>
#include <mutex>
#include <string>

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

// libthai's word breaker over its dictionary, loaded once; null when the
// dictionary cannot be read (Thai then breaks between clusters).
struct ThBrkDeleter {
  void operator()(ThBrk* brk) const { th_brk_delete(brk); }
};

ThBrk* thaiBreaker() {
  static const std::unique_ptr<ThBrk, ThBrkDeleter> brk(th_brk_new(nullptr));
  return brk.get();
}

// Marks the word boundaries inside the Thai run [start, end) of `text`, and
// clears the cluster breaks there that are not word boundaries. False, with
// nothing changed, when libthai cannot segment.
bool markThaiWords(std::u32string_view text, size_t start, size_t end, std::vector<bool>& breaks) {
  ThBrk* brk = thaiBreaker();
  if (!brk) return false;
  static_assert(sizeof(thwchar_t) == sizeof(char32_t), "libthai takes UCS-4 text");
  const size_t length = end - start;
  std::basic_string<thwchar_t> run(length, 0);
  for (size_t i = 0; i < length; ++i) run[i] = static_cast<thwchar_t>(text[start + i]);
  // At most one boundary between two characters.
  std::vector<int> at(length + 1);
  int found = 0;
  {
    // The breaker keeps its state between calls.
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    found = th_brk_wc_find_breaks(brk, run.c_str(), at.data(), at.size());
  }
  if (found < 0) return false;
  for (size_t i = start + 1; i < end; ++i) breaks[i] = false;
  for (int k = 0; k < found; ++k) {
    const size_t i = start + static_cast<size_t>(at[k]);
    if (i > start && i < end) breaks[i] = true;
  }
  return true;
}

}  // namespace

bool isSpace(char32_t c) {
  return c == U' ' || c == 0x3000 || c == 0x200B;
}

std::vector<bool> breakOpportunities(std::u32string_view paragraph) {
  std::vector<bool> breaks(paragraph.size(), false);
  for (size_t i = 1; i < paragraph.size(); ++i)
    breaks[i] = mayBreakBetween(paragraph[i - 1], paragraph[i]);
  // Thai writes no spaces between words: inside a run of Thai, lines break at
  // the word boundaries libthai finds (the cluster rule above when it cannot).
  for (size_t start = 0; start < paragraph.size();) {
    if (!isThai(paragraph[start])) {
      ++start;
      continue;
    }
    size_t end = start;
    while (end < paragraph.size() && isThai(paragraph[end])) ++end;
    markThaiWords(paragraph, start, end, breaks);
    start = end;
  }
  return breaks;
}

}  // namespace tt::text
