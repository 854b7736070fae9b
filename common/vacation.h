// The employee's vacations in the current period.
#pragma once

#include "data/context/vacation.h"

// Recomputes, for the employee in EMP's buffer and the period of GLO, the vacation state
// GLO.W_VAC, the range dates GLO.F_SAL_R and GLO.F_REG_R, the days to pay and the days paid
// in money (GLO.DIAS_VR, GLO.DIAS_DIN, GLO.IND_DINERO, GLO.F_ID, GLO.F_FD), and empties and
// refills `ranges` with one entry per vacation range retained, each carrying the day
// vector. Nothing is cached: every call reads the employee's vacations again.
void O_VACACI(GloqvacQueue& ranges);
