#include "platform/text/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text/bidi.h"
#include "platform/text/line_breaks.h"
#include "platform/text/shaping.h"

namespace tt::text {

namespace {

struct Range {
  size_t start = 0;
  size_t end = 0;
};

struct Paragraph {
  std::u32string_view text;
  std::vector<uint8_t> levels;
  bool rtl = false;
  std::vector<Run> runs;
};

int32_t toPixels(int32_t v26) {
  return (v26 + 32) >> 6;
}
int32_t ceilPixels(int32_t v26) {
  return (v26 + 63) >> 6;
}

// Advance of each code point (26.6), its cluster's advance on the first one.
std::vector<int32_t> advances(const Paragraph& p, Shaper& shaper) {
  std::vector<ShapedGlyph> glyphs;
  for (const Run& run : p.runs) shaper.shape(p.text, run, glyphs);
  std::vector<int32_t> out(p.text.size(), 0);
  for (const ShapedGlyph& g : glyphs)
    if (g.cluster < out.size()) out[g.cluster] += g.x_advance;
  return out;
}

size_t trimTrailingSpaces(std::u32string_view text, size_t start, size_t end) {
  while (end > start && isSpace(text[end - 1])) --end;
  return end;
}

// Greedy: a line takes words while they fit; a word wider than the limit
// stays alone on its line.
std::vector<Range> wrap(const Paragraph& p, Shaper& shaper, int32_t limit26) {
  if (limit26 <= 0 || p.text.empty()) return {{0, p.text.size()}};
  const std::vector<int32_t> advance = advances(p, shaper);
  std::vector<int64_t> prefix(advance.size() + 1, 0);
  for (size_t i = 0; i < advance.size(); ++i) prefix[i + 1] = prefix[i] + advance[i];
  const std::vector<bool> breaks = breakOpportunities(p.text);

  std::vector<Range> lines;
  size_t start = 0;
  size_t last_break = 0;
  auto fits = [&](size_t end) {
    return prefix[trimTrailingSpaces(p.text, start, end)] - prefix[start] <= limit26;
  };
  for (size_t i = 1; i <= p.text.size(); ++i) {
    if (i < p.text.size() && !breaks[i]) continue;
    if (!fits(i) && last_break > start) {
      lines.push_back({start, last_break});
      start = last_break;
    }
    last_break = i;
  }
  lines.push_back({start, p.text.size()});
  return lines;
}

// The paragraph's runs cut to [start, end), with positions from `start`.
std::vector<Run> runsOf(const Paragraph& p, size_t start, size_t end) {
  std::vector<Run> out;
  for (const Run& run : p.runs) {
    if (run.end <= start || run.start >= end) continue;
    Run part = run;
    part.start = std::max(run.start, start) - start;
    part.end = std::min(run.end, end) - start;
    out.push_back(part);
  }
  return out;
}

// Shapes a line afresh (so joining ends at the line's ends) and places its
// runs in visual order from x = 0; returns its advance in 26.6 pixels.
int32_t setLine(const Paragraph& p, Range line, int32_t baseline, Shaper& shaper,
                std::vector<PlacedGlyph>& out) {
  const size_t end = trimTrailingSpaces(p.text, line.start, line.end);
  const std::u32string_view text = p.text.substr(line.start, end - line.start);
  const std::vector<Run> runs = runsOf(p, line.start, end);
  std::vector<uint8_t> levels;
  for (const Run& run : runs) levels.push_back(run.level);

  std::vector<ShapedGlyph> glyphs;
  for (size_t index : visualOrder(levels)) shaper.shape(text, runs[index], glyphs);
  int32_t pen = 0;
  for (const ShapedGlyph& g : glyphs) {
    out.push_back({.face = g.face,
                   .glyph = g.glyph,
                   .x = toPixels(pen + g.x_offset),
                   .y = baseline - toPixels(g.y_offset)});
    pen += g.x_advance;
  }
  return pen;
}

std::vector<Paragraph> paragraphs(std::u32string_view text, std::span<FontFace* const> chain) {
  std::vector<Paragraph> out;
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find(U'\n', begin);
    if (end == std::u32string_view::npos) end = text.size();
    Paragraph& p = out.emplace_back();
    p.text = text.substr(begin, end - begin);
    p.levels = bidiLevels(p.text, &p.rtl);
    p.runs = itemize(p.text, p.levels, chain);
    begin = end + 1;
  }
  return out;
}

// No face spaces lines wider than this, in 64ths of the em: Noto Sans
// Arabic's metrics (2.1 em) make room for stacked marks of scripture that
// interface texts never carry, and left a blank line's worth between lines.
constexpr int32_t kMaxPitch64ths = 96;  // 1.5 em

// Line pitch from the tallest face the text uses (the first face when none),
// so a Latin label is not spaced for Arabic.
void lineMetrics(const std::vector<Paragraph>& paras, FontFace* primary, int32_t& ascent,
                 int32_t& line_height) {
  int32_t up = 0;
  int32_t down = 0;
  auto take = [&](const FontFace* face) {
    int64_t a = face->ascent(), d = face->descent();
    const int64_t most = int64_t{face->size()} * kMaxPitch64ths;  // 26.6, as the metrics
    if (a + d > most) {
      a = a * most / (a + d);
      d = most - a;
    }
    up = std::max(up, static_cast<int32_t>(a));
    down = std::max(down, static_cast<int32_t>(d));
  };
  take(primary);
  for (const Paragraph& p : paras)
    for (const Run& run : p.runs) take(run.face);
  ascent = ceilPixels(up);
  line_height = ascent + ceilPixels(down);
}

void shiftLine(Layout& layout, LineBox& line, int32_t dx) {
  for (size_t g = line.first_glyph; g < line.end_glyph; ++g) layout.glyphs[g].x += dx;
  line.left += dx;
  line.right += dx;
}

}  // namespace

