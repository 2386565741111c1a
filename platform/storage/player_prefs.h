#pragma once
// The run's preference store as an engine subsystem, and PlayerPrefs: the static reads and
// writes game code uses ("GameSave", "Money", small per-game flags). With no store installed
// (some unit tests) reads give the fallback and writes are dropped with a warning.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/storage/preference_store.h"

namespace engine {

class Preferences : public Subsystem {
  public:
    explicit Preferences(PreferenceStore store) : store_(std::move(store)) {}
    ~Preferences() override { store_.Flush(); }
    PreferenceStore& store() { return store_; }

    // Installs the store, flushing it whenever the application pauses or quits.
    static Preferences& Install(Engine& engine, PreferenceStore store);

  private:
    PreferenceStore store_;
};

namespace PlayerPrefs {
bool HasKey(std::string_view key);
std::string GetString(std::string_view key, std::string_view fallback = {});
std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
float GetFloat(std::string_view key, float fallback = 0.0f);
void SetString(std::string_view key, std::string_view value);
void SetInt(std::string_view key, std::int32_t value);
void SetFloat(std::string_view key, float value);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes pending changes to disk; false when the write failed (and was logged).
bool Save();
// See PreferenceStore::LastSaveFailed, HoldBackup and SkippedNestedJson.
bool LastSaveFailed();
void HoldBackup();
std::optional<std::string> SkippedNestedJson(std::string_view key);
}  // namespace PlayerPrefs

}  // namespace engine
