// The monthly bank balances SBC kept in step with the bank movements.
#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "data/tables/sbc.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// Together with company, year and month these three clipped texts form the key by which a row of
// SBC is found and updated.
struct Account {
    std::string bank, branch, number;
};

// The work of one call. run() collects the movement's lines, then month_step() applies each amount
// inside one transaction. find() and create() leave a month's row in SBC's buffer, and
// final_of_row() computes from that buffer, so the order of these calls matters.
struct BankBalances {
    bool debug = false;
    // Selects the column set: SALDO_INICIA, INGRESOS_OK and EGRESOS_OK when true, SALDO, INGRESOS
    // and EGRESOS when false.
    bool reconciled = false;
    std::string company;
    std::vector<BankAccountEntry> accounts;
    // Set by fail() and not reset during the call; it tells a failed statement from a month that
    // merely has no row, as find() returns false for both.
    bool failed = false;

    const char* opening_column() const { return reconciled ? "SALDO_INICIA" : "SALDO"; }
    // Opening plus receipts minus payments of the row now in SBC's buffer: 1000 + 300 - 120 gives
    // 1180. The buffer must have been filled after the last UPDATE, or the result is out of date.
    double final_of_row() const {
        return reconciled ? SBC.SALDO_INICIA + SBC.INGRESOS_OK - SBC.EGRESOS_OK
                          : SBC.SALDO + SBC.INGRESOS - SBC.EGRESOS;
    }
    void show(const std::string& text) const {
        if (debug) trace_line(text);
    }
    // The result is false in every case, so that a caller can report and leave in one return
    // statement.
    bool fail(const std::string& words) {
        trace_line(words);
        rt::count_failure();
        failed = true;
        return false;
    }
    bool sql_failure(const char* table) {
        return fail(std::string("oControlBCO ") + table + " " + rt::error_text() + " " +
                    rt::driver_message());
    }
    // A refused statement of MBCD or BCT is shown too, as a box through the UI port.
    bool shown_failure(const char* table) {
        const std::string text = std::string("oControlBCO ") + table + " " + rt::error_text() +
                                 " " + rt::driver_message();
        rt::notice(text, "oControlBCO", rt::Icon::Hand);
        return fail(text);
    }

    std::string month_statement(const Account& a, const std::string& year,
                                const std::string& month) const {
        return "SELECT * FROM SBC  WHERE SBC.COMPANIA    = " + FNSQLFMT(company) + " AND " +
               "SBC.ANO         = " + FNSQLFMT(year) + " AND " +
               "SBC.MES         = " + FNSQLFMT(month) + " AND " +
               "SBC.BANCO       = " + FNSQLFMT(a.bank) + " AND " +
               "SBC.SUCURSAL    = " + FNSQLFMT(a.branch) + " AND " +
               "SBC.CTA_BCO     = " + FNSQLFMT(a.number);
    }
    std::string row_key(const Account& a, const std::string& year, const std::string& month) const {
        return " WHERE SBC.COMPANIA = " + FNSQLFMT(company) + " AND SBC.ANO = " + FNSQLFMT(year) +
               " AND SBC.MES = " + FNSQLFMT(month) + " AND SBC.BANCO = " + FNSQLFMT(a.bank) +
               " AND SBC.SUCURSAL = " + FNSQLFMT(a.branch) +
               " AND SBC.CTA_BCO = " + FNSQLFMT(a.number);
    }
    // The month's row into SBC's buffer; false when there is none or the statement failed
    // (`failed` says which).
    bool find(const Account& a, const std::string& year, const std::string& month) {
        const std::string statement = month_statement(a, year, month);
        show(statement);
        if (!SBC.send_sql(statement)) return sql_failure("SBC");
        if (SBC.next()) return true;
        // Running out of rows is the normal "no row yet" answer; any other code is a failed read
        // and must not lead to a new row.
        if (rt::error_code() != rt::kNoRecordAvailable) return sql_failure("SBC");
        return false;
    }
    // A new row of the month with the opening balance given; another writer's row of the
    // same month is taken instead.
    bool create(const Account& a, const std::string& year, const std::string& month,
                double opening) {
        // Clearing first keeps values of the row read before, such as its receipts and payments,
        // out of the new month.
        SBC.clear();
        SBC.COMPANIA = company;
        SBC.ANO = year;
        SBC.MES = month;
        SBC.BANCO = a.bank;
        SBC.SUCURSAL = a.branch;
        SBC.CTA_BCO = a.number;
        (reconciled ? SBC.SALDO_INICIA : SBC.SALDO) = opening;
        if (SBC.add()) return true;
        if (rt::error_code() != rt::kDuplicateKey) return sql_failure("SBC");
        // A duplicate key means that the month's row exists by now, so it is read. If it still
        // cannot be found, that is reported here, unless find() has already reported a failure of
        // its own.
        return find(a, year, month) || (!failed && fail("oControlBCO SBC " + rt::driver_message()));
    }
    bool change(const std::string& statement) {
        show(statement);
        if (!SBC.send_sql(statement)) return sql_failure("SBC");
        return true;
    }

