// DNH: the calendar of non-working days, one row per calendar class and date, with the
// day type of that date and whether it is a holiday.
#pragma once

#include "runtime/table.h"

class DnhTable : public rt::Table {
  public:
    rt::CString<5> CLASE;      // calendar class: an employee's payroll or vacation class
    rt::Date F_NOHABIL{};      // the non-working date
    rt::CString<2> CLASE_DIA;  // day type of the date ("D" Sunday, "F" holiday, ...)
    rt::CString<2> IND_FEST;   // "S": a holiday
    rt::CString<2> IND_HRSDIA;
    double HORASDIAS = 0;
    // Fields added later go here, after the ones above (and the same order in dnh.cpp).
    const rt::Key* DNHLLAVE = nullptr;  // CLASE, F_NOHABIL
    DnhTable();
};
extern thread_local DnhTable DNH;
