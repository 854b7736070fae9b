// The salary average over periods and the seniority tables: the picture dates are written
// with in SQL (blank: the parameter "Sys:FormatFecha"), the start of the run, and the class
// of the seniority table in force.
#pragma once

#include "runtime/dates.h"
#include "runtime/text.h"

struct AverageContext {
    rt::String<10> FORMATFECHA;
    rt::Time HRAINI;
    rt::String<2> CLASE_ANTG;  // class of the seniority table in force (TAG), set by callers
};
