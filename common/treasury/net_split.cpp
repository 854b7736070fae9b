// An employee's net pay split over the employee's bank accounts.
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/basis.h"
#include "common/money.h"
#include "common/notices.h"
#include "common/params.h"
#include "common/rounding.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/tables/emp.h"
#include "data/tables/empt.h"
#include "data/tables/fpf.h"
#include "data/tables/pro.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string up_net_split(const std::string& s) {
    return rt::upper(rt::clip(s));
}

// Orders by employee first, then by bank, branch and account, so add_sorted() keeps each
// employee's rows together in a queue that serves the whole run.
bool row_less(const AccountRow& a, const AccountRow& b) {
    return std::make_tuple(a.EMPLEADO.clip(), a.BANCO.clip(), a.SUCURSAL.clip(), a.CTA_BCO.clip()) <
           std::make_tuple(b.EMPLEADO.clip(), b.BANCO.clip(), b.SUCURSAL.clip(), b.CTA_BCO.clip());
}

// One object splits the net of one employee. split() chooses the accounts and their amounts;
// account_row() writes the row of an account in EMPT, row_from_employee() that of the employee's
// own account in EMP, and control() compares what was written with the net. EMP and FPF are read
// without being loaded first, so the caller must already have the employee and the payment form in
// them.
struct NetSplit {
    // The caller's rows, worked on where they stand: a payment run hands in the rows of every
    // employee before this one, and a copy of them at each call would cost as the square of
    // the employees.
    rt::Queue<AccountRow>& work;
    std::string employee_argument;

    explicit NetSplit(rt::Queue<AccountRow>& rows) : work(rows) {}

    double net = 0, earnings = 0, deductions = 0;
    bool trace = false;
    double rest = 0;
    long served = 0;
    std::string employee;  // whose accounts and rows
    std::string alias;

    void show(const std::string& text) const {
        if (trace) trace_line(text);
    }
    // The working row of the account; true when found (and then current).
    bool find_row(const std::string& who, const std::string& bank, const std::string& branch,
                  const std::string& account) {
        // Compared where they stand: the run's rows are many, and nearly all another's.
        return work.get_first([&](const AccountRow& r) {
            // Only the row's side is clipped here, so the arguments must come clipped already;
            // otherwise an existing row is not found and a second one is added.
            return rt::clip_view(r.EMPLEADO) == who && rt::clip_view(r.BANCO) == bank &&
                   rt::clip_view(r.SUCURSAL) == branch && rt::clip_view(r.CTA_BCO) == account;
        });
    }

