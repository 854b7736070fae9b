// The treasury's place in the session: how companies are told apart in the payment records,
// the application type of bank movements, and the payment orders to pay together.
#pragma once

#include "runtime/queue.h"
#include "runtime/text.h"

// One payment order to pay in a global payment (after the payment: the payment itself).
struct QgcigEntry {
    rt::CString<51> CNSCIG;     // the order (after the payment: the payment number)
    rt::CString<21> IDTERCERO;  // the order's third party
    double VALOR = 0;           // the amount to pay
    rt::CString<2> MARCA;       // "G" once the payment is made
};

struct TreasuryContext {
    rt::CString<2> MULTIPLESCIAS;  // "E": the company of a payment is the employee's division
    rt::CString<2> TP_APLICACION;  // application type of bank movements
    rt::Queue<QgcigEntry> QGCIG;   // payment orders of a global payment
};
