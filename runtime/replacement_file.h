// A file put in its place whole or not at all, for every writer of the system (exports,
// the PILA file, PDF documents, workbooks): written to a temporary file of its own in the
// target's folder, made exclusively and never through a link, then synced and renamed over
// the target; on any other way out the temporary goes and the earlier file stays whole.
// The temporary's name says whose it is (".<name>.<host>-<process>.<random>.parcial"), so a
// later run removes what its killed runs left and never what a live run is writing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

class ReplacementFile {
  public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // A file the office keeps, or a run's own file in a folder that run made for itself alone
    // (a report's pages): no killed run left anything there and nothing of it outlives the
    // run, so its folder is not swept first and it is not synced to the disk before it takes
    // its place (still whole or not at all).
    enum class Kind { Kept, RunOnly };
    // Makes the temporary of `target` (removing first the leftovers of killed runs); false
    // with error() when it cannot be made, or when the window's driver keeps no file there.
    // `extension` (".png") ends the temporary's name, for writers that choose their format by it.
    bool open(const std::string& target, const std::string& extension = {}, Kind kind = Kind::Kept);
    // The temporary while open: its descriptor, and its name for writers that open by name.
    int fd() const { return fd_; }
    const std::string& temporary() const { return temporary_; }
    const std::string& target() const { return target_; }
    bool is_open() const { return !temporary_.empty(); }
    // Writes all of `data` at the end of what the descriptor wrote; false with error() and
    // the system's reason in write_errno().
    bool write(const void* data, std::size_t size);
    int write_errno() const { return write_errno_; }
    // Syncs the temporary to the disk (a kept file), gives it the permissions of a file the
    // process makes (its mask applied to 0666) and renames it over the target, then syncs the
    // folder (a kept file); false with error() and the temporary removed when any step fails
    // (the earlier target untouched).
    bool commit();
    // Removes the temporary (done too when the object ends without commit()).
    void discard();
    // The reason of the last failure, in the office's words.
    const std::string& error() const { return error_; }

  private:
    bool fail(const std::string& what, int err);
    std::string target_, temporary_, error_;
    int fd_ = -1;
    int write_errno_ = 0;
    Kind kind_ = Kind::Kept;
};

// Puts `text` at `target` whole through a ReplacementFile; false with the reason in `why`.
bool write_whole_file(const std::string& target, std::string_view text, std::string& why,
                      ReplacementFile::Kind kind = ReplacementFile::Kind::Kept);

// Removes, beside `target`, the temporaries of it that runs of this host whose process is
// gone left behind, with the journal files of a database built at one (this user's regular
// files only); gives how many went.
int remove_leftovers(const std::string& target);

}  // namespace rt
