// The global changes of the self-assessment registers: an administrator's affiliations of
// one service handed to another, the work-risk administrator changed employee by employee
// with its novelties, and a service's rate written into every setting. Each change is one
// transaction: all of its rows or none.
#pragma once

#include <string>
#include <vector>

#include "runtime/dates.h"

namespace BENO2 {

// What a global change did: done only when its transaction was committed.
struct GlobalChange {
    bool done = false;
    long rows = 0;                   // rows of the main table changed
    long novelties = 0;              // NVS rows changed or added
    bool refused_check = false;      // a check of "Aceptar" stopped it: nothing was tried
    std::string message;             // the check or failure that stopped it ("" when done)
    std::vector<std::string> lines;  // one line per row changed, in order
};

// "Traslado de Administradora": ESE (and, asked, the NVS of one open period) of `from` and
// the service moved to `to`.
struct TransferRequest {
    std::string from, to, service;
    bool by_branch = false;
    std::string branch_from, branch_to;
    bool update_novelties = false;
    std::string year, month;  // the period of the novelties (calendar of form type "I")
};
// The checks of "Aceptar" ("" when the request may run).
std::string check_transfer(const TransferRequest& r);
GlobalChange transfer_administrator(const TransferRequest& r);

// "Cambio Global de ARP".
struct RiskChangeRequest {
    std::string from, to, service;
    rt::Date novelty_date;   // start of the retirement novelties
    rt::Date valid_from;     // new validity of the affiliations
    bool everyone = false;   // "Todos"; otherwise "Activos"
    bool novelties = false;  // "Genera Novedades "
    bool by_branch = false;
    std::string branch_from, branch_to;
};
std::string check_risk_change(const RiskChangeRequest& r);
// Runs for GLO.ANO/GLO.MES with the calendar row in CAT's buffer.
GlobalChange change_risk_administrator(const RiskChangeRequest& r);
// The month after `month` of `year`, the month written in the form of `month` ("12" gives
// "01" of the next year, "3" gives "4", " 3" gives " 4").
void next_month(std::string& year, std::string& month);

// The windows of the three changes, and what the last one opened did.
void WINESS();
void WINARP();
const GlobalChange& last_global_change();

}  // namespace BENO2

namespace QIRNA {

// "Cambio Global de Tarifas".
struct RateChangeRequest {
    std::string service;
    double rate = 0;
    bool by_branch = false;
    std::string branch_from, branch_to;
};
std::string check_rate_change(const RateChangeRequest& r);
BENO2::GlobalChange change_rates(const RateChangeRequest& r);
void WINCHGGLTA();

}  // namespace QIRNA