    void account_row(double amount) {
        // The amount before conversion is kept for NETOORIG, because control() compares it with
        // net, which is not converted. If O_MULTIPLEMND turned 100 into 400, the row would hold
        // NETO 400 and NETOORIG 100.
        const double original = amount;
        if (EMPT.OTRAMND != 0) {
            amount = O_MULTIPLEMND("", amount, EMPT.MND_PATRON.clip(), EMPT.MND_PAGO.clip(), {}, {},
                                   {}, "T", trace ? 1 : 0);
        }
        show(" GRABELQEMPT empleado " + up_net_split(employee) + " VALOR$ " + rt::num_text(amount) +
             " EMPT:MND_PATRON " + EMPT.MND_PATRON.clip() + " EMPT:MND_PAGO " +
             EMPT.MND_PAGO.clip() + " EMPT:IDTERCERO " + EMPT.IDTERCERO.clip());
        // A second amount for the same account joins its row: 300 and then 200 give NETO 500.
        // DEVENGADO and DEDUCCION stay as they were first written.
        if (find_row(employee, EMPT.BANCO.clip(), EMPT.SUCURSAL.clip(), EMPT.CTA_BCO.clip())) {
            work.buffer.NETO += amount;
            work.buffer.NETOORIG += original;
            work.put();
            return;
        }
        AccountRow& r = work.buffer;
        r = AccountRow{};
        r.EMPLEADO = employee;
        r.BANCO = EMPT.BANCO.clip();
        r.SUCURSAL = EMPT.SUCURSAL.clip();
        r.CTA_BCO = EMPT.CTA_BCO.clip();
        r.DOCTO_IDENT = EMP.DOCTO_IDENT.clip();
        r.TIPO_CTA = EMPT.TIPO_CTA.clip();
        r.PROP_CTA = EMPT.PROP_CTA.clip();
        r.IDTERCERO = EMPT.IDTERCERO.clip();
        r.APELLIDO = EMP.APELLIDO.clip();
        r.NOMBRE = EMP.NOMBRE.clip();
        r.CLASE_DOCTO = EMP.CLASE_DOCTO.clip();
        // The account is in another party's name, so the names, document class and address come
        // from PRO. When PRO has no such record, the employee's own names stay.
        if (EMPT.IDTERCERO.clip() != EMP.DOCTO_IDENT.clip()) {
            PRO.clear();
            PRO.IDTERCERO = EMPT.IDTERCERO.clip();
            if (PRO.get(PRO.PROLLAVE)) {
                const std::string name = PRO.RAZON_SOCIAL.str();
                // One name is cut by position into two columns: of 30 characters, 25 go to
                // APELLIDO and 5 to NOMBRE. Anything past the 50th is dropped.
                r.APELLIDO = rt::clip(rt::sub(name, 1, 25));
                r.NOMBRE = rt::clip(rt::sub(name, 26, 25));
                r.CLASE_DOCTO = PRO.CLASE_DOCTO.clip();
                r.DIRECCION = PRO.DIRECCION.clip();
            }
        }
        r.FORMAPAGO = FPF.FORMAPAGO.clip();
        r.NETO = amount;
        r.NETOORIG = original;
        // Each row carries the employee's whole earnings and deductions, not a share, so they
        // cannot be summed over the rows of one employee.
        r.DEVENGADO = earnings;
        r.DEDUCCION = deductions;
        work.add_sorted(row_less);
    }

    void row_from_employee(double amount) {
        show("--- GRABELQEMPTXEMP EMPLEADO " + up_net_split(employee) + " LOC:ALIASSEP " + alias +
             " EMP:IDEMPLEADOOR " + EMP.IDEMPLEADOOR.clip() + " EMPT:IDTERCERO " +
             EMPT.IDTERCERO.clip());
        const std::string principal = EMP.IDEMPLEADOOR.clip();
        // Unless the alias setting is "S", an employee with IDEMPLEADOOR is paid on that record.
        // EMP is reloaded with it, and employee changes too, so that control() adds up the rows
        // written under the new code.
        if (up_net_split(alias) != "S" && !principal.empty()) {
            EMP.clear();
            EMP.EMPLEADO = principal;
            if (!EMP.get(EMP.EMPLLAVE)) {
                trace_line(" Empleado con multples contratos  " + principal + " NO ENCONTRADO " +
                           rt::clip(employee_argument));
                return;
            }
            employee = EMP.EMPLEADO.clip();
        }
        if (find_row(employee, EMP.BANCO.clip(), EMP.SUCURSAL.clip(), EMP.CTA_BCO.clip())) {
            work.buffer.NETO += amount;
            work.buffer.NETOORIG += amount;
            work.put();
            show("    PUT GRABELQEMPTXEMP Para  " + up_net_split(employee) + " VALOR$ " +
                 rt::num_text(amount) + " LQEMPT:NETO " + rt::num_text(work.buffer.NETO));
            return;
        }
        AccountRow& r = work.buffer;
        r = AccountRow{};
        r.EMPLEADO = employee;
        r.BANCO = EMP.BANCO.clip();
        r.SUCURSAL = EMP.SUCURSAL.clip();
        r.CTA_BCO = EMP.CTA_BCO.clip();
        r.DOCTO_IDENT = EMP.DOCTO_IDENT.clip();
        r.IDTERCERO = EMP.DOCTO_IDENT.clip();
        r.APELLIDO = EMP.APELLIDO.clip();
        r.NOMBRE = EMP.NOMBRE.clip();
        r.TIPO_CTA = EMP.TIPO_CTA.clip();
        r.PROP_CTA = EMP.PROP_CTA.clip();
        r.CLASE_DOCTO = EMP.CLASE_DOCTO.clip();
        r.DIRECCION = EMP.DIRECCION.clip();
        r.FORMAPAGO = FPF.FORMAPAGO.clip();
        r.NETO = amount;
        r.NETOORIG = amount;
        r.DEVENGADO = earnings;
        r.DEDUCCION = deductions;
        work.add_sorted(row_less);
        show("    ADD GRABELQEMPTXEMP Para  " + up_net_split(employee) + " VALOR$ " +
             rt::num_text(amount) + " In:empleado " + rt::clip(employee_argument) +
             " EMP:IDEMPLEADOOR " + EMP.IDEMPLEADOOR.clip() + " LQEMPT:BANCO " + r.BANCO.clip() +
             " LQEMPT:SUCURSAL " + r.SUCURSAL.clip() + " LQEMPT:CTA_BCO " + r.CTA_BCO.clip() +
             " LQEMPT:IDTERCERO " + r.IDTERCERO.clip());
    }

