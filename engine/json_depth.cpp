/*
 * Measures bracket nesting on the raw text first, so a document that is too deep is refused before
 * the parser builds any value.
 */
#include "engine/json_depth.h"

namespace tt {

bool jsonDepthWithin(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        // The character after a backslash is skipped, so an escaped quote does not end the string.
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closing brackets stop at 0; a negative depth would let later ones nest past the
      // limit.
      --depth;
    }
  }
  return true;
}

nlohmann::json parseBoundedJson(std::string_view text, std::string* error) {
  if (!jsonDepthWithin(text)) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
  }
  return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace tt
