// The flat files of one export run, on this thread's text-line files of the seven
// declarations. Lines go to temporary files beside the final names, which replace the
// earlier files only when the run has ended well; a failed run leaves the earlier files as
// they were. Lines are written without their trailing blanks, cut to the file's record
// width, in ISO-8859-1.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/replacement_file.h"

namespace DEMLA {

class ExportFiles {
  public:
    // The seven files of the export and their record widths; ARCESP is the TAB-separated
    // special export's own file.
    enum Slot { ARC, ARCT, ARC1, ARC2, ARC3, ARC4, ARC5, ARCESP, kSlots };
    static std::size_t width(Slot s);
    static const char* label(Slot s);

    ExportFiles() = default;
    ~ExportFiles();
    ExportFiles(const ExportFiles&) = delete;
    ExportFiles& operator=(const ExportFiles&) = delete;

    // Replaces what the run holds under `name` by an empty file (the earlier file stays
    // until commit()). False and why() when the temporary cannot be made.
    bool empty(Slot s, const std::string& name);
    // Opens the slot on `name`: what this run wrote there, else a copy of the file there now.
    bool open(Slot s, const std::string& name);
    bool is_open(Slot s) const;
    // Adds one line; false and why() when the slot is not open or the write fails.
    bool add(Slot s, const std::string& line);
    void close(Slot s);
    // Puts every file of the run in place of its final name (a symbolic link there is
    // replaced, never followed). False and why() at the first that fails.
    bool commit();
    // Removes the temporary files (a failed run).
    void discard();

    struct Written {
        std::string name;
        long lines = 0;
    };
    // The files of the run in the order first written, with their lines.
    std::vector<Written> written() const;
    const std::string& why() const { return why_; }

  private:
    struct Pending {
        std::shared_ptr<rt::ReplacementFile> temp;  // open until committed or discarded
        long lines = 0;
        long order = 0;
    };
    bool fail(const std::string& operation, const std::string& name, int err);
    bool make_temp(const std::string& name, Pending& p);
    std::map<std::string, Pending> pending_;  // by final name
    std::string open_name_[kSlots];           // the final name each open slot writes for
    std::string why_;
    long next_order_ = 0;
};

}  // namespace DEMLA