Layout layOut(std::u32string_view text, std::span<FontFace* const> chain, int size, int max_width) {
  Layout layout;
  if (chain.empty() || size <= 0) return layout;
  for (FontFace* face : chain) face->setSize(size);
  layout.primary = chain.front();

  const std::vector<Paragraph> paras = paragraphs(text, chain);
  int32_t ascent = 0;
  int32_t line_height = 0;
  lineMetrics(paras, layout.primary, ascent, line_height);

  Shaper shaper;
  const int32_t limit26 = max_width > 0 ? max_width * 64 : 0;
  for (const Paragraph& p : paras) {
    for (Range line : wrap(p, shaper, limit26)) {
      const auto baseline = static_cast<int32_t>(ascent + layout.lines.size() * line_height);
      const size_t first = layout.glyphs.size();
      const int32_t width = ceilPixels(setLine(p, line, baseline, shaper, layout.glyphs));
      layout.lines.push_back({.left = 0,
                              .right = width,
                              .baseline = baseline,
                              .first_glyph = first,
                              .end_glyph = layout.glyphs.size()});
      layout.width = std::max(layout.width, width);
    }
  }
  layout.height = static_cast<int32_t>(layout.lines.size()) * line_height;
  for (LineBox& line : layout.lines) shiftLine(layout, line, (layout.width - line.right) / 2);
  return layout;
}

void centreLinesOnInk(Layout& layout, GlyphCache& glyphs) {
  for (LineBox& line : layout.lines) {
    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t right = std::numeric_limits<int32_t>::min();
    for (size_t i = line.first_glyph; i < line.end_glyph; ++i) {
      const PlacedGlyph& p = layout.glyphs[i];
      const GlyphBitmap& g = glyphs.get(*p.face, p.glyph);
      if (g.coverage.empty()) continue;
      left = std::min(left, p.x + g.left);
      right = std::max(right, p.x + g.left + g.width);
    }
    if (left > right) continue;  // spaces only
    const double to_centre = (layout.width - (left + right)) / 2.0;
    shiftLine(layout, line, static_cast<int32_t>(std::lround(to_centre)));
  }
}

}  // namespace tt::text
