/*
 * Reads and rewrites one integer in an INI text, and carries that text from and to its file.
 * Reading goes through the INI library, whose callback keeps the last match; rewriting works on
 * raw lines instead, so comments and unrelated keys survive. The file functions wrap the text ones
 * and treat a failed read as empty text.
 */
#include "game/age/consent_info.h"

#include "engine/files.h"

#include <ini.h>

#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

namespace tt::game {

namespace {

constexpr std::string_view kSection = "consent";
constexpr std::string_view kKey = "init";

int readInit(void* user, const char* section, const char* name, const char* value) {
  if (kSection == section && kKey == name) {
    int v = 0;
    const char* end = value + std::strlen(value);
    // The whole value must be a number that fits an int: "1" gives 1, while "1x", "+1" and an
    // empty value give 0, even after an earlier good duplicate.
    const auto [p, ec] = std::from_chars(value, end, v);
    *static_cast<int*>(user) = ec == std::errc() && p == end ? v : 0;
  }
  return 1;  // go on: a later duplicate wins, as the INI reader's own lookups do
}

std::string_view trimmed(std::string_view s) {
  // Carriage return counts as blank, so headers and keys also match in files with CRLF line ends.
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// "[name]" as a section header line; nullopt for any other line.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trimmed(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return trimmed(line.substr(1, line.size() - 2));
}

bool isKeyLine(std::string_view line, std::string_view key) {
  line = trimmed(line);
  // A commented-out "; init = 0" yields the key "; init", so it does not match and is kept.
  const size_t eq = line.find_first_of("=:");
  return eq != std::string_view::npos && trimmed(line.substr(0, eq)) == key;
}

}  // namespace

int consent_init(std::string_view ini_text) {
  int init = 0;
  // The reader needs a terminated string; NUL bytes end the text early.
  const std::string text(ini_text);
  if (ini_parse_string(text.c_str(), readInit, &init) < 0) return 0;
  return init;
}

std::string with_consent_init(std::string_view ini_text, int value) {
  const std::string line = std::string(kKey) + " = " + std::to_string(value);
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < ini_text.size();) {
    const size_t end = ini_text.find('\n', start);
    lines.push_back(ini_text.substr(start, end == std::string_view::npos ? end : end - start));
    start = end == std::string_view::npos ? ini_text.size() : end + 1;
  }
  std::string out;
  bool in_section = false, written = false;
  auto put = [&out](std::string_view l) {
    out.append(l);
    out.push_back('\n');
  };
  for (std::string_view l : lines) {
    if (const auto section = sectionOf(l)) {
      // The section ends here without the key, so it goes in before the next header.
      if (in_section && !written) {
        put(line);
        written = true;
      }
      in_section = *section == kSection;
    } else if (in_section && isKeyLine(l, kKey)) {
      // The first key line is replaced and later ones are dropped, since the reader would let a
      // stale duplicate win.
      if (!written) put(line);
      written = true;
      continue;
    }
    put(l);
  }
  if (in_section && !written) {
    put(line);
    written = true;
  }
  // No such section yet: empty text with value 1 becomes "[consent]", then "init = 1".
  if (!written) {
    put("[" + std::string(kSection) + "]");
    put(line);
  }
  return out;
}

int read_consent_init(Files& files) {
  const FileRead r = files.readFile(kConsentInfoFile);
  return r.status == ReadStatus::kOk ? consent_init(r.bytes) : 0;
}

bool write_consent_init(Files& files, int value) {
  const FileRead r = files.readFile(kConsentInfoFile);
  // A file that is there but unreadable is never replaced (Files refuses).
  return files.write(kConsentInfoFile,
                     with_consent_init(r.status == ReadStatus::kOk ? r.bytes : "", value));
}

}  // namespace tt::game
