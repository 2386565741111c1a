#pragma once
// One game per data folder: an exclusive lock on "<folder>/instance.lock", held for the whole
// run. Two games saving into one folder would overwrite each other's progress, so the second
// one is refused. The kernel drops the lock when the process ends in any way (a kill included),
// so a crash never leaves the folder locked.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class FolderLock {
  public:
    static constexpr const char* kFileName = "instance.lock";

    enum class Failure { InUse, Error };

    // Creates the folder when missing and takes the lock without waiting. On failure returns
    // nothing, with `failure` telling whether another process holds it, and `error` why.
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder, Failure& failure,
                                             std::string& error);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
