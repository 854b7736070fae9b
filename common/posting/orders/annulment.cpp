// The annulment and the reversal of a payment order: the order, its invoice and imputation
// lines marked, the notes it applied released, what it paid given back to its invoices and
// their items, and (annulment) its cash-fund links removed. Each call is one unit under the
// order's lock: any failure leaves the order, its lines, notes and invoices as they were.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/notices.h"
#include "common/params.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/cign.h"
#include "data/tables/cpc.h"
#include "data/tables/facj.h"
#include "data/tables/faf.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/mbc.h"
#include "data/tables/ndc.h"
#include "data/tables/ndch.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// Undoes a payment order in one of two ways that share their steps but differ in rules. The two
// public functions set up an OrderUndo and hand the steps to unit, which checks the order and then
// releases notes, marks the order and gives the payments back. That order matters: marking needs
// the set of notes already released, and the annulment's give-back needs the totals gathered by
// the first two steps. Rows pass between helpers through the shared table records, so a helper
// works on whichever row its caller last restored. Failures raise a flag that unit turns into a
// rollback.
enum class OrdersAnnulmentKind { Annulment, Reversal };

// The file's or the database's own words for the last failure.
std::string file_error() {
    const std::string driver = rt::clip(rt::driver_message());
    return driver.empty() ? rt::clip(rt::error_text()) : driver;
}

// Holds one call's settings, totals and messages. The two kinds differ in how far they go on after
// a failure: the annulment often moves to the next row and collects more messages, where the
// reversal tends to stop. The outcome is the same, since one failure undoes the whole call.
struct OrderUndo {
    OrdersAnnulmentKind kind = OrdersAnnulmentKind::Annulment;
    // The same order key in two forms: key for record fields and the lock name, literal already
    // formatted for use inside SQL text. Both must be set before unit is called.
    std::string key, literal;
    std::string state;               // the state written
    bool keep_withholdings = false;  // "FCTI:NoBorrarRET" not 0
    bool whole_units = false;        // "CIG:RoundCIG" 1 (reversal)
    bool cash_fund = false;          // a cash-fund record named (annulment)
    long cash_key = 0;

    // Once raised it is not lowered again, so later steps may go on after a failure without any
    // risk of their work being committed.
    bool failed = false;
    std::vector<std::string> boxes;  // shown once the unit has ended
    std::set<std::string> released;  // notes released by this call
    // Amounts the released notes had applied, and the values of the orders marked. Their quotient
    // spreads the notes over the lines in the annulment's give-back, and an orders_total of zero
    // skips the give-back for both kinds.
    double notes_total = 0, orders_total = 0;

    // A failure: its trace line and count; the annulment's also go to a box.
    void fail(const std::string& text) {
        failed = true;
        trace_line(text);
        rt::count_failure();
        if (kind == OrdersAnnulmentKind::Annulment) boxes.push_back(text);
    }
    // The annulment reports the label with the driver's words. The reversal reports the statement
    // itself, so its labels are not used.
    void sql_failed(const std::string& label, const std::string& statement) {
        fail(kind == OrdersAnnulmentKind::Annulment
                 ? label + file_error()
                 : "ERROR EN SENTENCIA SQL " + rt::clip(statement));
    }
    // The second argument is the step to round to. With whole_units on, 1234.6 becomes 1235; with
    // it off, the value passes unchanged.
    double rounded(double v) const { return whole_units ? rt::round_to(v, 1) : v; }

    // The rows a statement answers, kept, so that the loop over them can read and write
    // the same table; a refused statement is reported and yields no rows.
    std::vector<rt::RecordSnapshot> rows(rt::Table& t, const std::string& statement,
                                         const std::string& label) {
        std::vector<rt::RecordSnapshot> kept;
        if (!t.send_sql(statement)) {
            sql_failed(label, statement);
            return kept;
        }
        while (t.next()) kept.push_back(t.snapshot());
        // Reading should end for want of rows. After any other error the rows kept so far are
        // dropped, so no loop works through part of a list as if it were all of it.
        if (rt::error_code() != rt::kNoRecordAvailable) {
            sql_failed(label, statement);
            kept.clear();
        }
        return kept;
    }
    // For statements that change rows and answer none; WDUM merely carries them to the database.
    bool run(const std::string& statement, const std::string& label) {
        if (WDUM.send_sql(statement)) return true;
        sql_failed(label, statement);
        return false;
    }

