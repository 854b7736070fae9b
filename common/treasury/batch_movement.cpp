// The bank movement of a batch of payment records: one debit line per payroll or settlement
// payment on the account of salaries payable, the bank's counter line (or one per payroll
// line), the header on the company's paying account, the balances and the voucher. Payments
// of payment orders go through the order's own movement. One unit: a call that fails leaves
// the earlier movement, its balances, its voucher and the payments' marks as they were.
#include <cstdint>
#include <string>
#include <vector>

#include "common/notices.h"
#include "common/params.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "common/treasury/movement_frame.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/chqc.h"
#include "data/tables/chqt.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/dts.h"
#include "data/tables/fct.h"
#include "data/tables/fpf.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "data/tables/mcp.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

using treasury::frame::BankMovement;
using treasury::frame::four_digits;
using treasury::frame::up;

// What the batch procedures change in their common steps.
struct BatchSettings {
    // The older form: the batch's date on the header, no "%E" mark, one counter line always.
    bool older = false;
    // The movement of a payment order's item paid by the batch: the payments of the batch's
    // transaction number and route in any state, the header from the order.
    bool order_item = false;
};

struct BatchMovement : BankMovement {
    BatchSettings batch_settings;
    std::uint8_t posting_argument = 0;      // In:Cont: only traced
    std::string debit_account;              // LOC:CUENTADB
    std::string third;                      // LOC:TERCERO
    std::string kind = "T";                 // LOC:TIPOMBC
    std::vector<rt::RecordSnapshot> QMBCD;  // the payroll lines written, in order
    std::vector<rt::RecordSnapshot> payments;
    // The posting of the batch's earlier movement, kept so that a movement made again keeps
    // its voucher and disbursement number.
    std::string kept_type, kept_number, kept_disbursement;

    std::string batch_number() const { return rt::num_text(static_cast<long>(CHQC.CNSCHQC)); }
    void report(const std::string& text) {
        trace_line(text);
        rt::count_failure();
        error = 1;
    }

