/*
 * Cuts a paragraph into runs and turns a run into glyphs through HarfBuzz. itemize first settles a
 * script for the whole paragraph, then walks it once, picking a face per character and growing the
 * last run while face, script and level all match. Run indices count from the paragraph's start
 * and shape uses them as offsets into its context, so the context must be the text the run was cut
 * from. A Shaper reuses one buffer, so two threads must not share it.
 */
#include "platform/text/shaping.h"

namespace tt::text {

namespace {

hb_unicode_funcs_t* unicode() {
  return hb_unicode_funcs_get_default();
}

bool isShared(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

FontFace* chooseFace(char32_t c, bool shared, FontFace* previous,
                     std::span<FontFace* const> chain) {
  // Without this a space between two words of a fallback face would go back to the first face and
  // split the run in three.
  if (previous && shared && previous->hasGlyph(c)) return previous;
  for (FontFace* face : chain)
    if (face->hasGlyph(c)) return face;
  return previous ? previous : chain.front();
}

// Shared characters take the script of the text around them: the one before,
// or at the start the first one after.
std::vector<hb_script_t> resolveScripts(std::u32string_view paragraph) {
  std::vector<hb_script_t> scripts(paragraph.size(), HB_SCRIPT_COMMON);
  hb_script_t current = HB_SCRIPT_COMMON;
  size_t leading_shared = 0;
  for (size_t i = 0; i < paragraph.size(); ++i) {
    const hb_script_t own = hb_unicode_script(unicode(), paragraph[i]);
    if (!isShared(own)) {
      // In "(a" the bracket is counted as leading, then takes Latin when the letter comes. A
      // paragraph with no script of its own stays HB_SCRIPT_COMMON.
      if (current == HB_SCRIPT_COMMON)
        for (size_t j = 0; j < leading_shared; ++j) scripts[j] = own;
      current = own;
    } else if (current == HB_SCRIPT_COMMON) {
      ++leading_shared;
    }
    scripts[i] = isShared(own) ? current : own;
  }
  return scripts;
}

}  // namespace

std::vector<Run> itemize(std::u32string_view paragraph, std::span<const uint8_t> levels,
                         std::span<FontFace* const> chain) {
  std::vector<Run> runs;
  const std::vector<hb_script_t> scripts = resolveScripts(paragraph);
  FontFace* previous = nullptr;
  for (size_t i = 0; i < paragraph.size(); ++i) {
    const bool shared = isShared(hb_unicode_script(unicode(), paragraph[i]));
    FontFace* face = chooseFace(paragraph[i], shared, previous, chain);
    previous = face;
    if (!runs.empty() && runs.back().face == face && runs.back().script == scripts[i] &&
        runs.back().level == levels[i]) {
      runs.back().end = i + 1;
      continue;
    }
    runs.push_back(
        {.start = i, .end = i + 1, .face = face, .script = scripts[i], .level = levels[i]});
  }
  return runs;
}

Shaper::Shaper() : buffer_(hb_buffer_create()) {}

Shaper::~Shaper() {
  hb_buffer_destroy(buffer_);
}

void Shaper::shape(std::u32string_view context, const Run& run, std::vector<ShapedGlyph>& out) {
  hb_buffer_clear_contents(buffer_);
  // Clusters count from the start of the context, not of the run, because the whole context is
  // passed with an offset.
  hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(context.data()),
                      static_cast<int>(context.size()), static_cast<unsigned>(run.start),
                      static_cast<int>(run.end - run.start));
  // Clearing the buffer also dropped its direction and script, so both are set again before
  // shaping.
  hb_buffer_set_direction(buffer_, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer_, run.script);
  // No language: the same glyphs whatever the machine's locale.
  hb_shape(run.face->hb(), buffer_, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
  for (unsigned g = 0; g < count; ++g)
    out.push_back({.face = run.face,
                   .glyph = infos[g].codepoint,
                   .cluster = infos[g].cluster,
                   .x_advance = positions[g].x_advance,
                   .x_offset = positions[g].x_offset,
                   .y_offset = positions[g].y_offset});
}

}  // namespace tt::text
