// The JSON form of the preference table: number types survive, odd entries are skipped, and
// anything that is not one object is refused.

#include "platform/storage/preference_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

// Runs preference tables through EncodePreferences and DecodePreferences and checks the text
// between them. Decode wraps the decoder for these tests and also demands a message with each
// refusal, so the tests need not ask for one. The number tests look at the encoded text with
// nlohmann::json before decoding it, because the written form alone decides whether a number comes
// back as an int or a float. Hand-written JSON covers literals, odd entries and broken texts.
std::optional<DecodedPreferences> Decode(std::string_view json) {
    std::string error;
    auto decoded = DecodePreferences(json, error);
    if (!decoded) {
        EXPECT_FALSE(error.empty()) << "a refusal must say why";
    }
    return decoded;
}

TEST(PreferenceJson, FloatsStayFloatsAndReadBackBitForBit) {
    // Includes both zeros, a subnormal value (1e-45f), the largest finite floats, and 16777216,
    // which is 2^24, the point from which floats no longer hold every whole number.
    const float cases[] = {1.0f,        0.0f,   -0.0f,   -3.0f,        0.1f,
                           1.0f / 3.0f, 1e-45f, 1e-38f,  FLT_MAX,      -FLT_MAX,
                           16777216.0f, 1e20f,  2.5e-7f, 123456789.0f, 3.14159265f};
    for (const float value : cases) {
        SCOPED_TRACE(testing::Message() << "float " << value);
        const std::string json = EncodePreferences({{"f", value}});
        // A whole value such as 1.0f must not be written as plain 1, which would read back as an
        // int.
        ASSERT_TRUE(nlohmann::json::parse(json)["f"].is_number_float()) << json;

        const auto decoded = Decode(json);
        ASSERT_TRUE(decoded);
        const auto* back = std::get_if<float>(&decoded->values.at("f"));
        ASSERT_NE(back, nullptr) << json;
        // Compares bits because 0.0f == -0.0f is true; a lost sign would pass a plain comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(value)) << json;
    }
}

TEST(PreferenceJson, IntsStayInts) {
    const std::int32_t cases[] = {0, 1, -1, std::numeric_limits<std::int32_t>::max(),
                                  std::numeric_limits<std::int32_t>::min()};
    for (const std::int32_t value : cases) {
        const std::string json = EncodePreferences({{"i", value}});
        ASSERT_TRUE(nlohmann::json::parse(json)["i"].is_number_integer()) << json;
        const auto decoded = Decode(json);
        ASSERT_TRUE(decoded);
        // Comparing whole PreferenceValues checks the held type too: a float 1.0f would not equal
        // the int 1.
        EXPECT_EQ(decoded->values.at("i"), PreferenceValue(value)) << json;
    }
}

TEST(PreferenceJson, NumberLiteralsReadAsTheirWrittenType) {
    struct Case {
        const char* json;
        PreferenceValue expected;
    };
    // The spelling picks the type, not the value: 7 is an int, while 7.0 and 7e0 are floats.
    const Case cases[] = {
        {R"({"n": 7})", std::int32_t{7}},
        {R"({"n": -7})", std::int32_t{-7}},
        {R"({"n": 7.0})", 7.0f},
        {R"({"n": 7e0})", 7.0f},
        {R"({"n": 1E2})", 100.0f},
        {R"({"n": -0.5})", -0.5f},
        {R"({"n": 2147483647})", std::int32_t{2147483647}},
    };
    for (const Case& c : cases) {
        const auto decoded = Decode(c.json);
        ASSERT_TRUE(decoded) << c.json;
        EXPECT_EQ(decoded->values.at("n"), c.expected) << c.json;
    }
}

TEST(PreferenceJson, EntriesWithoutAPreferenceTypeAreSkippedNotFatal) {
    // The numbers lie just outside their types: 2147483648 and -2147483649 are one past the int32
    // limits, and 1e39 is above the largest float, about 3.4e38.
    const char* cases[] = {
        "null",        "true",
        "false",       "[1, 2]",
        "[]",          R"({"x": {"y": [1]}})",
        "{}",          "2147483648",
        "-2147483649", "99999999999999999999999",
        "1e39",        "-1e39",
    };
    for (const char* odd : cases) {
        // The odd entry sits between two good ones, so the test shows that decoding goes on after
        // it.
        const std::string json =
            std::string(R"({"before": 1, "odd": )") + odd + R"(, "after": "kept"})";
        const auto decoded = Decode(json);
        ASSERT_TRUE(decoded) << json;
        EXPECT_FALSE(decoded->values.contains("odd")) << json;
        EXPECT_EQ(decoded->values.at("before"), PreferenceValue(std::int32_t{1})) << json;
        EXPECT_EQ(decoded->values.at("after"), PreferenceValue(std::string("kept"))) << json;
        // A nested value counts as one skipped entry, however many levels it has, and the note
        // quotes its key.
        ASSERT_EQ(decoded->skipped.size(), 1u) << json;
        EXPECT_NE(decoded->skipped[0].find("\"odd\""), std::string::npos) << decoded->skipped[0];
    }
}

TEST(PreferenceJson, AnythingButOneObjectIsRefused) {
    // Some cases hold a complete object followed by more text, so the decoder must check the input
    // to its end and not stop at the first closing brace.
    const std::string cases[] = {
        "",
        "   ",
        "[]",
        R"(["k", "v"])",
        R"("text")",
        "5",
        "null",
        "{",
        R"({"k": "v")",
        R"({"k": "v"} {})",
        R"({"k": "v"} trailing)",
        "{\"k\": \"bad utf-8 \xff\"}",
        std::string("\x00\x01\xfe\xff{}", 6),
        R"({k: 1})",
        R"({"k": 1,})",
    };
    for (const std::string& json : cases) {
        EXPECT_FALSE(Decode(json)) << "accepted: " << json;
    }
}

TEST(PreferenceJson, InvalidUtf8IsWrittenAsReplacementCharacters) {
    // 0xff never occurs in UTF-8, and 0xc3 needs a continuation byte that "(" is not. Only the bad
    // byte is replaced by U+FFFD (EF BF BD); the "(" after it survives.
    const std::string json = EncodePreferences({{"k\xff", std::string("a\xc3(b")}});
    const auto decoded = Decode(json);
    ASSERT_TRUE(decoded) << json;
    EXPECT_EQ(decoded->values.at("k\xEF\xBF\xBD"), PreferenceValue(std::string("a\xEF\xBF\xBD(b")));
}

TEST(PreferenceJson, EmptyTableIsAnEmptyObject) {
    const auto decoded = Decode(EncodePreferences({}));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->values.empty());
}

}  // namespace
}  // namespace engine
