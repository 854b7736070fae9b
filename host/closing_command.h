// nomina close-period: the closing of a self-assessment period, and nomina rights: the
// rights of users to run procedures.
#pragma once

#include <ostream>
#include <string>

namespace host {

// Closes the self-assessment period in GLO.ANO and GLO.MES as the self-assessment main
// window does before its button: the calendar row of planilla type "I" must exist and be
// open, the self-assessment parameters must have a row; then the closing runs under the
// batch driver with "Aceptar" pressed. Prints the progress, the affiliations changed, the
// messages and the calendar's state. 0 when the period was closed, 1 otherwise.
int run_close_period(std::ostream& out, std::ostream& err);

struct RightsOptions {
    std::string grant, revoke;  // a procedure key
    bool add = false, change = false, remove = false, view_only = false;
};

// Lists every user's rights, or grants or revokes one to the session's user.
int run_rights(const RightsOptions& o, std::ostream& out, std::ostream& err);

}  // namespace host
