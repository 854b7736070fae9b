// The social-security novelties a month's records already say: the vacations taken, the
// absences and incapacities, the hire and retirement dates and the salary changes the office
// recorded for the payroll, each with its days in the month as the declaration counts them;
// and the register of the month (NVS) kept from them, so that nothing the office recorded is
// typed a second time.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"

namespace QIRNA {

enum class NoveltyKind {
    Entry,         // the hire date (EMP.F_INGRESO)
    Retirement,    // the retirement date (EMP.F_RETIRO)
    SalaryChange,  // a salary change of the history (HSL) inside the month
    Vacation,      // vacation days taken (VAC)
    PaidLeave,     // an absence of a paid type (APE)
    UnpaidLeave,   // an absence of an unpaid type: leave or suspension (APE)
    Illness,       // an incapacity of general illness (INE)
    WorkRisk,      // an incapacity of occupational risk (INE, type of origin "R")
    Maternity,     // a maternity leave (INE, type of origin "M")
    Paternity,     // a paternity leave (INE, type of origin "P")
};

// A date as the files and the PILA file write it: "2027-01-20".
std::string shown_date(rt::Date d);

// The novelty's name as the office reads it ("vacaciones", "licencia no remunerada").
std::string kind_text(NoveltyKind kind);
// True for the kinds that take days off the worked days (vacations, leaves, incapacities).
bool takes_days(NoveltyKind kind);

// One novelty of an employee's records in the month.
struct RecordNovelty {
    std::string employee;
    NoveltyKind kind = NoveltyKind::Entry;
    rt::Date start;         // its first day in the month (an entry, retirement or change: its date)
    rt::Date last;          // its last day in the month
    std::int32_t days = 0;  // its days in the month on the declaration's 30-day month
    rt::Date from, to;      // the whole record's first and last day
    std::string record;     // the record it comes from, as the office names it
    double percent = 100;   // an incapacity's share of the salary
    double before = 0;      // a salary change's monthly salary before and after it
    double after = 0;
    std::string number;       // an incapacity's or absence's number
    std::string certificate;  // an incapacity's kind of certificate (INE.TIPO_I)
    // What the month's payroll paid for an incapacity's days by its type's concepts (its
    // share of them by days when the month has several of the type); negative when the
    // payroll paid nothing for it.
    double paid = -1;
};

// The novelties of the month [first, last] (a self-assessment period) that the records of the
// employees hold, by employee and date. `employees` limits them when not empty. False when
// the database could not be read (the error state says why).
bool record_novelties(rt::Date first, rt::Date last, const std::set<std::string>& employees,
                      std::vector<RecordNovelty>& out);

// The register's rows kept from the records (ORIGEN "N"): the office's own rows are never
// of this origin.
inline constexpr const char* kRecordsOrigin = "N";

// What keeping the month's register did.
struct KeptRegister {
    long employees = 0;  // employees whose rows were kept
    long novelties = 0;  // novelties found in their records
    long added = 0;      // rows written
    long removed = 0;    // rows of an earlier run that the records no longer give
    long unchanged = 0;  // rows already as the records give them
    long typed = 0;      // novelties the office's own rows already declare (not written)
};

// Keeps the register of the period of GLO.ANO/GLO.MES, calendar `calendar` of form type
// "I" running from `first` to `last`, from the records of `employees` (every employee when
// `everyone`): for each of his affiliations and each novelty whose code the parameters row in
// PSS's buffer names and NPS allows on the service, one row with its date, days, salary and
// value; a novelty the office already declared in its own rows of the service (the same
// entry, retirement or change, or leave days that overlap) is not written. Rows of an earlier
// run that the records no longer give are removed, and the others left as they are: a second
// run writes nothing. Inside the caller's transaction; false on a failed statement.
bool keep_month_register(rt::Date first, rt::Date last, std::int32_t calendar,
                         const std::set<std::string>& employees, bool everyone, KeptRegister& kept);

}  // namespace QIRNA
