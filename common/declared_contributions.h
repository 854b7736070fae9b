// Contributions as the self-assessment declared them: the contribution base declared for
// an employee over a range of months, and the contribution rate of one service of the
// employee's affiliation.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"

// The contribution base declared in the monthly self-assessment (AMA) for the identity
// document, entity, branch and service over the months from `start` to `end` (moved to
// the seniority date of the employee in EMP's buffer when earlier): the bases of the months
// counted brought to 30 days by their days contributed, then per hour (`unit` "H") or per
// day ("D") with the payroll type in TNM's buffer; any other unit gives it per 30 days.
// Salary type "M" with exactly 30 days keeps the base as declared. Mode "V" asks for the
// twelve months before `novelty_date` for a variable salary (ESE.SAL_FIJO 2, named
// parameter "Wep:MnjIBCVariable" "S"). 0 when no month qualifies, or when the payroll type
// has no hours per month to convert with (a trace line says so). GLO.AMAFONDO_SOLI gets
// the solidarity-fund amounts of the months counted.
double O_IBCAMA(std::string_view document, std::string_view entity, std::string_view branch,
                std::string_view service, rt::Date start, rt::Date end,
                std::string_view salary_type = {}, std::string_view unit = {},
                std::uint8_t trace = 0, std::string_view mode = {}, rt::Date novelty_date = {});

// The contribution rate, as a fraction, of the employee's affiliation (ESE, by identity
// document) to the service of `kind` ("S" solidarity fund GLO.SERVICIOSF, "R" occupational
// risk GLO.SERVICIORP, any other pension GLO.SERVICIOPE), from the settings of the entity
// branch (ESV): the concept variable "TpAporte" of `concept_code` "T" gives the whole rate,
// "E" the share of it, anything else the rest. 0 when the employee is not affiliated to
// the service or the branch has no settings. The fourth argument is not read.
double O_PCTJESS(std::string_view document, std::string_view concept_code, std::string_view kind,
                 std::string_view unused = {}, std::uint8_t trace = 0);
