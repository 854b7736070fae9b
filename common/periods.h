// Calendar answers about the current payroll period: the periods of its month, the
// closed periods before it, its conditions, month ends and the last closed period; the
// period a final settlement falls in and the social-security validity days.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"

// The row of a period into the CPR buffer, by its key (payroll type, class, year, month
// and period); true when found. CPR must be open.
bool fetch_period_row(std::string_view payroll_type, std::string_view payroll_class,
                      std::string_view year, std::string_view month, std::string_view period);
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

// ---- The period of a final settlement ---------------------------------------------------
// The first row of the final-settlement settings into the VLD buffer, or a cleared buffer
// when there is none. VLD must be open; false when it refused the statement.
bool load_settlement_settings();
// Finds the payroll period of the retirement `date` for the employee in the EMP buffer
// and the settlement header in the LQE buffer, and makes it the current period (GLO.ANO,
// MES, PRD, F_INICIAL, F_FINAL, F_CIERRE, MES_CONTABLE; TIPO_NOM and CLASE_NOM from the
// employee when blank). `kind` 0: an open period holding the date (the last in period
// order); 1: a closed one; 2: any, the first in period order; 3: the open period of the
// employee's novelty that holds the date; other values as 0. The concept variables of
// the current concept steer it ("Ldf:BusPrdSig", "Ldf:BusPriAbi", "Ldf:TipCld",
// "Ldf:PrdCerradoF", "Ldf:MesBusPrd"). No period found leaves ANO, MES and PRD blank.
// `debug` non-zero writes trace lines, 2 the detailed ones.
void O_PERIODOS(rt::Date date, std::uint8_t debug, std::uint8_t kind = 0);
// The commercial days (30-day months, no day capped) from the latest entry or transfer-in
// social-security novelty of the document with the administrator, branch and service,
// up to the current month (GLO.ANO, GLO.MES), to the retirement date; that validity date
// goes to GLO.F_I. 0, with a trace line, when there is no such novelty, and 0 with a
// notice when the novelty codes (PSS) are missing. `debug` shows each step.
double O_BUSNVS(std::string_view employer_code, std::string_view branch, std::string_view service,
                std::string_view document, rt::Date retirement, std::uint8_t debug);