    // The item of an invoice an imputation line names.
    static bool read_item() {
        // CIGH must hold the imputation line. FCTI is overwritten, and after a true answer the
        // caller changes it in place and puts it back.
        FCTI.clear();
        FCTI.CNSFCT = CIGH.CNSFCT.clip();
        FCTI.N_CUOTA = CIGH.N_CUOTA;
        return FCTI.get(FCTI.FCTILLAVE);
    }
    static bool read_invoice(const std::string& invoice) {
        FCT.clear();
        FCT.CNSFCT = invoice;
        return FCT.get(FCT.FCTLLAVE0);
    }
    // Reads the item now in FCTI. In the annulment's sums debits add, and anything else subtracts.
    static bool debit() { return FCTI.DB_CR.clip() == "DB"; }
    // A note's line blanked of the invoice and order it was applied to.
    void reset_note_line() {
        // Changes the buffer alone; the caller has to put the row.
        NDCH.CNSFCT = "";
        NDCH.N_FACTURA = "";
        NDCH.ESTADO = "";
        NDCH.CNSCIG = "";
        NDCH.F_APLICA = rt::no_date;
        NDCH.VR_APLICA = rounded(0);
        NDCH.N_APLICA = 0;
    }

    std::string order_lines(const std::string& invoice) const {
        return "SELECT * FROM CIGH WHERE CIGH.CNSCIG = " + literal + " AND " +
               "CIGH.CNSFCT = " + FNSQLFMT(invoice);
    }
    std::string invoice_lines() const {
        return "SELECT * FROM CIGD WHERE CIGD.CNSCIG = " + literal;
    }

    // The notes whose lines the order applied, their applied amount set to 0 and their lines
    // released.
    void release_notes() {
        // Picks notes that have at least one line applied by this order whose IND_FCT is not "1".
        // Lines with "1" do not select their note here; they are dealt with by unlink_note_line
        // when an imputation line names them.
        const std::string statement =
            "SELECT * FROM NDC WHERE NDC.NDCCNS IN(SELECT NDCH.NDCCNS FROM NDCH WHERE "
            "NDCH.CNSCIG = " +
            literal + " AND " + "NDCH.IND_FCT <> " + FNSQLFMT("1") + ")";
        for (const rt::RecordSnapshot& note : rows(NDC, statement, "NDC ")) {
            NDC.restore(note);
            // Added up before the next line sets it to zero, since the give-back still needs the
            // old amount.
            notes_total += NDC.VR_APLICADO;
            NDC.VR_APLICADO = rounded(0);
            const std::string number = NDC.N_NOTA.clip();
            if (!NDC.put()) {
                if (kind == OrdersAnnulmentKind::Annulment) {
                    fail("NDC " + file_error());
                    continue;
                }
                fail("ERROR AL ACTUALIZAR NOTA " + number);
                return;
            }
            const std::string note_key = NDC.NDCCNS.clip();
            // Recorded before the lines are blanked, because unlink_note_line can no longer
            // recognise them by invoice afterwards.
            released.insert(note_key);
            const std::string lines =
                "SELECT * FROM NDCH WHERE NDCH.NDCCNS = " + FNSQLFMT(note_key);
            // Takes in all the note's lines, not just those applied by this order, in keeping with
            // the applied amount of zero set on the note as a whole.
            for (const rt::RecordSnapshot& line : rows(NDCH, lines, "NDCH ")) {
                NDCH.restore(line);
                reset_note_line();
                if (!NDCH.put()) {
                    fail(kind == OrdersAnnulmentKind::Annulment
                             ? "NDCH " + file_error()
                             : "ERROR AL ACTUALIZAR IMPUTACION " + NDCH.IMPUTACION.clip() +
                                   " DE NOTA " + number);
                    break;
                }
            }
        }
    }

