// The preference store's API: what is set reads back after a reopen, deletes stick, other types
// read as the fallback, and Flush writes only when something changed.

#include "platform/storage/preference_store.h"

#include "platform/core/log.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using storage_test::FilesStartingWith;
using storage_test::ReadFile;
using storage_test::TempFolder;

// Drives PreferenceStore through its public calls on real files in temporary folders. Most checks
// follow one path: set values, save them through Flush or the destructor, open the folder again
// and compare, because only a newly opened store shows what reached the disk. OpenOrFail hands out
// a store by value and throws when Open fails, which GoogleTest reports as a failure of that test.
// Other tests watch HasUnsavedChanges, the files in the folder and the captured log to see when a
// save happens and what it leaves behind.
PreferenceStore OpenOrFail(const std::filesystem::path& folder) {
    std::string error;
    std::optional<PreferenceStore> store = PreferenceStore::Open(folder, &error);
    if (!store) throw std::runtime_error("Open failed: " + error);
    return std::move(*store);
}

// A saved-game style record of about 10 KB, full of characters JSON has to escape.
std::string MakeLargeRecord() {
    nlohmann::json record;
    // This text gets escaped twice: once by dump() here, and again when the whole record is stored
    // as a string value.
    record["title"] = "Day \"7\" \\ camp\tlog\n";
    for (int i = 0; i < 120; ++i) {
        // The first push_back turns the null "items" into an array, and each list of two pairs
        // becomes an object with an id and a name.
        record["items"].push_back({{"id", i}, {"name", "item-" + std::to_string(i) + " \"rare\""}});
    }
    std::string text = record.dump();
    // The dump is shorter than 5 KB, so this pads it with spaces to exactly 10240 bytes.
    text.resize(10 * 1024, ' ');
    return text;
}

void Set(PreferenceStore& store, const std::string& key, const PreferenceValue& value) {
    // Picks the setter from the type the variant holds. `if constexpr` drops the other calls at
    // compile time; without it SetInt would be compiled with a string argument and the build would
    // fail.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
            if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt(key, v);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
        },
        value);
}

TEST(PreferenceStore, EveryTypeRoundTripsAcrossAReopen) {
    // The keys are as varied as the values, since both have to be escaped in JSON. The text with a
    // zero byte gives its length, 12, because a string built from the pointer alone would end at
    // "nul ".
    const std::vector<std::pair<std::string, PreferenceValue>> entries = {
        {"name", std::string("Ash")},
        {"empty string", std::string()},
        {"", std::string("the empty key")},
        {"quote \" backslash \\ newline \n tab \t", std::string("line1\nline2\t\"q\" \\ /")},
        {"control \x01\x1f", std::string("nul \0 inside", 12)},
        {"ключ", std::string("значение")},
        {"日本語キー🎮", std::string("emoji 🎒 and ü")},
        {"save.record", MakeLargeRecord()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.zero", std::int32_t{0}},
        {"int.negative", std::int32_t{-42}},
        {"float.one", 1.0f},
        {"float.tenth", 0.1f},
        {"float.negative zero", -0.0f},
        {"float.smallest", std::numeric_limits<float>::denorm_min()},
        {"float.max", FLT_MAX},
        {"float.lowest", -FLT_MAX},
        {"float.big whole", 1e20f},
        {"float.third", 1.0f / 3.0f},
    };
    TempFolder folder;
    {
        PreferenceStore store = OpenOrFail(folder.Path());
        for (const auto& [key, value] : entries)
            Set(store, key, value);
        // Saving explicitly lets the test see the result; a failure in the destructor's save could
        // not be asserted on.
        ASSERT_TRUE(store.Flush());
    }

    // Starts after the first store is gone, so the counts below cover the reopening alone: a
    // healthy file must load without a warning or an error.
    Log::Capture capture;
    PreferenceStore store = OpenOrFail(folder.Path());
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0);
    const nlohmann::json onDisk = nlohmann::json::parse(ReadFile(store.Path()));
    // Equal sizes show that no two keys were merged and that nothing was dropped or added.
    EXPECT_EQ(onDisk.size(), entries.size());
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE("key '" + key + "'");
        ASSERT_TRUE(store.HasKey(key));
        if (const auto* text = std::get_if<std::string>(&value)) {
            EXPECT_EQ(store.GetString(key, "fallback"), *text);
            EXPECT_TRUE(onDisk.at(key).is_string());
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            // 12345 is none of the stored values, so a getter that wrongly returned its fallback
            // could not pass.
            EXPECT_EQ(store.GetInt(key, 12345), *number);
            EXPECT_TRUE(onDisk.at(key).is_number_integer());
        } else {
            const float real = std::get<float>(value);
            // Bits are compared so that -0.0f must keep its sign, which == would not notice.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, 12345.0f)),
                      std::bit_cast<std::uint32_t>(real));
            EXPECT_TRUE(onDisk.at(key).is_number_float());
        }
    }
}

