#pragma once
// The game's preferences: a key-value table of strings, int32s and floats, kept in memory and
// saved as one JSON file, prefs.json, in the data folder.
//
// Set* changes only the table in memory; Flush() saves it (crash-safe, see preference_files.h),
// and the destructor flushes whatever is still unsaved. A damaged file never stops the game:
// Open falls back to the backup or to an empty table and logs what it did.
//
// Reading a key as another type returns the fallback, except between the two number types:
//   GetFloat on an int key returns the int as a float;
//   GetInt on a float key returns it only when it is a whole number within the int32 range
//   (3.0f reads as 3, 3.5f reads as the fallback), so nothing is silently truncated.
//
// Main thread only.

#include "platform/storage/preference_files.h"
#include "platform/storage/preference_value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
  public:
    // Creates `dataDir` (and its parents) when missing, checks that files can be written there
    // and loads prefs.json. Returns nothing, with a message for the player in `error`, when the
    // folder cannot be created or written.
    static std::optional<PreferenceStore> Open(std::filesystem::path dataDir,
                                               std::string* error = nullptr);

    PreferenceStore(PreferenceStore&& other) noexcept;
    PreferenceStore& operator=(PreferenceStore&& other) noexcept;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

    bool HasKey(std::string_view key) const;

    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;

    // Keys and strings are UTF-8 (invalid bytes are saved as U+FFFD). Setting a key to the value
    // it already has changes nothing and does not make the next Flush write.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    // NaN and infinities have no JSON form: they are refused with a warning, the key unchanged.
    void SetFloat(std::string_view key, float value);

    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Saves the table if it changed since the last save. Returns false (and logs why) when the
    // save failed; the changes stay pending and the next Flush tries again.
    bool Flush();
    bool HasUnsavedChanges() const { return dirty_; }
    // True when the last save that was tried failed (a full disk, a folder made read-only):
    // what the player sees should say so while the game keeps trying.
    bool LastSaveFailed() const { return lastSaveFailed_; }

    // Leaves the backup as it is for the rest of this run: called when what was loaded lost
    // something (an entry skipped, a record only partly read), so that a good earlier table in
    // the backup is never replaced by one that lost progress. What was loaded is kept aside
    // anyway (a copy of the file, or the record's text under its own key).
    void HoldBackup() { holdBackup_ = true; }
    bool HoldsBackup() const { return holdBackup_; }

    // The JSON text of an entry that was skipped on load because it held an object or array
    // rather than a string (see DecodedPreferences::nested); nothing for any other key.
    std::optional<std::string> SkippedNestedJson(std::string_view key) const;

    // The full path of prefs.json.
    const std::filesystem::path& Path() const { return files_.main; }

  private:
    PreferenceStore(PreferenceFiles files, LoadedPreferences loaded);

    void Set(std::string_view key, PreferenceValue value);
    const PreferenceValue* Find(std::string_view key) const;

    PreferenceFiles files_;
    PreferenceMap values_;
    bool mainIsGood_ = false;
    bool dirty_ = false;
    bool lastSaveFailed_ = false;
    bool holdBackup_ = false;
    std::map<std::string, std::string, std::less<>> nested_;
};

}  // namespace engine