    // The note line an imputation line applied, marked as no longer the order's. A line of
    // a note this call released has been blanked already and is not looked for again.
    bool unlink_note_line() {
        const std::string note_key = CIGH.NDCCNS.clip();
        NDCH.clear();
        NDCH.NDCCNS = note_key;
        NDCH.N_CUOTA = CIGH.N_NDCH;
        // Finding the row is not enough: it must still name the same invoice. A line blanked by
        // release_notes fails this test and is then excused through the released set; any other
        // mismatch is an error.
        const bool found = NDCH.get(NDCH.NDCHLLAVE) && NDCH.CNSFCT.clip() == CIGH.CNSFCT.clip();
        if (!found) {
            if (released.count(note_key) != 0) return true;
            fail(kind == OrdersAnnulmentKind::Annulment
                     ? "NDCH " + rt::clip(rt::error_text())
                     : "IMPUTACION " + CIGH.IMPUTACION.clip() + " DE NOTA NO ENCONTRADO");
            return false;
        }
        // A filler in place of the order's key, so that searches by this order no longer meet the
        // line.
        NDCH.CNSCIG = "XXX";
        NDCH.IND_FCT = "0";
        if (kind == OrdersAnnulmentKind::Reversal) NDCH.VR_APLICA = rounded(0);
        if (!NDCH.put()) {
            fail(kind == OrdersAnnulmentKind::Annulment ? "NDCH " + file_error()
                                                        : "ERROR AL ACTUALIZAR " + file_error());
            return false;
        }
        // The reversal also clears the amount on the note itself when the line carries IND_NDC
        // "1". Such a note may not have been among those release_notes went through.
        if (kind == OrdersAnnulmentKind::Reversal && NDCH.IND_NDC.clip() == "1") {
            NDC.clear();
            NDC.NDCCNS = note_key;
            if (!NDC.get(NDC.NDCLLAVE)) {
                fail("CONSECUTIVO " + note_key + " PARA NOTA NO ENCONTRADO");
                return false;
            }
            NDC.VR_APLICADO = rounded(0);
            if (!NDC.put()) {
                fail("ERROR AL ACTUALIZAR " + file_error());
                return false;
            }
        }
        return true;
    }