TEST(PreferenceStore, OtherTypesReadAsTheFallbackExceptBetweenNumbers) {
    // The fallbacks differ from every value set below, so a result shows clearly whether the
    // stored value or the fallback was returned.
    constexpr std::string_view kFallbackText = "fallback";
    constexpr std::int32_t kFallbackInt = -7;
    constexpr float kFallbackFloat = -7.5f;
    struct Case {
        const char* what;
        std::function<void(PreferenceStore&)> set;  // sets (or leaves out) the key "k"
        std::string text;
        std::int32_t integer;
        float real;
    };
    // Ints always read as floats, rounded if need be: 16777217 is 2^24 + 1 and becomes
    // 16777216.0f. Floats read as ints only when they are whole and fit: -3.0f gives -3, 2.5f
    // gives the fallback. The int32 range is uneven, so -2147483648.0f (-2^31) still fits while
    // 2147483648.0f (2^31) does not.
    const std::vector<Case> cases = {
        {"missing key", [](PreferenceStore&) {}, "fallback", kFallbackInt, kFallbackFloat},
        {"string", [](PreferenceStore& s) { s.SetString("k", "12"); }, "12", kFallbackInt,
         kFallbackFloat},
        {"int", [](PreferenceStore& s) { s.SetInt("k", 12); }, "fallback", 12, 12.0f},
        {"int beyond float precision", [](PreferenceStore& s) { s.SetInt("k", 16777217); },
         "fallback", 16777217, static_cast<float>(16777217)},
        {"fractional float", [](PreferenceStore& s) { s.SetFloat("k", 2.5f); }, "fallback",
         kFallbackInt, 2.5f},
        {"whole float", [](PreferenceStore& s) { s.SetFloat("k", -3.0f); }, "fallback", -3, -3.0f},
        {"float at int32 min", [](PreferenceStore& s) { s.SetFloat("k", -2147483648.0f); },
         "fallback", std::numeric_limits<std::int32_t>::min(), -2147483648.0f},
        {"float just past int32 max", [](PreferenceStore& s) { s.SetFloat("k", 2147483648.0f); },
         "fallback", kFallbackInt, 2147483648.0f},
        {"huge float", [](PreferenceStore& s) { s.SetFloat("k", 1e30f); }, "fallback", kFallbackInt,
         1e30f},
        {"int replaced by string",
         [](PreferenceStore& s) {
             // The second set replaces the type along with the value, so GetInt must no longer
             // find the 5.
             s.SetInt("k", 5);
             s.SetString("k", "five");
         },
         "five", kFallbackInt, kFallbackFloat},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            PreferenceStore store = OpenOrFail(folder.Path());
            // The cases share one folder, so the "k" saved by the previous case has to go first.
            store.DeleteAll();
            c.set(store);
        }  // the destructor saves, so the reopened store checks what was written
        const PreferenceStore store = OpenOrFail(folder.Path());
        EXPECT_EQ(store.GetString("k", kFallbackText), c.text);
        EXPECT_EQ(store.GetInt("k", kFallbackInt), c.integer);
        EXPECT_EQ(store.GetFloat("k", kFallbackFloat), c.real);
    }
}

TEST(PreferenceStore, DeletesAreSavedToo) {
    TempFolder folder;
    {
        PreferenceStore store = OpenOrFail(folder.Path());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Flush());
        // Deleting is the only change since the last save, so it must be enough by itself to make
        // Flush write. Deleting an unknown key is allowed and does nothing.
        store.DeleteKey("b");
        store.DeleteKey("not there");
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Flush());
    }
    {
        PreferenceStore store = OpenOrFail(folder.Path());
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("c"), 3);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.Flush());
    }
    // The backup may still hold "a" and "c". An empty table is a valid main file, so reopening
    // must take it as it is and not bring the old entries back.
    const PreferenceStore store = OpenOrFail(folder.Path());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST(PreferenceStore, FlushWritesOnlyWhenSomethingChanged) {
    TempFolder folder;
    PreferenceStore store = OpenOrFail(folder.Path());
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetString("name", "Ash");
    store.SetInt("level", 3);
    store.SetFloat("volume", 0.5f);
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnsavedChanges());

    // With the file gone, any write would bring it back.
    std::filesystem::remove(store.Path());
    // Setting a value equal to the stored one, or deleting a key that isn't there, is no change
    // and must not cause a write.
    store.SetString("name", "Ash");
    store.SetInt("level", 3);
    store.SetFloat("volume", 0.5f);
    store.DeleteKey("never set");
    EXPECT_FALSE(store.HasUnsavedChanges());
    // With nothing to save, Flush still reports success.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(std::filesystem::exists(store.Path()));

    // One value that differs, 4 instead of 3, is enough to write the file again.
    store.SetInt("level", 4);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(std::filesystem::exists(store.Path()));
}

