// The bank-movement creation frame: the steps every procedure that makes a bank movement
// runs (parameters, the removal of earlier movements, the classification of the payments,
// the lines, the bank line, the header, the balances, the posting and the authorisation
// check), with what a procedure of the family changes in its settings. The procedures that
// differ in more than settings build on it and replace the steps they do differently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/notices.h"
#include "common/params.h"
#include "common/posting.h"
#include "common/rounding.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/chqc.h"
#include "data/tables/chqt.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/fct.h"
#include "data/tables/fpf.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/queue.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace treasury::frame {

inline std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// Zeros go in front up to four places: 7 gives "0007". A number of five digits comes back whole,
// so the text order of the items matches their number order only up to 9999.
inline std::string four_digits(long n) {
    std::string s = rt::num_text(n);
    while (s.size() < 4) s = "0" + s;
    return s;
}

// What a procedure of the family changes in the frame.
struct MovementSettings {
    // Messages begin "ERROR <name> " and end " LOC:ERROR " and the flag.
    bool named_messages = false;
    // The movement takes the order's own number; the payment form comes from the payment
    // record DTO.TABLACNS; the lines carry the item's MCPCNS; each line counts as made.
    bool payment_record = false;
    // The new movement is added to the bank balances and a regenerated order posted again.
    bool balances_and_posting = true;
    // The movement is dated by the current cheque batch when CHQC's buffer holds one.
    bool batch_date = false;
    // The header on the account of the batch's payments (LOC:BANCO, ...) without cheque.
    bool payments_account = false;
};

// One object makes the movement of one order. run() drives the steps, which hand their results on
// through these fields and through the global record buffers: CIG holds the order, CIGD the item,
// CIGH its line, FPF the payment form, BCT the bank account and MBC the movement. Because a later
// step reads what an earlier one left there, a change in the order of the steps, or a new read
// into one of those buffers, changes the movement.
struct BankMovement {
    // The settings, name, regenerate and dto, with the order's number in CIG.CNSCIG, must be
    // filled before run(), which does not set them. dto is read only for the payment record.
    MovementSettings settings;
    std::string name;  // for the named messages
    std::uint8_t regenerate = 0;
    DtoPostingGroup dto;

    // Set to 1 by fail() and by a refused move of the balances; posting() stores the result of
    // CONT_CIG here instead.
    std::uint8_t error = 0;
    long removed = 0;  // LOC:NRO_MBC
    long made = 0;     // what the authorisation check counts
    double net = 0;
    std::string bank, branch, account;
    long highest = 0, line_counter = 0;
    std::string number;  // LOC:CNSMBC
    long payment_class = 0, destination = 0, account_flag = 0;
    bool debug = false, rounding = false;
    std::string order;  // the order's clipped number

    void show(const std::string& text) const {
        if (debug) trace_line(text);
    }
    // A failure: its line (named and flagged when the settings say so), the flag set.
    void fail(const std::string& text) { fail(text, text); }
    // The named line shows the flag as it stood before this failure, since error is set last: a
    // first failure ends in "LOC:ERROR 0". Nothing is thrown, so a caller that has to stop must
    // return by itself.
    void fail(const std::string& plain, const std::string& named) {
        if (settings.named_messages) {
            trace_line(named + " LOC:ERROR " + rt::num_text(static_cast<int>(error)));
        } else {
            trace_line(plain);
        }
        rt::count_failure();
        error = 1;
    }
    std::string prefixed(const std::string& text) const { return "ERROR " + name + " " + text; }
    void sql_failed(const std::string& statement) {
        fail("ERROR EN SENTENCIA SQL " + rt::clip(statement),
             prefixed("ERROR EN SENTENCIA SQL " + rt::clip(statement)));
    }
    // The second argument of round_to is the step, so 1 gives whole units: 1234.56 becomes 1235
    // with rounding on and stays 1234.56 with it off.
    double amount(double v) const { return rounding ? rt::round_to(v, 1) : v; }

    // ---- Parameters ------------------------------------------------------------------
    void parameters() {
        debug =
            rt::to_number(LEERVSV("Crear_Mbc:Debug", 0, "Debug Crear_mbc", "Numerica", "0")) == 1;
        if (debug && settings.payment_record) {
            trace_line(std::string(22, ' '));
            trace_line("----INICIA Crear_MBC1 ");
        }
        rounding =
            rt::to_number(LEERVSV("CIG:RoundCIG", 0, "Redondear valor en Ordenes de Ingreso/Egreso",
                                  "Numerica", "0")) == 1;
        // The period globals start empty, and move_balances() fills them for each movement; done()
        // empties them again, so that no period stays behind after the run.
        GLO.ANO = "";
        GLO.MES = "";
        error = 0;
        removed = 0;
    }

