// The run's queued lines' rows, kept in a temporary file of the run instead of in memory: each
// row written once as it is queued and read back by its place when the lines are written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace DEMLA {

class LineFile {
  public:
    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Keeps the bytes and gives their place; false when they could not be kept (the file
    // refused them: a full disk), with the reason in error(); after a failure every call
    // fails, until reset().
    bool put(std::string_view bytes, std::uint64_t& at);
    // The bytes kept at `at`; false when they could not be read back.
    bool get(std::uint64_t at, std::uint32_t size, std::string& bytes);
    // The same, read alone: for rows asked in an order of their own, far from each other.
    bool get_alone(std::uint64_t at, std::uint32_t size, std::string& bytes);
    // Forgets everything kept (the file is closed, and so removed).
    void reset();
    const std::string& error() const { return error_; }

  private:
    bool flush();
    bool read_block(std::uint64_t at, std::size_t size);
    // The file is removed from its folder as soon as it is made: it goes when the process
    // ends, however it ends. Without a file (none could be made) the rows stay in memory.
    int fd_ = -1;
    bool tried_ = false;
    std::string memory_;   // the rows, when no file could be made
    std::string pending_;  // bytes not yet written to the file
    std::uint64_t written_ = 0;
    // The bytes last read from the file around a row asked for: the rows of one employee,
    // kept side by side, come from one read.
    std::string block_;
    std::uint64_t block_at_ = 0;
    std::string error_;
};

}  // namespace DEMLA
