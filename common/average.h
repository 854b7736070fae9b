// The salary average over periods: the accumulated value or hours of a concept grouping
// that one employee earned over the payroll periods between two dates, the base of every
// average the system computes.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/text.h"

// The value total (kind 0 or 3) or the hours total (any other kind) of the grouping's
// concepts for the employee in the EMP buffer, over the periods of the payroll type and
// class that fall between `from` and `to`. Kind 3 is the value total without the excess
// review. `quiet` leaves out the line about periods not found; `other_currency` sums the
// accumulations' other-currency columns; `debug` turns the trace on from the start.
// Leaves the employee's hours per day in TNM.HRS_DIA.
double O_SALPRO(std::string_view grouping, std::string_view employee, std::string_view payroll_type,
                std::string_view payroll_class, rt::Date from, rt::Date to, std::uint8_t kind,
                std::uint8_t quiet = 0, std::uint8_t other_currency = 0, std::uint8_t debug = 0);

// ---- The average salary ------------------------------------------------------------------

// What a caller asks of the average salary: the kind of salary, the groupings and windows
// averaged, the excess and the class of the result. Texts are blank-padded; dates are
// day numbers. The average works on a copy: the caller's group is never written.
struct PrsGroup {
    rt::String<4> CPTPAG;         // the concept being paid (its settlement lines)
    rt::String<1> TIPO_SAL;       // kind of salary; blank: "B"
    rt::String<4> AGRUP_CPT_BA;   // grouping of the variable average
    rt::Date F_FIN{};             // end of the average
    std::int32_t DIASLRPRM = 0;   // days of the average ending on F_FIN
    rt::String<4> AGRUP_CPT_BH;   // grouping of its hours
    rt::String<1> TIPCLD;         // "C" commercial calendar (blank too); else calendar days
    std::int32_t DIASCHGSAL = 0;  // days before F_FIN in which a salary change is averaged
    std::int32_t DIASMENOS = 0;   // days taken off the average
    rt::String<1> TIPDMENOS;      // their kind
    std::uint8_t VAR_TOPSUB = 0;  // system variable holding the subsidy cap in minimum wages
    double VLRSUB = 0;            // transport subsidy that may join the average
    rt::String<4> AGRUP_CPT_BSV;  // grouping summed onto the basic salary
    std::int32_t DIASBSV = 0;     // its window in days
    double FACTOR_BSV = 0;        // factor of the basic salary before the additions; 0 none
    rt::String<1> TIPPROY;        // projection kind
    std::int32_t DIASPRY = 0;     // projection days
    rt::String<4> AGRUP_CPT_PRY;  // grouping projected
    double POR_EXCESO = 0;        // excess: up to 100 a factor, above 100 a percentage
    double VLR_EXCESO = 0;        // amount added to the result
    rt::String<1> CLASESAL;       // result class: blank monthly, "D", "H", "P", "F", "A", "U"
    rt::String<4> EXT_AGRUP;      // grouping of extralegal payments
    rt::String<1> EXT_APLIC;      // kind of salary the extralegal payments apply to
    rt::Date EXTF_FIN{};          // end of the extralegal window
    std::int32_t EXT_DIAS = 0;    // its days
    rt::String<1> EXT_FTE;        // source of the extralegal values
    double EXT_DIV = 0;           // divisor of the extralegal average
    double DIASAUSE = 0;          // absence days taken off the divisors
    std::uint8_t DEBUG = 0;       // non-zero: the detailed trace
    rt::String<4> TIPO_PROM;      // kind of average
    rt::Date FECHABSV{};          // end of the window of the sums onto the basic salary
    rt::Date FECHAIBSV{};         // carried, not read
    rt::String<4> TIPPOREXC;      // "FE": the excess is the employee's benefit factor
    rt::Date FECHASALARIO{};      // date up to which the salary history is read
    rt::String<4> AGRSUMNVN;      // grouping of novelties summed into the extralegal base
};

// The salary on which the current concept (GLO.TAB_C's buffer) is paid to the employee in
// EMP's buffer: the basic salary in force, an average of variable pay, or a combination,
// after the excess and the rounding, in the class PRS.CLASESAL. Leaves the employee's
// payroll type in TNM's buffer with its hours per day, and the average's worksheet row.
// 0, with one trace line, when the payroll type gives no hours per day.
double O_PROMSAL(const PrsGroup& prs);
