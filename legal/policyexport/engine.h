// What the routines of the policy field engine share beyond the driver's run context: the
// engine's pictures, the plain text of a real, the cut of a column value and the account
// terms of the keyword routines.
#pragma once

#include <string>
#include <string_view>

#include "legal/export/expmcn.h"

namespace DEMLA::policy {

// A number in one of the engine's pictures ("N-017.4", "n_15", "@N05.2", "P<###.###P"); a
// number wider than its picture is written as "#" and traced naming the policy and field.
std::string pic(const ExportRun& r, double v, std::string_view picture);
// A real as plain decimal text: minus sign when negative, no grouping.
std::string real_text(double v);
// The part of a column value the field takes: PF_ characters from PI_.
std::string cut(const ExportRun& r, std::string_view v);
// The first `n` characters of a text (none for n below 1).
std::string first(std::string_view v, long n);
// The account of the line: its class (first character), group (two) and prefix (four).
std::string account(const ExportRun& r);
std::string account_class(const ExportRun& r);
std::string account_group(const ExportRun& r);
std::string account_prefix(const ExportRun& r);
// True when `v` is one of the texts.
bool one_of(std::string_view v, std::initializer_list<std::string_view> texts);
// The company digit of a division: "01" to "05" give "1" to "5", any other the division.
std::string company_digit(std::string_view division);
// A trace line when the export's trace switch is on.
void trace(const ExportRun& r, const std::string& text);
// A keyed read of the table whose key values are in its buffer, kept for the run under `id`
// (the key's name and values): the same read again puts back the buffer the first one left,
// found or not, without a statement. The export writes none of the tables read this way.
bool kept_read(ExportRun& r, rt::Table& table, const rt::Key& key, const std::string& id);
// The employee of that code into EMP's buffer; false when there is none.
bool employee_by_code(ExportRun& r, std::string_view code);
// The employee whose document is `document` into EMP's buffer (EMPLLAVE7: the first row).
bool employee_by_document(ExportRun& r, std::string_view document);

}  // namespace DEMLA::policy
