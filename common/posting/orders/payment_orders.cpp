// The posting of payment orders and receipts: one voucher that cancels the payables and notes
// the orders pay, records their withholdings and balances against the paying bank account,
// with the voucher, cheque and disbursement numbers, the marks on the orders and their bank
// movement. One unit: a refused posting leaves everything as it was.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/notices.h"
#include "common/params.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/chqt.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/cign.h"
#include "data/tables/cigt.h"
#include "data/tables/cue.h"
#include "data/tables/fcti.h"
#include "data/tables/fpf.h"
#include "data/tables/pro.h"
#include "data/tables/vcf.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/queue.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Codes are compared through this, so case and trailing blanks make no difference: "p " and "P"
// are the same class. Comparisons written without it, such as CXP_CXC == "1", are exact.
std::string up_payment_orders(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// What the two postings of payment orders change.
struct OrderSettings {
    // One order, paid by the payment record DTO.TABLACNS; its messages begin "CONT_CIG1 ";
    // the bank movement is made at the end.
    bool single = false;
};

// One accounting line of an order (CIGH), as read.
struct OrderLine {
    // Plain copies of the CIGH buffer, so a line stays usable after the cursor has moved on or the
    // table is closed. The bank line depends on that: it is built from the last line once all
    // orders are done.
    std::string CNSCIG, CNSFCT, IMPUTACION, DB_CR, NDCCNS, CXP_CXC, IND_RET, NDC_APL, N_FACTURA,
        CPTORETEN, NTZ;
    std::int16_t N_CUOTA = 0;
    double VALOR = 0, BASE = 0, TASA = 0;
    // UBICACION, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION, SUCURSAL, PROYECTO,
    // NIVEL, DIVISION, SUBDIVISION.
    std::array<std::string, 13> structure;
};

// Copies the row now in the CIGH buffer, so it has to be called after a successful next() and
// before the following one.
OrderLine line_of_order() {
    OrderLine l;
    l.CNSCIG = CIGH.CNSCIG.clip();
    l.CNSFCT = CIGH.CNSFCT.clip();
    l.IMPUTACION = CIGH.IMPUTACION.clip();
    l.DB_CR = CIGH.DB_CR.clip();
    l.NDCCNS = CIGH.NDCCNS.clip();
    l.CXP_CXC = CIGH.CXP_CXC.clip();
    l.IND_RET = CIGH.IND_RET.clip();
    l.NDC_APL = CIGH.NDC_APL.clip();
    l.N_FACTURA = CIGH.N_FACTURA.clip();
    l.CPTORETEN = CIGH.CPTORETEN.clip();
    l.NTZ = CIGH.NTZ.clip();
    l.N_CUOTA = CIGH.N_CUOTA;
    l.VALOR = CIGH.VALOR;
    l.BASE = CIGH.BASE;
    l.TASA = CIGH.TASA;
    // The position in this array is the only link to the target field. The sequence must match
    // kStructure and the item array in apply_notes; swapping two entries in one place puts, say, a
    // cost centre into the area column without any error.
    l.structure = {CIGH.UBICACION.clip(),  CIGH.CCOSTO.clip(),  CIGH.AREA.clip(),
                   CIGH.DPTO.clip(),       CIGH.GRUPO.clip(),   CIGH.SUBGRUPO.clip(),
                   CIGH.PRODUCTO.clip(),   CIGH.SECCION.clip(), CIGH.SUCURSAL.clip(),
                   CIGH.PROYECTO.clip(),   CIGH.NIVEL.clip(),   CIGH.DIVISION.clip(),
                   CIGH.SUBDIVISION.clip()};
    return l;
}

// A note of an order (CIGN) loaded for the posting.
struct OrderNote {
    std::string CNSCIG, CNSFCT, IMPUTACION, DB_CR, CLASENOTA;
    std::int16_t N_NDCH = 0;
    double VALOR = 0;
    // Set once the note has been counted or posted. An invoice can have several lines in one
    // order, and without the flag its notes would be applied again on each of them.
    bool used = false;
};

// Member pointers in the same sequence as OrderLine::structure; add_line copies value i to field
// i. A new dimension needs an entry here and in each array that feeds it.
rt::CString<21> MchRecord::*const kStructure[] = {
    &MchRecord::UBICACION,  &MchRecord::CCOSTO,   &MchRecord::AREA,     &MchRecord::DPTO,
    &MchRecord::GRUPO,      &MchRecord::SUBGRUPO, &MchRecord::PRODUCTO, &MchRecord::SECCION,
    &MchRecord::SUCURSAL,   &MchRecord::PROYECTO, &MchRecord::NIVEL,    &MchRecord::DIVISION,
    &MchRecord::SUBDIVISION};

// State of one run, used once and then dropped. run() locks the orders and calls build(), which
// prepares from one order, then numbers, posts and marks each order in turn and closes with the
// bank line; validation, writing and the commit follow. Most steps return nothing: they record a
// failure, and the callers test failed(). The table buffers of CIG, CIGD, CHQT and BCT are working
// state too, so the order of the calls matters.
struct OrderPosting {
    OrderSettings settings;
    DtoPostingGroup dto;
    PostingConventions c;
    std::vector<std::string> orders;

    // These last for the whole run, not for one order: the voucher number drawn for the first
    // order is found filled by the next ones and reused. The year and month come from the first
    // order read.
    std::string type, number, disbursement, cheque, year, month;
    std::string voucher_key;  // the order, or its global payment
    std::string bank, branch, account, ledger, bank_third;
    bool with_notes = false;
    bool debug = false;  // "Cont_cig:Debug"
    void show(const std::string& text) const {
        if (debug) trace_line(text);
    }
    std::vector<OrderNote> notes;
    // Besides the structure, the bank line takes the instalment, order and invoice keys from here.
    // It is set for each line read, including lines that are then skipped.
    OrderLine last;  // the last order line read: the bank line's structure

    bool failed() const { return c.ERROR != 0; }
    void fail(const std::string& text) { c.fail(text); }
    void sql_failed(const std::string& statement, bool with_driver = false) {
        fail("ERROR EN SENTENCIA SQL " + rt::clip(statement) +
             (with_driver ? " " + rt::clip(rt::driver_message()) : ""));
    }
    // Answers for the order now in the CIG buffer, so its result changes with each read_order.
    bool global() const { return !CIG.CNSCIGT.blank(); }

    // Leaves the order in the CIG buffer, where the numbering, line and mark steps expect it. A
    // missing order is recorded as a failure as well as returned, so a caller that merely moves on
    // to the next order still ends in a rollback.
    bool read_order(const std::string& order) {
        CIG.clear();
        CIG.CNSCIG = order;
        if (CIG.get(CIG.CIGLLAVE0)) return true;
        fail("ORDEN NO ENCONTRADA");
        return false;
    }

    // ---- Preparation: the order, its payment record, parameters, earlier voucher, bank --
    bool prepare(const std::string& order) {
        if (!read_order(order)) return false;
        if (settings.single) {
            // The payment record stays in the CHQT buffer after this; add_line takes the payment
            // form from it for a single posting.
            CHQT.clear();
            CHQT.CNSCHQT = static_cast<std::int32_t>(rt::to_long(dto.TABLACNS.clip()));
            if (!CHQT.get(CHQT.CHQTLLAVE)) {
                fail("REGISTRO CHQT NO ENCONTRADO " + dto.TABLACNS.clip());
                return false;
            }
        }
        VCF.clear();
        VCF.CLASE = CIG.CLASE.clip();
        if (!VCF.get(VCF.VCFLLAVE)) {
            fail("PARAMETROS DE COMPROMISOS NO ENCONTRADOS");
            return false;
        }
        // The type must be defined in the parameters even when the order already has a voucher
        // whose type replaces it just below.
        type = rt::sub(VCF.CBTE_FCT.clip(), 1, 16);
        if (type.empty()) {
            fail("COMPROBANTE NO DEFINIDO EN PARAMETROS");
            return false;
        }
        // Type and number are taken over separately. An order with a type but no number keeps the
        // type here and has a number drawn later; one with both is posted again under its old
        // voucher number.
        if (!CIG.COMPROBANTE.blank()) type = CIG.COMPROBANTE.clip();
        if (!CIG.DOCUMENTO.blank()) number = CIG.DOCUMENTO.clip();
        // The earlier voucher under the key this posting writes: a global payment's number.
        if (!c.take_back(global() ? CIG.CNSCIGT.clip() : CIG.CNSCIG.clip())) return false;
        // The paying account comes from the payment group, not from the order. The bank code is
        // cut to 4 characters before it is used as a key and in the messages.
        bank = rt::sub(dto.BANCO.clip(), 1, 4);
        branch = dto.SUCURSAL.clip();
        account = dto.CTA_BCO.clip();
        BCT.clear();
        BCT.BANCO = bank;
        BCT.SUCURSAL = branch;
        BCT.CTA_BCO = account;
        const std::string where = bank + ", SUCURSAL " + branch + " Y CUENTA " + account;
        if (!BCT.get(BCT.BCTLLAVE)) {
            office_notice("La cuenta bancaria " + bank + "/" + branch + "/" + account +
                          " no está registrada en la compañía: regístrela para contabilizar.");
            fail("BANCO " + where + " NO ENCONTRADO");
            return false;
        }
        ledger = rt::sub(BCT.COD_CONTABLE.clip(), 1, 20);
        bank_third = BCT.TERCERO.clip();
        if (!settings.single) {
            // For a group posting, the third party ends where "%E" begins: "900123%E01" gives
            // "900123". Text without the mark is kept whole, and a single posting uses the field
            // as stored.
            const std::size_t cut = bank_third.find("%E");
            if (cut != std::string::npos) bank_third = bank_third.substr(0, cut);
        }
        // The ledger account is required because the balancing line is posted to it, and add_line
        // compares each account with it to choose the third party and the reference.
        if (ledger.empty()) {
            office_notice("La cuenta bancaria " + bank + "/" + branch + "/" + account +
                          " no tiene cuenta contable: indíquela en la cuenta bancaria.");
            fail("BANCO " + where + " SIN CUENTA CONTABLE DEFINIDA");
            return false;
        }
        return true;
    }

    // ---- Voucher, cheque and disbursement numbers -----------------------------------------
    void voucher_number() {
        // A number already held is kept, whether it came from an earlier posting or from a
        // previous order of this run. That is how several orders share one number.
        if (!number.empty() || (!CIG.COMPROBANTE.blank() && !CIG.DOCUMENTO.blank())) return;
        // For payments of class P with EGRESO_BCO at 1, the voucher type of the bank account
        // replaces the one from the parameters. This has to happen before the draw, since the
        // number is drawn for the type, year and month.
        if (up_payment_orders(CIG.CLASE.str()) == "P" && dto.EGRESO_BCO == 1) {
            std::string bank_type;
            if (!c.bank_voucher_type(bank, branch, account, bank_type)) return;
            type = rt::sub(bank_type, 1, 16);
        }
        std::string drawn;
        if (c.next_voucher_number(type, year, month, drawn)) number = rt::clip(drawn);
    }

    // The next cheque or transfer number of the paying account: read and advanced in one
    // unit that holds the account, so two postings never draw one number.
    void draw_cheque(const std::string& column) {
        // The account is taken from the CIGD buffer, which build() fills with the paying bank,
        // branch and account before it asks for any number.
        const std::string where = " WHERE BCT.BANCO = " + FNSQLFMT(CIGD.BANCO.clip()) + " AND " +
                                  "BCT.SUCURSAL = " + FNSQLFMT(CIGD.SUCURSAL.clip()) + " AND " +
                                  "BCT.CTA_BCO = " + FNSQLFMT(CIGD.CTA_BCO.clip());
        // The lock comes before the read: taken afterwards, two runs could both have read the same
        // value. It is held by the transaction, so a second run waits until this one commits or
        // rolls back.
        if (!rt::thread_connection().lock_in_transaction("BCT " + CIGD.BANCO.clip() + " " +
                                                         CIGD.SUCURSAL.clip() + " " +
                                                         CIGD.CTA_BCO.clip())) {
            fail("ERROR NUMERO DE CHEQUE NO GENERADO " + rt::clip(rt::driver_message()));
            return;
        }
        const std::string read = "SELECT BCT." + column + " FROM BCT" + where;
        WDUM.clear();
        if (!WDUM.send_sql(read)) return sql_failed(read, true);
        long long next = -1;
        while (WDUM.next()) {
            // A blank counter is passed over, which leaves the cheque empty and leads to the
            // failure below instead of to a number made from nothing.
            if (WDUM.C1.blank()) continue;
            next = rt::to_long(WDUM.C1.clip());
            // The column holds the number to hand out now. With 457 stored, the cheque becomes
            // "00000457" and 458 is written back for the next draw.
            cheque = zero_filled(next, 8);
        }
        // This test works because cheque_number calls here only while the cheque is still empty;
        // an older value would hide a failed read.
        if (cheque.empty()) {
            fail("ERROR NUMERO DE CHEQUE NO GENERADO");
            return;
        }
        const std::string advance =
            "UPDATE BCT SET " + column + " = " + rt::num_text(next + 1) + where;
        if (!WDUM.send_sql(advance)) sql_failed(advance, true);
    }
    // The cheque an earlier posting gave the order's items, as stored now: an order posted
    // again by another run meanwhile keeps its cheque.
    static std::string stored_cheque(const std::string& order) {
        WDUM.clear();
        // Blank and empty cheques are filtered out, and a null one too, since a comparison with
        // null is not true in SQL. The sort by invoice makes the choice repeatable when the items
        // hold different cheques.
        if (!WDUM.send_sql("SELECT CIGD.N_CHEQUE FROM CIGD WHERE CIGD.CNSCIG = " + FNSQLFMT(order) +
                           " AND CIGD.N_CHEQUE <> ' ' AND CIGD.N_CHEQUE <> ''" +
                           " ORDER BY CIGD.CNSFCT")) {
            return {};
        }
        std::string found;
        // The first cheque wins, but the rows are read to the end, so no result is left pending on
        // WDUM, which the next statement reuses.
        while (WDUM.next()) {
            if (found.empty()) found = WDUM.C1.clip();
        }
        return found;
    }
    void cheque_number() {
        if (settings.single) {
            trace_line("CIGD:N_CHEQUE = " + CIGD.N_CHEQUE.clip() + " DTO:EGRESOBCO " +
                       dto.EGRESOBCO.clip());
        }
        // Orders of other classes, such as receipts, have no cheque drawn, and the cheque stays
        // empty in their lines and marks.
        if (up_payment_orders(CIG.CLASE.str()) != "P") return;
        // The sources in order of preference: the CIGD buffer, the cheque this run already holds,
        // the one stored on the order's items, and last a newly drawn number.
        if (!CIGD.N_CHEQUE.blank()) cheque = CIGD.N_CHEQUE.clip();
        if (cheque.empty()) cheque = stored_cheque(CIG.CNSCIG.clip());
        if (!cheque.empty()) return;
        const std::string kind = up_payment_orders(dto.EGRESOBCO.str());
        // Cheques and transfers count separately, each in its own column of the account. Any other
        // kind of payment leaves the number empty, which is not a failure.
        if (kind == "C") draw_cheque("CONSECUTIVO");
        if (kind == "T") draw_cheque("CONSECUTIVOT");
    }
    void disbursement_number() {
        // An order that has a disbursement number keeps it. This also serves global payments:
        // marking the first order writes N_CBTE to all orders of the payment, so the following
        // ones find it here when they are read.
        if (!CIG.N_CBTE.blank()) {
            disbursement = CIG.N_CBTE.clip();
            return;
        }
        // The type, voucher number and cheque are arguments of the draw, so this step has to come
        // after the other two numbering steps.
        disbursement = rt::clip(GEN_EGRESO(rt::num_text(static_cast<int>(dto.GEN_EGRESO)),
                                           CIG.CLASE.clip(), type, number, cheque));
        if (disbursement.empty()) fail("NRO DE EGRESO NO GENERADO");
    }

    // ---- Lines -------------------------------------------------------------------------
    // Adds (or, for a note line, merges) one voucher line of the order line `from`.
    void add_line(const OrderLine& from, const std::string& account_code, const std::string& side,
                  double value, std::string third, bool note_line, bool bank_line,
                  const std::array<std::string, 13>* structure = nullptr) {
        // The third party is settled in stages: the one given, or the order's own if blank; then
        // its NIT if it is registered in PRO, otherwise the code as it is. The bank's third party
        // may still replace it below.
        if (third.empty()) third = CIG.IDTERCERO.clip();
        PRO.clear();
        PRO.IDTERCERO = third;
        if (PRO.get(PRO.PROLLAVE)) third = PRO.NIT.clip();
        const std::string kind = up_payment_orders(dto.EGRESOBCO.str());
        if (bank_line && (kind == "I" || kind == "M")) {
            if (bank_third.empty()) {
                return fail("TERCERO NO DEFINIDO PARA BANCO " + bank + ", SUCURSAL " + branch +
                            " Y CUENTA " + account);
            }
            third = bank_third;
        }
        const std::string code = rt::sub(account_code, 1, 20);
        // This applies to any line on the bank's ledger account, not just the balancing one. The
        // third party is replaced when the chart of accounts marks the account with IND_APLICA "8"
        // and the bank has a third party; otherwise the one found above stays.
        if (code == ledger) {
            CUE.clear();
            CUE.COMPANIA = GLO.CIAUSR.clip();
            CUE.CUENTA = code;
            if (CUE.get(CUE.CUELLAVE) && CUE.IND_APLICA.clip() == "8" && !bank_third.empty()) {
                third = bank_third;
            }
        }
        QmchEntry e;
        // A caller can give its own structure in place of the line's; apply_notes does so for
        // notes posted to another account.
        const std::array<std::string, 13>& values = structure ? *structure : from.structure;
        for (std::size_t i = 0; i < values.size(); ++i) e.*kStructure[i] = values[i];
        e.COMPANIA = GLO.CIAUSR.clip();
        e.ANO = year;
        e.MES = month;
        // The voucher key is the order, or the global payment when there is one, so the lines of
        // orders paid together fall under one key. The order each line came from is kept in CNSCIG
        // below.
        e.MCPCNS = voucher_key;
        e.AUXILIAR = voucher_key;
        e.CNSTABLA = voucher_key;
        e.COMPROBANTE = type;
        e.FECHACTABLE = CIG.FECHA;
        e.CUENTA = code;
        e.IDTERCERO = third;
        e.CANTIDAD = 1;
        e.VALOR = value;
        e.TIPO = side;
        // The bank line is built from the last order line, so that line's base, rate and
        // withholding concept are cleared here. Otherwise the bank's amount would be reported as a
        // withholding.
        e.VALORBASE = bank_line ? 0 : from.BASE;
        e.PORCENTAJE = bank_line ? 0 : from.TASA;
        e.CPTORETEN = bank_line ? "" : from.CPTORETEN;
        e.REFERENCIA1 = disbursement;
        // A line on the bank's ledger account refers to the cheque, the others to their invoice.
        e.REFERENCIA2 = code == ledger ? cheque : from.N_FACTURA;
        e.BANCO_G = CIGD.BANCO.clip();
        e.SUCURSAL_G = CIGD.SUCURSAL.clip();
        e.CTA_BCO_G = CIGD.CTA_BCO.clip();
        e.N_CHEQUE = cheque;
        e.USUARIO = GLO.USUARIO.clip();
        e.FECHA_MDF_DATE = rt::today();
        e.FECHA_MDF_TIME = rt::clock_now();
        e.PROGRAMA = "Cont_CIG";
        e.DIA = zero_filled(rt::day_of(CIG.FECHA), 2);
        e.TABLA = global() ? "CIGT" : "CIG";
        e.N_CUOTA = from.N_CUOTA;
        e.IDMANUAL = "0";
        e.N_PRESTAMO = PostingConventions::period_text(year, month);
        if (!settings.single) {
            e.ANO_CAUS = year;
            e.MES_CAUS = month;
        }
        e.CNSCIG = from.CNSCIG;
        e.CNSFCT = from.CNSFCT;
        e.INDICES = c.index_list(code);
        if (note_line) {
            // A note line merges into a line of the same order, invoice, account and indices.
            QmchEntry probe = e;
            const std::size_t before = c.QMCH.size();
            // A merged note needs neither a payment form nor a header: the line it joined went
            // through both when it was added.
            if (c.add_line(probe, true)) return;
            c.QMCH.resize(before);  // not merged: made below as a new line
        }
        // In a group posting the payment form is whatever the CIGD buffer holds; build() sets just
        // the bank, branch and account there.
        const std::string form = settings.single ? CHQT.FORMAPAGO.clip() : CIGD.FORMAPAGO.clip();
        FPF.clear();
        FPF.FORMAPAGO = form;
        if (!FPF.get(FPF.FPFLLAVE)) {
            FPF.clear();
            office_notice("La forma de pago " + form +
                          " no está registrada: regístrela para contabilizar la orden.");
            return fail(" FORMA DE PAGO NO ENCONTRADA " + form);
        }
        e.DETALLE = FPF.DESCRIPCION.clip();
        // With DETALLE at 1 the text is the name of the order's third party, not of the line's,
        // and it is blank if that party is not registered. Reusing the PRO buffer does no harm
        // here, because the line's third party was copied out earlier.
        if (dto.DETALLE == 1) {
            PRO.clear();
            PRO.IDTERCERO = CIG.IDTERCERO.clip();
            e.DETALLE = PRO.get(PRO.PROLLAVE) ? PRO.RAZON_SOCIAL.clip() : "";
        }
        c.add_line(e, false);
        header();
    }
    void header() {
        // One header per company and voucher key, made with the first line that needs it. It
        // therefore takes the date, disbursement and cheque of that moment, which is why the
        // numbers are settled before any line is added.
        for (const QmcpEntry& h : c.QMCP) {
            if (h.COMPANIA.clip() == GLO.CIAUSR.clip() && h.MCPCNS.clip() == voucher_key) return;
        }
        QmcpEntry h;
        h.COMPANIA = GLO.CIAUSR.clip();
        h.MCPCNS = voucher_key;
        h.COMPROBANTE = type;
        h.ANO = year;
        h.MES = month;
        h.FECHACTABLE = CIG.FECHA;
        h.REFERENCIA1 = disbursement;
        h.REFERENCIA2 = cheque;
        h.USUARIO = GLO.USUARIO.clip();
        h.FECHA_MDF_DATE = rt::today();
        h.FECHA_MDF_TIME = rt::clock_now();
        h.LOTE = "COMPROBANTES";
        h.DETALLE = "AUTOMATICO DE COMPROBANTES";
        h.GRUPOUS = GLO.GRUPO.clip();
        h.DIA = zero_filled(rt::day_of(CIG.FECHA), 2);
        c.QMCP.push_back(h);
    }

    // Notes are added to those of the orders before; apply_notes matches on the order key, so
    // notes of different orders do not mix.
    void load_notes(const std::string& order) {
        rt::OpenedHere cign(CIGN);
        const std::string statement = "SELECT * FROM CIGN WHERE CIGN.CNSCIG = " + FNSQLFMT(order);
        if (!CIGN.send_sql(statement)) return sql_failed(statement);
        while (CIGN.next()) {
            notes.push_back({CIGN.CNSCIG.clip(), CIGN.CNSFCT.clip(), CIGN.IMPUTACION.clip(),
                             CIGN.DB_CR.clip(), CIGN.CLASENOTA.clip(), CIGN.N_NDCH, CIGN.VALOR,
                             false});
        }
    }
    static std::string opposite(const std::string& side) {
        // Whatever is not "DB", a blank side included, gives "DB".
        return up_payment_orders(side) == "DB" ? "CR" : "DB";
    }

    // The notes of a payable line: on its own account they change its amount, on another
    // they make their own lines with the invoice item's structure.
    double apply_notes(const OrderLine& row) {
        // Returns what the notes add to the line's own amount. For a line of 1000 with a class C
        // note of 50 and another note of 20, both on the line's account, it returns -30 and the
        // line is posted for 970. Notes on other accounts are posted here and do not count in the
        // result.
        double added = 0;
        for (OrderNote& n : notes) {
            if (n.used || up_payment_orders(n.CNSCIG) != up_payment_orders(row.CNSCIG) ||
                up_payment_orders(n.CNSFCT) != up_payment_orders(row.CNSFCT))
                continue;
            if (up_payment_orders(n.IMPUTACION) == up_payment_orders(row.IMPUTACION)) {
                added += up_payment_orders(n.CLASENOTA) == "C" ? -n.VALOR : n.VALOR;
                n.used = true;
                continue;
            }
            rt::OpenedHere fcti(FCTI);
            FCTI.clear();
            FCTI.CNSFCT = n.CNSFCT;
            // The invoice item is found by the note's N_NDCH, used as the instalment number. If it
            // is missing the posting fails, but the loop goes on, so further missing items are
            // reported in the same run.
            FCTI.N_CUOTA = n.N_NDCH;
            if (!FCTI.get(FCTI.FCTILLAVE)) {
                fail("ERROR IMPUTACION DE FCTI PARA ITEM (QCIGN:CNSFCT) " + n.CNSFCT +
                     " N_CUOTA (QCIGN:N_NDCH) " + rt::num_text(n.N_NDCH) + " IMPUTACION " +
                     n.IMPUTACION + " NO ENCONTRADO");
                continue;
            }
            // Ten dimensions come from the invoice item; the last three, NIVEL, DIVISION and
            // SUBDIVISION, are taken from the order line.
            const std::array<std::string, 13> item = {
                FCTI.UBICACION.clip(), FCTI.CCOSTO.clip(),  FCTI.AREA.clip(),
                FCTI.DPTO.clip(),      FCTI.GRUPO.clip(),   FCTI.SUBGRUPO.clip(),
                FCTI.PRODUCTO.clip(),  FCTI.SECCION.clip(), FCTI.SUCURSAL.clip(),
                FCTI.PROYECTO.clip(),  row.structure[10],   row.structure[11],
                row.structure[12]};
            // Posted on the side opposite to the note's own, for its full value. The invoice
            // item's third party is used, and add_line falls back to the order's if that is blank.
            add_line(row, n.IMPUTACION, opposite(n.DB_CR), n.VALOR, FCTI.IDTERCERO.clip(), false,
                     false, &item);
            n.used = true;
        }
        return added;
    }

    void order_lines(const std::string& order) {
        rt::OpenedHere cigh(CIGH), pro(PRO), cue(CUE), fpf(FPF);
        const std::string statement = "SELECT * FROM CIGH WHERE CIGH.CNSCIG = " + FNSQLFMT(order);
        if (!CIGH.send_sql(statement)) return sql_failed(statement);
        // The rows are all read before the first is posted, so the lookups and nested statements
        // of add_line and apply_notes do not run in the middle of this cursor.
        std::vector<OrderLine> rows;
        while (CIGH.next()) rows.push_back(line_of_order());
        for (const OrderLine& row : rows) {
            last = row;
            const bool payable = row.CXP_CXC == "1";
            if (!settings.single) {
                // A group posting leaves out lines that name a note but are not marked in CXP_CXC,
                // and lines with NDC_APL "1". A single posting has no such filter.
                if (!row.NDCCNS.empty() && row.CXP_CXC.empty()) continue;
                if (row.NDC_APL == "1") continue;
            }
            // A payable is cancelled by posting it on the opposite side: an order line on "CR"
            // becomes a "DB" line.
            if (payable && row.NDCCNS.empty()) {
                const double notes_value = with_notes ? apply_notes(row) : 0;
                add_line(row, row.IMPUTACION, opposite(row.DB_CR), row.VALOR + notes_value, "",
                         false, false);
            } else if (payable) {
                // A payable line that names a note is first offered for merging into a line
                // already made, and gets a line of its own when none fits.
                add_line(row, row.IMPUTACION, opposite(row.DB_CR), row.VALOR, "", true, false);
            } else if (row.IND_RET == "1") {
                // Withholdings take their side from NTZ and are not reversed. A line that is
                // neither payable nor withholding produces nothing.
                add_line(row, row.IMPUTACION, row.NTZ, row.VALOR, "", false, false);
            }
        }
    }

    // ---- Marks on the orders and their bank movement ------------------------------------
    void mark_order() {
        const std::string key = FNSQLFMT(voucher_key);
        const bool paid_together = global();
        // Items of a global payment or of a class P order get state "2", all others "1".
        const std::string state =
            paid_together || up_payment_orders(CIG.CLASE.str()) == "P" ? "2" : "1";
        // For a global payment the key selects every order paid by it, so the first order's pass
        // already marks the rest, and later passes write over the same rows.
        const std::string order_statement =
            "UPDATE CIG SET ANOCNT = " + FNSQLFMT(year) + "," + "MESCNT = " + FNSQLFMT(month) +
            "," + "N_CBTE = " + FNSQLFMT(disbursement) + "," + "EST_CONTAB = " + FNSQLFMT("C") +
            "," + "IND_IMPRESO = " + FNSQLFMT("1") + "," + "COMPROBANTE = " + FNSQLFMT(type) + "," +
            "DOCUMENTO = " + FNSQLFMT(number) + " WHERE " +
            (paid_together ? "CIG.CNSCIGT = " : "CIG.CNSCIG = ") + key;
        // MCPCNS and NROASIENTO are set from the column CNSCIG, not from the key, so each item
        // keeps its own order even when a global payment is marked.
        const std::string items = "UPDATE CIGD SET ESTADO = " + FNSQLFMT(state) + "," +
                                  "N_CHEQUE = " + FNSQLFMT(cheque) + "," +
                                  "F_CHEQUE = " + FNSQLFMT(rt::sql_date_text(rt::today())) + "," +
                                  "MCPCNS = CNSCIG " + "," + "NROASIENTO = CNSCIG " + " WHERE " +
                                  (paid_together ? "CIGD.CNSCIGT = " : "CIGD.CNSCIG = ") + key;
        const std::string lines = std::string("UPDATE CIGH SET MCPCNS = CNSCIG  WHERE ") +
                                  (paid_together ? "CIGH.CNSCIGT = " : "CIGH.CNSCIG = ") + key;
        // The first refused statement ends the marking, and the global payment's own record is
        // then left alone; the rollback in run() undoes the marks already made.
        for (const std::string& statement : {order_statement, items, lines}) {
            if (!WDUM.send_sql(statement)) return sql_failed(statement);
        }
        if (!paid_together) return;
        rt::OpenedHere cigt(CIGT);
        CIGT.clear();
        CIGT.CNSCIGT = voucher_key;
        if (!CIGT.get(CIGT.CIGTLLAVE0)) return fail("PAGO GLOBAL NO ENCONTRADO");
        CIGT.ANOCNT = year;
        CIGT.MESCNT = month;
        CIGT.N_CBTE = disbursement;
        CIGT.COMPROBANTE = type;
        CIGT.DOCUMENTO = number;
        if (!CIGT.put()) fail("ERROR AL ACTUALIZAR COMPROBANTE Y DOCUMENTO (CIGT)");
    }
    void mark_movement() {
        // The movement is found by the payment group's TABLACNS. This runs for each order, so with
        // several orders MCPCNS ends up holding the last one.
        const std::string statement =
            "UPDATE MBC SET N_CHEQUE = " + FNSQLFMT(cheque) + "," +
            "N_CBTE = " + FNSQLFMT(disbursement) + "," + "MCPCNS = " + FNSQLFMT(CIG.CNSCIG.clip()) +
            "," + "ANOCNT = " + FNSQLFMT(year) + "," + "MESCNT = " + FNSQLFMT(month) + "," +
            "COMPROBANTE = " + FNSQLFMT(type) + "," + "DOCUMENTO = " + FNSQLFMT(number) + "," +
            "ESTADO = " + FNSQLFMT("1") + " WHERE " +
            "MBC.CNSMBC = " + FNSQLFMT(dto.TABLACNS.clip());
        if (!WDUM.send_sql(statement)) sql_failed(statement);
    }

    // ---- The bank line ------------------------------------------------------------------
    void bank_line() {
        // Sums the lines of all orders in the run. Payables of 1000 on debit and a withholding of
        // 40 on credit leave 960, posted as a credit to the bank; if the credits are larger, the
        // bank is debited with the positive difference.
        double debits = 0, credits = 0;
        for (const QmchEntry& e : c.QMCH)
            (up_payment_orders(e.TIPO.str()) == "DB" ? debits : credits) += e.VALOR;
        const double difference = debits - credits;
        add_line(last, ledger, difference >= 0 ? "CR" : "DB",
                 difference < 0 ? -difference : difference, CIG.IDTERCERO.clip(), false, true);
    }

    // ---- The whole posting --------------------------------------------------------------
    void build() {
        // An empty list becomes one blank key, because front() and back() below need an element;
        // the lookup of that key then decides the outcome.
        if (orders.empty()) orders.push_back("");
        // The payment record, voucher type, earlier number and bank are prepared from one order
        // for the whole run: the first in a single posting, the last in a group.
        const std::string first = settings.single ? orders.front() : orders.back();
        if (settings.single) orders.resize(1);
        if (!prepare(first)) return;
        for (const std::string& order : orders) {
            // The order is read again because prepare() left a different one in the buffer when
            // there are several. One that cannot be read is passed over, with its failure already
            // recorded.
            if (!read_order(order)) continue;
            // The first order's date fixes the period for all. A date of 5 March 2024 gives "2024"
            // and "03", and orders dated in another month are posted to that period too.
            if (year.empty()) {
                year = rt::num_text(static_cast<long>(rt::year_of(CIG.FECHA)));
                month = zero_filled(rt::month_of(CIG.FECHA), 2);
            }
            if (!c.check_period(year, month)) return;
            voucher_key = global() ? CIG.CNSCIGT.clip() : CIG.CNSCIG.clip();
            // The CIGD buffer serves as a parameter here: draw_cheque looks up the account in it
            // and add_line copies it into each line.
            CIGD.BANCO = bank;
            CIGD.SUCURSAL = branch;
            CIGD.CTA_BCO = account;
            // The sequence matters: each number feeds the next one, the lines and header copy all
            // three, and the marks store them.
            voucher_number();
            cheque_number();
            disbursement_number();
            if (with_notes) load_notes(CIG.CNSCIG.clip());
            order_lines(CIG.CNSCIG.clip());
            mark_order();
            mark_movement();
        }
        // Left until every order is in, since it balances the total of the voucher; after a
        // failure the sums would be incomplete.
        if (!failed()) bank_line();
    }

    std::uint8_t run(rt::Queue<OrderEntry>& given, DtoPostingGroup& group,
                     const std::function<void()>& written) {
        dto = group;
        c.form = PostingConventions::Form::PaymentOrder;
        c.sort_lines = true;
        if (settings.single) c.prefix = "CONT_CIG1 ";
        for (const OrderEntry& e : given.entries()) orders.push_back(e.CNSCIG.clip());
        if (!settings.single) {
            // Notes are applied when the parameter reads "S"; the default "N" leaves them out. A
            // single posting does not read it, so with_notes stays false there.
            with_notes = up_payment_orders(LEERVSV("CIG:ContNDCN", 0, "Contabiliza Notas en CIG",
                                                   "Alfanumerica", "N")) == "S";
        } else {
            debug = rt::to_number(
                        LEERVSV("Cont_cig:Debug", 0, "Debug Crear_mbc", "Numerica", "0")) != 0;
        }
        rt::OpenedHere cig(CIG), chqt(CHQT), vcf(VCF), bct(BCT), cigt(CIGT);
        // Stays 1 on every path except a successful commit.
        std::uint8_t result = 1;
        {
            rt::Transaction unit;
            if (!unit.active()) {
                fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
            } else {
                // One posting of an order at a time: a second waits and then reads what the
                // first wrote.
                std::vector<std::string> locked = orders;
                std::sort(locked.begin(), locked.end());
                for (const std::string& order : locked) {
                    if (!rt::thread_connection().lock_in_transaction("CIG " + order)) {
                        fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
                        break;
                    }
                }
                if (!failed()) build();
                show(std::string(48, ' '));
                show("----------------ValidarQMCH---------------------");
                show(" RECORDS(QMCH) " + rt::num_text(static_cast<long>(c.QMCH.size())));
                // Validation also runs after a failed build, so its findings are recorded along
                // with the earlier ones.
                const bool valid = c.validate();
                show("FINALIZA ValidarQMCH  ERRORR# " + std::string(valid ? "0" : "1") +
                     " LOC:ERROR " + rt::num_text(static_cast<int>(c.ERROR)) + " CONTINUA# 1");
                if (!failed()) {
                    show(" INICIA Crear_MCH RECORDS(QMCH) " +
                         rt::num_text(static_cast<long>(c.QMCH.size())) + " LOC:ERROR " +
                         rt::num_text(static_cast<int>(c.ERROR)));
                    // The callback hands the lines to the caller before the commit. The entry
                    // points therefore empty their queue again when the result is not 0.
                    if (c.write(type, number, disbursement)) written();
                }
                // Made inside the same transaction, so a movement that fails also takes back the
                // voucher and the marks.
                if (!failed() && settings.single) {
                    // The payment's bank movement, under the order's number.
                    if (CREAR_MBC1("1", 0, &dto) != 0) c.ERROR = 1;
                }
                if (failed()) {
                    unit.rollback();
                } else if (!unit.commit()) {
                    fail("CONTABILIZACION NO REALIZADA: " + rt::clip(rt::driver_message()));
                } else {
                    result = 0;
                }
            }
        }
        // The numbers go back to the caller whatever the outcome. After a result of 1 they may
        // hold values whose draw was rolled back, so they mean something only together with a 0.
        dto.N_CBTE = disbursement;
        dto.N_CHEQUE = cheque;
        group = dto;
        return result;
    }
};

}  // namespace

