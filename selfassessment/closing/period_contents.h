// What a self-assessment month holds before it is closed, and what keeps its closing out: the
// question the closing asks names the month and what it holds, and a month with nothing in it
// is refused while an earlier month is still open (its closing would leave that one open).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/run_lock.h"
#include "data/writer_locks.h"

namespace QIRNA {

struct PeriodContents {
    long records = 0;    // self-assessment records of the month's calendar
    long employees = 0;  // their employees
    long lines = 0;      // lines of the integrated return of the month and calendar
    // The first earlier month of the self-assessment calendar still open ("2027/01"), if any.
    std::string earlier_open;
};

// The month `year`/`month` of calendar `calendar`; false when it could not be read.
bool period_contents(const std::string& year, const std::string& month, std::int32_t calendar,
                     PeriodContents& out);
// Why the month may not be closed (it holds no record while an earlier month is open); empty
// when it may.
std::string closing_refusal(const std::string& year, const std::string& month,
                            const PeriodContents& c);
// The question before the closing, naming the month and what it holds.
std::string closing_question(const std::string& year, const std::string& month,
                             const PeriodContents& c);

// The contract guard before a closing's windows close the month (the branches in `branches`;
// none: every branch): empty while no line of its return passes its employee's contract, else
// the refusal, every breach traced and counted as a failure and told with it on the screen.
std::string closing_contract_refusal(const std::string& year, const std::string& month,
                                     std::int32_t calendar,
                                     const std::vector<std::string>& branches);

// The closing's locks, for the window and the command alike: one closing of a month at a time
// (the holder named to the second), and never over the records of a self-assessment of the
// month that runs or did not end. 0 when held; else the command's status (4, 1, 5) and `why`.
int take_closing_locks(data::WriterLocks& closing, data::MonthRecordsLock& records,
                       const std::string& year, const std::string& month, std::int32_t calendar,
                       std::string& why);

struct ClosingRecord;
// What a closing did, as its command prints it: "Empleados revisados: N", "Afiliaciones
// actualizadas: N" and each affiliation changed with its salary before and after.
std::vector<std::string> closing_change_lines(const ClosingRecord& r);
// The calendar's state after it: "Calendario 2026/12: cerrado (estado "1")", "abierto", or
// "no encontrado".
std::string closing_calendar_line(const std::string& year, const std::string& month,
                                  std::int32_t calendar);
// The same as the window ends: the lines above, that the month was not closed when it was not,
// and the failures counted.
std::vector<std::string> closing_summary(const ClosingRecord& r, const std::string& year,
                                         const std::string& month, std::int32_t calendar,
                                         long failures);
// What a closing by branch did, as its command prints it after its lines before: the
// salary-change novelties read, the affiliations changed, the records without a ready line and
// the lines closed per branch ("  PRINCIPAL: 12").
std::vector<std::string> closing_by_branch_lines(const ClosingRecord& r);

}  // namespace QIRNA
