// The electronic payroll support document of one employee's month: gathered from the
// month's payroll lines and the final settlement approved in it, grouped by the concept
// map, with the employer, the employee, the period, the payment dates and the totals.
#pragma once

#include <string>
#include <vector>

#include "electronic/concept_groups.h"
#include "electronic/settings.h"
#include "runtime/dates.h"

namespace electronic {

// One amount of the document: a concept's lines of the month in one group.
struct Line {
    std::string concept_code, description, group;
    double days = 0, hours = 0, value = 0;
    double rate = 0;    // the percentage of a surcharge, a contribution or a union due
    rt::Date from, to;  // the dates of a vacation or an incapacity, when the lines give them
};

struct Employer {
    std::string name, nit, check_digit, country = "CO", department, city, address;
    std::string given_check_digit;  // the one the company's NIT was written with, if any
};

struct Worker {
    std::string code, worker_type, worker_subtype = "00", document_type, document_number;
    std::string first_surname, second_surname, first_name, other_names;
    std::string country = "CO", department, city, address;
    std::string contract_type;
    bool integral_salary = false, high_risk_pension = false;
    double salary = 0;
    rt::Date hired, retired;
    std::string payment_method, bank, account_type, account;
};

// The number, CUNE and QR text the document takes when it is made (store.h).
struct Numbering {
    std::string prefix, number, software_id, software_pin, environment;
    long consecutive = 0;
    std::string date, time;  // FechaGen (yyyy-mm-dd), HoraGen (hh:mm:ss-05:00)
    std::string cune, qr;
};

// An adjustment note's predecessor and kind.
struct Predecessor {
    std::string number, cune, date;
    std::string note_type;  // "1" replaces, "2" deletes
};

struct Document {
    std::string year, month;  // "2027", "01"
    Employer employer;
    Worker worker;
    rt::Date period_from, period_to;  // the month's settlement dates
    std::string payroll_period;       // PeriodoNomina
    long time_worked = 0;             // TiempoLaborado: commercial days from hiring to the end
    std::vector<rt::Date> payment_dates;
    std::vector<Line> earnings, deductions;
    Numbering numbering;
    std::string type_xml = "102";
    Predecessor predecessor;  // an adjustment note's

    double earned() const;
    double deducted() const;
    double total() const { return earned() - deducted(); }
};

// The identity of what the month paid one employee, with why a line cannot go in.
struct Gathered {
    std::vector<Document> documents;
    // The month's failures: "empleado T01, concepto 0990: ningún grupo del documento lo
    // recibe (regla: concepto sin grupo)".
    std::vector<std::string> failures;
};

// What the documents of a month ask of the whole month, once a run: its periods all closed,
// the concept map and the settings.
struct MonthAsked {
    ConceptMap map;
    Settings settings;
};
// The month `year`-`month` asked; false with `why` when the database cannot be read or the
// month has a period not closed.
bool ask_month(int year, int month, MonthAsked& out, std::string& why);

// The documents of the month `year`-`month` (every employee with a line paid in it), or
// of the one employee `only`. False with `why` when the database cannot be read or the
// month has a period not closed. With `asked` (ask_month's of the same month) the month is
// not asked again.
bool gather_month(int year, int month, const std::string& only, Gathered& out, std::string& why,
                  const MonthAsked* asked = nullptr);

// TiempoLaborado: the days from hiring to `end`, both included, in commercial time (years of
// 360 days, months of 30); 0 without a hiring date.
long time_worked(rt::Date hired, rt::Date end);

// An amount as the document writes it: two decimals, a point ("1900000.00").
std::string amount_text(double v);
// A date as the document writes it ("2027-01-31"); empty for no date.
std::string date_text(rt::Date d);

}  // namespace electronic
