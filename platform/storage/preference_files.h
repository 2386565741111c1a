#pragma once
// The files that hold the preferences in the data folder, and how they are read and replaced.
//
//   prefs.json       the current table
//   prefs.json.bak   the table as it was before the last save
//   prefs.json.tmp   a save being written (never read)
//
// Saving writes and fsyncs the temporary file, turns the current file into the backup (a hard
// link renamed into place), renames the temporary file over the current one and fsyncs the
// folder. Every step is atomic, so an interrupted save leaves the old table in prefs.json or the
// new one, and the backup always holds a complete earlier table.

#include "platform/storage/preference_value.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

struct PreferenceFiles {
    explicit PreferenceFiles(std::filesystem::path dataDir);

    std::filesystem::path folder;
    std::filesystem::path main;        // prefs.json
    std::filesystem::path backup;      // prefs.json.bak
    std::filesystem::path temp;        // prefs.json.tmp
    std::filesystem::path backupTemp;  // prefs.json.bak.tmp, the link renamed onto the backup
};

struct LoadedPreferences {
    PreferenceMap values;
    // True when prefs.json was read as it is; false when it was missing or damaged, which means
    // the next save must not make it the backup.
    bool mainIsGood = false;
    // True when the table came from the backup or was reset, so prefs.json should be rewritten.
    bool needsSave = false;
    // True when entries of the file read could not be kept (the file itself was copied aside):
    // the backup must then stay as it is for this run.
    bool lostEntries = false;
    // The JSON text of skipped object and array entries (see DecodedPreferences::nested).
    std::map<std::string, std::string, std::less<>> nested;
};

// Reads prefs.json, falling back to the backup and then to an empty table. A damaged file is
// logged as an error and moved aside (see file_ops::MoveAside), never deleted. Never throws.
LoadedPreferences LoadPreferenceFiles(const PreferenceFiles& files);

// Saves `json` as the new prefs.json by the protocol above. When `mainIsGood` is false an
// existing prefs.json is moved aside instead of becoming the backup; when `refreshBackup` is
// false the backup is left as it is.
bool SavePreferenceFile(const PreferenceFiles& files, std::string_view json, bool mainIsGood,
                        std::string& error, bool refreshBackup = true);

}  // namespace engine
