// The printable representation of a kept document: its lines as the office reads them (the
// number and kind, the employer and the employee, the period, each group's amount, the
// totals, the CUNE and the state); the QR code is drawn beside them from its QR text.
#pragma once

#include <string>
#include <vector>

#include "electronic/store.h"

namespace electronic {

std::vector<std::string> printable_lines(const Stored& d);

// The QR code of a text (a document's QR text), row by row: '1' a dark module, '0' a light
// one, without the quiet zone. False with the reason when libzint refuses the text.
bool qr_modules(const std::string& text, std::vector<std::string>& rows, std::string& why);

// The documents' printable representation written to the PDF `path`: one document a page
// (more when its lines do not fit), its QR code at the bottom right; `pages` the pages
// written. False with the reason when a code cannot be drawn or the file written.
bool write_printable(const std::vector<Stored>& kept, const std::string& path, int& pages,
                     std::string& why);

}  // namespace electronic
