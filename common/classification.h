// The classifications a report or run may be restricted to, and the check digit of a tax
// identification number.
#pragma once

#include <string>
#include <string_view>

// Empties GLO.QCL and fills it with one entry per classification, in a fixed order, each
// with its column qualified by `group` (the prefix of the caller's table), whether the
// user's company structure defines it, and, for the classification that identifies the
// company while the structure per company is active, the company range preset; that
// entry then comes first.
void O_CREARQCL(std::string_view group);

// The check digit of a tax identification number (NIT), one character; empty for an empty
// number, and for one that is not a number. Kind "SP" gives the digit of the 1-3-7 weights
// used for payment references; any other kind the digit of the tax authority's weights.
// Dots, commas, dashes and blanks between the digits are passed over.
std::string DIGITODV(std::string_view number, std::string_view kind = {});
