// A NIT as the company's files and documents carry it: its digits, and the check digit the
// tax authority's weights give them (DIGITODV).
#pragma once

#include <string>
#include <string_view>

// Why a text is no NIT, in Spanish ("'900.000.001' no es un NIT: ..."); empty when it is one:
// digits only, at most fifteen of them, not all zeros.
std::string nit_fault(std::string_view nit);

// Why a check digit does not go with its NIT, in Spanish ("el dígito de verificación del NIT
// 900000001 es 2, no 3"); empty when it does, when it is blank (none given) or when the NIT
// itself is none (nit_fault says why).
std::string check_digit_fault(std::string_view nit, std::string_view check_digit);

// The NIT as a document prints it, its check digit after a dash ("900000001-2"); a text that
// is no NIT of digits (or already carries its digit after a dash) as it is, clipped.
std::string nit_with_check_digit(std::string_view nit);