    void split() {
        alias =
            LEERVSV("LIQ:ALIAS_SEP", 0, "Genera Alias Separado en chq y chqt", "Alfanumerica", "N");
        rest = net;
        employee = rt::clip(employee_argument);
        // With SUMARIZAMULTC on, the accounts read and the rows written are those of IDEMPLEADOOR,
        // while employee_argument keeps the code handed in.
        if (rt::to_number(FPF.SUMARIZAMULTC.clip()) == 1 && !EMP.IDEMPLEADOOR.blank()) {
            employee = EMP.IDEMPLEADOOR.clip();
        }
        show("--- Inicia Muliples cuenta Para  " + up_net_split(employee) + " LOC:VALORNETO " +
             rt::num_text(net) + " In:empleado " + rt::clip(employee_argument) +
             " FPF:SUMARIZAMULTC  " + FPF.SUMARIZAMULTC.clip() + " EMP:IDEMPLEADOOR " +
             EMP.IDEMPLEADOOR.clip() + " FPF:MULTIPLESCTAS " + FPF.MULTIPLESCTAS.clip());
        if (rt::to_number(FPF.MULTIPLESCTAS.clip()) != 1) {
            row_from_employee(net);
            return;
        }
        SplitAccountsAhead* ahead = SplitAccountsAhead::current();
        // Null means that no list was read ahead for this employee, and the loop asks the database
        // itself. An empty list means that there are no accounts, and no query is sent.
        const std::vector<rt::RecordSnapshot>* kept =
            ahead ? ahead->accounts_of(employee) : nullptr;
        std::size_t next_kept = 0;
        // The employee's accounts in priority order: the block's rows read ahead, or his own.
        const auto next_account = [&]() {
            if (!kept) return EMPT.next();
            if (next_kept >= kept->size()) return false;
            EMPT.restore((*kept)[next_kept++]);
            return true;
        };
        const std::string statement =
            "SELECT * FROM EMPT  WHERE  EMPT.EMPLEADO = " + FNSQLFMT(employee) +
            " ORDER BY EMPT.PRIORIDAD";
        if (!kept && !EMPT.send_sql(statement)) {
            web_aware_sql_failure(statement);
        } else {
            while (next_account()) {
                double amount = 0;
                const std::string kind = up_net_split(EMPT.TIPOVLR.clip());
                // With net 1000 and three accounts in priority order: "V" 300 leaves 700; "P" 50
                // with source "R" takes half of that, 350, where another source would take half of
                // the net, 500; a blank kind takes the 350 still left.
                if (kind == "V") {
                    amount = EMPT.VALOR;
                } else if (kind == "P") {
                    const double base = up_net_split(EMPT.FUENTEPORC.clip()) == "R" ? rest : net;
                    amount = rt::round_to(base * EMPT.VALOR / 100, 1);
                } else if (kind == "A") {
                    const std::string grouping = rt::clip(
                        LEERVSV("Empt:Agrupacion", 0, "Buscar un Valor en una agrupacion Cual?",
                                "Alfanumerica", ""));
                    if (!grouping.empty() && rt::upper(grouping) != "N") {
                        amount = O_BASELQ(grouping, rt::clip(employee_argument), 0, 0);
                    } else {
                        // No grouping named: the account receives nothing.
                        office_notice("La cuenta " + EMPT.CTA_BCO.clip() + " del empleado " +
                                      employee +
                                      " recibe el valor de una agrupación, y no hay agrupación "
                                      "configurada: la cuenta no recibe nada.");
                        trace_line(" Para el empleado " + up_net_split(employee) + " la cuenta " +
                                   EMPT.CTA_BCO.clip() +
                                   " de tipo A no recibe valor: Empt:Agrupacion sin agrupación");
                    }
                } else {
                    amount = rest;
                }
                show(" Proceso empleado " + up_net_split(employee) + " VALOR$ " +
                     rt::num_text(amount) + " EMPT:TIPOVLR " + EMPT.TIPOVLR.clip() +
                     " EMPT:FUENTEPORC " + EMPT.FUENTEPORC.clip() + " EMPT:IDTERCERO " +
                     EMPT.IDTERCERO.clip());
                if (amount <= 0) continue;
                account_row(amount);
                ++served;
                rest -= amount;
                // Accounts of lower priority get nothing once the net is used up. A fixed value is
                // not cut to the rest: 300 on a net of 200 is written as 300 and leaves -100, a
                // difference that control() looks for.
                if (rest <= 0) break;
            }
            // kNoError is accepted because the break above leaves the read before its end. A kept
            // list sends no query here, so there is no result to look at.
            if (!kept && rt::error_code() != rt::kNoRecordAvailable &&
                rt::error_code() != rt::kNoError) {
                web_aware_sql_failure(statement);
            }
        }
        // No account received anything, whether none exists, all amounts were zero or the query
        // failed; the whole net then goes to the account in EMP.
        if (served == 0) row_from_employee(net);
    }

