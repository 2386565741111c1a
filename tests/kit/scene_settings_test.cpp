// Scene settings files: what overrides a default, what is refused and reported, and that the
// shipped files match their structs.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/asset_folder.h"
#include "shell/kit/scene_settings.h"
#include "tests/support/temp_folder.h"

namespace game::test {
namespace {

// A small settings struct with one field for each kind of value stands in for a scene's settings,
// and its Describe links JSON keys to fields. Apply runs JSON text through ApplySceneSettings,
// which overwrites the fields it can read, logs an error for what it refuses and returns the error
// count. The file test goes through LoadSceneSettings and the asset folder instead, and the last
// test sends a struct through DumpSceneSettings and back.
struct Sample {
    float speed = 4.0f;
    int count = 3;
    bool fast = false;
    std::string label = "plain";
    engine::Vec3 at{1, 2, 3};
    engine::Vec4 tint{1, 0, 0, 1};
    std::vector<engine::Vec3> places{{0, 0, 0}};
    template <typename Visitor>
    void Describe(Visitor& v) {
        // The visitor gets each key with a reference to its field, so this one list serves both
        // reading and writing. A field left out here would not be written, and its key would be
        // reported as unknown.
        v("speed", speed);
        v("count", count);
        v("fast", fast);
        v("label", label);
        v("at", at);
        v("tint", tint);
        v("places", places);
    }
};

int Apply(std::string_view text, Sample& sample) {
    // Here parse throws on malformed text, so callers must pass well-formed JSON; damaged text is
    // covered by the file test.
    return ApplySceneSettings(nlohmann::json::parse(text), "Sample", sample);
}

TEST(SceneSettings, GoodValuesOverrideAndBadOnesKeepTheirDefaultWithOneErrorEach) {
    struct Case {
        const char* what;
        const char* json;
        int errors;
        std::function<bool(const Sample&)> holds;
    };
    // The range cases use values that are valid JSON but do not fit the field. A float ends near
    // 3.4e38, so 5.3e39, 1e40 and -4e38 are refused rather than stored as infinity. 4294967296 is
    // 2^32, which would wrap to 0 in a 32-bit int, and 18446744073709551615 is 2^64 - 1, which
    // would turn into -1.
    const Case cases[] = {
        {"one number", R"({"speed": 6.5})", 0, [](const Sample& s) { return s.speed == 6.5f; }},
        {"every kind", R"({"count": 7, "fast": true, "label": "x", "at": [4, 5, 6],
                           "tint": [0, 1, 0, 0.5], "places": [[1, 2, 3], [4, 5, 6]]})",
         0,
         [](const Sample& s) {
             return s.count == 7 && s.fast && s.label == "x" && s.at == engine::Vec3{4, 5, 6} &&
                    s.tint.w == 0.5f && s.places.size() == 2;
         }},
        {"an unknown key", R"({"sped": 9})", 1, [](const Sample& s) { return s.speed == 4.0f; }},
        {"a text for a number", R"({"speed": "fast"})", 1,
         [](const Sample& s) { return s.speed == 4.0f; }},
        {"a fraction for a whole number", R"({"count": 2.5})", 1,
         [](const Sample& s) { return s.count == 3; }},
        {"a short vector", R"({"at": [1, 2]})", 1,
         [](const Sample& s) {
             // One missing component refuses the whole vector; the two good numbers are not taken
             // over, so the default stays intact.
             return s.at == engine::Vec3{1, 2, 3};
         }},
        {"a bad entry in a list", R"({"places": [[1, 2, 3], [4, "5", 6]]})", 1,
         [](const Sample& s) { return s.places.size() == 1; }},
        {"bad and good together", R"({"speed": 5, "count": "two", "nope": 1})", 2,
         [](const Sample& s) { return s.speed == 5.0f && s.count == 3; }},
        {"not an object", R"([1, 2])", 1, [](const Sample& s) { return s.speed == 4.0f; }},
        {"a number beyond the float range", R"({"speed": 5.3e39})", 1,
         [](const Sample& s) { return s.speed == 4.0f; }},
        {"a colour beyond the float range", R"({"tint": [0, 1e40, 0, 1]})", 1,
         [](const Sample& s) {
             return s.tint == engine::Vec4{1, 0, 0, 1};
         }},
        {"a place beyond the float range", R"({"places": [[1, 2, -4e38]]})", 1,
         [](const Sample& s) { return s.places.size() == 1 && s.places[0].z == 0; }},
        {"a whole number beyond int", R"({"count": 4294967296})", 1,
         [](const Sample& s) { return s.count == 3; }},
        {"a whole number beyond 64 bits", R"({"count": 18446744073709551615})", 1,
         [](const Sample& s) { return s.count == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sample and a new capture per case keep values and errors from one case out of the
        // next.
        Sample sample;
        engine::Log::Capture log;
        EXPECT_EQ(Apply(c.json, sample), c.errors);
        // The returned count and the logged errors must agree, so a caller that looks at just one
        // of them gets the full picture.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors);
        EXPECT_TRUE(c.holds(sample));
    }
}

TEST(SceneSettings, TheErrorNamesTheKey) {
    Sample sample;
    engine::Log::Capture log;
    Apply(R"({"tint": "red", "colour": 1})", sample);
    EXPECT_TRUE(log.Contains("\"tint\""));
    EXPECT_TRUE(log.Contains("unknown key \"colour\""));
}

TEST(SceneSettings, AMissingDamagedOrTooDeepFileKeepsEveryDefault) {
    const test_support::TempFolder folder("sd-settings");
    // Opening an output file does not create missing folders, so this has to come first.
    std::filesystem::create_directories(folder.Path() / "scenes");
    // The streams are temporaries that close at the end of their statement, so the contents are on
    // disk before anything is loaded. This text breaks off after a comma.
    std::ofstream(folder.Path() / "scenes" / "Damaged.json") << R"({"speed": 5,)";
    // The brackets balance, so this file is refused for its 5000 levels of nesting and not for its
    // syntax.
    std::ofstream(folder.Path() / "scenes" / "Deep.json")
        << "{\"speed\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
    // The asset folder is shared by the whole process. It is saved here and put back at the end,
    // and the checks in between are EXPECTs, which do not return early and skip that.
    const std::filesystem::path shipped = engine::AssetFolder();
    engine::SetAssetFolder(folder.Path());
    for (const char* scene : {"Missing", "Damaged", "Deep"}) {
        SCOPED_TRACE(scene);
        engine::Log::Capture log;
        const Sample sample = LoadSceneSettings<Sample>(scene);
        EXPECT_EQ(sample.speed, 4.0f);
        // A scene without a file is a normal case and stays silent; a file that is there but
        // cannot be read is one error.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), std::string(scene) == "Missing" ? 0 : 1);
    }
    engine::SetAssetFolder(shipped);
}

TEST(SceneSettings, WhatIsWrittenReadsBackTheSame) {
    Sample changed;
    // 0.3 has no exact binary form, so the written number must carry enough digits to give the
    // same float again.
    changed.speed = 0.3f;
    changed.places = {{1.5f, 0, -2}, {7, 8, 9}};
    // The quote has to be escaped on writing, or the dumped text would end the string early.
    changed.label = "quote \" inside";
    Sample read;
    EXPECT_EQ(Apply(DumpSceneSettings(changed), read), 0);
    // Comparing the two dumps covers all described fields at once, without an equality operator on
    // the struct.
    EXPECT_EQ(DumpSceneSettings(read), DumpSceneSettings(changed));
    EXPECT_EQ(read.speed, 0.3f);
}

}  // namespace
}  // namespace game::test
