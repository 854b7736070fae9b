// The payroll posting's own declarations inside the library.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace DEMLA {
// Checks the 39-character request and posts the periods of GLO.QCN, as the web host's call
// does; `switches` replace the values the trace switches' parameters gave ("Demla:DebugMLQMCN"
// and the others), for this run only; `other_currency` is the window's "Maneja Otra Moneda ?".
void post_payroll_request(std::string_view request,
                          const std::map<std::string, std::string>& switches, bool other_currency);
// The window "Proceso de Contabilizacion de Nomina" on the window layer: the accounting
// period, the period list and its buttons, the trace switches, the currency group and the
// voucher handling; "Aceptar" posts the listed periods and the window stays open.
void run_payroll_window();
}  // namespace DEMLA