    void control() {
        double total = 0;
        const std::string who = up_net_split(employee);
        for (const AccountRow& r : work.entries()) {
            if (up_net_split(r.EMPLEADO.clip()) == who) total += r.NETOORIG;
        }
        show("    CTROLVLR  " + rt::num_text(net) + " Valorneto$ " + rt::num_text(total));
        // A difference under half a hundredth is left over from the sums and passes. A larger one
        // is only reported, and the rows stay as written: net 1000 against 950 gives a difference
        // of 50.
        if (rt::round_to(total - net, 0.01) != 0) {
            office_notice("El neto de " + amounts::money(net) + " del empleado " + employee +
                          " se repartió en sus cuentas por " + amounts::money(total) +
                          " (diferencia " + amounts::money(net - total) +
                          "): revise el reparto de sus cuentas.");
            trace_line(" Para el empleado " + up_net_split(employee) +
                       " Debe de Revisar Su Distribucion " + " Valor Neto " + rt::num_text(net) +
                       " Valor Distribuido " + rt::num_text(total) + " Diferencia " +
                       rt::num_text(net - total));
        }
    }

    void run() {
        // The rows handed in leave no error behind, and at the end the last row is the
        // current one, as when the rows are written out again one by one.
        if (work.records() > 0) rt::clear_error();
        {
            rt::OpenedHere pro(PRO), empt(EMPT), fpf(FPF);
            split();
        }
        if (work.records() > 0) work.get(work.records());
        show(" PASARQLEMPT RECORDS(LQEMPT) " + rt::num_text(work.records()));
        if (trace) {
            for (const AccountRow& r : work.entries()) {
                show(" ADD IN:QEMPT " + r.EMPLEADO.clip() + " " + r.BANCO.clip() + " " +
                     r.SUCURSAL.clip() + " " + r.CTA_BCO.clip() + " " + rt::num_text(r.NETO));
            }
        }
        control();
        show("--- Fin Muliples cuenta Para  " + up_net_split(employee) + " In:empleado " +
             rt::clip(employee_argument));
    }
};

}  // namespace

