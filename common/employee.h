// Questions about the employee being computed: codes and memberships, trade groupings,
// employee variables and the restriction they carry, structure values of the employee,
// and whether a concept grouping or an AFD pair exists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// 1 when the two codes are equal (trailing blanks do not count, case does), else 0.
std::uint8_t O_VERTURNO(std::string_view first, std::string_view second);
std::uint8_t O_VERRELLAB(std::string_view first, std::string_view second);
// The membership of the employee in EMP's buffer of the association for the concept:
// 0 none (or neither amount positive), 1 paid by percentage, 2 paid by fixed value. The
// ASE row stays in its buffer.
std::uint8_t O_VERASOC(std::string_view concept_code, std::string_view association);
// 1 when the trade's grouping exists and its value equals `value` (case not counting);
// trade and grouping match exactly. The groupings are read once per process.
std::uint8_t O_VERAGR(std::string_view trade, std::string_view grouping, std::string_view value);
// Forgets the trade groupings read so far, as when the library is loaded again (tests).
void forget_trade_groupings();

// The employee's variable by employee code; empty when missing (with `warn`, a notice or,
// under the web host, a trace line says so). The row stays in EMV's buffer, cleared when
// missing.
std::string O_VAREMP(std::string_view employee, std::string_view variable, std::uint8_t warn = 0);
// The variable by identity document; a missing one is created with `def` (under the
// employee code, or the document when the code is blank) and its catalogue entry too.
std::string O_VAREMV(std::string_view document, std::string_view employee,
                     std::string_view variable, std::uint8_t warn, std::string_view description,
                     std::string_view type, std::string_view def);
// The restriction code ("0", "1" or "2") an employee variable gives for the restriction
// kind "RI" (payroll), "R" or "SM"; some values are explained in a notice (a trace line
// under the web host). Any other kind gives "0" without reading anything.
std::string O_LISTARST(std::string_view kind, std::string_view document, std::string_view employee,
                       std::string_view variable, std::uint8_t warn, std::string_view description,
                       std::string_view type, std::string_view def);

// The employee's value (at most 20 characters) for a structure name of the data-access
// entries ("Ccosto", "Nomina", ...); blank for a name without an employee field. With
// `load` set and a non-blank employee, the employee is fetched first (by identity document
// when `by_identity` is set), and a missing one leaves EMP's buffer cleared.
std::string O_VERDATEMP(std::string_view employee, std::string_view structure,
                        std::uint8_t by_identity, std::uint8_t load);
// 1 when no concept grouping row has this grouping and concept, 0 when one exists.
std::uint8_t O_VERCAD(std::string_view concept_code, std::string_view grouping);
// 1 when no AFD row has these two codes, 0 when one exists.
std::uint8_t O_VERAFD(std::string_view second_code, std::string_view first_code);
