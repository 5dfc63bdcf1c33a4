#pragma once

// Numbers to text and back, written once for every toolchain: the browser
// build's standard library has std::to_chars and std::from_chars for
// integers only.
//
// shortestChars writes what std::to_chars(first, last, v) writes: the
// fewest digits that read back as exactly v, in fixed or exponent notation,
// whichever is shorter (fixed on a tie); "inf", "-inf", "nan", "-nan".
// readNumber reads what std::from_chars(first, last, v) reads in its general
// form: an optional '-', digits with an optional point and an optional
// exponent, or inf, infinity, nan, nan(chars); no leading blanks, no '+',
// no hexadecimal. It stops at the first character that does not belong and
// leaves v unchanged on failure.

#include <charconv>

namespace tt {

std::to_chars_result shortestChars(char* first, char* last, double v);
std::to_chars_result shortestChars(char* first, char* last, float v);
std::from_chars_result readNumber(const char* first, const char* last, double& v);

}  // namespace tt
