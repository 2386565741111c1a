/*
 * Loads the preference table from the main file or its backup, and replaces the main file on
 * saving. Reading one file yields a state, a table and a record of lost entries, and sets a
 * damaged file aside on the way. Loading sums this up in flags that tell what the next save may do
 * with the old files; the caller passes the matching choices to SavePreferenceFile. Saving depends
 * on its order: the new text is synced before any old file is touched.
 */
#include "platform/storage/preference_files.h"

#include "platform/core/log.h"
#include "platform/storage/file_ops.h"
#include "platform/storage/preference_json.h"

#include <optional>

namespace engine {
namespace {

// Damaged covers both a file that could not be read, such as one over the size limit, and text
// that does not decode.
enum class FileState { Loaded, Missing, Damaged };

struct FileRead {
    FileState state = FileState::Missing;
    PreferenceMap values;
    bool lostEntries = false;
    std::map<std::string, std::string, std::less<>> nested;
};

FileRead ReadPreferenceFile(const std::filesystem::path& path) {
    const file_ops::ReadResult read = file_ops::ReadWholeFile(path);
    if (read.status == file_ops::ReadStatus::Missing) return {FileState::Missing, {}};

    // Holds the read error at first; a failed decode replaces it, so the log line below has the
    // right reason either way.
    std::string problem = read.error;
    if (read.status == file_ops::ReadStatus::Ok) {
        if (std::optional<DecodedPreferences> decoded = DecodePreferences(read.contents, problem)) {
            const bool lost = !decoded->skipped.empty();
            for (const std::string& entry : decoded->skipped) {
                Log::Warning("Preferences: skipped an entry of '{}': {}", path.string(), entry);
            }
            if (lost) {
                // The next save drops those entries: keep the file as it was.
                std::string copyError;
                // Copied rather than moved, because the file did load and stays the main file
                // until the next save.
                if (auto copy = file_ops::KeepCopyAside(path, read.contents, copyError)) {
                    Log::Error("Preferences: kept a copy of '{}' as '{}'", path.string(),
                               copy->string());
                } else {
                    Log::Error("Preferences: could not keep a copy of '{}': {}", path.string(),
                               copyError);
                }
            }
            return {FileState::Loaded, std::move(decoded->values), lost,
                    std::move(decoded->nested)};
        }
    }
    Log::Error("Preferences: '{}' is damaged: {}", path.string(), problem);
    std::string moveError;
    if (auto aside = file_ops::MoveAside(path, moveError)) {
        Log::Error("Preferences: kept the damaged file as '{}'", aside->string());
    } else {
        Log::Error("Preferences: could not move the damaged file aside: {}", moveError);
    }
    return {FileState::Damaged, {}};
}

}  // namespace

// The paths can be built from `folder` because the struct declares it first, and members are
// initialised in that order.
PreferenceFiles::PreferenceFiles(std::filesystem::path dataDir)
    : folder(std::move(dataDir)),
      main(folder / "prefs.json"),
      backup(folder / "prefs.json.bak"),
      temp(folder / "prefs.json.tmp"),
      backupTemp(folder / "prefs.json.bak.tmp") {}

// The backup is read only when the main file did not load. The values returned are, in order:
// table, mainIsGood, needsSave, lostEntries, nested.
LoadedPreferences LoadPreferenceFiles(const PreferenceFiles& files) {
    FileRead main = ReadPreferenceFile(files.main);
    if (main.state == FileState::Loaded) {
        return {std::move(main.values), true, false, main.lostEntries, std::move(main.nested)};
    }

    FileRead backup = ReadPreferenceFile(files.backup);
    if (backup.state == FileState::Loaded) {
        if (main.state == FileState::Missing) {
            Log::Error("Preferences: '{}' is missing; using the backup", files.main.string());
        } else {
            Log::Error("Preferences: using the backup '{}'", files.backup.string());
        }
        return {std::move(backup.values), false, true, backup.lostEntries,
                std::move(backup.nested)};
    }
    // A first run: needsSave stays false, so starting the game does not by itself ask for a write.
    // A missing main file with a damaged backup goes on to the last return instead, where
    // needsSave is true.
    if (main.state == FileState::Missing && backup.state == FileState::Missing) {
        Log::Info("Preferences: no saved preferences in '{}' yet", files.folder.string());
        return {{}, false, false, false, {}};
    }
    Log::Error("Preferences: no readable preferences in '{}'; starting empty",
               files.folder.string());
    return {{}, false, true, false, {}};
}

bool SavePreferenceFile(const PreferenceFiles& files, std::string_view json, bool mainIsGood,
                        std::string& error, bool refreshBackup) {
    // A failure here leaves the main file and the backup as they were.
    if (!file_ops::WriteFileSynced(files.temp, json, error)) {
        file_ops::RemoveQuietly(files.temp);
        return false;
    }
    if (file_ops::Exists(files.main)) {
        if (mainIsGood && !refreshBackup) {
            // The backup is held for this run (see PreferenceStore::HoldBackup).
        } else if (mainIsGood) {
            // Without a backup the save is still atomic, so a failure here does not stop it.
            std::string backupError;
            if (!file_ops::ReplaceWithCopy(files.main, files.backupTemp, files.backup,
                                           backupError)) {
                Log::Warning("Preferences: could not refresh the backup: {}", backupError);
            }
        } else if (auto aside = file_ops::MoveAside(files.main, error)) {
            // The main file can still be here if moving it aside failed during loading; the rename
            // below would otherwise overwrite it.
            Log::Error("Preferences: kept the unreadable '{}' as '{}'", files.main.string(),
                       aside->string());
        } else {
            // The save is given up rather than losing the only copy of the unreadable file.
            file_ops::RemoveQuietly(files.temp);
            return false;
        }
    }
    if (!file_ops::RenameFile(files.temp, files.main, error)) {
        file_ops::RemoveQuietly(files.temp);
        return false;
    }
    // The new table is already in place here, so false means that the rename may not survive a
    // power cut, not that the old table is back.
    return file_ops::SyncFolder(files.folder, error);
}

}  // namespace engine
