/*
 * Gives game code static access to the current engine's preference store and has that store
 * flushed at the right moments. Each PlayerPrefs call looks the store up afresh through Store(),
 * so no pointer is kept here that could outlive the engine. Without a store, reads give their
 * fallback and changes are dropped. Install hands the store to the engine and adds an object whose
 * component saves on pause and quit.
 */
#include "platform/storage/player_prefs.h"

#include "platform/core/log.h"

namespace engine {
namespace {

// Flushes the store when the game is sent to the background or closed.
class PreferenceFlusher : public Behaviour {
  public:
    void OnApplicationPause(bool paused) override {
        if (paused) PlayerPrefs::Save();
    }
    void OnApplicationQuit() override { PlayerPrefs::Save(); }
};

// Null in two cases: there is no current engine, or it has no Preferences subsystem.
PreferenceStore* Store() {
    if (!Engine::HasCurrent()) return nullptr;
    Preferences* prefs = Engine::Current().Get<Preferences>();
    return prefs == nullptr ? nullptr : &prefs->store();
}

// Used by the calls that change one key, so that the warning can name it; DeleteAll has no key and
// goes through Store() without a warning.
PreferenceStore* StoreForWrite(std::string_view key) {
    PreferenceStore* store = Store();
    if (store == nullptr) Log::Warning("No preference store: '{}' is not saved", key);
    return store;
}

}  // namespace

Preferences& Preferences::Install(Engine& engine, PreferenceStore store) {
    Preferences& prefs = engine.Emplace<Preferences>(std::move(store));
    GameObject& flusher = engine.world().CreateObject("PreferenceFlusher");
    // The flusher has to outlast scene loads, or a later pause would no longer save.
    engine.world().DontDestroyOnLoad(flusher);
    flusher.AddComponent<PreferenceFlusher>();
    return prefs;
}

namespace PlayerPrefs {

bool HasKey(std::string_view key) {
    const PreferenceStore* store = Store();
    return store != nullptr && store->HasKey(key);
}

std::string GetString(std::string_view key, std::string_view fallback) {
    const PreferenceStore* store = Store();
    return store == nullptr ? std::string(fallback) : store->GetString(key, fallback);
}

std::int32_t GetInt(std::string_view key, std::int32_t fallback) {
    const PreferenceStore* store = Store();
    return store == nullptr ? fallback : store->GetInt(key, fallback);
}

float GetFloat(std::string_view key, float fallback) {
    const PreferenceStore* store = Store();
    return store == nullptr ? fallback : store->GetFloat(key, fallback);
}

void SetString(std::string_view key, std::string_view value) {
    if (PreferenceStore* store = StoreForWrite(key)) store->SetString(key, value);
}

void SetInt(std::string_view key, std::int32_t value) {
    if (PreferenceStore* store = StoreForWrite(key)) store->SetInt(key, value);
}

void SetFloat(std::string_view key, float value) {
    if (PreferenceStore* store = StoreForWrite(key)) store->SetFloat(key, value);
}

void DeleteKey(std::string_view key) {
    if (PreferenceStore* store = StoreForWrite(key)) store->DeleteKey(key);
}

void DeleteAll() {
    if (PreferenceStore* store = Store()) store->DeleteAll();
}

// Without a store both this and LastSaveFailed() return false, so false here does not by itself
// mean that a write was tried.
bool Save() {
    PreferenceStore* store = Store();
    return store != nullptr && store->Flush();
}

bool LastSaveFailed() {
    const PreferenceStore* store = Store();
    return store != nullptr && store->LastSaveFailed();
}

void HoldBackup() {
    if (PreferenceStore* store = Store()) store->HoldBackup();
}

std::optional<std::string> SkippedNestedJson(std::string_view key) {
    const PreferenceStore* store = Store();
    return store == nullptr ? std::nullopt : store->SkippedNestedJson(key);
}

}  // namespace PlayerPrefs
}  // namespace engine
