// The ordinary catalogue of Colombian payroll that the standard configuration carries: the
// hours worked at night, overtime and on Sundays and holidays at the law's dated surcharges,
// commissions and piece work with the rest days they earn, vacations taken and in money,
// incapacities with their types, absences with their types, loans, garnishments, advances,
// voluntary pension and AFC contributions. Its surcharges, incapacity and absence types, contract
// types and retirement reasons are the standard configuration's files. The demo company is
// made on it and adds its own rows.
#pragma once

namespace demo {

// Into the thread's database (open, with the schema); the caller decides the transaction.
bool make_catalogue_rows();

// Its parts, each also written by the demo's part that uses it.
// The concepts of the hours worked at night, overtime and on Sundays and holidays (the law's
// dated surcharges they name are a file of the standard configuration).
bool make_hour_rows();
// The incapacity and leave concepts and the bracket of two thirds of the salary (the
// incapacity types that name them are a file of the standard configuration).
bool make_incapacity_rows();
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

}  // namespace demo