    // The order, its invoice lines and imputation lines given the state.
    void mark_order() {
        const std::string statement = "SELECT * FROM CIG WHERE CIG.CNSCIG = " + literal;
        // Works on the stored order and not on the caller's buffer. If no row answers,
        // orders_total stays at zero and nothing is given back.
        for (const rt::RecordSnapshot& order : rows(CIG, statement, "CIG ")) {
            CIG.restore(order);
            CIG.ESTADO = state;
            const std::string number = CIG.N_ORDEN.clip();
            if (!CIG.put()) {
                if (kind == OrdersAnnulmentKind::Annulment) {
                    fail("CIG " + file_error());
                    continue;
                }
                fail("ERROR AL ACTUALIZAR NRO DE ORDEN " + number);
                return;
            }
            // Counted after a successful put, so an order that could not be marked adds nothing to
            // the total.
            orders_total += CIG.VALOR;
            for (const rt::RecordSnapshot& item : rows(CIGD, invoice_lines(), "CIGD ")) {
                CIGD.restore(item);
                const std::string invoice = CIGD.CNSFCT.clip();
                // Marks all the order's rows for this invoice with one statement, leaving the CIGD
                // buffer as it was restored.
                const std::string mark = "UPDATE CIGD SET ESTADO = " + FNSQLFMT(state) + " WHERE " +
                                         "CIGD.CNSCIG = " + literal + " AND " +
                                         "CIGD.CNSFCT = " + FNSQLFMT(invoice);
                if (!WDUM.send_sql(mark)) {
                    if (kind == OrdersAnnulmentKind::Annulment) {
                        fail("CIGD " + file_error());
                        continue;
                    }
                    fail("ERROR AL ACTUALIZAR FACTURA " + CIGD.N_FACTURA.clip() +
                         " PARA NRO DE ORDEN " + number);
                    break;
                }
                bool lines_ok = true;
                for (const rt::RecordSnapshot& line : rows(CIGH, order_lines(invoice), "CIGH ")) {
                    CIGH.restore(line);
                    const std::string note = CIGH.NDCCNS.clip();
                    // A line that names its own invoice as its note stays as it is.
                    if (kind == OrdersAnnulmentKind::Reversal && note == CIGH.CNSFCT.clip())
                        continue;
                    // The call to unlink_note_line must stay ahead of the test on kind: both kinds
                    // need its effect, and swapping them would skip it for an annulment. Only a
                    // reversal abandons the invoice's remaining lines when it fails.
                    if (!note.empty() && !unlink_note_line() &&
                        kind == OrdersAnnulmentKind::Reversal) {
                        lines_ok = false;
                        break;
                    }
                }
                if (!lines_ok) continue;
                std::string lines_mark = "UPDATE CIGH SET ESTADO = " + FNSQLFMT(state) + " WHERE " +
                                         "CIGH.CNSCIG = " + literal + " AND " +
                                         "CIGH.CNSFCT = " + FNSQLFMT(invoice);
                // Matches the skip in the loop above, so lines that name their own invoice are not
                // touched by this statement.
                if (kind == OrdersAnnulmentKind::Reversal)
                    lines_mark += " AND CIGH.NDCCNS <> CIGH.CNSFCT";
                if (!WDUM.send_sql(lines_mark)) {
                    fail(kind == OrdersAnnulmentKind::Annulment
                             ? "CIGH " + file_error()
                             : "ERROR AL ACTUALIZAR IMPUTACION DE NRO DE "
                               "ORDEN " +
                                   number + " " + file_error());
                }
            }
            if (kind == OrdersAnnulmentKind::Reversal) {
                // A last sweep over the whole order, whatever the invoice: lines that name a note
                // and do not have the state yet receive it now, including those naming their own
                // invoice that were passed over above. The order's CIGN rows follow.
                run("UPDATE CIGH SET ESTADO = " + FNSQLFMT(state) + " WHERE " +
                        "CIGH.CNSCIG = " + literal + " AND " + "CIGH.NDCCNS <> " + FNSQLFMT("") +
                        " AND " + "CIGH.ESTADO <> " + FNSQLFMT(state),
                    "CIGH ");
                run("UPDATE CIGN SET ESTADO = " + FNSQLFMT(state) + " WHERE " +
                        "CIGN.CNSCIG = " + literal,
                    "CIGN ");
            }
        }
    }

