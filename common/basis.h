// Accumulated bases of a concept grouping: what the employee has earned so far in the
// grouping's concepts, each weighted by its percentage and added or subtracted by its sign.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"

// The grouping's base for the employee in the current payroll period: the value (hours 0)
// or the hours (hours non-zero) of the period's movement, taken from GLO.QMLQ while it
// has entries and no agreement is being computed, from MLQ otherwise (rows of status "1"
// and "5" left out); with `novelties` non-zero the period's novelties of operation "5"
// are added too. The grouping's concepts come from GLO.QCAD when it has any entry, from
// CAD otherwise. Sets GLO.NVNHORAS (0 for a value, the unrounded hours for hours) and may
// empty GLO.CONVENIO.
double O_BASELQ(std::string_view grouping, std::string_view employee, std::uint8_t hours,
                std::uint8_t novelties);

// ---- Bases over other sources and other ranges ------------------------------------------
// The grouping's base over the employee's final-settlement lines of one retirement date
// (only those of the settlement in the LQE buffer when one is loaded): kind 0 the value,
// 2 the days, any other the hours. A reliquidation line that was not entered by hand
// counts what it adds to the settlement it reliquidates. Lines of status "2" only with
// the concept variable "Ldf:TomaEspecie". The grouping is read from CAD (never from the
// cache); `paying_concept` only names the caller in the "no concepts" line. Leaves the
// first VLD row in its buffer and LQD.MANUAL_ as it found it.
double O_BASELD(std::string_view employee, rt::Date retirement, std::string_view grouping,
                std::string_view paying_concept, std::uint8_t kind);
// The grouping's base over the employee's novelties of the current period not yet
// liquidated (operations blank and "2"; "2" left out with "NvnSinNVP"): the value (hours
// 0) or the hours. Restricted to the agreement and contract being computed unless
// "NvnSinCnv". The grouping is read from CAD; may empty GLO.CONVENIO.
double O_BASENV(std::string_view grouping, std::string_view employee, std::uint8_t hours);
// The grouping's base for payroll by agreements over the periods an agreement's settings
// select between `from` and `to` (the periods of the payroll of the contract in the EMPV
// buffer; GLO.QCPR is neither read nor changed): the employee's movement (every employee
// of the agreement when none is given), restricted to the agreement's structure (CCOV),
// and with "BRAM:BaseMlqCNVLQE" the settlement lines of the range. Kind 0 the value,
// otherwise the hours. The first argument is not used.
double O_BASEMLQCNV(std::string_view unused, std::string_view grouping, rt::Date from, rt::Date to,
                    std::uint8_t kind, std::optional<std::string_view> employee = std::nullopt);
// The grouping's value (kind 0) or hours over the employee's movement of every period of
// the payroll type and class that overlaps `from`..`to` (periods from GLO.QCPR when it
// has entries), one sum per period and concept; `queue` 1 takes the movement from
// GLO.QMLQ when it has entries.
double O_SALPROLQ(std::string_view grouping, std::string_view employee,
                  std::string_view payroll_type, std::string_view payroll_class, rt::Date from,
                  rt::Date to, std::uint8_t kind, std::uint8_t queue = 0);
// The older average over the accumulations (ACU): every accumulation of the grouping's
// concepts between the first and the last closed period of the payroll type and class
// that overlaps `from`..`to`. `quiet` non-zero leaves out the "periods not found" notice.
// Leaves the grouping's last concept in GLO.W_CONCEPTO.
double O_SALPROLEGACY(std::string_view grouping, std::string_view employee,
                      std::string_view payroll_type, std::string_view payroll_class, rt::Date from,
                      rt::Date to, std::uint8_t kind, std::uint8_t quiet = 0);
// The grouping's value (kind 0) or hours over the employee's movement of the periods that
// overlap `from`..`to` (from GLO.QCPR when it has entries, else the closed periods of
// CPR), of the payroll type and class unless "o_BaseMlqFSinNom"; with a loan only that
// loan's lines. `no_message` 1 leaves out the "periods not found" line; `debug` 1 the
// summary trace, 2 all of it; `spare` is not read.
double O_BASEMLQF(std::string_view grouping, std::string_view employee,
                  std::string_view payroll_type, std::string_view payroll_class, rt::Date from,
                  rt::Date to, std::uint8_t kind, std::uint8_t no_message = 0,
                  std::uint8_t debug = 0, std::uint8_t spare = 0,
                  std::optional<std::string_view> loan = std::nullopt);

// ---- The groupings' own check ------------------------------------------------------------
// One row of a grouping (CAD) whose concept is not in the concept table (CPT): a base that
// silently leaves it out.
struct GroupingWithoutConcept {
    std::string grouping, concept_code;
};
// Every such row, by grouping and concept. False with the thread's error state set when
// the statement fails.
bool groupings_without_concepts(std::vector<GroupingWithoutConcept>& rows);
