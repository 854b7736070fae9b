// The office's piece rates: the generic table whose rows give each labour's value, which
// piecework pays the units of a novelty at (the labour named by the novelty).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "setup/import/import.h"

namespace import {

// The table's code, as the named parameter "Tge:Labor" gives it, and the field of the value,
// as "Tge:LabValor" names it.
inline constexpr const char* kPieceRateTable = "LABOR";
inline constexpr const char* kPieceRateValueField = "VALOR";
// The width of a labour's code in the payroll's lines, which the file's codes keep to.
inline constexpr std::size_t kLabourCodeWidth = 4;

// The table's definition (its code, a key field and two value fields), written when the
// database does not hold it; false when it could not be written.
bool define_piece_rate_table();

// A row of the office's file: a rate that pays something.
bool check_piece_rate(const RowCheck& row);
// Run after the file's rows: the table they belong to is defined.
bool piece_rate_table_defined(const std::vector<std::string>& employees);

// A novelty of a concept that pays by the labour's rate names a labour with a rate; false
// when the database could not be read.
bool check_novelty_labour(const RowCheck& row, const std::string& concept_code,
                          const std::string& labour);

}  // namespace import
