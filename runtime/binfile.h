// Binary files read and written in fixed-size records at byte positions (the runtime's
// "DOS" file driver). Every operation leaves the thread's error state set or cleared.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

class BinaryFile {
  public:
    enum class Access { Read, ReadWrite };
    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    // Opens an existing file; while it is open, other writers through this driver (in
    // this process or another) wait: a reader holds a shared lock, a writer a sole one.
    // kFileNotFound, kAccessDenied or kFileSystemError when it cannot be opened.
    bool open(const std::string& path, Access access = Access::Read);
    void close();
    bool is_open() const { return fd_ >= 0; }

    // Up to `size` bytes from byte `offset` into `out` (fewer at the end of the file; none
    // past it, with kNoRecordAvailable).
    bool read(std::size_t offset, std::size_t size, std::string& out);
    // Writes the bytes at byte `offset` (the file grows as needed).
    bool write(std::size_t offset, std::string_view bytes);

  private:
    int fd_ = -1;
};

}  // namespace rt
