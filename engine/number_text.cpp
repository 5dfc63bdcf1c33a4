#include "engine/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace tt {

namespace {

template <class F>
F readBack(const char* text) {
  if constexpr (sizeof(F) == sizeof(float))
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// Whether the decimal digits[0].digits[1..count) x 10^exponent reads back as v.
template <class F>
bool readsBack(F v, const char* digits, int count, int exponent) {
  char text[48];
  std::snprintf(text, sizeof text, "%c.%.*se%d", digits[0], count - 1, digits + 1, exponent);
  return readBack<F>(text) == v;
}

// Moves the last of count digits one up or down (a neighbour at the same
// length); false when that changes the length.
bool stepLast(char* digits, int count, int step) {
  const char stop = step > 0 ? '9' : '0';
  for (int i = count - 1; i >= 0; --i) {
    if (digits[i] != stop) {
      digits[i] = static_cast<char>(digits[i] + step);
      return digits[0] != '0';
    }
    digits[i] = step > 0 ? '0' : '9';
  }
  return false;
}

// The shortest digits of a positive finite v: the fewest significant digits
// that read back as v, the nearest such. digits gets them without point; the
// result is the decimal exponent of the first digit.
template <class F>
int shortestDigits(F v, char (&digits)[24], int& count) {
  constexpr int kMaxDigits = sizeof(F) == sizeof(float) ? 9 : 17;
  char text[40];
  for (count = 1;; ++count) {
    // The correctly rounded digits, "d.ddde+XX".
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(v));
    int n = 0;
    const char* p = text;
    for (; *p != 'e'; ++p)
      if (*p != '.') digits[n++] = *p;
    const int exponent = std::atoi(p + 1);
    if (readBack<F>(text) == v || count == kMaxDigits) return exponent;
    // Next to a power of two the values above lie twice as far apart as those
    // below, so a farther neighbour of the same length may read back when the
    // nearest does not.
    for (const int step : {1, -1}) {
      char neighbour[24];
      std::memcpy(neighbour, digits, static_cast<size_t>(count));
      if (stepLast(neighbour, count, step) && readsBack(v, neighbour, count, exponent)) {
        std::memcpy(digits, neighbour, static_cast<size_t>(count));
        return exponent;
      }
    }
  }
}

int exponentLength(int exponent) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  return 2 + (magnitude >= 100 ? 3 : 2);  // "e+" and at least two digits
}

template <class F>
std::to_chars_result writeShortest(char* first, char* last, F v) {
  char out[64];
  int n = 0;
  if (std::signbit(v)) out[n++] = '-';
  if (std::isnan(v) || std::isinf(v) || v == 0) {
    const char* word = std::isnan(v) ? "nan" : std::isinf(v) ? "inf" : "0";
    for (; *word; ++word) out[n++] = *word;
  } else {
    char digits[24];
    int count = 0;
    const int exponent = shortestDigits(std::fabs(v), digits, count);
    const int scientific = count + (count > 1 ? 1 : 0) + exponentLength(exponent);
    const int fixed = exponent >= 0 ? (count <= exponent + 1 ? exponent + 1 : count + 1)
                                    : 1 + 1 + (-exponent - 1) + count;
    if (fixed <= scientific) {
      if (exponent < 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = 0; i < -exponent - 1; ++i) out[n++] = '0';
        for (int i = 0; i < count; ++i) out[n++] = digits[i];
      } else if (exponent >= count) {
        // A whole number past its shortest digits prints exactly, not padded
        // with zeros.
        n += std::snprintf(out + n, sizeof out - static_cast<size_t>(n), "%.0f",
                           std::fabs(static_cast<double>(v)));
      } else {
        for (int i = 0; i < count; ++i) {
          if (i == exponent + 1) out[n++] = '.';
          out[n++] = digits[i];
        }
      }
    } else {
      out[n++] = digits[0];
      if (count > 1) out[n++] = '.';
      for (int i = 1; i < count; ++i) out[n++] = digits[i];
      n += std::snprintf(out + n, sizeof out - static_cast<size_t>(n), "e%c%02d",
                         exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    }
  }
  if (last - first < n) return {last, std::errc::value_too_large};
  std::memcpy(first, out, static_cast<size_t>(n));
  return {first + n, std::errc()};
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Case-insensitive match of a lowercase word at p.
bool startsWith(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

}  // namespace

std::to_chars_result shortestChars(char* first, char* last, double v) {
  return writeShortest(first, last, v);
}

std::to_chars_result shortestChars(char* first, char* last, float v) {
  return writeShortest(first, last, v);
}

std::from_chars_result readNumber(const char* first, const char* last, double& v) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (startsWith(p, last, "inf")) {
    p += startsWith(p, last, "infinity") ? 8 : 3;
    v = negative ? -HUGE_VAL : HUGE_VAL;
    return {p, std::errc()};
  }
  if (startsWith(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (isDigit(*q) || *q == '_' || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z')))
        ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    v = negative ? -std::nan("") : std::nan("");
    return {p, std::errc()};
  }
  bool digit = false;
  bool nonzero = false;
  const auto digits = [&] {
    for (; p != last && isDigit(*p); ++p) {
      digit = true;
      nonzero = nonzero || *p != '0';
    }
  };
  digits();
  if (p != last && *p == '.') {
    ++p;
    digits();
  }
  if (!digit) return {first, std::errc::invalid_argument};
  if (p != last && (*p | 0x20) == 'e') {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && isDigit(*q)) {
      while (q != last && isDigit(*q)) ++q;
      p = q;
    }
  }
  // strtod reads exactly this text: the grammar above is a subset of its own.
  const std::string text(first, p);
  const double value = std::strtod(text.c_str(), nullptr);
  if (std::isinf(value) || (value == 0 && nonzero)) return {p, std::errc::result_out_of_range};
  v = value;
  return {p, std::errc()};
}

}  // namespace tt
