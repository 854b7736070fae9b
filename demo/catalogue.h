// What the ordinary catalogue of Colombian payroll needs beside its concepts: the bracket of
// two thirds of the salary a general illness looks up and the loan classes. The concepts
// themselves (the hours at the law's dated surcharges, commissions and the rest days they
// earn, vacations, incapacities, loans, garnishments, advances, voluntary pension and AFC
// contributions), their variables and groupings are the standard configuration's files, with
// its surcharges, incapacity and absence types, contract types and retirement reasons. The
// demo company is made on it and adds its own rows.
#pragma once

namespace demo {

// Into the thread's database (open, with the schema); the caller decides the transaction.
bool make_catalogue_rows();

// Its parts, each also written by the demo's part that uses it.
// The bracket of two thirds of the salary (the incapacity concepts and types that name it are
// files of the standard configuration).
bool make_incapacity_rows();
// The loan classes, each deducted by the loan instalment concept.
bool make_loan_rows();

}  // namespace demo
