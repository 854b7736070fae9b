// Flat files of text lines (the runtime's text-line file driver). A file is declared with a
// record width and a clip option; each line of the file is one record, written ended by
// CR LF and read whether it ends in LF or in CR LF. The files are single-byte: the record's
// UTF-8 text is written in ISO-8859-1 and read back into UTF-8, so a width or a position
// counts characters and bytes alike. Every operation leaves the thread's error state set
// or cleared.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// "/CLIP = on": trailing blanks are removed when a line is written; "off": the line is
// written at the full record width.
enum class Clip { Off, On };

struct TextFileDeclaration {
    std::size_t record_width = 0;  // characters of the record
    Clip clip = Clip::On;
};
// The clip option of a driver option text such as "/CLIP = on" or "/CLIP=OFF" (any case);
// on when the text does not say.
Clip clip_option(std::string_view driver_options);

// UTF-8 text in ISO-8859-1, one byte a character; a character with no ISO-8859-1 form (or
// a byte that is not UTF-8) becomes "?", and is listed in `unmapped` when given.
std::string utf8_to_latin1(std::string_view utf8, std::vector<std::string>* unmapped = nullptr);
// ISO-8859-1 bytes as UTF-8 text.
std::string latin1_to_utf8(std::string_view latin1);

class TextFile {
  public:
    enum class Access {
        Read,       // reading only; others may write
        ReadWrite,  // reading and writing, others denied writing while it is open
    };
    explicit TextFile(TextFileDeclaration declaration);
    TextFile(std::size_t record_width, Clip clip)
        : TextFile(TextFileDeclaration{record_width, clip}) {}
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    const TextFileDeclaration& declaration() const { return declaration_; }
    // The file's name (its path); changing it closes the file open until then.
    void set_name(std::string path);
    const std::string& name() const { return name_; }

    // An empty file under the name, replacing the one there (a symbolic link found under
    // the name is replaced, never followed); the file is left closed.
    bool create();
    // Removes the file (closed first when open); kFileNotFound when there is none.
    bool remove();
    bool exists() const;
    // The file's size in bytes (of the open file when open); 0, with the error, when it
    // cannot be read.
    long long size();

    // Opens the existing file at its first line. ReadWrite never writes through a symbolic
    // link, and is refused at once (kAccessDenied) while another writer, in this process or
    // another, holds the file open.
    bool open(Access access = Access::ReadWrite);
    void close();
    bool is_open() const { return fd_ >= 0; }

    // Appends the record as a line at the end of the file: its first record-width
    // characters, trailing blanks removed with clip on, blank-padded to the width with clip
    // off, then CR LF. A character with no ISO-8859-1 form is written as "?" and traced.
    bool append(std::string_view record);
    // The next line into `record`, its first record-width characters (a longer line is
    // still one line: the rest is passed over). False with kNoRecordAvailable at the end.
    bool next(std::string& record);
    // Rewrites the line last read in place: the record fitted to that line's length (at
    // most the record width), every other byte of the file kept.
    bool rewrite(std::string_view record);
    // Back to the first line.
    void rewind();

  private:
    bool require_open();
    bool write_at(long long offset, std::string_view bytes);
    std::string encode(std::string_view record);

    TextFileDeclaration declaration_;
    std::string name_;
    int fd_ = -1;
    bool writable_ = false;
    long long end_ = -1;           // byte size of the open file as appended to, -1 unknown
    long long next_line_ = 0;      // byte offset of the line `next` reads
    long long current_line_ = -1;  // byte offset of the line last read, -1 when none
    std::size_t current_length_ = 0;
    std::string buffer_;  // bytes read ahead from `buffer_start_`
    long long buffer_start_ = 0;
};

// This thread's file of a declaration, built on its first use in the thread (the
// declaration's address is its identity: declare it once, at namespace scope).
TextFile& thread_text_file(const TextFileDeclaration& declaration);

}  // namespace rt
