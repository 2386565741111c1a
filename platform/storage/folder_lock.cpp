/*
 * Holds an exclusive flock on a file in the data folder for as long as the object owning its
 * descriptor lives. Acquire creates the folder, opens and locks the file, and hands the descriptor
 * to the object it returns. A move passes the descriptor on and leaves -1 behind, so just one
 * object closes it, and closing drops the lock.
 */
#include "platform/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {

std::optional<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder, Failure& failure,
                                              std::string& error) {
    failure = Failure::Error;
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        error = "cannot create the data folder '" + folder.string() + "': " + code.message();
        return std::nullopt;
    }
    const std::filesystem::path path = folder / kFileName;
    int fd = -1;
    do {
        // O_NOFOLLOW refuses a symbolic link, and O_CLOEXEC keeps a program launched by the game
        // from inheriting the descriptor and holding the lock after the game ends.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = "cannot open '" + path.string() + "': " + std::strerror(errno);
        return std::nullopt;
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // close() may change errno, so the reason is saved first.
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK) {
            failure = Failure::InUse;
            error = "the data folder '" + folder.string() + "' is in use by another game";
        } else {
            error = "cannot lock '" + path.string() + "': " + std::strerror(reason);
        }
        return std::nullopt;
    }
    // The process id is written for whoever looks at the file; the lock itself is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Done only under the lock, so a refused second game leaves the holder's id in place.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t ignored = ::write(fd, pid.data(), pid.size());
    }
    return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
