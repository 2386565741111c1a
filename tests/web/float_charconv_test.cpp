// The web build's floating-point conversions, checked against the native C++ library's, which
// implements the same standard contract: the same text out, the same value and stop point in.

#include "platform/web/float_charconv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

// Without a format argument std::to_chars writes the shortest text that reads back to the same
// value. That is at most 24 characters for a double, so 64 are plenty. No terminator is written,
// hence the length taken from the end pointer.
template <class T>
std::string Native(T value) {
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string(buffer, result.ptr);
}

// The error check is an EXPECT because GoogleTest's ASSERT macros return without a value and so
// don't compile in a function that returns a string.
template <class T>
std::string Web(T value) {
    char buffer[64];
    const auto result = sd_web::ToChars(std::begin(buffer), std::end(buffer), value);
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(buffer, result.ptr);
}

// Copies the bits instead of casting pointers, which would break the aliasing rules. A float takes
// the low 32 bits: 0x3F800000 becomes 1.0f.
template <class T>
T FromBits(std::uint64_t bits) {
    T value;
    if constexpr (sizeof(T) == 4) {
        const auto narrow = static_cast<std::uint32_t>(bits);
        std::memcpy(&value, &narrow, 4);
    } else {
        std::memcpy(&value, &bits, 8);
    }
    return value;
}

TEST(WebFloatCharconv, WritesWhatTheStandardLibraryWrites) {
    // Covers both zeros, the smallest subnormal, the smallest normal and the largest float, and
    // values around the switch between notations. The shorter text wins and a tie goes to fixed:
    // 0.001 stays as it is at five characters each way, while 0.0001 becomes 1e-04.
    const float floats[] = {
        0.0f,    -0.0f,   1.0f,      -1.0f,      0.1f,          100.0f,          1e20f,
        1.5e-5f, 0.0001f, 123456.0f, 1234567.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f,
        0.3f,    2.5f,    1e7f,      1e6f,       12.375f,       0.001f};
    for (float f : floats)
        EXPECT_EQ(Web(f), Native(f)) << "float " << Native(f);
    const double doubles[] = {0.0,     -0.0,    1.0,  0.1,  1e100,  1e-300,
                              123.456, 1e15,    1e16, 1e17, 5e-324, 1.7976931348623157e308,
                              0.5,     1.0 / 3, 1e-5, 2e21};
    for (double d : doubles)
        EXPECT_EQ(Web(d), Native(d)) << "double " << Native(d);
}

TEST(WebFloatCharconv, RandomValuesWriteTheSameAndReadBackExactly) {
    // The seed is fixed and the standard defines this generator's sequence, so a failure repeats
    // on every run.
    std::mt19937_64 random(20261224);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns spread over all exponents, which evenly spaced random values would
        // not do.
        const std::uint64_t bits = random();
        const float f = FromBits<float>(bits);
        const double d = FromBits<double>(bits);
        // Infinities and NaNs are left out, as a NaN's payload bits would not survive the trip
        // through text.
        if (std::isfinite(f)) {
            const std::string text = Web(f);
            ASSERT_EQ(text, Native(f));
            float back = 0;
            const auto r = sd_web::FromChars(text.data(), text.data() + text.size(), back);
            ASSERT_EQ(r.ec, std::errc{}) << text;
            // Compares bits, because == would accept 0.0 where -0.0 was written.
            ASSERT_EQ(std::memcmp(&back, &f, 4), 0) << text;
        }
        if (std::isfinite(d)) {
            const std::string text = Web(d);
            ASSERT_EQ(text, Native(d));
            double back = 0;
            const auto r = sd_web::FromChars(text.data(), text.data() + text.size(), back);
            ASSERT_EQ(r.ec, std::errc{}) << text;
            ASSERT_EQ(std::memcmp(&back, &d, 8), 0) << text;
        }
    }
}

TEST(WebFloatCharconv, ReadsWhereTheStandardLibraryStops) {
    // Among these are exponents without digits, where reading stops after the 1, a leading plus or
    // space, which is refused, and 3.4028236e38, which overflows a float but not a double.
    const char* inputs[] = {"1",     "-2.5",  "1e10",  "1e",       "1e+",    "1e-3x",        ".5",
                            "5.",    "-",     "",      "+1",       " 1",     "0x10",         "inf",
                            "-inf",  "nan",   "1e999", "-1e999",   "1e-999", "3.4028236e38", "abc",
                            "1.2.3", "00012", "1E5",   "infinity", "12,5",   "1e5e5"};
    for (const char* input : inputs) {
        const std::string_view text(input);
        for (int kind = 0; kind < 2; ++kind) {
            if (kind == 0) {
                // Both start from the same 7, so a reader that reports success without storing a
                // value is caught by the comparison below.
                float native = 7.0f, web = 7.0f;
                const auto n = std::from_chars(text.data(), text.data() + text.size(), native);
                const auto w = sd_web::FromChars(text.data(), text.data() + text.size(), web);
                EXPECT_EQ(w.ptr - text.data(), n.ptr - text.data()) << "float '" << input << "'";
                EXPECT_EQ(w.ec, n.ec) << "float '" << input << "'";
                // NaN never equals itself, so for that input only the stop point and the error
                // code are compared. After an error the stored values are not compared either.
                if (n.ec == std::errc{} && !std::isnan(native)) {
                    EXPECT_EQ(web, native) << "float '" << input << "'";
                }
            } else {
                double native = 7.0, web = 7.0;
                const auto n = std::from_chars(text.data(), text.data() + text.size(), native);
                const auto w = sd_web::FromChars(text.data(), text.data() + text.size(), web);
                EXPECT_EQ(w.ptr - text.data(), n.ptr - text.data()) << "double '" << input << "'";
                EXPECT_EQ(w.ec, n.ec) << "double '" << input << "'";
                if (n.ec == std::errc{} && !std::isnan(native)) {
                    EXPECT_EQ(web, native) << "double '" << input << "'";
                }
            }
        }
    }
}

TEST(WebFloatCharconv, ReportsABufferTooSmall) {
    // The shortest text, 0.125, needs five characters and only three fit. The standard contract
    // then asks for the end of the buffer as the pointer.
    char buffer[3];
    const auto result = sd_web::ToChars(std::begin(buffer), std::end(buffer), 0.125f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, std::end(buffer));
}

}  // namespace
