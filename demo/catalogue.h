// The ordinary catalogue of Colombian payroll that the standard configuration carries: the
// hours worked at night, overtime and on Sundays and holidays at the law's dated surcharges,
// commissions and piece work with the rest days they earn, vacations taken and in money,
// incapacities with their types, absences with their types, loans, garnishments, advances,
// voluntary pension and AFC contributions, the contract types and retirement reasons. The
// demo company is made on it and adds its own rows.
#pragma once

#include <vector>

#include "runtime/dates.h"

namespace demo {

// A surcharge the law sets on the ordinary hour (the hour night work starts at for
// INI_NOCHE), in force from a date until the key's next one: the rows the standard
// configuration writes to RLG, and the floor no office's row may go below.
struct LegalSurcharge {
    const char* key;
    rt::Date from;
    double value;
    const char* description;
    const char* source;
};
const std::vector<LegalSurcharge>& legal_surcharges();
// The withholding's figures the law sets in tax value units (UVT), keys "RTF_": a share of
// income in percent for RTF_PORC, RTF_APV and RTF_DEPP, a number of dependants for RTF_DEPN.
// The same table's rows, each from the date it is in force.
const std::vector<LegalSurcharge>& withholding_figures();
// Into RLG, written with the withholding concept's rows (demo/incometax.h).
bool put_withholding_figures();

// Into the thread's database (open, with the schema); the caller decides the transaction.
bool make_catalogue_rows();

// Its parts, each also written by the demo's part that uses it.
// The law's dated surcharges (RLG) and the concepts of the hours worked at night, overtime and
// on Sundays and holidays.
bool make_hour_rows();
// The incapacity and leave concepts and the incapacity types that name them.
bool make_incapacity_rows();
// The absence types.
bool make_absence_type_rows();
// Commissions and the rest days paid on commissions and piece work.
bool make_commission_rows();
// The vacation taken.
bool make_vacation_rows();
// Payroll advances.
bool make_advance_rows();
// The food tickets, off until the office names who earns them.
bool make_food_ticket_rows();
// The loan instalments and the loan classes.
bool make_loan_rows();
// Voluntary pension and AFC contributions.
bool make_deduction_rows();
// The garnishments and the pay they bear on.
bool make_garnishment_rows();
// The contract types and the retirement reasons.
bool make_contract_rows();

}  // namespace demo