    // The call's unit, under the batch's lock: a second call for the batch waits and then
    // replaces what the first made. The period globals are the process's: touched only
    // under the lock.
    bool begin(rt::Transaction& unit) {
        if (!unit.active() || !rt::thread_connection().lock_in_transaction(
                                  "CHQC " + rt::num_text(static_cast<long>(CHQC.CNSCHQC)))) {
            report("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
            return false;
        }
        GLO.ANO = "";
        GLO.MES = "";
        return true;
    }
    // The authorisation check, then the unit kept, or undone whole when a step failed since
    // `failures_before` (the check's own failure alone undoes nothing).
    std::uint8_t end(rt::Transaction& unit, long failures_before) {
        const bool undo = rt::failure_count() != failures_before;
        authorisation_check();
        done(0);
        if (undo) {
            unit.rollback();
            error = 1;
        } else if (!unit.commit()) {
            report("NO SE PUDO CONFIRMAR LA TRANSACCION " + rt::clip(rt::driver_message()));
        }
        return error;
    }

    void batch_parameters() {
        debug =
            rt::to_number(LEERVSV("Crear_Mbc:Debug", 0, "Debug Crear_mbc", "Numerica", "0")) == 1;
        debit_account =
            rt::clip(LEERVSV("Demla:WicContCHQCtaDB", 0, "Cuenta debito para Contabilizacion ",
                             "Alnumerica", "250501"));
        // The period globals are left alone until the batch's lock is held: a second call
        // waiting for it must not blank the period of the one at work.
        error = 0;
        removed = 0;
        rounding =
            rt::to_number(LEERVSV("CIG:RoundCIG", 0, "Redondear valor en Ordenes de Ingreso/Egreso",
                                  "Numerica", "0")) == 1;
    }

    bool batch_lookup() {
        const std::int32_t n = CHQC.CNSCHQC;
        CHQC.clear();
        CHQC.CNSCHQC = n;
        number = "CHQC" + batch_number();
        if (!CHQC.get(CHQC.CHQCLLAVE0)) {
            report(" PAGO NO ENCONTRADO");
            return false;
        }
        order = batch_number();
        return true;
    }

    void keep_earlier_posting() {
        MBC.clear();
        MBC.CNSMBC = number;
        if (!MBC.get(MBC.MBCLLAVE0)) return;
        kept_type = MBC.COMPROBANTE.clip();
        kept_number = MBC.DOCUMENTO.clip();
        kept_disbursement = MBC.N_CBTE.clip();
    }

    // The batch's payments, read whole before any is worked on (a payment order's movement
    // reads payment records of its own).
    bool read_payments(const char* label, const char* stop_label) {
        payments.clear();
        const std::string statement =
            "SELECT * FROM CHQT WHERE CHQT.NROTRANS = " + FNSQLFMT(CHQC.NROTRANS.clip()) + " AND " +
            (batch_settings.order_item ? "CHQT.RUTA = " + FNSQLFMT(CHQC.RUTA.clip())
                                       : "CHQT.ESTADO = " + FNSQLFMT("2")) +
            " ORDER BY CHQT.CNSCHQT";
        show(label + statement);
        if (!CHQT.send_sql(statement)) {
            if (debug) trace_line(stop_label + statement);
            sql_failed(statement);
            return false;
        }
        while (CHQT.next()) payments.push_back(CHQT.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) {
            sql_failed(statement);
            return false;
        }
        return true;
    }

    // The payment form of a payment: the one substituted, else its own.
    static std::string payment_form() {
        return CHQT.FORMAPAGO_REAL.blank() ? CHQT.FORMAPAGO.clip() : CHQT.FORMAPAGO_REAL.clip();
    }

    void classify_payments() {
        if (!read_payments(" CHQT* ", "ERROR EN SENTENCIA SQL 1 =")) return;
        for (const rt::RecordSnapshot& row : payments) {
            CHQT.restore(row);
            const std::string form = payment_form();
            show("CHQT:CNSCHQT " + rt::num_text(static_cast<long>(CHQT.CNSCHQT)) + " CHQT:FUENTE " +
                 CHQT.FUENTE.clip() + " CHQT:FORMAPAGO_REAL " + form);
            FPF.clear();
            FPF.FORMAPAGO = form;
            if (!FPF.get(FPF.FPFLLAVE)) {
                office_notice("La forma de pago " + form + " del pago " +
                              rt::num_text(static_cast<long>(CHQT.CNSCHQT)) + " del lote " +
                              batch_number() +
                              " no está registrada: regístrela para hacer el movimiento "
                              "bancario.");
                fail("ERROR FORMA DE PAGO " + form + " NO DEFINIDA");
                return;
            }
            show(" valideBCT CHQT:TIPO_PAGO " + CHQT.TIPO_PAGO.clip() + " fpf:EgresoBco " +
                 FPF.EGRESOBCO.clip() + " fpf:Ind_credito " + FPF.IND_CREDITO.clip() +
                 " CHQT:FUENTE " + CHQT.FUENTE.clip() + " CHQT:FIPO_NOM " + CHQT.TIPO_NOM.clip());
            const bool receipt = up(CHQT.FUENTE.str()) == "F" && up(CHQT.TIPO_NOM.str()) != "P";
            classify_payment(receipt, CHQT.BANCO_G.clip(), CHQT.SUCURSAL_G.clip(),
                             CHQT.CTA_BCO_G.clip(),
                             CHQT.BANCO.clip() + CHQT.SUCURSAL.clip() + CHQT.CTA_BCO.clip());
        }
    }

    void payroll_line() {
        show("NOMINA LOC:CUENTADB " + debit_account + " ITEM# " + rt::num_text(line_counter));
        if (debit_account.empty()) return fail(" NO ENCONTRADA CUENTADB PARA NOMINA ");
        ++line_counter;
        MBCD.clear();
        MBCD.CNSMBC = number;
        MBCD.ITEM = four_digits(line_counter);
        MBCD.CONCEPTO = debit_account;
        MBCD.VALOR = CHQT.VALOR;
        MBCD.DB_CR = "DB";
        // The item's movement names the payment's period; the batch's the payment itself.
        MBCD.DOCUMENTO = batch_settings.order_item
                             ? rt::sub(CHQT.TIPO_NOM.clip() + CHQT.CLASE_NOM.clip() +
                                           CHQT.ANO.clip() + CHQT.MES.clip() + CHQT.PERIODO.clip(),
                                       1, 20)
                             : rt::num_text(static_cast<long>(CHQT.CNSCHQT));
        MBCD.IDTERCERO = CHQT.IDTERCERO.clip();
        MBCD.UBICACION = CHQT.UBICACION.clip();
        MBCD.AREA = CHQT.AREA.clip();
        MBCD.DPTO = CHQT.DPTO.clip();
        MBCD.SECCION = CHQT.SECCION.clip();
        MBCD.CCOSTO = CHQT.CCOSTO.clip();
        MBCD.PRODUCTO = CHQT.PRODUCTO.clip();
        MBCD.GRUPO = CHQT.GRUPO.clip();
        MBCD.SUBGRUPO = CHQT.SUBGRUPO.clip();
        MBCD.PROYECTO = CHQT.PROYECTO.clip();
        MBCD.SUCCIA = CHQT.SUC_CIA.clip();
        MBCD.TP_APLICACION = GLO.TP_APLICACION.clip();
        net += CHQT.VALOR;
        if (!MBCD.add()) {
            return fail("ERROR AL CREAR MIVIMIENTO BANCARIO (MBCD) " + rt::clip(rt::error_text()) +
                        (batch_settings.order_item ? " loc:cnsMBC " : " LOC:CNSCIG ") + number);
        }
        if (line_counter > highest) highest = line_counter;
        if (batch_settings.order_item) return;
        show(" ADD MBCD MBCD:CNSMBC " + number + " ITEM# " + rt::num_text(line_counter) +
             " MBCD:DB_CR " + MBCD.DB_CR.clip() + " MBCD:VALOR " + rt::num_text(MBCD.VALOR));
        QMBCD.push_back(MBCD.snapshot());
    }

    // A payment of a payment order: the order's own movement, from this payment record. The
    // payment being read is put back afterwards, for its mark.
    void order_payment() {
        const rt::RecordSnapshot payment = CHQT.snapshot();
        CIG.clear();
        CIG.CNSCIG = CHQT.CNSCIG.clip();
        if (!CIG.get(CIG.CIGLLAVE0)) fail("ERROR NO EXISTE CIG " + rt::clip(rt::error_text()));
        if (CIG.CLASE.clip() != "C") {
            DtoPostingGroup group;
            group.TABLACNS = rt::num_text(static_cast<long>(CHQT.CNSCHQT));
            CIG.CNSCIG = CHQT.CNSCIG.clip();
            error = CREAR_MBC1("1", 0, &group);
        }
        CHQT.restore(payment);
    }

    void items_and_lines() {
        QMBCD.clear();
        line_counter = 0;
        if (!read_payments(" FILTRO CHQT  ", "ERROR EN SENTENCIA SQL 2 =")) return;
        for (const rt::RecordSnapshot& row : payments) {
            CHQT.restore(row);
            if (CHQT.VALOR <= 0) continue;
            if (bank.empty()) bank = CHQT.BANCO_G.clip();
            if (branch.empty()) branch = CHQT.SUCURSAL_G.clip();
            if (account.empty()) account = CHQT.CTA_BCO_G.clip();
            const std::string source = up(CHQT.FUENTE.str());
            show(" TERCERO  " + CHQT.IDTERCERO.clip() + " FUENTE " + source + " VALOR " +
                 rt::num_text(CHQT.VALOR));
            if (source == "N" || source == "D") {
                payroll_line();
            } else if (source == "F") {
                order_payment();
            }
            if (CHQT.CNSMBC.blank()) CHQT.CNSMBC = number;
            if (!CHQT.put()) {
                fail("ERROR AL ACTUALIZAR (CHQT)");
                break;
            }
            show("MODIFICANDO CHQT CHQT:CNSCHQT " + rt::num_text(static_cast<long>(CHQT.CNSCHQT)) +
                 " FUENTE " + source + " CHQT:CNSMBC " + CHQT.CNSMBC.clip());
        }
        // The buffer keeps the payment read last, as later steps read it.
        if (!payments.empty()) CHQT.restore(payments.back());
    }

    // The bank line's third party, from the bank account's own.
    void bank_third_party() {
        show(" --TERCERO EMPLEADO " + std::string() + " CHQC:FUENTE " + CHQC.FUENTE.clip());
        if (BCT.CTA_BCO.blank()) return;
        const std::string stored = BCT.TERCERO.clip();
        const std::string upper = up(stored);
        if (upper == "%CCO%") {
            DTS.clear();
            DTS.INDICE = "Ccosto";
            DTS.CODIGO = CHQT.CCOSTO.clip();
            if (DTS.get(DTS.DTSLLAVE)) {
                third = DTS.NIT.clip();
            } else {
                trace_line(" NO ENCONTRO DTS PARA CENTRO COSTO " + CHQT.CCOSTO.clip());
            }
        } else if (upper == "%TERCERO%") {
            third = CHQT.IDTERCERO.clip();
        } else if (batch_settings.older) {
            third = stored;
        } else {
            const std::size_t at = stored.find("%E");
            const long position = at == std::string::npos ? 0 : static_cast<long>(at) + 1;
            show(" --LON# " + rt::num_text(position) + " BCT:TERCERO " + stored + " LOC:TIPOMBC " +
                 kind);
            if (at != std::string::npos) {
                third = stored.substr(0, at);
                kind = "I";
            } else {
                third = stored;
            }
            show(" --LON# " + rt::num_text(position) + " BCT:TERCERO " + stored + " LOC:TERCERO " +
                 third + " LOC:TIPOMBC " + kind);
        }
        show(" EMPLEADO  LOC:TERCERO " + third);
    }

    // One counter line per payroll line, each the payroll line's copy on the bank's account
    // with its side reversed.
    void individual_counter_lines() {
        long counter = highest;
        for (const rt::RecordSnapshot& copy : QMBCD) {
            ++counter;
            MBCD.restore(copy);
            MBCD.CONCEPTO = BCT.COD_CONTABLE.clip();
            MBCD.ITEM = four_digits(counter);
            MBCD.DB_CR = MBCD.DB_CR.clip() == "DB" ? "CR" : "DB";
            if (!MBCD.add()) {
                trace_line("ERROR AL CREAR MOVIMIENTO BANCARIO (MBCD) INDIVIDUAL_MBCD " +
                           rt::clip(rt::error_text()) + " " + rt::num_text(rt::error_code()) +
                           " MBCD");
                rt::count_failure();
                error = 1;
                return;
            }
            show(" --ADD MBCD ITEM " + MBCD.ITEM.clip() + " ITEM# " + rt::num_text(counter) +
                 " MBCD:CONCEPTO " + MBCD.CONCEPTO.clip() + "VALOR " + rt::num_text(MBCD.VALOR) +
                 " DB_CR " + MBCD.DB_CR.clip());
        }
    }

    void batch_bank_line() {
        show("Vr_BCO CHQC:VALOR " + rt::num_text(CHQC.VALOR) + " LOC:NETO " + rt::num_text(net) +
             " LOC:BANCO " + bank + " LOC:SUCURSAL " + branch + " LOC:CTA_BCO " + account);
        third.clear();
        if (net == 0) return;
        const std::string where = ", SUCURSAL " + branch + " Y CUENTA " + account;
        if (!bank_account_known(bank, branch, account)) {
            office_notice("La cuenta bancaria " + bank + "/" + branch + "/" + account +
                          " del lote " + batch_number() +
                          " no está registrada en la compañía: regístrela para hacer el "
                          "movimiento bancario.");
            return fail("ERROR AL CREAR MOVIMIENTO DE BANCOS, BANCO " + bank + where +
                        " NO DEFINIDA");
        }
        show(" BCT:COD_CONTABLE " + BCT.COD_CONTABLE.clip() + " BCT:BANCO " + BCT.BANCO.clip() +
             " BCT:SUCURSAL " + BCT.SUCURSAL.clip() + " BCT:CTA_BCO " + BCT.CTA_BCO.clip());
        if (BCT.COD_CONTABLE.blank()) {
            office_notice("La cuenta bancaria " + bank + "/" + branch + "/" + account +
                          " del lote " + batch_number() +
                          " no tiene cuenta contable: indíquela en la cuenta bancaria.");
            return fail(
                "ERROR AL CREAR MOVIMIENTO DE BANCOS, CUENTA CONTABLE NO DEFINIDA PARA BANCO " +
                bank + where);
        }
        bank_third_party();
        show(" --LOC:TIPOMBC " + kind + " RECORDS(QMBCD) " +
             rt::num_text(static_cast<long>(QMBCD.size())));
        if (!batch_settings.older && up(kind) == "I" && !QMBCD.empty()) {
            individual_counter_lines();
        } else {
            single_counter_line(batch_settings.older
                                    ? "ERROR AL CREAR MIVIMIENTO BANCARIO (MBCD) "
                                    : "ERROR AL CREAR MIVIMIENTO BANCARIO (MBCD) NORMAL_MBCD ");
        }
    }

    void batch_header() {
        MBC.clear();
        show(" Crea_MBC1 loc:adonde " + rt::num_text(destination) + " LOC:BANCO " + bank +
             " LOC:SUCURSAL " + branch + " LOC:CTA_BCO " + account);
        show(" loc:adonde " + rt::num_text(destination) + " glo:ciaUsr " + GLO.CIAUSR.clip() +
             " LOC:CNSCIG " + number);
        if (moves()) {
            MBC.BANCO = bank;
            MBC.SUCURSAL = branch;
            MBC.CTA_BCO = account;
            MBC.BANCOT = bank;
            MBC.SUCURSALT = branch;
            MBC.CTA_BCOT = account;
        }
        MBC.COMPANIA = GLO.CIAUSR.clip();
        MBC.CNSMBC = number;
        MBC.ANO = CHQC.ANO.clip();
        MBC.MES = CHQC.MES.clip();
        MBC.DIA = CHQC.DIA.clip();
        MBC.FECHA = batch_settings.older ? CHQC.FECHA : rt::today();
        MBC.N_CHEQUE = CHQT.N_CHEQUE.clip();
        MBC.BENEFICIARIO = third;
        MBC.CPTBCO = FPF.CPTBCO.clip();
        MBC.VALOR = amount(net);
        MBC.MONEDA = CHQC.MONEDA.clip();
        MBC.ESTADO_C = "1";
        show(" CHQC:CNSCHQC " + batch_number() + " CHQT:FUENTE " + CHQT.FUENTE.clip());
        MBC.DB_CR = "CR";
        MBC.TABLA = "CHQC";
        MBC.TABLACNS = batch_number();
        MBC.USUARIO = GLO.USUARIO.clip();
        MBC.GRUPOUS = GLO.GRUPO.clip();
        MBC.FORMAPAGO = FPF.FORMAPAGO.clip();
        MBC.TP_APLICACION = GLO.TP_APLICACION.clip();
        MBC.VR_GASTO = net;
        MBC.IND_TASA = "0";
        MBC.IND_BENEF = "0";
        MBC.ESTADO = "1";
        // A movement made again is posted again under the voucher it had.
        MBC.COMPROBANTE = kept_type;
        MBC.DOCUMENTO = kept_number;
        MBC.N_CBTE = kept_disbursement;
        if (!MBC.add()) {
            return fail("ERROR AL CREAR MIVIMIENTO BANCARIO (MBC) " + rt::clip(rt::error_text()));
        }
        // A line, a mark or the bank account failed: the call is undone as a whole.
        if (error != 0) return;
        show(" AGREGANDO MBC MBC:CNSMBC " + MBC.CNSMBC.clip() + " MBC:ANO " + MBC.ANO.clip() +
             " MBC:MES " + MBC.MES.clip() + " MBC:BANCO " + MBC.BANCO.clip() + " MBC:SUCURSAL " +
             MBC.SUCURSAL.clip() + " MBC:CTA_BCO " + MBC.CTA_BCO.clip() + " MBC:VALOR " +
             rt::num_text(MBC.VALOR) + " MBC:DB_CR " + MBC.DB_CR.clip() + " MBC:TABLA " +
             MBC.TABLA.clip() + " MBC:TABLACNS " + MBC.TABLACNS.clip());
        balances();
        if (error != 0) return;
        const std::string mode =
            rt::clip(LEERVSV("CIG:NRO_EGRESO" + MBC.FORMAPAGO.clip(), 0,
                             "Forma de generar nro egreso por Forma Pago", "Numerica", "0"));
        // A movement made again carries its disbursement number on its lines, as the posting
        // wrote it the first time.
        if (!kept_disbursement.empty()) {
            const std::string lines = "UPDATE MBCD SET DOCUMENTO = " + FNSQLFMT(kept_disbursement) +
                                      " WHERE MBCD.CNSMBC = " + FNSQLFMT(number);
            if (!WDUM.send_sql(lines)) return sql_failed(lines);
        }
        // A refused posting is counted and undoes the call: the earlier voucher and numbers stay.
        CONT_MBC(rt::sub(mode, 1, 1));
        voucher_check();
    }

    void voucher_check() {
        rt::OpenedHere mcp(MCP);
        MCP.clear();
        MCP.COMPANIA = GLO.CIAUSR.clip();
        MCP.MCPCNS = number;
        if (!MCP.get(MCP.MCPLLAVE)) fail("ERROR NO ENCONTRAR MOVIMEINTO CONTABLE ");
    }

    std::uint8_t run_batch() {
        batch_parameters();
        rt::Transaction unit;
        if (!begin(unit)) return 1;
        if (!batch_lookup()) return done(1);
        const long failures_before = rt::failure_count();
        keep_earlier_posting();
        remove_earlier();
        show(" CIG:CNSCIG " + CIG.CNSCIG.clip() + " CIG:IND_MANUAL " + CIG.IND_MANUAL.clip());
        show(" CHQC:CNSCHQC " + order + " In:Cont " +
             rt::num_text(static_cast<int>(posting_argument)) + " LOC:NRO_MBC " +
             rt::num_text(removed));
        // A removal that failed leaves the old movement or its balances: nothing is made.
        if (error != 0) return done(1);
        made = 0;
        net = 0;
        kind = "T";
        highest = 0;
        classify_payments();
        if (error == 0) {
            items_and_lines();
            if (up(CHQT.FUENTE.str()) == "N" || up(CHQT.FUENTE.str()) == "D") {
                batch_bank_line();
                batch_header();
            }
        }
        return end(unit, failures_before);
    }
};

// The movement of one item of a payment order (the CIG and CIGD buffers) paid by a batch:
// the batch's payroll lines, the bank line for their sum, the header from the order, the
// item linked, and the order posted when asked.
struct ItemMovement : BatchMovement {
    // The movement the item pointed to before: a call made again replaces it.
    void remove_items_movement(const std::string& earlier) {
        if (earlier.empty()) return;
        MBC.clear();
        MBC.CNSMBC = earlier;
        if (!MBC.get(MBC.MBCLLAVE0)) return;
        move_balances(3);
        const std::string literal = FNSQLFMT(earlier);
        for (const std::string& statement : {"DELETE FROM MBCD WHERE MBCD.CNSMBC = " + literal,
                                             "DELETE FROM MBC WHERE MBC.CNSMBC = " + literal}) {
            if (!WDUM.send_sql(statement)) return sql_failed(statement);
        }
        ++removed;
    }

