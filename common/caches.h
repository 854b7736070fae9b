// The run caches (accumulations, concept groupings, payroll periods) and the run's
// messages about employees.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/dates.h"

// Loads the employee's accumulations into GLO.QACU from the month of `from` of the year
// before (of the same year for modes "2" and "4"); `to` is not used. With a mode given
// and nothing found, one marker entry of year "XXXX" tells the cache was loaded.
void O_CARGARACU(rt::Date from, rt::Date to, std::string_view employee, std::string_view mode);
// Loads every concept of every grouping into GLO.QCAD.
void O_CARGARCAD();
// Visits the concepts of a grouping with their sign and percentage: from GLO.QCAD when it
// has entries (the run loaded every grouping, so one missing there has none), otherwise
// from CAD in concept order, each row fetched in full by its key. False when CAD refused
// the statement; `statement` then holds it for the caller's own failure form. With
// `use_cache` false CAD is read whatever the cache holds.
using GroupingConceptVisit =
    std::function<void(std::string_view concept_code, std::string_view sign, double percent)>;
bool for_each_grouping_concept(std::string_view grouping, const GroupingConceptVisit& visit,
                               std::string& statement, bool use_cache = true);
// Loads the payroll periods into GLO.QCPR: those with a state, or all of them when
// GLO.VARIABLEALFA is "SM"; only from last year on when "CPR:SOLOANO" is "S".
void O_CARGARCPR();
// Adds one run message about the employee in the EMP buffer (its first 40 characters).
void O_CREAMG(std::string_view message);
// The switch that silences the "periods not found" line of the averages and movement
// bases: the named parameter `key` (with `description`) read as a number once per process
// and kept in character 199 of GLO.BOTON, which those procedures share. True when it is 1.
// A 0 is kept as "0", a mark of its own, so that the calls after the first still warn.
bool periods_message_quiet(std::string_view key, std::string_view description);
