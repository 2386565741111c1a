/*
 * Reads, writes, renames and sets aside files through POSIX calls, and passes the failures of
 * those calls back as text. A durable replacement takes three steps in order: WriteFileSynced to a
 * spare name, RenameFile onto the real one, then SyncFolder on the folder that holds it.
 * ReplaceWithCopy, MoveAside and KeepCopyAside build on the same pieces but leave the folder sync
 * to their caller. Descriptor closes what a function opened on its return paths; OpenForAppend
 * instead hands its descriptor over.
 */
#include "platform/storage/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine::file_ops {
namespace {

std::string Describe(std::string_view action, const std::filesystem::path& path, int code) {
    return std::string(action) + " '" + path.string() + "': " + std::strerror(code);
}

// Owns a POSIX file descriptor.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Closes now and reports the result: close can report a failed delayed write.
    int Close() {
        // The number is dropped even when close fails, so the destructor cannot close it again
        // after the system has given it to another file.
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// O_CLOEXEC keeps the descriptor out of programs started later. On failure errno is left for the
// caller to read.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool FsyncRetrying(int fd) {
    int result = -1;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Gives sixteen characters for a four-digit year. It counts whole seconds, so two calls can return
// the same text; FreeAsideName deals with that.
std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text, length);
}

bool CopyFileSynced(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::string& error) {
    ReadResult read = ReadWholeFile(source);
    if (read.status != ReadStatus::Ok) {
        error = read.status == ReadStatus::Missing ? Describe("cannot read", source, ENOENT)
                                                   : read.error;
        return false;
    }
    return WriteFileSynced(target, read.contents, error);
}

}  // namespace

ReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    Descriptor file(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK));
    if (!file.IsOpen()) {
        const int code = errno;
        result.status = code == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = Describe("cannot open", path, code);
        return result;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        result.error = Describe("cannot inspect", path, errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = "refused '" + path.string() + "': not a regular file";
        return result;
    }
    const auto tooLarge = [&] {
        result.error = "refused '" + path.string() + "': larger than the limit of " +
                       std::to_string(maxBytes) + " bytes";
        result.contents.clear();
        return result;
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    char buffer[16 * 1024];
    for (;;) {
        // With a limit of 20000, a first read of 16384 bytes passes and a second full one makes
        // 32768, which is refused. The excess held in memory is thus at most one buffer.
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            result.error = Describe("cannot read", path, errno);
            result.contents.clear();
            return result;
        }
        result.contents.append(buffer, static_cast<std::size_t>(count));
        // The file may grow while it is read.
        if (result.contents.size() > maxBytes) return tooLarge();
    }
    // Ok is set only once read has reported the end of the file, so contents are complete when a
    // caller sees it.
    result.status = ReadStatus::Ok;
    return result;
}

namespace {

// Removes whatever is at `path` and creates a new file there, failing rather than following a
// link that appears in between.
int CreateFresh(const std::filesystem::path& path) {
    ::unlink(path.c_str());
    return OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
}

}  // namespace

// Removes the old file first, so a failure can leave `path` missing or partly written;
// ReplaceWithCopy and KeepCopyAside delete such a remnant. Because a new file is made, another
// hard link to the old one keeps its contents.
bool WriteFileSynced(const std::filesystem::path& path, std::string_view contents,
                     std::string& error) {
    Descriptor file(CreateFresh(path));
    if (!file.IsOpen()) {
        error = Describe("cannot create", path, errno);
        return false;
    }
    // write may take only a part: if 4096 of 10000 bytes go out, the loop carries on with the
    // remaining 5904. Empty contents skip the loop and give an empty file.
    while (!contents.empty()) {
        const ssize_t count = ::write(file.Get(), contents.data(), contents.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot write", path, errno);
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(count));
    }
    if (!FsyncRetrying(file.Get())) {
        error = Describe("cannot sync", path, errno);
        return false;
    }
    if (file.Close() != 0) {
        error = Describe("cannot close", path, errno);
        return false;
    }
    return true;
}