    // What the annulled order paid given back to each of its invoices: the items' paid
    // amount less the order's line and its share of the notes, the invoice's paid amount and
    // value rebuilt, the order's withholding items removed, the cash fund unlinked.
    void give_back_annulled() {
        // Needs orders_total above zero, which the caller checks. Notes of 200 on an order of 1000
        // give 0.2, so a line of 500 also carries 100 of the notes, and an item with 600 paid
        // comes down to 0.
        const double ratio = notes_total / orders_total;
        for (const rt::RecordSnapshot& item : rows(CIGD, invoice_lines(), "Act_FCT ")) {
            CIGD.restore(item);
            const std::string invoice = CIGD.CNSFCT.clip();
            // Starts again at zero for each invoice, so the fund is lowered invoice by invoice.
            long long cash_amount = 0;
            double paid = 0;
            for (const rt::RecordSnapshot& line :
                 rows(CIGH, order_lines(invoice), "1 CIGH FCT_ ")) {
                CIGH.restore(line);
                // Lines that name a note are left out, since the notes' amount is already spread
                // over the other lines by the ratio.
                if (!CIGH.NDCCNS.clip().empty()) continue;
                const double share = CIGH.VALOR * ratio;
                // An item that cannot be read is passed over without an error, unlike in the
                // reversal, where it fails the call.
                if (!read_item()) continue;
                FCTI.CNSCIG = "";
                double left = rt::round_to(FCTI.ACUM_PAG - (CIGH.VALOR + share), 0.0001);
                // A remainder that rounds to zero whole units is taken as rounding residue: 0.3 or
                // -0.4 becomes 0, while 0.7 is kept.
                if (rt::round_to(left, 1) == 0) left = 0;
                FCTI.ACUM_PAG = left;
                if (!FCTI.put()) {
                    fail("1 CIGH FCT_ " + file_error());
                    continue;
                }
                // Sums what is still paid on the items named by this order's lines; that sum then
                // replaces the invoice's paid amount.
                paid += debit() ? FCTI.ACUM_PAG : -FCTI.ACUM_PAG;
            }
            if (!read_invoice(invoice)) continue;
            FCT.ACUM_PAG = paid;
            if (!FCT.put()) {
                fail("Act_FCT " + file_error());
                continue;
            }
            double value = 0;
            // This second pass includes the lines that name a note, because here the items' full
            // values are being added and not payments. Items with N_NOTA "R" are deleted and left
            // out of the value, unless the parameter keeps them.
            for (const rt::RecordSnapshot& line :
                 rows(CIGH, order_lines(invoice), "2 CIGH FCT_ ")) {
                CIGH.restore(line);
                if (!read_item()) continue;
                if (keep_withholdings || FCTI.N_NOTA.clip() != "R") {
                    value += debit() ? FCTI.VR_TOTAL : -FCTI.VR_TOTAL;
                } else if (!FCTI.remove()) {
                    fail("2 CIGH FCT_ " + file_error());
                }
            }
            if (!read_invoice(invoice)) continue;
            FCT.VR_FACTURA = value;
            FCT.VR_TOTAL = value;
            if (!FCT.put()) {
                fail("Act_FCT " + file_error());
                continue;
            }
            if (!cash_fund) continue;
            // One condition serves both the sum and the delete, so the links removed are the ones
            // whose amounts were added up.
            const std::string links = " FROM FAF WHERE FAF.CNSFACJ = " + std::to_string(cash_key) +
                                      " AND " + "FAF.CNSFCT = " + FNSQLFMT(invoice);
            for (const rt::RecordSnapshot& link : rows(FAF, "SELECT *" + links, "FAF ")) {
                FAF.restore(link);
                // The running sum is brought to a whole number after each link, so fractions do
                // not build up across links.
                cash_amount = rt::to_whole(static_cast<double>(cash_amount) + FAF.VALOR);
            }
            if (!run("DELETE" + links, "FAF ")) continue;
            // The fund's total changes after its links are gone and just for a positive sum. A
            // fund record that cannot be read is passed over.
            if (cash_amount > 0) {
                FACJ.clear();
                FACJ.CNSFACJ = static_cast<std::int32_t>(cash_key);
                if (FACJ.get(FACJ.FACJLLAVE)) {
                    FACJ.VR_TOTAL -= static_cast<double>(cash_amount);
                    if (!FACJ.put()) fail("FAF " + file_error());
                }
            }
        }
    }

