// Calendar answers about the current payroll period: the periods of its month, the
// closed periods before it, its conditions, month ends and the last closed period.
#pragma once

#include <cstdint>

#include "runtime/dates.h"

// The current period's row (GLO.TIPO_NOM, CLASE_NOM, ANO, MES, PRD) into the CPR buffer,
// by its key; a missing period leaves the buffer cleared. True when found. CPR may be
// open or not.
bool fetch_current_period();

// How many periods the current month has (GLO.PRDMES), the ordinal of the current period
// in it (GLO.PRDACT) and the first and last day the month's periods cover (GLO.F_I,
// GLO.F_F; both 0 when no period was counted).
void O_PRDACT();
// The closed periods of the current month up to the current period: their count in
// GLO.PRDACT and, when any was counted, the start of the earliest (GLO.F_I) and the end
// of the latest (GLO.F_F).
void O_PERACT();
// The same for every closed period of the month before the current one.
void O_PERANT();
// 1 when condition n (1 to 10) of the current period is set, 0 when it is blank or the
// period does not exist; 1 for any other n.
std::uint8_t O_CONPER(std::uint8_t n);
// The number of the last day of the date's month (28 to 31).
std::int32_t O_LASTDAY(rt::Date date);
// The end of the last closed normal period of the employee's payroll (EMP buffer) that
// ends on or before the date; the date itself when there is none.
rt::Date O_PRDULT(rt::Date date);
