// The employee's vacations in the current period, as the vacation state leaves them: the
// state code, the range dates, the days paid in money, and the layout of the queue of
// vacation ranges with its day vector.
#pragma once

#include <array>
#include <cstdint>

#include "data/tables/vac.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

// One day of the vector of a vacation queue entry.
struct GloqvacDay {
    rt::Date FECHA{};          // 0 in an empty entry
    rt::String<1> NORMAL;      // "N": a day of the period, or a day after it before the return
    rt::String<1> VACACIONES;  // "V": a vacation day
    rt::String<1> WVAC;        // the state code of the last range that marked the day
    rt::String<1> DINERO;      // not set by the vacation state
    rt::String<1> COLA;        // not set by the vacation state
};

constexpr std::size_t kVacationDays = 90;  // the vector holds at most this many dates

// One vacation range retained for the period: the vacation record (every field of it), the
// state code it produced, and the day vector (the same in every entry of one answer).
struct GloqvacEntry : VacRecord {
    std::uint8_t W_VAC = 0;
    std::array<GloqvacDay, kVacationDays> FECHAS{};
};

using GloqvacQueue = rt::Queue<GloqvacEntry>;

struct VacationContext {
    std::uint8_t W_VAC = 0;     // vacation state of the employee in the period (0: none)
    rt::Date F_SAL_R{};         // earliest real leave date of the ranges
    rt::Date F_REG_R{};         // latest real return date of the ranges
    double DIAS_VR = 0;         // vacation days to pay, money-paid days included
    double DIAS_DIN = 0;        // days paid in money
    rt::CString<2> IND_DINERO;  // "1" when a money-paid vacation was seen
    rt::Date F_ID{};            // first and last day of the last money-paid vacation
    rt::Date F_FD{};
    rt::CString<2> BAS_PEN_V;  // the payroll class's flag: "S" keeps a leaving employee paid
    GloqvacQueue GLOQVAC;      // the run's vacation ranges of the employee
};
