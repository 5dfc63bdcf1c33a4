/*
 * Translates between SystemKind and its lower-case text; a name added to one function belongs in
 * the other too.
 */
#include "engine/platform.h"

namespace tt {

std::string_view systemName(SystemKind kind) {
  switch (kind) {
    case SystemKind::kAndroid:
      return "android";
    case SystemKind::kIos:
      return "ios";
    case SystemKind::kWindows:
      return "windows";
  }
  // Reached by values cast from outside the enumeration.
  return "windows";
}

std::optional<SystemKind> parseSystem(std::string_view name) {
  if (name == "android") return SystemKind::kAndroid;
  if (name == "ios") return SystemKind::kIos;
  if (name == "windows") return SystemKind::kWindows;
  return std::nullopt;
}

}  // namespace tt