TEST(PreferenceStore, EachSaveKeepsThePreviousFileAsTheBackup) {
    TempFolder folder;
    PreferenceStore store = OpenOrFail(folder.Path());
    store.SetInt("version", 1);
    ASSERT_TRUE(store.Flush());
    // The first save has no earlier file to keep, so no backup may appear.
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.bak"));
    const std::string first = ReadFile(store.Path());

    store.SetInt("version", 2);
    ASSERT_TRUE(store.Flush());
    // Compares the raw text: the backup must match the previous main file byte for byte.
    EXPECT_EQ(ReadFile(folder / "prefs.json.bak"), first);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(store.Path()))["version"], 2);

    // The backup always lags one save behind: after version 3 it holds 2, and version 1 is gone.
    store.SetInt("version", 3);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadFile(folder / "prefs.json.bak"))["version"], 2);
    // Only the current file and its backup are left; no temporary files.
    EXPECT_EQ(FilesStartingWith(folder.Path(), "prefs.json").size(), 2u);
}

TEST(PreferenceStore, NonFiniteFloatsAreRefused) {
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    TempFolder folder;
    PreferenceStore store = OpenOrFail(folder.Path());
    // Saved beforehand so that the store has no unsaved changes, and so that one key already has a
    // value to protect.
    store.SetFloat("volume", 0.25f);
    ASSERT_TRUE(store.Flush());
    for (const float value : cases) {
        Log::Capture capture;
        // JSON has no way to write NaN or infinity. A refused value must leave an existing key as
        // it was, must not create a new key, and logs one warning per call, hence two.
        store.SetFloat("volume", value);
        store.SetFloat("fresh", value);
        EXPECT_EQ(capture.Count(LogLevel::Warning), 2) << value;
        EXPECT_EQ(store.GetFloat("volume"), 0.25f) << value;
        EXPECT_FALSE(store.HasKey("fresh")) << value;
        EXPECT_FALSE(store.HasUnsavedChanges()) << value;
    }
}

TEST(PreferenceStore, AFailedSaveKeepsTheChangesForTheNextFlush) {
    TempFolder folder;
    // A subfolder of the temporary one, so that the test can remove and replace it.
    const std::filesystem::path data = folder / "data";
    PreferenceStore store = OpenOrFail(data);
    store.SetInt("coins", 10);
    ASSERT_TRUE(store.Flush());

    // The data folder turns into a regular file: nothing can be saved.
    std::filesystem::remove_all(data);
    storage_test::WriteFile(data, "not a folder");
    store.SetInt("coins", 20);
    {
        Log::Capture capture;
        EXPECT_FALSE(store.Flush());
        EXPECT_GE(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains("could not save"));
    }
    // The failed save must not mark the table as saved, or the 20 would be lost without notice.
    EXPECT_TRUE(store.HasUnsavedChanges());

    std::filesystem::remove(data);
    std::filesystem::create_directory(data);
    // Nothing is set again before this call, so the 20 read back below comes from the change kept
    // since the failure.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(OpenOrFail(data).GetInt("coins"), 20);
}

TEST(PreferenceStore, MovingHandsOverTheUnsavedChanges) {
    TempFolder folder;
    std::optional<PreferenceStore> first = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(first);
    first->SetString("k", "v");
    // The optional still holds the moved-from store; the reset that follows runs its destructor.
    PreferenceStore second = std::move(*first);
    first.reset();  // the moved-from store must not save (it holds nothing)
    // The destructor saves unsaved changes, so an existing file here would mean that the
    // moved-from store still believed it had some.
    EXPECT_FALSE(std::filesystem::exists(second.Path()));
    EXPECT_TRUE(second.HasUnsavedChanges());
    EXPECT_EQ(second.GetString("k"), "v");
    ASSERT_TRUE(second.Flush());
    EXPECT_EQ(OpenOrFail(folder.Path()).GetString("k"), "v");
}

}  // namespace
}  // namespace engine
