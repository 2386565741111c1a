#pragma once
// Floating-point <charconv> for a C++ library that has only the integer half (the web
// toolchain's), with the standard's contract where the game relies on it: FromChars reads the
// decimal form only ([-]digits[.digits][e[+-]digits], "inf", "nan"; no leading '+' or spaces, no
// hex) and reports where it stopped; ToChars writes the shortest text that reads back to the
// same value, as fixed or scientific, whichever is shorter (fixed on a tie). Built on the C
// library's strtod and printf, which round correctly.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace sd_web {
using namespace std;

// The length of the longest decimal floating-point literal at the start of [first, last), or 0.
inline size_t ScanDecimal(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    auto matchWord = [&](const char* word) {
        const size_t n = strlen(word);
        if (size_t(last - p) < n) return false;
        for (size_t i = 0; i < n; ++i) {
            if ((p[i] | 0x20) != word[i]) return false;
        }
        p += n;
        return true;
    };
    if (matchWord("infinity") || matchWord("inf") || matchWord("nan")) return size_t(p - first);
    size_t digits = 0;
    while (p < last && *p >= '0' && *p <= '9')
        ++p, ++digits;
    if (p < last && *p == '.') {
        ++p;
        while (p < last && *p >= '0' && *p <= '9')
            ++p, ++digits;
    }
    if (digits == 0) return 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* exponentStart = q;
        while (q < last && *q >= '0' && *q <= '9')
            ++q;
        if (q > exponentStart) p = q;
    }
    return size_t(p - first);
}

template <class T>
from_chars_result FromChars(const char* first, const char* last, T& value) {
    const size_t length = ScanDecimal(first, last);
    if (length == 0) return {first, errc::invalid_argument};
    const string text(first, length);
    errno = 0;
    char* end = nullptr;
    const T parsed =
        sizeof(T) == sizeof(float) ? T(strtof(text.c_str(), &end)) : T(strtod(text.c_str(), &end));
    const bool overflow = errno == ERANGE && isinf(parsed);
    const bool underflow = errno == ERANGE && parsed == T(0);
    if (overflow || underflow) return {first + length, errc::result_out_of_range};
    value = parsed;
    return {first + length, errc{}};
}

template <class T>
to_chars_result ToChars(char* first, char* last, T value) {
    char out[64];
    size_t n = 0;
    if (isnan(value)) {
        n = size_t(snprintf(out, sizeof out, "%s", signbit(value) ? "-nan" : "nan"));
    } else if (isinf(value)) {
        n = size_t(snprintf(out, sizeof out, "%s", value < 0 ? "-inf" : "inf"));
    } else if (value == T(0)) {
        n = size_t(snprintf(out, sizeof out, "%s", signbit(value) ? "-0" : "0"));
    } else {
        // The fewest significant digits that read back exactly.
        constexpr int kMostDigits = sizeof(T) == sizeof(float) ? 9 : 17;
        char sci[48];
        for (int digits = 1; digits <= kMostDigits; ++digits) {
            snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
            const T back =
                sizeof(T) == sizeof(float) ? T(strtof(sci, nullptr)) : T(strtod(sci, nullptr));
            if (back == value) break;
        }
        // sci is "[-]d[.ddd]e[+-]xx": split it into its digits and decimal exponent.
        const char* p = sci;
        const bool negative = *p == '-';
        if (negative) ++p;
        string mantissa;
        while (*p != 'e') {
            if (*p != '.') mantissa += *p;
            ++p;
        }
        const int exponent = atoi(p + 1);
        const int count = int(mantissa.size());
        string fixed = negative ? "-" : "";
        if (exponent >= count - 1) {
            // A whole number: fixed notation writes its exact digits, not the shortest ones
            // padded with zeros (the two differ past 2^24 for floats, 2^53 for doubles).
            char whole[400];
            snprintf(whole, sizeof whole, "%.0f", double(value));
            fixed = whole;
        } else if (exponent >= 0) {
            fixed += mantissa.substr(0, size_t(exponent + 1));
            fixed += '.';
            fixed += mantissa.substr(size_t(exponent + 1));
        } else {
            fixed += "0.";
            fixed.append(size_t(-exponent - 1), '0');
            fixed += mantissa;
        }
        const size_t sciLength = strlen(sci);
        const char* chosen = fixed.size() <= sciLength ? fixed.c_str() : sci;
        n = strlen(chosen);
        if (n >= sizeof out) n = sizeof out - 1;
        memcpy(out, chosen, n);
    }
    if (size_t(last - first) < n) return {last, errc::value_too_large};
    memcpy(first, out, n);
    return {first + n, errc{}};
}

}  // namespace sd_web