// Posts a group of orders. Gives 0 when committed, with the voucher lines in the queue, or 1 when
// undone, with the queue empty; its earlier content is dropped at the start.
std::uint8_t CONT_CIG(rt::Queue<OrderEntry>& orders, rt::Queue<QmchEntry>& lines,
                      DtoPostingGroup& group) {
    OrderPosting p;
    lines.free();
    const std::uint8_t result = p.run(orders, group, [&] {
        for (const QmchEntry& e : p.c.QMCH) {
            lines.buffer = e;
            lines.add();
        }
    });
    if (result != 0) lines.free();
    return result;
}

// Posts one order, the first in the queue; any others are ignored by the posting, though they are
// locked. The result is as for CONT_CIG, but the queue is of plain MchRecord, so what QmchEntry
// adds to that record is not passed on.
std::uint8_t CONT_CIG_1(rt::Queue<OrderEntry>& orders, rt::Queue<MchRecord>& lines,
                        DtoPostingGroup& group) {
    OrderPosting p;
    p.settings.single = true;
    const std::uint8_t result = p.run(orders, group, [&] {
        // The queue is cleared here, just before it is filled, and the failure branch below clears
        // it on the paths that never reach this callback.
        lines.free();
        for (const QmchEntry& e : p.c.QMCH) {
            lines.buffer = e;
            lines.add();
        }
    });
    if (result != 0) lines.free();
    return result;
}
