// INI files as the runtime's INI manager keeps them: sections and keys compared without
// regard to case, values kept as text; a key read that is missing gives the default.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Binds the manager to a file (created on first write). The two options are kept
    // for the callers that pass them; they change nothing here.
    void init(std::string path, long option1 = 0, long option2 = 0);
    void kill();
    const std::string& path() const { return path_; }
    // The key's value read afresh from the file; `def` when the file, section or key is
    // missing.
    std::string fetch(std::string_view section, std::string_view key,
                      std::string_view def = {}) const;
    bool has_key(std::string_view section, std::string_view key) const;
    // Writes the key (the file is rewritten; other sections and keys are kept). False
    // when the file cannot be written; the thread's error state then says why.
    bool update(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string path_;
};

// The error manager object that file managers report through (the class library's
// ErrorClass): it counts and remembers what was reported and routes it to the UI port.
class ErrorManager {
public:
    // A failure of a file manager (a table that cannot be opened, a failed fetch).
    void report(std::string_view what);
    long reports() const { return reports_; }
    const std::string& last() const { return last_; }

private:
    long reports_ = 0;
    std::string last_;
};

}  // namespace rt
