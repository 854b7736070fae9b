// INI files as the runtime's INI manager keeps them: sections and keys compared without
// regard to case (ASCII letters and the accented capitals of Latin-1, in UTF-8 text) and
// without the blanks around them, values kept as text with their outer blanks trimmed; a key
// read that is missing gives the default.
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
    // missing. A missing file leaves the thread's error state alone; a file that exists but
    // cannot be read sets it (and gives `def`).
    std::string fetch(std::string_view section, std::string_view key,
                      std::string_view def = {}) const;
    bool has_key(std::string_view section, std::string_view key) const;
    // Writes the key (the file is created if missing, else rewritten with its other
    // sections, keys and comments kept), under a lock that other writers through this class,
    // in this process or another, wait for. True clears the thread's error state. False when
    // the file cannot be written (kAccessDenied, or kFileSystemError with the system's words)
    // or when the text would not read back: a value with a line break, an empty key, a key
    // with '=' or starting with ';', '#' or '[', a section with ']'.
    bool update(std::string_view section, std::string_view key, std::string_view value);

  private:
    std::string path_;
};

}  // namespace rt
