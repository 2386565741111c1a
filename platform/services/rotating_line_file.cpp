/*
 * Collects lines in memory and appends them to a file that is rotated before it would outgrow its
 * limit. Append compares the limit with the bytes on disk plus those in buffer_, and when the next
 * line does not fit it flushes, then rotates. The file is opened on demand by EnsureOpen, so after
 * a rotation the next Append starts a new one.
 */
#include "platform/services/rotating_line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/file_ops.h"

namespace engine {

RotatingLineFile::RotatingLineFile(std::filesystem::path folder, std::string stem,
                                   std::string extension, std::int64_t maxBytes, int keepFiles)
    : folder_(std::move(folder)),
      stem_(std::move(stem)),
      extension_(std::move(extension)),
      maxBytes_(maxBytes),
      keepFiles_(keepFiles) {}

RotatingLineFile::~RotatingLineFile() {
    // Flush may open the file, so it comes before Close.
    Flush();
    Close();
}

std::filesystem::path RotatingLineFile::CurrentPath() const {
    return folder_ / (stem_ + extension_);
}

std::filesystem::path RotatingLineFile::RotatedPath(int number) const {
    return folder_ / (stem_ + "." + std::to_string(number) + extension_);
}

void RotatingLineFile::Append(std::string_view line) {
    EnsureOpen();  // learns the size a file left by an earlier run already has
    const auto incoming = static_cast<std::int64_t>(line.size() + 1);
    const std::int64_t held = fileBytes_ + static_cast<std::int64_t>(buffer_.size());
    // The newline counts too: with a limit of 100 and 95 bytes held, a line of 5 characters makes
    // 101 and rotates. A line longer than the limit still goes into an empty file, since rotating
    // would not make it fit.
    if (held > 0 && held + incoming > maxBytes_) {
        // The buffered lines were counted against the old file, so they are written there before
        // it is renamed.
        Flush();
        Rotate();
    }
    buffer_.append(line);
    buffer_.push_back('\n');
    if (buffer_.size() >= kBufferLimit) Flush();
}

bool RotatingLineFile::EnsureOpen() {
    if (fd_ >= 0) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string path = CurrentPath().string();
    // Never appends through a symbolic link or into a FIFO or device left in its place.
    std::string error;
    fd_ = file_ops::OpenForAppend(path, error);
    if (fd_ < 0) {
        if (!failed_) Log::Error("Cannot open {}: {}", path, error);
        failed_ = true;
        return false;
    }
    struct stat info {};
    fileBytes_ = ::fstat(fd_, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
    return true;
}

bool RotatingLineFile::Flush() {
    if (buffer_.empty()) return true;
    if (!EnsureOpen()) {
        buffer_.clear();  // never hold an unbounded backlog for a file that cannot be written
        return false;
    }
    const char* data = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped.
        const ssize_t wrote = ::write(fd_, data, left);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            if (!failed_)
                Log::Error("Cannot write {}: {}", CurrentPath().string(), std::strerror(errno));
            failed_ = true;
            buffer_.clear();
            return false;
        }
        data += wrote;
        left -= static_cast<std::size_t>(wrote);
        fileBytes_ += wrote;
    }
    buffer_.clear();
    // A full write ends the quiet period, so the next failure is logged again.
    failed_ = false;
    return true;
}

void RotatingLineFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void RotatingLineFile::Rotate() {
    // An open descriptor would follow the renamed file, and new lines would land in the rotated
    // one.
    Close();
    std::error_code ec;
    const std::filesystem::path current = CurrentPath();
    if (keepFiles_ <= 0) {
        std::filesystem::remove(current, ec);
    } else {
        std::filesystem::remove(RotatedPath(keepFiles_), ec);
        // Works from the highest number down so that no file is overwritten before it has moved.
        // With keepFiles_ at 3, .3 is deleted, .2 becomes .3, .1 becomes .2 and the current file
        // becomes .1.
        for (int n = keepFiles_ - 1; n >= 1; --n) {
            if (std::filesystem::exists(RotatedPath(n), ec)) {
                std::filesystem::rename(RotatedPath(n), RotatedPath(n + 1), ec);
            }
        }
        std::filesystem::rename(current, RotatedPath(1), ec);
        if (ec) Log::Error("Cannot rotate {}: {}", current.string(), ec.message());
    }
    fileBytes_ = 0;
}

}  // namespace engine