    // What the reverted order paid given back: the items' paid amount less the order's
    // line (their bank movements zeroed), the invoice's paid amount less what the order
    // paid on it, its value rebuilt from the items that count, the withholding items removed.
    void give_back_reverted() {
        for (const rt::RecordSnapshot& item : rows(CIGD, invoice_lines(), "CIGD ")) {
            CIGD.restore(item);
            const std::string invoice = CIGD.CNSFCT.clip();
            const std::string number = CIGD.N_FACTURA.clip();
            const std::string missing_item = " DE LA FACTURA " + number + " NO ENCONTRADO";
            // Read once and used for both passes over the invoice. The empty label is harmless
            // because a reversal reports the statement instead.
            const std::vector<rt::RecordSnapshot> lines = rows(CIGH, order_lines(invoice), "");
            // A failed invoice does not stop the others from being tried; the raised flag already
            // ensures the rollback.
            if (!invoice_line_reverted(lines, missing_item, number)) continue;
        }
    }
    // CIGD must still hold the invoice's row, whose key and amounts are read from it here. The
    // first pass lowers the items' payments and the second rebuilds the invoice's value, with its
    // paid amount written between them. False means that the failure has already been reported.
    bool invoice_line_reverted(const std::vector<rt::RecordSnapshot>& lines,
                               const std::string& missing_item, const std::string& number) {
        const std::string invoice = CIGD.CNSFCT.clip();
        for (const rt::RecordSnapshot& line : lines) {
            CIGH.restore(line);
            if (!CIGH.NDCCNS.clip().empty()) continue;
            if (!read_item()) {
                fail("IMPUTACION " + CIGH.IMPUTACION.clip() + missing_item);
                return false;
            }
            const std::string movement = FCTI.CNSMBC.clip();
            // An item without a movement key has no bank movement to cancel. A key whose movement
            // cannot be found is an error, not something to skip.
            if (!movement.empty()) {
                MBC.clear();
                MBC.CNSMBC = movement;
                if (!MBC.get(MBC.MBCLLAVE0)) {
                    fail("ERROR MOVIMIENTO BANCARIO PARA CONSECUTIVO " + movement +
                         " NO ENCONTRADO");
                    return false;
                }
                MBC.VALOR = 0;
                if (!MBC.put()) {
                    fail("ERROR AL ACTUALIZAR MOVIMIENTO BANCARIO PARA CONSECUTIVO " + movement);
                    return false;
                }
            }
            // No share of the notes is taken off here, unlike in the annulment. The remainder has
            // the same tolerance: a payment of 500.2 less a line of 500 leaves 0.
            double left = FCTI.ACUM_PAG - CIGH.VALOR;
            if (rt::round_to(left, 1) == 0) left = 0;
            FCTI.ACUM_PAG = rounded(left);
            if (!FCTI.put()) {
                fail("ERROR AL ACTUALIZAR IMPUTACION " + CIGH.IMPUTACION.clip() +
                     " DE LA FACTURA " + number);
                return false;
            }
        }
        const std::string missing_invoice = "FACTURA " + number + " NO ENCONTRADA";
        if (!read_invoice(invoice)) {
            fail(missing_invoice);
            return false;
        }
        // SALDO_FCT is the amount taken off when it is positive, and VALOR otherwise. With 900
        // paid, SALDO_FCT 0 and VALOR 400, the invoice keeps 500.
        FCT.ACUM_PAG = rounded(FCT.ACUM_PAG - (CIGD.SALDO_FCT > 0 ? CIGD.SALDO_FCT : CIGD.VALOR));
        if (!FCT.put()) {
            fail("ERROR AL ACTUALIZAR " + missing_invoice);
            return false;
        }
        double value = 0;
        for (const rt::RecordSnapshot& line : lines) {
            CIGH.restore(line);
            if (!CIGH.NDCCNS.clip().empty()) continue;
            if (!read_item()) {
                fail("IMPUTACION " + CIGH.IMPUTACION.clip() + missing_item);
                return false;
            }
            if (keep_withholdings || FCTI.N_NOTA.clip() != "R") {
                // Adds items whose CXP_CXC is "1" and ignores the debit or credit side, where the
                // annulment signs each amount by it.
                if (FCTI.CXP_CXC.clip() == "1") value += FCTI.VR_TOTAL;
            } else if (!FCTI.remove()) {
                fail("ERROR AL ACTUALIZAR IMPUTACION " + CIGH.IMPUTACION.clip() +
                     " DE LA FACTURA " + number);
                return false;
            }
        }
        if (!read_invoice(invoice)) {
            fail(missing_invoice);
            return false;
        }
        FCT.VR_FACTURA = rounded(value);
        FCT.VR_TOTAL = rounded(value);
        if (!FCT.put()) {
            fail("ERROR AL ACTUALIZAR " + missing_invoice);
            return false;
        }
        return true;
    }

