// Table administration and the classification of an employee for the integrated return:
// the identity-insert switch of a table, and the foreign-employee flags.
#pragma once

#include <cstdint>
#include <string_view>

// 0 when rows with explicit values can be inserted into the table's column (switching the
// engine's identity insert on where the engine has such a switch), -1 when not. Reports
// only through the trace file, and leaves no row behind.
long O_VERIF_IDENT(std::string_view table, std::string_view column, std::uint8_t unused = 0);

// Sets WEP.EXTRANJERO ("X": the employee in EMP's buffer was born in a city of another
// country) and WEP.COL_EXT ("X": born in the country, living in a city of another one).
void O_EXTJRSID();
