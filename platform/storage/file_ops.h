#pragma once
// Small POSIX file operations with the durability the preference store needs. Each returns
// false (or nothing) on failure and puts a readable reason, naming the file, in `error`.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::file_ops {

enum class ReadStatus { Ok, Missing, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string contents;
    std::string error;
};

// The largest file any data-folder read accepts. Every file the game reads is a few kilobytes;
// 4 MiB leaves room for years of play and keeps a runaway file (or a link to /dev/zero) from
// exhausting memory.
inline constexpr std::size_t kMaxReadBytes = 4u * 1024u * 1024u;

// Reads a regular file of at most `maxBytes`. Anything else at `path` (a FIFO, a device, a
// folder) is refused without blocking, as is a larger file: both report Failed with the reason.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadBytes);

// Creates `path` afresh, writes all of `contents` and fsyncs the file before closing it. Whatever
// was at `path` (a left-over file, or a symbolic link planted there) is removed first and the new
// file is created exclusively, so nothing is ever written through a link.
bool WriteFileSynced(const std::filesystem::path& path, std::string_view contents,
                     std::string& error);

// Creates `path` afresh (as WriteFileSynced does), closes it and removes it again: proves that
// files can be made in its folder without paying for a sync.
bool ProbeCreate(const std::filesystem::path& path, std::string& error);

// Opens `path` for appending: created when missing, never through a symbolic link, never
// blocking, and only when it is a regular file. Returns the descriptor, or -1 with `error` set.
int OpenForAppend(const std::filesystem::path& path, std::string& error);

// fsyncs a folder so that renames and links inside it survive a power cut.
bool SyncFolder(const std::filesystem::path& folder, std::string& error);

// Atomically replaces `to` with `from` (rename(2)).
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error);

// Makes `target` a complete copy of `source` in one atomic step: a hard link (or, where the file
// system has none, a synced copy) is made at `staging` and then renamed over `target`, so
// `target` is at every instant either its old contents or all of `source`.
bool ReplaceWithCopy(const std::filesystem::path& source, const std::filesystem::path& staging,
                     const std::filesystem::path& target, std::string& error);

// Renames `path` to "<path>.damaged-<UTC timestamp>" (with "-2", "-3"... added if that name is
// taken, so nothing is overwritten) and returns the new path.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               std::string& error);

// Writes `contents` (the text read from `path`) to a new "<path>.damaged-<UTC timestamp>" as
// MoveAside names it, leaving `path` itself in place, and returns the new path.
std::optional<std::filesystem::path> KeepCopyAside(const std::filesystem::path& path,
                                                   std::string_view contents, std::string& error);

// True when something (file, folder, link) exists at `path`.
bool Exists(const std::filesystem::path& path);

// Removes `path` if it exists; errors are ignored (used to clean up temporary files).
void RemoveQuietly(const std::filesystem::path& path);

}  // namespace engine::file_ops