    // What stops the order before anything changes: already in the state, annulled before
    // (a second give-back would take the payment off twice), or posted in a closed period.
    // A posted order goes on, with a notice naming the voucher that stays in the books.
    enum class Check { Go, Done, Refused };
    Check check(std::vector<std::string>& notices) {
        // Opened here because the callers' own lists of tables do not include it.
        rt::OpenedHere cpc(CPC);
        CIG.clear();
        CIG.CNSCIG = key;
        // An order that cannot be read is let through; mark_order selects it again by the same
        // key.
        if (!CIG.get(CIG.CIGLLAVE0)) return Check::Go;
        const std::string number = CIG.N_ORDEN.clip().empty() ? key : CIG.N_ORDEN.clip();
        const std::string now = CIG.ESTADO.clip();
        const std::string act = kind == OrdersAnnulmentKind::Annulment ? "anula" : "revierte";
        // Tested before the "A" case, so annulling an annulled order ends as Done, with a notice
        // but no failure counted. For a reversal without a state, an order whose state is already
        // blank ends here too.
        if (now == state) {
            const std::string text = "La orden " + number + " ya está en el estado \"" + state +
                                     "\": no se " + act + " de nuevo.";
            trace_line("ORDEN " + number + " YA EN ESTADO \"" + state + "\"");
            notices.push_back(text);
            return Check::Done;
        }
        if (now == "A") {
            fail("ORDEN " + number + " ANULADA: NO SE REVIERTE");
            notices.push_back("La orden " + number + " está anulada: no se revierte.");
            return Check::Refused;
        }
        const std::string year = CIG.ANOCNT.clip(), month = CIG.MESCNT.clip();
        // Both year and month must be filled for the order to count as posted in a period. A
        // period that has no CPC row does not block.
        if (!year.empty() && !month.empty()) {
            CPC.clear();
            CPC.COMPANIA = CIG.COMPANIA.clip();
            CPC.ANO = year;
            CPC.MES = month;
            if (CPC.get(CPC.CPCLLAVE) && CPC.CERRADO == 1) {
                fail("ORDEN " + number + " EN PERIODO CONTABLE " + year + month +
                     " CERRADO: NO SE " + rt::upper(act));
                notices.push_back("La orden " + number + " está contabilizada en el periodo " +
                                  year + month + ", que está cerrado: no se " + act + ".");
                return Check::Refused;
            }
        }
        const std::string type = CIG.COMPROBANTE.clip(), voucher = CIG.DOCUMENTO.clip();
        if (!type.empty() || !voucher.empty()) {
            trace_line("ORDEN " + number + " CONTABILIZADA EN EL COMPROBANTE " + type + " " +
                       voucher + ": REVERSAR EL COMPROBANTE");
            notices.push_back("La orden " + number + " está contabilizada en el comprobante " +
                              type + " " + voucher + ": revérselo en la contabilidad.");
        }
        return Check::Go;
    }

    // The whole call as one unit under the order's lock; notices and boxes come after it.
    void unit(const std::function<void()>& steps) {
        std::vector<std::string> notices;
        {
            // The inner block ends the transaction before any message is shown, so the order's
            // lock is not held while a box waits for an answer.
            rt::Transaction tx;
            if (!tx.active() || !rt::thread_connection().lock_in_transaction("CIG " + key)) {
                fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
            } else {
                const Check c = check(notices);
                if (c == Check::Go) steps();
                // Done rolls back as well: nothing was changed, and the rollback just ends the
                // unit.
                if (failed || c != Check::Go) {
                    tx.rollback();
                } else if (!tx.commit()) {
                    fail("NO SE PUDO TERMINAR LA TRANSACCION " + rt::clip(rt::driver_message()));
                }
            }
        }
        const char* caption = kind == OrdersAnnulmentKind::Annulment ? "Anulación de orden de pago"
                                                                     : "Reversión de orden de pago";
        for (const std::string& text : notices) {
            office_notice(text);
            show_notice(text, caption, rt::Icon::Exclamation);
        }
        // On a web host the boxes are not shown, and the trace lines written by fail remain. A
        // reversal has no boxes, since fail fills them for annulments alone.
        if (!is_web_host()) {
            for (const std::string& text : boxes) rt::notice(text, caption, rt::Icon::Hand);
        }
    }
};

bool numeric_flag(const std::string& value) {
    return rt::to_number(value) != 0;
}

}  // namespace