// Deletes a file already at `path`, so it must be given a name that nothing else needs.
bool ProbeCreate(const std::filesystem::path& path, std::string& error) {
    Descriptor file(CreateFresh(path));
    if (!file.IsOpen()) {
        error = Describe("cannot create", path, errno);
        return false;
    }
    file.Close();
    RemoveQuietly(path);
    return true;
}

// On success the caller owns the descriptor and must close it; on -1 `error` says why.
int OpenForAppend(const std::filesystem::path& path, std::string& error) {
    // O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader for ever.
    const int fd =
        OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int code = errno;
        if (code == ELOOP) {
            error = "refused '" + path.string() + "': it is a symbolic link";
        } else if (code == ENXIO) {
            error = "refused '" + path.string() + "': not a regular file";  // a FIFO
        } else {
            error = Describe("cannot open", path, code);
        }
        return -1;
    }
    // ENXIO only shows up for a FIFO without a reader. One that has a reader opens normally, so
    // the type is checked again on the open descriptor.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "refused '" + path.string() + "': not a regular file";
        ::close(fd);
        return -1;
    }
    // Regular files never block; clearing the flag keeps later writes plain.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A rename changes the folder and not the file's contents, so a crash may undo it until the folder
// itself is synced.
bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    Descriptor dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (!dir.IsOpen()) {
        error = Describe("cannot open folder", folder, errno);
        return false;
    }
    // Some file systems cannot sync a folder (EINVAL); their renames are as durable as they get.
    if (!FsyncRetrying(dir.Get()) && errno != EINVAL) {
        error = Describe("cannot sync folder", folder, errno);
        return false;
    }
    return true;
}

// Replaces an existing `to` in one step, so a reader finds either the old file or the new one.
// Both paths must be on the same file system.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Describe("cannot rename", from, errno) + " (to '" + to.string() + "')";
        return false;
    }
    return true;
}

bool ReplaceWithCopy(const std::filesystem::path& source, const std::filesystem::path& staging,
                     const std::filesystem::path& target, std::string& error) {
    RemoveQuietly(staging);  // left over by an interrupted earlier save
    // A hard link avoids copying the contents; where none can be made, they are copied. After a
    // link, source and target are one file, so writing into either in place would change both.
    if (::link(source.c_str(), staging.c_str()) != 0 && !CopyFileSynced(source, staging, error)) {
        RemoveQuietly(staging);
        return false;
    }
    if (!RenameFile(staging, target, error)) {
        RemoveQuietly(staging);
        return false;
    }
    return true;
}

namespace {

// Tries the plain name, then the endings -2, -3 and so on. The name must be free because both
// callers would replace a file already there.
std::filesystem::path FreeAsideName(const std::filesystem::path& path) {
    const std::string base = path.string() + ".damaged-" + UtcTimestamp();
    std::filesystem::path target = base;
    for (int attempt = 2; Exists(target); ++attempt) {
        target = base + "-" + std::to_string(attempt);
    }
    return target;
}

}  // namespace

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               std::string& error) {
    const std::filesystem::path target = FreeAsideName(path);
    if (!RenameFile(path, target, error)) return std::nullopt;
    return target;
}

std::optional<std::filesystem::path> KeepCopyAside(const std::filesystem::path& path,
                                                   std::string_view contents, std::string& error) {
    const std::filesystem::path target = FreeAsideName(path);
    if (!WriteFileSynced(target, contents, error)) {
        RemoveQuietly(target);
        return std::nullopt;
    }
    return target;
}

// lstat looks at the link itself, so a dangling symbolic link also counts as existing.
bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The result is ignored because the file is often not there. unlink may overwrite errno, so a
// caller reporting an earlier failure builds its message first.
void RemoveQuietly(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

}  // namespace engine::file_ops