    void item_lines() {
        line_counter = 0;
        const rt::RecordSnapshot item = CIGD.snapshot();
        if (!read_payments(" FILTRO CIGD  ", "")) return;
        for (const rt::RecordSnapshot& row : payments) {
            CHQT.restore(row);
            if (CHQT.VALOR <= 0) continue;
            if (bank.empty()) bank = CHQT.BANCO_G.clip();
            if (branch.empty()) branch = CHQT.SUCURSAL_G.clip();
            if (account.empty()) account = CHQT.CTA_BCO_G.clip();
            const std::string source = up(CHQT.FUENTE.str());
            if (source == "N" || source == "D") payroll_line();
            CIGD.restore(item);
            if (!link_item()) break;
        }
        if (!payments.empty()) CHQT.restore(payments.back());
    }

    std::uint8_t run_item() {
        batch_parameters();
        rt::Transaction unit;
        if (!begin(unit)) return 1;
        const std::int32_t n = CHQC.CNSCHQC;
        CHQC.clear();
        CHQC.CNSCHQC = n;
        if (!CHQC.get(CHQC.CHQCLLAVE0)) {
            report(" PAGO NO ENCONTRADO");
            return done(1);
        }
        const long failures_before = rt::failure_count();
        // The movement's number: the item's own, or a new one of the company, site and clock.
        const std::string earlier = CIGD.TABLACNS.clip();
        order = batch_number();
        remove_earlier();
        if (error == 0) remove_items_movement(earlier);
        show(" CIG:CNSCIG " + CIG.CNSCIG.clip() + " CIG:IND_MANUAL " + CIG.IND_MANUAL.clip());
        show(" CHQC:CNSCHQC " + order + " In:Cont " + rt::num_text(static_cast<int>(regenerate)) +
             " LOC:NRO_MBC " + rt::num_text(removed));
        if (error != 0) return done(1);
        made = 0;
        net = 0;
        highest = 0;
        number = earlier.empty() ? treasury::new_movement_number() : earlier;
        classify_payments();
        show("LOC:ERROR " + rt::num_text(static_cast<int>(error)));
        if (error == 0) {
            item_lines();
            bank_line();
            movement_header();
        }
        return end(unit, failures_before);
    }
};

std::uint8_t make_batch_movement(bool older, std::uint8_t posting) {
    rt::OpenedHere chqc(CHQC), chqt(CHQT), cig(CIG), mbc(MBC), mbcd(MBCD), bct(BCT), fpf(FPF),
        dts(DTS);
    BatchMovement m;
    m.batch_settings.older = older;
    m.posting_argument = posting;
    m.name = older ? "CREAR_MBC_CHQC_BAK21072014" : "CREAR_MBC_CHQC";
    return m.run_batch();
}

}  // namespace

std::uint8_t CREAR_MBC_CHQC(std::string_view, std::uint8_t posting) {
    return make_batch_movement(false, posting);
}

std::uint8_t CREAR_MBC_CHQC_BAK21072014(std::string_view, std::uint8_t posting) {
    return make_batch_movement(true, posting);
}

std::uint8_t CREAR_MBC_CHQTACT(std::string_view, std::uint8_t posting) {
    rt::OpenedHere chqc(CHQC), chqt(CHQT), cig(CIG), cigd(CIGD), cigh(CIGH), mbc(MBC), mbcd(MBCD),
        bct(BCT), fpf(FPF), fct(FCT), dts(DTS);
    ItemMovement m;
    m.batch_settings.order_item = true;
    m.settings.payments_account = true;
    m.regenerate = posting;
    m.name = "CREAR_MBC_CHQTACT";
    return m.run_item();
}