// Answers nothing to the caller; the outcome is seen in notices, boxes and the trace. An empty
// fund key or "N" means that no cash fund is involved.
void O_ANULACIG(std::string_view order_key, std::string_view cash_fund_key) {
    OrderUndo u;
    u.kind = OrdersAnnulmentKind::Annulment;
    u.key = rt::clip(order_key);
    u.literal = FNSQLFMT(u.key);
    u.state = "A";
    u.keep_withholdings = numeric_flag(LEERVSV(
        "FCTI:NoBorrarRET", 0, "No Borrar Retenciones en Reversion de Ordenes", "Numerica", "0"));
    const std::string cash = rt::trim(cash_fund_key);
    if (!cash.empty() && rt::upper(cash) != "N") {
        // The fund's key is a whole number: anything else would change the statements.
        if (cash.size() > 9 || cash.find_first_not_of("0123456789") != std::string::npos) {
            // The fund is checked before the tables are opened and the transaction begins, so a
            // refusal has nothing to undo.
            u.fail("CAJA MENOR " + cash + " NO VALIDA");
            office_notice("La caja menor " + cash +
                          " no es válida: indique el número de la caja o N.");
            if (!is_web_host()) {
                rt::notice(u.boxes.front(), "Anulación de orden de pago", rt::Icon::Hand);
            }
            return;
        }
        u.cash_fund = true;
        u.cash_key = std::stol(cash);
    }
    rt::OpenedHere cig(CIG), cigd(CIGD), cigh(CIGH), fct(FCT), fcti(FCTI), wdum(WDUM), ndc(NDC),
        ndch(NDCH), facj(FACJ), faf(FAF);
    u.unit([&u] {
        u.release_notes();
        u.mark_order();
        // Keeps the give-back from dividing by zero when no order was marked or its value is zero.
        if (u.orders_total > 0) u.give_back_annulled();
    });
}

// Reverses the order now in the CIG buffer. The answer is 1 on failure and 0 otherwise, which
// includes both an order already in the state and a call that does not apply because TP_APLICACION
// is not "1".
std::uint8_t REVCIG(std::optional<std::string_view> state) {
    LEERVSV("SYS:MENU", 0, "Menu", "Numerica", "1");
    if (GLO.TP_APLICACION.clip() != "1") return 0;
    OrderUndo u;
    u.kind = OrdersAnnulmentKind::Reversal;
    u.key = CIG.CNSCIG.clip();
    if (u.key.empty()) {
        trace_line("CONSECUTIVO ORDEN NO DEFINIDO");
        rt::count_failure();
        return 1;
    }
    u.literal = FNSQLFMT(u.key);
    // An omitted state becomes an empty one, and that is what gets written to the order and its
    // lines.
    u.state = state ? rt::clip(*state) : std::string();
    u.keep_withholdings = numeric_flag(LEERVSV(
        "FCTI:NoBorrarRET", 0, "No Borrar Retenciones en Reversion de Ordenes", "Numerica", "0"));
    // This switch must be exactly 1, whereas the withholding one is on for any value other than 0.
    u.whole_units =
        rt::to_number(LEERVSV("CIG:RoundCIG", 0, "Redondear valor en Ordenes de Ingreso/Egreso",
                              "Numerica", "0")) == 1;
    // Taken before the work starts, because the steps reuse the CIG buffer for the rows they read.
    const rt::RecordSnapshot caller = CIG.snapshot();
    rt::OpenedHere cig(CIG), cigd(CIGD), cigh(CIGH), cign(CIGN), fct(FCT), fcti(FCTI), wdum(WDUM),
        ndc(NDC), ndch(NDCH), mbc(MBC);
    u.unit([&u] {
        u.release_notes();
        u.mark_order();
        if (u.orders_total > 0) u.give_back_reverted();
    });
    // The caller's order, as the table now holds it.
    CIG.restore(caller);
    CIG.CNSCIG = u.key;
    // If the order cannot be read again, the buffer goes back to the caller's earlier copy instead
    // of staying as the failed read left it.
    if (!CIG.get(CIG.CIGLLAVE0)) CIG.restore(caller);
    return u.failed ? 1 : 0;
}