    // ---- Order lookup ----------------------------------------------------------------
    bool order_lookup() {
        // The number is copied out first, because clear() wipes the buffer that holds it; the
        // search then runs on the key alone.
        order = CIG.CNSCIG.clip();
        CIG.clear();
        CIG.CNSCIG = order;
        if (!CIG.get(CIG.CIGLLAVE0)) {
            office_notice("La orden de pago " + order +
                          " no existe: no se hizo su movimiento bancario.");
            fail("ORDEN NO ENCONTRADA PARA GENERAR MOVIMIENTO A BANCOS",
                 prefixed("ORDEN NO ENCONTRADA PARA GENERAR MOVIMIENTO A BANCOS"));
            return false;
        }
        // With the number set here, items_and_lines() finds it filled and asks for no new one,
        // though an item's own TABLACNS still takes its place.
        if (settings.payment_record) number = order;
        return true;
    }

    // The payment record named by DTO.TABLACNS.
    bool payment_record() {
        CHQT.clear();
        CHQT.CNSCHQT = static_cast<std::int32_t>(rt::to_long(dto.TABLACNS.clip()));
        if (CHQT.get(CHQT.CHQTLLAVE)) return true;
        // The buffer is emptied after a miss, so that no payment form can be picked up from it as
        // if the record had been found.
        CHQT.clear();
        fail("ERROR " + name + " REGISTRO CHQT NO ENCONTRADO " + dto.TABLACNS.clip());
        return false;
    }

