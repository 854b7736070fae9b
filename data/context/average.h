// The salary average over periods and the seniority tables: the picture dates are written
// with in SQL (blank: the parameter "Sys:FormatFecha"), the start of the run, the class
// of the seniority table in force, and the worked days the last average counted.
#pragma once

#include "runtime/dates.h"
#include "runtime/text.h"

struct AverageContext {
    rt::String<10> FORMATFECHA;
    rt::Time HRAINI;
    rt::String<2> CLASE_ANTG;  // class of the seniority table in force (TAG), set by callers
    // Worked days of the grouping "Prs:CalculaDiasAgr" the last average salary counted (its
    // hours over the hours per day); 0 when that call did not count them.
    double W_DIASCALCTT = 0;
};
