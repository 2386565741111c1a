#pragma once
// An append-only text file of lines, bounded in size: when the next line would take it past
// `maxBytes`, the file becomes "<stem>.1<ext>", older ones move up one number and the oldest
// beyond `keepFiles` is deleted. Lines are buffered in memory and written by Flush() (or when
// the buffer grows large), appended with O_APPEND and no fsync: losing the last seconds of a
// log on a power cut is acceptable, paying a sync per line is not.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class RotatingLineFile {
  public:
    // Lines waiting in memory beyond this are written at once.
    static constexpr std::size_t kBufferLimit = 64 * 1024;

    RotatingLineFile(std::filesystem::path folder, std::string stem, std::string extension,
                     std::int64_t maxBytes, int keepFiles);
    ~RotatingLineFile();
    RotatingLineFile(const RotatingLineFile&) = delete;
    RotatingLineFile& operator=(const RotatingLineFile&) = delete;

    // Adds one line (a '\n' is appended).
    void Append(std::string_view line);
    // Writes the buffered lines; false (logged) when the file cannot be written.
    bool Flush();

    std::size_t BufferedBytes() const { return buffer_.size(); }
    std::filesystem::path CurrentPath() const;
    std::filesystem::path RotatedPath(int number) const;

  private:
    bool EnsureOpen();
    void Close();
    void Rotate();

    std::filesystem::path folder_;
    std::string stem_;
    std::string extension_;
    std::int64_t maxBytes_;
    int keepFiles_;
    int fd_ = -1;
    std::int64_t fileBytes_ = 0;  // size of the current file on disk
    std::string buffer_;
    bool failed_ = false;  // an error was logged; further failures stay quiet
};

}  // namespace engine
