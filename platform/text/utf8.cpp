#include "platform/text/utf8.h"

namespace tt::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Lead {
  int length = 0;                   // 0: cannot lead a sequence
  unsigned char second_min = 0x80;  // range of the byte after it
  unsigned char second_max = 0xBF;
};

// The ranges keep out overlong forms, surrogates and code points past
// U+10FFFF, so each bad sequence is replaced as its longest valid start.
Lead lead(unsigned char c) {
  if (c < 0x80) return {1};
  if (c >= 0xC2 && c <= 0xDF) return {2};
  if (c == 0xE0) return {3, 0xA0, 0xBF};
  if (c == 0xED) return {3, 0x80, 0x9F};
  if (c >= 0xE1 && c <= 0xEF) return {3};
  if (c == 0xF0) return {4, 0x90, 0xBF};
  if (c >= 0xF1 && c <= 0xF3) return {4};
  if (c == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto first = static_cast<unsigned char>(text[i]);
    const Lead l = lead(first);
    ++i;
    if (l.length == 0) {
      out.push_back(kReplacement);
      continue;
    }
    char32_t c = l.length == 1 ? first : first & (0x7F >> l.length);
    int taken = 1;
    for (; taken < l.length && i < text.size(); ++taken, ++i) {
      const auto next = static_cast<unsigned char>(text[i]);
      const unsigned char low = taken == 1 ? l.second_min : 0x80;
      const unsigned char high = taken == 1 ? l.second_max : 0xBF;
      if (next < low || next > high) break;
      c = (c << 6) | (next & 0x3F);
    }
    if (taken < l.length) {
      out.push_back(kReplacement);
      continue;
    }
    if (c == '\r') continue;
    out.push_back(c == '\t' ? U' ' : c);
  }
  return out;
}

}  // namespace tt::text