    // ---- Removal of earlier movements ------------------------------------------------
    // One unit: a refusal leaves the earlier movements and their balances as they were.
    void remove_earlier() {
        rt::Transaction unit;
        // Without an active transaction nothing is touched, as a removal broken off halfway could
        // not be undone.
        if (!unit.active()) {
            return fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::driver_message(),
                        prefixed("NO SE PUDO INICIAR LA TRANSACCION " + rt::driver_message()));
        }
        // The flag is set aside so that removal() alone decides between commit and rollback. The
        // last line joins both values, so an earlier failure is not lost: 1 before and 0 now gives
        // 1.
        const std::uint8_t before = error;
        error = 0;
        removal();
        if (error == 0 && !unit.commit()) {
            fail("NO SE PUDO CONFIRMAR LA TRANSACCION " + rt::driver_message(),
                 prefixed("NO SE PUDO CONFIRMAR LA TRANSACCION " + rt::driver_message()));
        }
        // Reached both after a failure inside removal() and after a refused commit. The count goes
        // back to 0 because the movements rolled back still exist.
        if (error != 0) {
            unit.rollback();
            removed = 0;
        }
        error = static_cast<std::uint8_t>(error | before);
    }
    // The order of the steps matters: the balances need the values in the headers, and the delete
    // of the lines finds them through the headers, so the headers go last.
    void removal() {
        const std::string literal = FNSQLFMT(order);
        const std::string select = "SELECT * FROM MBC WHERE MBC.TABLACNS = " + literal;
        if (!MBC.send_sql(select)) return sql_failed(select);
        // Every row is copied before any balance moves, since restore() puts each one into the
        // same MBC buffer that this read fills.
        std::vector<rt::RecordSnapshot> earlier;
        while (MBC.next()) earlier.push_back(MBC.snapshot());
        // The loop also ends when a read breaks. Only "no record available" means that the whole
        // list was read; with part of it, movements would be deleted whose balances were never
        // taken back.
        if (rt::error_code() != rt::kNoRecordAvailable) return sql_failed(select);
        for (const rt::RecordSnapshot& row : earlier) {
            MBC.restore(row);
            // Action 3 takes the movement out of the balances of its period. A refusal sets the
            // flag but stops neither the loop nor the deletes; remove_earlier() then rolls
            // everything back.
            move_balances(3);
            ++removed;
        }
        const std::string lines =
            "DELETE FROM MBCD WHERE MBCD.CNSMBC IN(SELECT MBC.CNSMBC FROM MBC WHERE "
            "MBC.TABLACNS = " +
            literal + ")";
        if (!WDUM.send_sql(lines)) {
            return fail("ERROR EN SENTENCIA SQL " + rt::clip(lines),
                        prefixed("DELETE MBCD ERROR EN SENTENCIA SQL " + rt::clip(lines)));
        }
        const std::string headers = "DELETE FROM MBC WHERE MBC.TABLACNS = " + literal;
        if (!WDUM.send_sql(headers)) {
            fail("ERROR EN SENTENCIA SQL " + rt::clip(headers),
                 prefixed("DELTE MBC ERROR EN SENTENCIA SQL " + rt::clip(headers)));
        }
    }

    // ---- Regeneration guard ----------------------------------------------------------
    // False when a regeneration finds no earlier movement: nothing is made.
    bool regeneration_guard() {
        show(" CIG:CNSCIG " + order + " In:Cont " + rt::num_text(static_cast<int>(regenerate)) +
             " LOC:NRO_MBC " + rt::num_text(removed));
        // A regeneration replaces what was there. With regenerate 1 and removed 0, run() ends with
        // the flag still 0 and writes nothing; with regenerate 0 the order goes on even when
        // nothing was removed.
        if (regenerate == 1 && removed == 0) return false;
        made = 0;
        net = 0;
        highest = 0;
        // An empty number lets items_and_lines() choose between the item's own and a new one. With
        // a payment record the number is the order's and has to stay.
        if (!settings.payment_record) number.clear();
        return true;
    }

    // ---- Classification of items -----------------------------------------------------
    bool bank_account_known(const std::string& b, const std::string& s, const std::string& c) {
        // The bank, branch and account form the key together. The record found stays in BCT's
        // buffer, and single_counter_line() takes the accounting account from there.
        BCT.clear();
        BCT.BANCO = b;
        BCT.SUCURSAL = s;
        BCT.CTA_BCO = c;
        return BCT.get(BCT.BCTLLAVE);
    }
    // The class of one payment in the form in FPF's buffer (a receipt is class 3), where it
    // goes, and whether the paying account b/s/c is known.
    void classify_payment(bool receipt, const std::string& b, const std::string& s,
                          const std::string& c, const std::string& counterpart) {
        payment_class = 0;
        if (receipt) {
            payment_class = 3;
        } else {
            // The tests run in order and a later match replaces an earlier one, so the credit code
            // wins: "T" with "CO" gives first 2 and then 4, which makes no bank movement. Only a
            // form that matches nothing gets 9.
            const std::string kind = up(FPF.EGRESOBCO.str());
            if (kind == "T") payment_class = 2;
            if (kind == "C") payment_class = 1;
            if (kind == "O") payment_class = 5;
            const std::string credit = up(FPF.IND_CREDITO.str());
            if (credit == "CO") payment_class = 4;
            if (credit == "CH") payment_class = 1;
            if (payment_class == 0) payment_class = 9;
        }
        // An unknown account is only marked here; the refusal comes from bank_line(), on the
        // account it finally uses.
        account_flag = 0;
        std::string prefix;
        switch (payment_class) {
            case 1:
            case 2:
                destination = 1;
                if (!bank_account_known(b, s, c)) account_flag = 1;
                prefix = b + s + c + (payment_class == 1 ? "BCTH" : "BCTT");
                break;
            case 3: {
                // A receipt reaches the bank with "C" or "T", and with "O" only when INDCONSG is
                // "1". An "O" without it keeps destination 0, and any other code gets 9; moves()
                // turns both down.
                const std::string kind = FPF.EGRESOBCO.clip();
                destination = 0;
                if (kind == "C" || kind == "T") {
                    destination = 2;
                } else if (kind == "O") {
                    if (FPF.INDCONSG.clip() == "1") destination = 2;
                } else {
                    destination = 9;
                }
                if (destination == 2 && !bank_account_known(b, s, c)) account_flag = 1;
                prefix = counterpart + "BCTC";
                break;
            }
            case 4:
                destination = 4;
                prefix = "FCT";
                break;
            case 5:
                destination = 10;
                prefix = b + s + c + "BCTT";
                break;
            default:
                destination = 9;
                prefix = "FACJ";
        }
        show(std::string(settings.payment_record ? "--VERCVT# " : "VERCVT# ") +
             rt::num_text(payment_class) + " LOc:PREFIJOcns " + prefix + " adonde# " +
             rt::num_text(destination) + " erbct# " + rt::num_text(account_flag));
    }
    // Each item overwrites the class, the destination and FPF's record, so the later steps see
    // those of the last item read. An order without items keeps destination at its starting 0, and
    // no line or header is made.
    void classify() {
        if (settings.payment_record) show("INICIA Lee_CIG ");
        line_counter = 0;
        const std::string statement = "SELECT * FROM CIGD WHERE CIGD.CNSCIG = " + FNSQLFMT(order);
        show(" CIGD* " + statement);
        if (!CIGD.send_sql(statement)) return sql_failed(statement);
        while (CIGD.next()) {
            const std::string form =
                settings.payment_record ? CHQT.FORMAPAGO.clip() : CIGD.FORMAPAGO.clip();
            show("CIGD:CNSCIG " + CIGD.CNSCIG.clip() + " CIGD:CNSFCT " + CIGD.CNSFCT.clip() +
                 " CIGD:N_FACTURA " + CIGD.N_FACTURA.clip() + " CIGD:FORMAPAGO " +
                 CIGD.FORMAPAGO.clip() +
                 (settings.payment_record ? " CHQT:FORMAPAGO " + form : std::string()));
            FPF.clear();
            FPF.FORMAPAGO = form;
            // The first unregistered form ends the classification. run() then skips the lines and
            // the header but still reaches authorisation_check(), so the user gets its message as
            // well.
            if (!FPF.get(FPF.FPFLLAVE)) {
                office_notice("La forma de pago " + form + " de la orden " + CIG.N_ORDEN.clip() +
                              " no está registrada: regístrela para hacer el movimiento "
                              "bancario.");
                fail("ERROR FORMA DE PAGO " + form + " NO DEFINIDA",
                     prefixed("ERROR FORMA DE PAGO " + form + " NO DEFINIDA"));
                return;
            }
            show("CIG:CLASE " + CIG.CLASE.clip() + " fpf:EgresoBco " + FPF.EGRESOBCO.clip() +
                 " fpf:Ind_credito " + FPF.IND_CREDITO.clip());
            // Only class "P" is a payment; any other class, an empty one too, is treated as a
            // receipt. The account in the T columns serves only for the prefix in the trace.
            classify_payment(up(CIG.CLASE.str()) != "P", CIGD.BANCO.clip(), CIGD.SUCURSAL.clip(),
                             CIGD.CTA_BCO.clip(),
                             CIGD.BANCOT.clip() + CIGD.SUCURSALT.clip() + CIGD.CTA_BCOT.clip());
        }
        if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(statement);
    }
    // Destinations 1 and 10 come from payments and 2 from receipts. With 0, 4 or 9 neither lines
    // nor a header are written.
    bool moves() const { return destination == 1 || destination == 2 || destination == 10; }

    // ---- Items and lines -------------------------------------------------------------
    void line_from_order() {
        MBCD.clear();
        MBCD.CNSMBC = number;
        MBCD.ITEM = four_digits(line_counter);
        MBCD.CONCEPTO = CIGH.IMPUTACION.clip();
        // The value is the item's, from CIGD; the side, the concept and the cost columns come from
        // the line in CIGH.
        MBCD.VALOR = amount(CIGD.VALOR);
        // The side is turned round: a "DB" line of the order is written as "CR", and anything else
        // as "DB".
        MBCD.DB_CR = CIGH.DB_CR.clip() == "DB" ? "CR" : "DB";
        MBCD.DOCUMENTO = CIGD.N_FACTURA.clip();
        MBCD.IDTERCERO = CIG.IDTERCERO.clip();
        MBCD.UBICACION = CIGH.UBICACION.clip();
        MBCD.AREA = CIGH.AREA.clip();
        MBCD.DPTO = CIGH.DPTO.clip();
        // Each column from its own: the section from the line's section, the company's
        // branch from the line's branch.
        MBCD.SECCION = CIGH.SECCION.clip();
        MBCD.SUCCIA = CIGH.SUCURSAL.clip();
        MBCD.CCOSTO = CIGH.CCOSTO.clip();
        MBCD.PRODUCTO = CIGH.PRODUCTO.clip();
        MBCD.GRUPO = CIGH.GRUPO.clip();
        MBCD.SUBGRUPO = CIGH.SUBGRUPO.clip();
        MBCD.PROYECTO = CIGH.PROYECTO.clip();
        MBCD.TP_APLICACION = CIGH.TP_APLICACION.clip();
        MBCD.CXP_CXC = "";
        MBCD.BASE = CIGH.BASE;
        MBCD.TASA = CIGH.TASA;
        MBCD.CPTORETEN = CIGH.CPTORETEN.clip();
        if (settings.payment_record) MBCD.MCPCNS = CIGD.MCPCNS.clip();
        // This follows the side just written, not the order's: an item of 500 whose order line is
        // "DB" is written "CR" and makes net -500. The counter line then comes out as "DB" 500,
        // and the two sides even out.
        net += MBCD.DB_CR.clip() == "DB" ? CIGD.VALOR : -CIGD.VALOR;
        if (!MBCD.add()) {
            const std::string words = "ERROR AL CREAR MIVIMIENTO BANCARIO (MBCD) " +
                                      rt::clip(rt::error_text()) + " loc:cnsMBC " + number;
            return fail(words, prefixed(words));
        }
        if (settings.payment_record) ++made;
        if (line_counter > highest) highest = line_counter;
    }
    // The item in CIGD's buffer linked to the movement and written back. False when the
    // write was refused (a trace line and the flag).
    bool link_item() {
        // Only blank links are filled, so an item already tied to a movement keeps its tie. A
        // regeneration relies on this: the item still holds the old number, and the new movement
        // takes it again.
        if (CIGD.TABLA.blank()) CIGD.TABLA = "MBC";
        if (CIGD.TABLACNS.blank()) CIGD.TABLACNS = number;
        // The item has no key of its own: written back by its order and invoice.
        const std::string link = "UPDATE CIGD SET TABLA = " + FNSQLFMT(CIGD.TABLA.clip()) +
                                 ", TABLACNS = " + FNSQLFMT(CIGD.TABLACNS.clip()) +
                                 " WHERE CNSCIG = " + FNSQLFMT(CIGD.CNSCIG.clip()) +
                                 " AND CNSFCT = " + FNSQLFMT(CIGD.CNSFCT.clip());
        // Sent through WDUM because the loop in items_and_lines() is still reading CIGD. Items
        // that share both order and invoice are all updated at once.
        if (!WDUM.send_sql(link)) {
            fail("ERROR AL ACTUALIZAR (CIGD)", prefixed("ERROR AL ACTUALIZAR (CIGD) "));
            return false;
        }
        show("MODIFICANDO CIGD CIGD:CNSCIG " + CIGD.CNSCIG.clip() + " CIGD:N_FACTURA " +
             CIGD.N_FACTURA.clip() + " CIGD:TABLA " + CIGD.TABLA.clip() + " CIGD:TABLACNS " +
             CIGD.TABLACNS.clip());
        return true;
    }
    void items_and_lines() {
        const std::string statement = "SELECT * FROM CIGD WHERE CIGD.CNSCIG = " + FNSQLFMT(order);
        show(" FILTRO CIGD  " + statement);
        if (!CIGD.send_sql(statement)) return sql_failed(statement);
        while (CIGD.next()) {
            const std::string own = CIGD.TABLACNS.clip();
            show("CIGD:TABLACNS " + own);
            // The item's own number goes first, then the number already in use, and a new one is
            // asked for only when both are empty. Two items without a number thus share one
            // movement: the first gets the new number and the second finds it filled.
            if (!own.empty()) number = own;
            show("CIGD:TABLACNS " + own + " LOC:CNSMBC " + number);
            if (number.empty()) {
                number = treasury::new_movement_number();
                show("LOC:CNSMBC " + number);
            }
            // Bank, branch and account are each filled on their own with the first value found, so
            // a branch missing on the first item is taken from a later one.
            if (bank.empty()) bank = CIGD.BANCO.clip();
            if (branch.empty()) branch = CIGD.SUCURSAL.clip();
            if (account.empty()) account = CIGD.CTA_BCO.clip();
            const std::string lines =
                "SELECT * FROM CIGH WHERE CIGH.CNSCIG = " + FNSQLFMT(CIGD.CNSCIG.clip()) + " AND " +
                "CIGH.CNSFCT = " + FNSQLFMT(CIGD.CNSFCT.clip());
            show("FILTRADO CIGH " + lines);
            if (!CIGH.send_sql(lines)) {
                sql_failed(lines);
            } else {
                while (CIGH.next()) {
                    // Counted before the test and not restarted for the next item, so numbers do
                    // not repeat within the movement but can have gaps: if only the second of
                    // three lines qualifies, it is written as "0002" and the bank's line becomes
                    // "0003".
                    ++line_counter;
                    show("CIGH:CXP_CXC " + CIGH.CXP_CXC.clip());
                    if (CIGH.CXP_CXC.clip() == "1" && moves()) line_from_order();
                }
                if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(lines);
            }
            if (!link_item()) break;
        }
    }

    // The bank's one counter line for the net, after the highest line; `failure_head` begins
    // the message of a refused insert.
    void single_counter_line(const std::string& failure_head) {
        MBCD.clear();
        MBCD.CNSMBC = number;
        MBCD.ITEM = four_digits(highest + 1);
        MBCD.CONCEPTO = BCT.COD_CONTABLE.clip();
        // The value is stored without its sign, which the side carries instead: net 300 gives 300
        // "CR", and net -300 gives 300 "DB". Zero does not get here, as bank_line() returns
        // before.
        MBCD.VALOR = amount(net < 0 ? -net : net);
        MBCD.DB_CR = net > 0 ? "CR" : "DB";
        MBCD.TP_APLICACION = GLO.TP_APLICACION.clip();
        MBCD.CXP_CXC = "1";
        if (!MBCD.add()) {
            const std::string words = failure_head + rt::clip(rt::error_text());
            return fail(words, prefixed(words));
        }
        if (settings.payment_record) ++made;
        show(" CREANDO MBCD  MBCD:ITEM " + MBCD.ITEM.clip() + " MBCD:CONCEPTO " +
             MBCD.CONCEPTO.clip() + " MBCD:VALOR " + rt::num_text(MBCD.VALOR) +
             " MBCD:TP_APLICACION " + MBCD.TP_APLICACION.clip() + " MBCD:CXP_CXC " +
             MBCD.CXP_CXC.clip());
    }

    // ---- Bank line -------------------------------------------------------------------
    void bank_line() {
        show("Vr_BCO LOC:NETO " + rt::num_text(net) + " LOC:BANCO " + bank + " LOC:SUCURSAL " +
             branch + " LOC:CTA_BCO " + account);
        // There is nothing to offset: either no line was written or their sides cancel out. The
        // bank account is then not looked up either.
        if (net == 0) return;
        const std::string where = ", SUCURSAL " + branch + " Y CUENTA " + account;
        if (!bank_account_known(bank, branch, account)) {
            office_notice("La cuenta bancaria " + bank + "/" + branch + "/" + account +
                          " no está registrada en la compañía: regístrela para hacer el "
                          "movimiento bancario.");
            const std::string words =
                "ERROR AL CREAR MOVIMIENTO DE BANCOS, BANCO " + bank + where + " NO DEFINIDA";
            fail(words, "ERORR " + name + " " + words);
        }
        show(" BCT:COD_CONTABLE " + BCT.COD_CONTABLE.clip() + " BCT:BANCO " + BCT.BANCO.clip() +
             " BCT:SUCURSAL " + BCT.SUCURSAL.clip() + " BCT:CTA_BCO " + BCT.CTA_BCO.clip());
        // The accounting account becomes the concept of the bank line, so without it the line
        // cannot be written.
        if (BCT.COD_CONTABLE.blank()) {
            office_notice("La cuenta bancaria " + bank + "/" + branch + "/" + account +
                          " no tiene cuenta contable: indíquela en la cuenta bancaria.");
            const std::string words =
                "ERROR AL CREAR MOVIMIENTO DE BANCOS, CUENTA CONTABLE NO DEFINIDA PARA BANCO " +
                bank + where;
            return fail(words, prefixed(words));
        }
        single_counter_line("ERROR AL CREAR MIVIMIENTO BANCARIO (MBCD) ");
    }

    // ---- Movement header -------------------------------------------------------------
    void movement_header() {
        // CIGD and FPF are read below as the earlier loops left them, so a step put in between
        // must not load other records there.
        MBC.clear();
        show(" Crea_MBC1 loc:adonde " + rt::num_text(destination) + " cigd:banco " +
             CIGD.BANCO.clip() + " cigd:sucursal " + CIGD.SUCURSAL.clip() + " cigd:cta_bco " +
             CIGD.CTA_BCO.clip() + " cigd:BANCOT " + CIGD.BANCOT.clip() + " cigd:SUCURSALT " +
             CIGD.SUCURSALT.clip() + " cigd:CTA_BCOT " + CIGD.CTA_BCOT.clip());
        show(" loc:adonde " + rt::num_text(destination) + " glo:ciaUsr " + GLO.CIAUSR.clip() +
             " LOC:CNSMBC " + number + " CIG:FECHA " + rt::format_date(CIG.FECHA, "D6.") +
             " cigd:N_CHEQUE " + CIGD.N_CHEQUE.clip() + " CIG:idtercero " + CIG.IDTERCERO.clip() +
             " CIGD:CNSFCT " + CIGD.CNSFCT.clip());
        if (!moves()) return;
        MBC.BANCO = CIGD.BANCO.clip();
        MBC.SUCURSAL = CIGD.SUCURSAL.clip();
        MBC.CTA_BCO = CIGD.CTA_BCO.clip();
        MBC.BANCOT = CIGD.BANCOT.clip();
        MBC.SUCURSALT = CIGD.SUCURSALT.clip();
        MBC.CTA_BCOT = CIGD.CTA_BCOT.clip();
        if (settings.payments_account) {
            MBC.BANCO = bank;
            MBC.SUCURSAL = branch;
            MBC.CTA_BCO = account;
            MBC.BANCOT = bank;
            MBC.SUCURSALT = branch;
            MBC.CTA_BCOT = account;
        }
        MBC.COMPANIA = GLO.CIAUSR.clip();
        MBC.CNSMBC = number;
        // Year, month and day come from the order's date, also when the batch gives FECHA below,
        // and move_balances() picks the period from them: an order of 31 January in a batch of 2
        // February moves January's balances.
        MBC.ANO = rt::num_text(rt::year_of(CIG.FECHA));
        MBC.MES = treasury::month_text(rt::month_of(CIG.FECHA));
        MBC.DIA = treasury::month_text(rt::day_of(CIG.FECHA));
        MBC.FECHA = CIG.FECHA;
        // The cheque batch's date when one is current; the order's otherwise, so that the
        // movement is never left without a date.
        if (settings.batch_date && CHQC.CNSCHQC != 0) MBC.FECHA = CHQC.FECHA;
        MBC.N_CHEQUE = settings.payments_account ? std::string() : CIGD.N_CHEQUE.clip();
        MBC.BENEFICIARIO = CIG.IDTERCERO.clip();
        MBC.CPTBCO = FPF.CPTBCO.clip();
        MBC.DB_CR = CIG.CLASE.clip() == "P" ? "CR" : "DB";
        MBC.VALOR = amount(CIG.VALOR);
        FCT.clear();
        FCT.CNSFCT = CIGD.CNSFCT.clip();
        // An invoice that is not found leaves MONEDA empty, and the movement is still made.
        MBC.MONEDA = FCT.get(FCT.FCTLLAVE0) ? FCT.MONEDA.clip() : std::string();
        MBC.ESTADO_C = "1";
        const bool by_order = !CIG.CNSCIG.blank();
        MBC.TABLA = by_order ? "CIG" : "CIGD";
        // Either way this is the order's number, by which removal() finds the movement in a later
        // run.
        MBC.TABLACNS = by_order ? CIG.CNSCIG.clip() : CIGD.CNSCIG.clip();
        MBC.USUARIO = GLO.USUARIO.clip();
        MBC.GRUPOUS = GLO.GRUPO.clip();
        MBC.FORMAPAGO = FPF.FORMAPAGO.clip();
        MBC.N_CBTE = CIG.N_CBTE.clip();
        MBC.ANOCNT = CIG.ANOCNT.clip();
        MBC.MESCNT = CIG.MESCNT.clip();
        MBC.MCPCNS = CIG.CNSCIG.clip();
        MBC.COMPROBANTE = CIG.COMPROBANTE.clip();
        MBC.DOCUMENTO = CIG.DOCUMENTO.clip();
        MBC.TP_APLICACION = GLO.TP_APLICACION.clip();
        MBC.VR_GASTO = CIG.VALOR;
        MBC.IND_TASA = "0";
        const bool beneficiary = CIG.IND_BENEF.clip() == "1";
        MBC.IND_BENEF = beneficiary ? "1" : "0";
        MBC.NOM_BENEFICIARIO = beneficiary ? CIG.NOM_BENEFICIARIO.clip() : std::string();
        MBC.ESTADO = CIG.IND_ESTADO.clip() == "1" ? "1" : "";
        show(" CIG:CNSCIG " + CIGD.CNSCIG.clip() + " CIGD:N_FACTURA " + CIGD.N_FACTURA.clip() +
             " CIGD:TABLA " + CIGD.TABLA.clip() + " CIGD:TABLACNS " + CIGD.TABLACNS.clip());
        // Tested before the insert, so that the order does not get a second header.
        if (by_order && existing_movement()) return;
        if (!MBC.add()) {
            const std::string words =
                "ERROR AL CREAR MIVIMIENTO BANCARIO (MBC) " + rt::clip(rt::error_text());
            return fail(words, prefixed(words));
        }
        show(" AGREGANDO MBC MBC:CNSMBC " + MBC.CNSMBC.clip() + " MBC:ANO " + MBC.ANO.clip() +
             " MBC:MES " + MBC.MES.clip() + " MBC:BANCO " + MBC.BANCO.clip() + " MBC:SUCURSAL " +
             MBC.SUCURSAL.clip() + " MBC:CTA_BCO " + MBC.CTA_BCO.clip() + " MBC:VALOR " +
             rt::num_text(MBC.VALOR) + " MBC:DB_CR " + MBC.DB_CR.clip() + " MBC:TABLA " +
             MBC.TABLA.clip() + " MBC:TABLACNS " + MBC.TABLACNS.clip());
        if (!settings.balances_and_posting) return;
        balances();
        posting();
    }

    // ---- Existing movement -----------------------------------------------------------
    // True when the order already has its movement (then its value grows instead).
    bool existing_movement() {
        const std::string literal = FNSQLFMT(CIG.CNSCIG.clip());
        const std::string select =
            " SELECT 1 FROM MBC  WHERE TABLA=" + FNSQLFMT("CIG") + " AND TABLACNS = " + literal;
        bool exists = false;
        if (WDUM.send_sql(select)) {
            while (WDUM.next()) exists = rt::to_number(WDUM.C1.clip()) == 1;
        }
        if (!exists) return false;
        const std::string update = " UPDATE MBC SET VALOR = VALOR + " + FNSQLFMT(CIG.VALOR) +
                                   " WHERE TABLA = " + FNSQLFMT("CIG") +
                                   " AND TABLACNS = " + literal;
        if (!WDUM.send_sql(update)) {
            const std::string words =
                "ERROR AL ACTUALIZAR MIVIMIENTO BANCARIO (MBC) " + rt::clip(rt::error_text());
            fail(words, prefixed(words));
        }
        // True even when the update was refused: the movement exists, and a false would make the
        // caller insert another one.
        return true;
    }

    // ---- Balances --------------------------------------------------------------------
    // The movement in MBC's buffer added to (1) or taken out of (3) the bank balances of its
    // period; the flag set when they did not move.
    void move_balances(std::uint8_t action) {
        // The period is put in the globals because pct is given only the account, the value and
        // the side.
        GLO.ANO = MBC.ANO.clip();
        GLO.MES = MBC.MES.clip();
        PctBankGroup pct;
        pct.BANCO = MBC.BANCO.clip();
        pct.SUCURSAL = MBC.SUCURSAL.clip();
        pct.CTA_BCO = MBC.CTA_BCO.clip();
        pct.VALOR = MBC.VALOR;
        pct.TIPO = MBC.DB_CR.clip();
        const rt::Queue<BankAccountEntry> none;
        if (OCONTROLBCO(action, none, 0, pct) != 0) error = 1;
    }
    // The count rises even when the balances were refused, because the header is already written;
    // that failure is told by the flag, not by the authorisation check.
    void balances() {
        move_balances(1);
        ++made;
    }

    // ---- Posting ---------------------------------------------------------------------
    void posting() {
        // Only a regenerated order whose item already carries MCPCNS is posted again; a first
        // creation leaves here.
        if (regenerate != 1 || CIGD.MCPCNS.blank()) return;
        DtoPostingGroup group;
        group.GEN_EGRESO = static_cast<std::uint8_t>(rt::to_long(
            LEERVSV("CIG:NRO_EGRESO", 0, "Forma de generar nro egreso", "Numerica", "1")));
        group.EGRESO_BCO = static_cast<std::uint8_t>(rt::to_long(
            LEERVSV("MCH:Cbte_Bco", 0, "Contabilizar Egresos por Comporbante de Cuenta Bancaria",
                    "Numerica", "0")));
        group.DETALLE = static_cast<std::uint8_t>(rt::to_long(LEERVSV(
            "Mch:Detalle", 0, "Detalle de Contabilización por el Tercero", "Numerica", "0")));
        group.BANCO = CIGD.BANCO.clip();
        group.SUCURSAL = CIGD.SUCURSAL.clip();
        group.CTA_BCO = CIGD.CTA_BCO.clip();
        group.TABLACNS = CIGD.TABLACNS.clip();
        group.EGRESOBCO = FPF.EGRESOBCO.clip();
        rt::Queue<OrderEntry> orders;
        rt::Queue<QmchEntry> lines;
        orders.buffer.CNSCIG = CIGD.CNSCIG.clip();
        orders.add();
        error = CONT_CIG(orders, lines, group);
        if (error != 0) {
            const std::string what = CIG.CLASE.clip() == "P"
                                         ? "ERROR AL CONTABILIZAR EGRESO "
                                         : "ERROR AL CONTABILIZAR RECIBO DE CAJA ";
            trace_line(what + CIG.N_CBTE.clip());
            rt::count_failure();
        }
    }

    // ---- Authorisation check ---------------------------------------------------------
    void authorisation_check() {
        // An order whose items all go to destination 4, for example, writes no line and no header,
        // so made is still 0 and the run ends in failure.
        if (made != 0) return;
        office_notice("La orden " + CIG.N_ORDEN.clip() +
                      " no tiene ningún pago autorizado: autorice su pago para hacer el "
                      "movimiento bancario.");
        const std::string words = "AUTORIZACION DE ORDEN " + CIG.N_ORDEN.clip() + " NO REALIZADA";
        fail(words, prefixed(words));
    }

    // Every way out passes through done(), which empties the period globals. A lookup or a removal
    // that fails returns 1 before anything new is written; a regeneration with nothing to replace
    // returns the flag, still 0.
    std::uint8_t run() {
        parameters();
        if (settings.payment_record && !order_lookup_and_record()) return done(1);
        if (!settings.payment_record && !order_lookup()) return done(1);
        remove_earlier();
        show(settings.payment_record
                 ? " --CIG:CNSCIG " + order + " CIG:IND_MANUAL " + CIG.IND_MANUAL.clip()
                 : " CIG:CNSCIG " + order + " CIG:IND_MANUAL " + CIG.IND_MANUAL.clip());
        // A removal that failed leaves the old movement or its balances: nothing is made.
        if (error != 0) return done(1);
        if (!regeneration_guard()) return done(error);
        classify();
        show("LOC:ERROR " + rt::num_text(static_cast<int>(error)));
        // The order is fixed: the lines give the net, the highest number and the account, the bank
        // line uses them, and the header comes last because it starts the balances and the
        // posting.
        if (error == 0) {
            items_and_lines();
            bank_line();
            movement_header();
        }
        authorisation_check();
        return done(error);
    }
    bool order_lookup_and_record() { return order_lookup() && payment_record(); }
    std::uint8_t done(std::uint8_t result) {
        GLO.ANO = "";
        GLO.MES = "";
        return result;
    }
};

}  // namespace treasury::frame
