#include "selfassessment/payments/current_account.h"

#include <functional>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/tables/cch.h"
#include "data/tables/ccs.h"
#include "data/tables/pgd.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace BENO2 {

namespace {

// The payment row's key as the condition of a statement.
std::string row_condition(const std::string& year, const std::string& month,
                          const std::string& entity, const std::string& branch,
                          const std::string& service) {
    return " WHERE ANO = " + FNSQLFMT(year) + " AND MES = " + FNSQLFMT(month) +
           " AND EMP_SS = " + FNSQLFMT(entity) + " AND SUCURSAL = " + FNSQLFMT(branch) +
           " AND SERVICIO = " + FNSQLFMT(service);
}

std::string buffer_condition() {
    return row_condition(CCS.ANO.clip(), CCS.MES.clip(), CCS.EMP_SS.clip(), CCS.SUCURSAL.clip(),
                         CCS.SERVICIO.clip());
}

std::string row_name() {
    return CCS.ANO.clip() + "/" + CCS.MES.clip() + " " + CCS.EMP_SS.clip() + " " +
           CCS.SUCURSAL.clip() + " " + CCS.SERVICIO.clip();
}

bool failed(const char* what) {
    const std::string text = std::string("No se pudo guardar ") + what +
                             " de la cuenta corriente " + row_name() + ": " + rt::error_text() +
                             " " + rt::driver_message();
    rt::append_trace_line(text);
    rt::count_failure();
    rt::notice(text, "Atención");
    return false;
}

// Stores the columns `sets` gives (worked out once the payment row's lock is held); a
// failure is traced, counted and shown with what was being stored.
bool under_row_lock(const char* what, const std::function<std::string()>& sets) {
    rt::Connection& c = rt::thread_connection();
    const std::string where = buffer_condition();
    const bool done = rt::in_transaction([&] {
        // The row locked first (the write lock on SQLite): the lines are then summed as
        // committed, after any other user's recompute of the same row.
        if (!c.exec("UPDATE CCS SET VLR_FACT = VLR_FACT" + where)) return false;
        return c.exec("UPDATE CCS SET " + sets() + where);
    });
    if (done) return true;
    return failed(what);
}

}  // namespace

AccountTotals account_totals(const std::string& year, const std::string& month,
                             const std::string& entity, const std::string& branch,
                             const std::string& service) {
    rt::OpenedHere cch(CCH), pgd(PGD);
    AccountTotals t;
    if (!CCH.send_sql("SELECT * FROM CCH" + row_condition(year, month, entity, branch, service) +
                      " ORDER BY RENGLON")) {
        return t;
    }
    struct Line {
        std::string service, row;
        double invoiced, liquidated, payable;
    };
    std::vector<Line> lines;
    while (CCH.next()) {
        lines.push_back(
            {CCH.SERVICIO.clip(), CCH.RENGLON.clip(), CCH.VLR_FACT, CCH.VLR_LIQ, CCH.VLR_PAG});
    }
    for (const Line& l : lines) {
        PGD.clear();
        PGD.SERVICIO = l.service;
        PGD.RENGLON = l.row;
        if (!PGD.get(PGD.PGDLLAVE)) continue;
        if (PGD.SIGNO.clip() == "+") {
            t.invoiced += l.invoiced;
            t.liquidated += l.liquidated;
            t.payable += l.payable;
        } else {
            t.invoiced -= l.invoiced;
            t.liquidated -= l.liquidated;
        }
    }
    return t;
}

bool store_invoiced_total() {
    return under_row_lock("el total facturado", [] {
        const AccountTotals t = account_totals(CCS.ANO.clip(), CCS.MES.clip(), CCS.EMP_SS.clip(),
                                               CCS.SUCURSAL.clip(), CCS.SERVICIO.clip());
        CCS.VLR_FACT = t.invoiced;
        return "VLR_FACT = " + rt::num_text(t.invoiced);
    });
}

bool store_paid_totals() {
    return under_row_lock("los totales liquidado y a pagar", [] {
        const AccountTotals t = account_totals(CCS.ANO.clip(), CCS.MES.clip(), CCS.EMP_SS.clip(),
                                               CCS.SUCURSAL.clip(), CCS.SERVICIO.clip());
        CCS.VLR_LIQ = t.liquidated;
        CCS.VLR_PAG = t.payable;
        return "VLR_LIQ = " + rt::num_text(t.liquidated) + ", VLR_PAG = " + rt::num_text(t.payable);
    });
}

bool store_payment() {
    const std::string sets = "F_PAGO = " + rt::sql_text_literal(rt::sql_date_text(CCS.F_PAGO)) +
                             ", FORM_PAGO = " + rt::sql_text_literal(CCS.FORM_PAGO.clip()) +
                             ", CAJA = " + rt::sql_text_literal(CCS.CAJA.clip());
    if (rt::thread_connection().exec("UPDATE CCS SET " + sets + buffer_condition())) return true;
    return failed("el pago");
}

}  // namespace BENO2
