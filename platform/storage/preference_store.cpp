/*
 * Keeps the preference table in memory and carries it to and from disk. Open settles the folder
 * and loads the files, then hands the result to the private constructor. HasKey and the getters
 * look entries up through Find, while the setters go through Set, which raises dirty_ only for a
 * real change. Flush writes the whole table when dirty_ is set; the destructor and move assignment
 * call it too, so pending changes are tried once more before a table goes away.
 */
#include "platform/storage/preference_store.h"

#include "platform/core/log.h"
#include "platform/storage/file_ops.h"
#include "platform/storage/preference_json.h"

#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Fails with a message when the folder cannot be made or a file cannot be created in it.
std::optional<std::string> PrepareFolder(const PreferenceFiles& files) {
    std::error_code code;
    // The error_code overload reports failure in `code` instead of throwing, and a folder that
    // already exists is no error.
    std::filesystem::create_directories(files.folder, code);
    if (code) {
        return "cannot create the data folder '" + files.folder.string() + "': " + code.message();
    }
    // This also returns false when the status cannot be read, so such a folder is refused as well.
    if (!std::filesystem::is_directory(files.folder, code)) {
        return "the data folder '" + files.folder.string() + "' is not a folder";
    }
    // Creating and removing the (never read) temporary file proves saves can work, and clears one
    // left over by an interrupted save.
    std::string writeError;
    if (!file_ops::ProbeCreate(files.temp, writeError)) {
        return "the data folder '" + files.folder.string() + "' is not writable: " + writeError;
    }
    return std::nullopt;
}

// Fixes a relative path at open time, so a later change of the working directory cannot send saves
// elsewhere. The path is kept as given when it cannot be resolved.
std::filesystem::path Absolute(std::filesystem::path path) {
    std::error_code code;
    std::filesystem::path absolute = std::filesystem::absolute(path, code);
    return code ? path : absolute;
}

}  // namespace

// Only an unusable folder makes this fail. Loading has no failure branch here: what it found
// travels in the flags of LoadedPreferences.
std::optional<PreferenceStore> PreferenceStore::Open(std::filesystem::path dataDir,
                                                     std::string* error) {
    PreferenceFiles files(Absolute(std::move(dataDir)));
    if (std::optional<std::string> problem = PrepareFolder(files)) {
        Log::Error("Preferences: {}", *problem);
        // Comes after the log line because the move gives the message away.
        if (error != nullptr) *error = std::move(*problem);
        return std::nullopt;
    }
    LoadedPreferences loaded = LoadPreferenceFiles(files);
    return PreferenceStore(std::move(files), std::move(loaded));
}

// A load that sets needsSave starts the store dirty, so the first Flush writes even if nothing is
// set. Lost entries hold the backup from the start.
PreferenceStore::PreferenceStore(PreferenceFiles files, LoadedPreferences loaded)
    : files_(std::move(files)),
      values_(std::move(loaded.values)),
      mainIsGood_(loaded.mainIsGood),
      dirty_(loaded.needsSave),
      holdBackup_(loaded.lostEntries),
      nested_(std::move(loaded.nested)) {}

// Clearing the source's dirty_ matters: its destructor still calls Flush, which would otherwise
// write a moved-from table over the real file.
PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept
    : files_(std::move(other.files_)),
      values_(std::move(other.values_)),
      mainIsGood_(other.mainIsGood_),
      dirty_(std::exchange(other.dirty_, false)),
      lastSaveFailed_(other.lastSaveFailed_),
      holdBackup_(other.holdBackup_),
      nested_(std::move(other.nested_)) {}

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
    if (this != &other) {
        // Must run before the members are replaced, while files_ and values_ still describe this
        // store's own table.
        Flush();
        files_ = std::move(other.files_);
        values_ = std::move(other.values_);
        mainIsGood_ = other.mainIsGood_;
        dirty_ = std::exchange(other.dirty_, false);
        lastSaveFailed_ = other.lastSaveFailed_;
        holdBackup_ = other.holdBackup_;
        nested_ = std::move(other.nested_);
    }
    return *this;
}

PreferenceStore::~PreferenceStore() {
    Flush();
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const PreferenceValue* value = Find(key);
    // get_if gives null for another type, so a missing key and a mistyped one both end in the
    // fallback.
    const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string(fallback);
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const PreferenceValue* value = Find(key);
    if (value == nullptr) return fallback;
    if (const auto* number = std::get_if<std::int32_t>(value)) return *number;
    if (const auto* real = std::get_if<float>(value)) {
        // 2^31 is exactly representable as a float; every whole float below it fits an int32.
        constexpr float kLimit = 2147483648.0f;
        // The range is lopsided like int32 itself: -2147483648.0f passes, while 2147483648.0f is
        // refused because casting it would be undefined.
        if (std::trunc(*real) == *real && *real >= -kLimit && *real < kLimit) {
            return static_cast<std::int32_t>(*real);
        }
    }
    return fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const PreferenceValue* value = Find(key);
    if (value == nullptr) return fallback;
    if (const auto* real = std::get_if<float>(value)) return *real;
    // Ints beyond 2^24 in size may round, so 16777217 reads as 16777216.0f.
    if (const auto* number = std::get_if<std::int32_t>(value)) return static_cast<float>(*number);
    return fallback;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Preferences: refused to store the non-finite float {} under '{}'", value,
                     key);
        return;
    }
    Set(key, value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    // Deleting an absent key leaves dirty_ alone, so it causes no write.
    if (found == values_.end()) return;
    values_.erase(found);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PreferenceStore::Flush() {
    if (!dirty_) return true;
    std::string error;
    if (!SavePreferenceFile(files_, EncodePreferences(values_), mainIsGood_, error,
                            /*refreshBackup=*/!holdBackup_)) {
        Log::Error("Preferences: could not save '{}': {}", files_.main.string(), error);
        lastSaveFailed_ = true;
        return false;
    }
    // The main file now holds the table just written, whatever state it was loaded in, so the next
    // save is told it is good.
    mainIsGood_ = true;
    dirty_ = false;
    lastSaveFailed_ = false;
    return true;
}

// nested_ is filled at load and not touched by Set or the delete methods, so the loaded text stays
// available after its key is given a new value.
std::optional<std::string> PreferenceStore::SkippedNestedJson(std::string_view key) const {
    const auto found = nested_.find(key);
    if (found == nested_.end()) return std::nullopt;
    return found->second;
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (found->second != value) {
        found->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

// The pointer leads into the map and is valid until that entry is erased.
const PreferenceValue* PreferenceStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found != values_.end() ? &found->second : nullptr;
}

}  // namespace engine