namespace {
// One pointer for each thread, so rows read ahead on one thread are not seen by a split on
// another.
thread_local SplitAccountsAhead* split_accounts_ahead = nullptr;
}  // namespace

// The object current until now is remembered and the destructor puts it back. Nested objects must
// therefore end in the reverse order of their creation, on the thread that made them.
SplitAccountsAhead::SplitAccountsAhead() : outer_(split_accounts_ahead) {
    split_accounts_ahead = this;
}

SplitAccountsAhead::~SplitAccountsAhead() {
    split_accounts_ahead = outer_;
}

SplitAccountsAhead* SplitAccountsAhead::current() {
    return split_accounts_ahead;
}

// Only notes the codes; the query waits for the first accounts_of(). Lists handed out for the
// previous block end with rows_.clear(), so pointers to them must not be kept.
void SplitAccountsAhead::block(const std::set<std::string>& codes) {
    codes_ = codes;
    rows_.clear();
    read_ = false;
    failed_ = false;
}

const std::vector<rt::RecordSnapshot>* SplitAccountsAhead::accounts_of(
    const std::string& employee) {
    const std::string code = rt::clip(employee);
    // Null sends the caller to its own query, after a failed read of the block or for a code
    // outside it. The codes given to block() must be clipped, as the one compared with them is.
    if (failed_ || codes_.count(code) == 0) return nullptr;
    if (!read_) {
        // Set before the query, so that it is tried once for each block even when it fails.
        read_ = true;
        std::string list;
        for (const std::string& c : codes_) list += (list.empty() ? "" : ",") + FNSQLFMT(c);
        rt::OpenedHere empt(EMPT);
        // Each employee's rows in his priority order, as his own read gives them.
        const std::string statement = "SELECT * FROM EMPT  WHERE  EMPT.EMPLEADO IN (" + list +
                                      ") ORDER BY EMPT.EMPLEADO,EMPT.PRIORIDAD";
        if (!EMPT.send_sql(statement)) {
            // Unread, each employee reads his own, as without the block.
            rt::clear_error();
            failed_ = true;
            return nullptr;
        }
        while (EMPT.next()) rows_[up_net_split(EMPT.EMPLEADO.clip())].push_back(EMPT.snapshot());
        // Rows read before the break are dropped, because part of an employee's accounts would
        // pass for all of them.
        if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != rt::kNoError) {
            rt::clear_error();
            rows_.clear();
            failed_ = true;
            return nullptr;
        }
        rt::clear_error();
    }
    // An employee of the block without accounts gets this empty list, not null, which would cause
    // a second query. It is static so that its address outlives the call.
    static const std::vector<rt::RecordSnapshot> none;
    const auto found = rows_.find(up_net_split(code));
    return found == rows_.end() ? &none : &found->second;
}

// Rows are added to or increased in the caller's queue, and those of other employees stay. Nothing
// is returned: a net that does not match its split is told by a notice and a trace line.
void O_MULTICTAS(std::string_view employee, double net, double earnings, double deductions,
                 rt::Queue<AccountRow>& rows, std::uint8_t trace) {
    NetSplit s(rows);
    s.employee_argument = std::string(employee);
    s.net = net;
    s.earnings = earnings;
    s.deductions = deductions;
    s.trace = trace != 0;
    s.run();
}