    // One amount on one account's month: `adding` adds it, otherwise it is subtracted; then
    // the opening balance and the months after, up to the closing date.
    bool month_step(const Account& a, double amount, const std::string& side, bool adding,
                    bool subtract_call) {
        // The period comes from GLO, where run() put the movement's year and month; the amount of
        // `previous` is therefore taken from this same month.
        const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
        bool found = find(a, year, month);
        if (failed) return false;
        if (!found) {
            // Action 3 has nothing to take back from a month without a row, so none is created.
            // The subtraction of action 2 does create it, because the new amount follows on the
            // movement's month.
            if (subtract_call) return true;
            if (!create(a, year, month, 0)) return false;
        }
        // A side other than "DB" counts as a payment.
        const bool debit = rt::upper(rt::clip(side)) == "DB";
        const char* column =
            reconciled ? (debit ? "INGRESOS_OK" : "EGRESOS_OK") : (debit ? "INGRESOS" : "EGRESOS");
        const double signed_amount = adding ? amount : -amount;
        // The database adds to its stored value, so the buffer's copy is not used: subtracting 250
        // from a debit sends INGRESOS + -250.
        if (!change(std::string("UPDATE SBC SET ") + column + " = " + column + " + " +
                    rt::num_text(signed_amount) + row_key(a, year, month))) {
            return false;
        }
        show(std::string(adding ? " SUMA " : " RESTA ") + (adding ? "1" : "9") + " " + year +
             month + " Cuenta " + a.number + " valor " + rt::num_text(amount));
        // Opening balance from the previous month's final balance.
        double running = 0;
        std::string py = year, pm = month;
        treasury::step_month(py, pm, -1);
        // Without a row for the previous month `running` stays 0, and the opening balance is then
        // written as 0.
        if (find(a, py, pm)) running = final_of_row();
        if (failed) return false;
        show(" Calcula Saldo FIN Antes " + py + pm + " Cuenta " + a.number + " loc:salfin " +
             rt::num_text(running));
        // The opening balance is replaced, not adjusted, so repeating the step with the same
        // previous month gives the same opening.
        if (!change(std::string("UPDATE SBC SET ") + opening_column() + " = " +
                    rt::num_text(running) + row_key(a, year, month))) {
            return false;
        }
        // The UPDATE statements changed the table but not the buffer; the row is read again before
        // its final balance is taken.
        if (!find(a, year, month)) return failed ? false : fail("oControlBCO SBC " + year + month);
        running = final_of_row();
        // Carried forward month by month while the month ends on or before the closing date.
        std::string y = year, m = month;
        for (;;) {
            treasury::step_month(y, m, 1);
            std::string ny = y, nm = m;
            treasury::step_month(ny, nm, 1);
            // The last day of month y/m is the first day of the month after it, less one. From
            // March 2024 the first candidate is April: 1 May less one day is 30 April, which is
            // carried when the closing date is 30 April or later.
            const rt::Date last_day = rt::make_date(rt::to_long(nm), 1, rt::to_long(ny)) - 1;
            // Without a closing date nothing is carried forward; with one, this test is what ends
            // the loop.
            if (GLO.FCIERRE == rt::no_date || last_day > GLO.FCIERRE) break;
            const bool exists = find(a, y, m);
            if (failed) return false;
            if (exists) {
                // Only the opening balance of a later month changes; its own receipts and payments
                // stay and enter the final balance passed on to the next month.
                if (!change(std::string("UPDATE SBC SET ") + opening_column() + " = " +
                            rt::num_text(running) + row_key(a, y, m))) {
                    return false;
                }
                show(" Put Saldo inicial despues " + y + m + " Cuenta " + a.number +
                     " loc:salfin " + rt::num_text(running));
                if (!find(a, y, m)) return failed ? false : fail("oControlBCO SBC " + y + m);
            } else {
                // A missing month is created with the balance reached so far, so the chain of
                // months up to the closing date has no gap.
                if (!create(a, y, m, running)) return false;
                show(" Add Saldo inicial despues " + y + m + " Cuenta " + a.number +
                     " loc:salfin " + rt::num_text(running));
            }
            running = final_of_row();
        }
        return true;
    }

    bool load_accounts(const rt::Queue<BankAccountEntry>& given) {
        accounts = given.entries();
        // A list from the caller is used as it is; BCT is read only when that list is empty.
        if (!accounts.empty()) return true;
        rt::OpenedHere bct(BCT);
        if (!BCT.send_sql("SELECT * FROM BCT")) return shown_failure("BCT");
        while (BCT.next()) {
            BankAccountEntry e;
            e.BANCO = BCT.BANCO.clip();
            e.SUCURSAL = BCT.SUCURSAL.clip();
            e.CTA_BCO = BCT.CTA_BCO.clip();
            e.TERCERO = BCT.TERCERO.clip();
            e.COD_CONTABLE = BCT.COD_CONTABLE.clip();
            e.COMPROBANTE = BCT.COMPROBANTE.clip();
            accounts.push_back(e);
        }
        if (rt::error_code() != rt::kNoRecordAvailable) return shown_failure("BCT");
        return true;
    }

