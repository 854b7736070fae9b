// PDF documents of text pages: each page lines of a fixed-width font on letter paper, as a
// printed report of the system looks. The file is written beside its place and put there
// whole when the document is finished, so that a failed run never leaves half a file.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt {

class PdfDocument {
  public:
    // A document to be written at `path`; nothing is there until finish().
    explicit PdfDocument(std::string path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Adds the lines as one page; what does not fit goes on to further pages.
    void page(const std::vector<std::string>& lines);
    // The same, with a square code (rows of '1' dark and '0' light modules, a QR code) drawn
    // at the first page's bottom right.
    void page(const std::vector<std::string>& lines, const std::vector<std::string>& code);
    // Writes the file; false with the reason in error() when it could not be written whole.
    bool finish();
    const std::string& error() const { return error_; }
    // The pages added so far.
    int pages() const { return pages_; }
    // The lines a page holds.
    static int lines_per_page();

  private:
    struct Surface;
    std::string path_;
    std::unique_ptr<Surface> surface_;
    std::string error_;
    int pages_ = 0;
};

}  // namespace rt
