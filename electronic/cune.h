// The document's keys: the CUNE (SHA-384 over the document's fields in the annex's order,
// with the software's PIN and the environment), the software's security code and the QR
// text.
#pragma once

#include <string>
#include <string_view>

#include "electronic/document.h"

namespace electronic {

// SHA-384 of the text, in lower-case hexadecimal.
std::string sha384_hex(std::string_view text);

// The text the CUNE is the hash of: NumNE FecNE HorNE ValDev ValDed ValTolNE NitNE DocEmp
// TipoXML SoftwarePin TipAmb, joined without separators. A deleting note carries no amounts
// and no employee (their values 0.00 and 0).
std::string cune_input(const Document& d);
std::string cune(const Document& d);
// SoftwareSC: SHA-384 of the software's identifier, its PIN and the document's number.
std::string software_security_code(const Document& d);
// The QR text: the document's number, dates, employer, employee, totals, CUNE and the
// address where it is looked up.
std::string qr_text(const Document& d);

// A deleting note's mark: its type is "2".
bool is_deleting(const Document& d);

}  // namespace electronic