    std::uint8_t run(std::uint8_t action, const rt::Queue<BankAccountEntry>& given,
                     std::uint8_t variant, const PctBankGroup& previous) {
        debug =
            rt::to_number(LEERVSV("ControlBCO", 0, "Visualizar OControlBCO", "Numerica", "")) != 0;
        reconciled = variant == 1;
        company = GLO.CIAUSR.clip();
        // Set before the action is checked, so the period is left in GLO even when the action does
        // nothing; month_step() relies on both values.
        GLO.ANO = MBC.ANO.clip();
        GLO.MES = MBC.MES.clip();
        if (action < 1 || action > 3) return 0;
        rt::OpenedHere mbcd(MBCD), sbc(SBC);
        if (!load_accounts(given)) return 1;
        const std::string movement = MBC.CNSMBC.clip();
        // The join keeps only the lines whose concept is marked "4" in CPB; the other lines of the
        // movement do not touch the balances.
        const std::string statement =
            "SELECT * FROM MBCD,CPB WHERE MBCD.CONCEPTO = CPB.CPTBCO AND CPB.IND_APLICA = " +
            FNSQLFMT("4") + " AND " + "MBCD.CNSMBC = " + FNSQLFMT(movement);
        show("Para MBC:BANCO " + MBC.BANCO.clip() + " MBC:SUCURSAL = " + MBC.SUCURSAL.clip() +
             " MBC:CTA_BCO = " + MBC.CTA_BCO.clip() + " MBC:N_CHEQUE = " + MBC.N_CHEQUE.clip() +
             " MBC:BENEFICIARIO = " + MBC.BENEFICIARIO.clip() +
             " MBC:VALOR = " + rt::num_text(MBC.VALOR) + " MBC:N_CBTE = " + MBC.N_CBTE.clip());
        show(statement);
        if (!MBCD.send_sql(statement)) return shown_failure("MBCD"), 1;
        struct Line {
            std::string code, side;
            double value;
        };
        // All lines are held in memory first, so reading MBCD is over before the transaction and
        // its lock begin.
        std::vector<Line> lines;
        while (MBCD.next()) lines.push_back({MBCD.CONCEPTO.clip(), MBCD.DB_CR.clip(), MBCD.VALOR});
        if (rt::error_code() != rt::kNoRecordAvailable) return shown_failure("MBCD"), 1;
        if (lines.empty()) return 0;

        rt::Connection& c = rt::thread_connection();
        rt::Transaction tx(c);
        if (!tx.active()) return fail("oControlBCO BEGIN " + rt::driver_message()), 1;
        // One movement at a time moves the company's bank balances.
        if (!c.lock_in_transaction("SBC " + rt::upper(company))) {
            return fail("oControlBCO LOCK " + rt::driver_message()), 1;
        }
        bool ok = true;
        bool had_unknown = false;
        // The old amount goes out once, before the lines are added: with 500 "DB" before and one
        // line of 700 "DB" now on the same account, the receipts rise by 200.
        if (action == 2) {
            const Account a{previous.BANCO.clip(), previous.SUCURSAL.clip(),
                            previous.CTA_BCO.clip()};
            show(" Inicia changeRecord 9 loc:CTA_BCO " + a.number);
            ok = month_step(a, previous.VALOR, previous.TIPO.clip(), false, false);
        }
        for (const Line& line : lines) {
            if (!ok) break;
            const BankAccountEntry* found = nullptr;
            for (const BankAccountEntry& e : accounts) {
                // The first account with the line's accounting code wins, so the order of the list
                // decides when two accounts share a code.
                if (e.COD_CONTABLE.clip() == line.code) {
                    found = &e;
                    break;
                }
            }
            if (!found) {
                trace_line("oControlBCO movimiento " + movement + " concepto " + line.code +
                           ": no es la cuenta contable de ninguna cuenta bancaria");
                rt::count_failure();
                // An unmatched line does not stop the loop: the lines that do match are still
                // applied and committed, and the result is 1.
                had_unknown = true;
                continue;
            }
            const Account a{found->BANCO.clip(), found->SUCURSAL.clip(), found->CTA_BCO.clip()};
            show(std::string(" Inicia Suma ") + (action == 3 ? "3" : "1") + " loc:CTA_BCO " +
                 a.number);
            ok = month_step(a, line.value, line.side, action != 3, action == 3);
        }
        // The commit is tried only when each step succeeded. A failed step has already been
        // reported through fail(), so only a refused commit adds a message here.
        if (!ok || !tx.commit()) {
            if (!failed) fail("oControlBCO COMMIT " + rt::driver_message());
            tx.rollback();
            return 1;
        }
        return had_unknown ? 1 : 0;
    }
};

}  // namespace

std::uint8_t OCONTROLBCO(std::uint8_t action, const rt::Queue<BankAccountEntry>& accounts,
                         std::uint8_t variant, const PctBankGroup& previous) {
    // A new object for each call keeps the failure flag and the account list of one call out of
    // the next.
    return BankBalances{}.run(action, accounts, variant, previous);
}
