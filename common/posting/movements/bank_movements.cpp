// The posting of a bank movement (MBC, its lines MBCD) as one accounting voucher: the
// movement carries its whole double entry, so each detail line becomes a voucher line. One
// unit: a refused posting leaves the movement, its earlier voucher, its balances and its
// numbers as they were.
#include <string>
#include <vector>

#include "common/params.h"
#include "common/posting.h"
#include "common/posting/vouchers/conventions.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/cue.h"
#include "data/tables/fpf.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "data/tables/pro.h"
#include "data/tables/vbc.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

std::string amount_text(double v) {
    return rt::trim(rt::format_number(v, "@N21.2"));
}

struct MovementPosting {
    PostingConventions c;
    std::string mode;  // of the disbursement number
    std::string key, year, month, type, number, disbursement;
    std::string bank, branch, account, ledger, bank_third, form;
    bool posted_before = false;
    int selection = 0;
    long detail = 0;
    std::string adjust, other_type, adjust_by_form;

    void fail(const std::string& text) { c.fail(text); }
    bool failed() const { return c.ERROR != 0; }

    void read_parameters() {
        selection = static_cast<int>(rt::to_long(
            LEERVSV("MCH:Cbte_Bco", 0, "Contabilizar Egresos por Comporbante de Cuenta Bancaria",
                    "Numerica", "0")));
        LEERVSV("MCH:N_Cbte_Bco", 0, "Nro de Egreso igual Nro Cheque", "Numerica", "0");
        detail = rt::to_long(LEERVSV("Mch:Detalle", 0, "Detalle de Contabilización por el Tercero",
                                     "Numerica", "0"));
        adjust =
            rt::clip(LEERVSV("MCH:Cbte_Ajust", 0, "Contabilización por otro comprobante ajuste",
                             "Alfanumerica", ""));
        other_type = rt::clip(
            LEERVSV("MCH:Cbte_Bancario", 0, "Comprobante movimiento bancario", "Alfanumerica", ""));
        adjust_by_form =
            rt::clip(LEERVSV("MCH:Cbte_Ajust" + MBC.FORMAPAGO.clip(), 0,
                             "Contabilización por otro comprobante ajuste", "Alfanumerica", ""));
    }

    // The movement's period: its own, or the date's when the date falls in another month.
    void period() {
        year = MBC.ANO.clip();
        month = MBC.MES.clip();
        const std::string date_month = zero_filled(rt::month_of(MBC.FECHA), 2);
        if (date_month != month) {
            year = rt::num_text(static_cast<long>(rt::year_of(MBC.FECHA)));
            month = date_month;
        }
    }

    bool prepare() {
        MBC.clear();
        MBC.CNSMBC = key;
        if (!MBC.get(MBC.MBCLLAVE0)) {
            fail("MOVIMIENTO DE BANCOS NO ENCONTRADO");
            return false;
        }
        bank = MBC.BANCO.clip();
        branch = MBC.SUCURSAL.clip();
        account = MBC.CTA_BCO.clip();
        BCT.clear();
        BCT.BANCO = bank;
        BCT.SUCURSAL = branch;
        BCT.CTA_BCO = account;
        if (!BCT.get(BCT.BCTLLAVE)) {
            fail("CUENTA NO DEFINIDA PARA BANCO " + bank + ", SUCURSAL " + branch + " Y CUENTA " +
                 account);
        } else {
            ledger = rt::sub(BCT.COD_CONTABLE.clip(), 1, 20);
            // The bank's own third party; a mark "%E" after it is not part of the code.
            bank_third = BCT.TERCERO.clip();
            const std::size_t cut = bank_third.find("%E");
            if (cut != std::string::npos) bank_third = rt::clip(bank_third.substr(0, cut));
        }
        form = MBC.FORMAPAGO.clip();
        FPF.clear();
        FPF.FORMAPAGO = form;
        if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
        const std::string parameters = "SELECT *  FROM VBC ";
        bool found = false;
        if (VBC.send_sql(parameters)) {
            while (VBC.next()) {
                if (!found) type = VBC.COMPROBANTE.clip();
                found = true;
            }
        }
        if (!found) {
            fail("PARAMETROS DE BANCOS NO ENCONTRADOS");
            return false;
        }
        const std::string kind = rt::upper(FPF.EGRESOBCO.clip());
        if (kind == "T" || kind == "I") MBC.N_CHEQUE = "TRANSF";
        if (MBC.OTRO_MOV == 1) {
            if (other_type.empty()) {
                trace_line("NO DEFINICIO COMPROBANTE VARIABLE MCH:Cbte_Bancario ASIGNA GENERICO " +
                           type);
            } else {
                type = other_type;
            }
        }
        if (type.empty()) {
            fail("COMPROBANTE NO DEFINIDO EN PARAMETROS VBC " + type);
            return false;
        }
        return true;
    }

    void take_back() {
        if (!MBC.COMPROBANTE.blank()) type = MBC.COMPROBANTE.clip();
        if (!MBC.DOCUMENTO.blank()) number = MBC.DOCUMENTO.clip();
        if (!MBC.N_CBTE.blank()) disbursement = MBC.N_CBTE.clip();
        posted_before = !MBC.COMPROBANTE.blank() || !MBC.DOCUMENTO.blank() || !MBC.N_CBTE.blank();
        c.take_back(key);
    }

    void lines() {
        const std::string literal = FNSQLFMT(key);
        const std::string totals =
            "SELECT SUM(MBCD.VALOR),MBCD.DB_CR FROM MBCD WHERE "
            "MBCD.CNSMBC = " +
            literal + "GROUP BY MBCD.DB_CR";
        double debit = 0, credit = 0;
        WDUM.clear();
        if (!WDUM.send_sql(totals)) {
            fail("ERROR EN SENTENCIA SQL " + totals + " ERROR " + rt::error_text() + " MBCD");
            return;
        }
        while (WDUM.next()) {
            const double v = rt::to_number(WDUM.C1.clip());
            (rt::upper(rt::clip(WDUM.C2.str())) == "DB" ? debit : credit) += v;
        }
        if (rt::round_to(debit, 0.01) != rt::round_to(credit, 0.01) ||
            (debit == 0 && credit == 0)) {
            const std::string head = debit == 0 && credit == 0
                                         ? "DOCUMENTO EN CERO PARA MOVIMIENTO "
                                         : "DOCUMENTO DESCUADRADO PARA MOVIMIENTO ";
            fail(head + MBC.N_CBTE.clip());
            trace_line("VALOR DEBITO  " + amount_text(debit));
            trace_line("VALOR CREDITO " + amount_text(credit));
            return;
        }
        const std::string select = "SELECT * FROM MBCD WHERE MBCD.CNSMBC = " + literal +
                                   " ORDER BY MBCD.DB_CR DESC,MBCD.CONCEPTO";
        if (!MBCD.send_sql(select)) {
            fail("ERROR EN SENTENCIA SQL " + select);
            return;
        }
        std::vector<MbcdRecordCopy> rows;
        while (MBCD.next()) rows.push_back(MbcdRecordCopy::of(MBCD));
        if (rows.empty()) {
            fail("ERROR NO EXISTEN ITEMS PARA CONTABILIZAR DEL PARA MOVIMIENTO NRO " +
                 MBC.N_CBTE.clip());
            return;
        }
        for (const MbcdRecordCopy& row : rows) {
            MBC.clear();
            MBC.CNSMBC = row.CNSMBC;
            if (!MBC.get(MBC.MBCLLAVE0)) {
                fail("COMPROBANTE NO ENCONTRADO PARA CHEQUE " + MBC.N_CHEQUE.clip());
                return;
            }
            line(row);
        }
    }

    // A copy of one detail line: reading the next one reuses the buffer.
    struct MbcdRecordCopy {
        std::string CNSMBC, ITEM, CONCEPTO, DB_CR, DOCUMENTO, TP_APLICACION, CPTORETEN, IDTERCERO,
            MNJ_CONVENIO, CONVENIO, CPTCONVENIO;
        double VALOR = 0, BASE = 0, TASA = 0;
        std::string UBICACION, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION, SUCCIA,
            PROYECTO, NIVEL, DIVISION, SUBDIVISION;
        static MbcdRecordCopy of(const MbcdTable& t) {
            MbcdRecordCopy r;
            r.CNSMBC = t.CNSMBC.clip();
            r.ITEM = t.ITEM.clip();
            r.CONCEPTO = t.CONCEPTO.clip();
            r.DB_CR = t.DB_CR.clip();
            r.DOCUMENTO = t.DOCUMENTO.clip();
            r.TP_APLICACION = t.TP_APLICACION.clip();
            r.CPTORETEN = t.CPTORETEN.clip();
            r.IDTERCERO = t.IDTERCERO.clip();
            r.MNJ_CONVENIO = t.MNJ_CONVENIO.clip();
            r.CONVENIO = t.CONVENIO.clip();
            r.CPTCONVENIO = t.CPTCONVENIO.clip();
            r.VALOR = t.VALOR;
            r.BASE = t.BASE;
            r.TASA = t.TASA;
            r.UBICACION = t.UBICACION.clip();
            r.CCOSTO = t.CCOSTO.clip();
            r.AREA = t.AREA.clip();
            r.DPTO = t.DPTO.clip();
            r.GRUPO = t.GRUPO.clip();
            r.SUBGRUPO = t.SUBGRUPO.clip();
            r.PRODUCTO = t.PRODUCTO.clip();
            r.SECCION = t.SECCION.clip();
            r.SUCCIA = t.SUCCIA.clip();
            r.PROYECTO = t.PROYECTO.clip();
            r.NIVEL = t.NIVEL.clip();
            r.DIVISION = t.DIVISION.clip();
            r.SUBDIVISION = t.SUBDIVISION.clip();
            return r;
        }
    };

    void line(const MbcdRecordCopy& d) {
        QmchEntry e;
        e.UBICACION = d.UBICACION;
        e.CCOSTO = d.CCOSTO;
        e.AREA = d.AREA;
        e.DPTO = d.DPTO;
        e.GRUPO = d.GRUPO;
        e.SUBGRUPO = d.SUBGRUPO;
        e.PRODUCTO = d.PRODUCTO;
        e.SECCION = d.SECCION;
        e.SUCURSAL = d.SUCCIA;
        e.PROYECTO = d.PROYECTO;
        e.NIVEL = d.NIVEL;
        e.DIVISION = d.DIVISION;
        e.SUBDIVISION = d.SUBDIVISION;
        const std::string code = rt::sub(d.CONCEPTO, 1, 20);
        std::string third = d.IDTERCERO;
        if (code == ledger && !bank_third.empty()) {
            CUE.clear();
            CUE.COMPANIA = GLO.CIAUSR.clip();
            CUE.CUENTA = code;
            if (CUE.get(CUE.CUELLAVE) && CUE.IND_APLICA.clip() == "8") third = bank_third;
        }
        PRO.clear();
        PRO.IDTERCERO = third;
        if (!third.empty() && PRO.get(PRO.PROLLAVE)) third = PRO.NIT.clip();
        e.IDTERCERO = third;
        e.INDICES = c.index_list(code);
        PostingConventions::apply_index_list(e.INDICES.str(), e);
        third = e.IDTERCERO.clip();
        if (!third.empty()) {
            const std::string update = "UPDATE MBCD SET IDTERCERO = " + FNSQLFMT(third) +
                                       " WHERE MBCD.CNSMBC = " + FNSQLFMT(d.CNSMBC) +
                                       " AND MBCD.ITEM = " + FNSQLFMT(d.ITEM);
            if (!WDUM.send_sql(update)) {
                fail("ERROR AL ACTUALIZAR TERCERO (MBCD) " + rt::clip(rt::driver_message()));
                return;
            }
        }
        e.COMPANIA = GLO.CIAUSR.clip();
        e.ANO = year;
        e.MES = month;
        e.MCPCNS = key;
        e.AUXILIAR = key;
        e.CNSTABLA = key;
        e.COMPROBANTE = type;
        e.DOCUMENTO = "";
        e.FECHACTABLE = MBC.FECHA;
        e.CUENTA = code;
        e.TIPO = rt::upper(d.DB_CR);
        e.VALOR = d.VALOR;
        e.CANTIDAD = 1;
        e.DETALLE = FPF.DESCRIPCION.clip();
        if (detail == 1) {
            PRO.clear();
            PRO.IDTERCERO = MBC.BENEFICIARIO.clip();
            e.DETALLE = PRO.get(PRO.PROLLAVE) ? PRO.RAZON_SOCIAL.clip() : "";
        }
        e.VALORBASE = d.BASE;
        e.PORCENTAJE = d.TASA;
        e.CPTORETEN = d.CPTORETEN;
        e.REFERENCIA1 = MBC.N_CBTE.clip();
        e.REFERENCIA2 =
            !d.DOCUMENTO.empty() && d.TP_APLICACION != "1" ? d.DOCUMENTO : MBC.N_CHEQUE.clip();
        e.BANCO_G = MBC.BANCO.clip();
        e.SUCURSAL_G = MBC.SUCURSAL.clip();
        e.CTA_BCO_G = MBC.CTA_BCO.clip();
        e.N_CHEQUE = MBC.N_CHEQUE.clip();
        e.PROGRAMA = "Cont_MBC";
        e.TABLA = "MBCD";
        e.N_CUOTA = static_cast<std::int16_t>(rt::to_long(d.ITEM));
        e.MNJ_CONVENIO = d.MNJ_CONVENIO;
        e.CONVENIO = d.CONVENIO;
        e.CPTCONVENIO = d.CPTCONVENIO;
        e.USUARIO = GLO.USUARIO.clip();
        e.FECHA_MDF_DATE = rt::today();
        e.FECHA_MDF_TIME = rt::clock_now();
        e.DIA = zero_filled(rt::day_of(MBC.FECHA), 2);
        e.IDMANUAL = "0";
        e.N_PRESTAMO = PostingConventions::period_text(year, month);
        const std::size_t before = c.QMCH.size();
        if (c.add_line(e, true)) return;
        c.QMCH.resize(before);
        if (year.empty() || month.empty()) {
            const std::string what = year.empty() ? "ANO" : "MES";
            const std::string said = year.empty() ? "AÑO" : "MES";
            show_notice("ERROR GRABANDO MOVIMIENTO CONTABLE - NO ENCONTRO " + what, "REVISE",
                        rt::Icon::Asterisk);
            fail(" ERROR GRABANDO MOVIMIENTO CONTABLE DE " + MBC.BENEFICIARIO.clip() +
                 " - NO ENCONTRO " + said + " - REVISE");
            return;
        }
        c.add_line(e, false);
        if (c.QMCP.empty()) header();
    }

    void header() {
        QmcpEntry h;
        h.COMPANIA = GLO.CIAUSR.clip();
        h.MCPCNS = key;
        h.COMPROBANTE = type;
        h.ANO = year;
        h.MES = month;
        h.FECHACTABLE = MBC.FECHA;
        h.REFERENCIA1 = MBC.N_CBTE.clip();
        h.REFERENCIA2 = MBC.N_CHEQUE.clip();
        h.LOTE = "BANCOS";
        h.DETALLE = "AUTOMATICO DE BANCOS";
        h.IND_CONVENIO = MBC.IND_CONVENIO.clip();
        h.CONVENIO = MBC.CONVENIO.clip();
        h.CPTCONVENIO = MBC.CPTCONVENIO.clip();
        h.USUARIO = GLO.USUARIO.clip();
        h.GRUPOUS = GLO.GRUPO.clip();
        h.FECHA_MDF_DATE = rt::today();
        h.FECHA_MDF_TIME = rt::clock_now();
        h.DIA = zero_filled(rt::day_of(MBC.FECHA), 2);
        c.QMCP.push_back(h);
    }

    void voucher_number() {
        if (selection == 2 && !adjust_by_form.empty()) type = adjust_by_form;
        if (number.empty()) {
            if (selection == 1) {
                std::string bank_type;
                if (c.bank_voucher_type(bank, branch, account, bank_type)) type = bank_type;
            } else if (selection == 2 && MBC.OTRO_MOV == 1) {
                if (!adjust.empty()) type = adjust;
            } else if (selection == 0 && !adjust_by_form.empty()) {
                type = adjust_by_form;
            }
            if (MBC.OTRO_MOV == 1 && !other_type.empty()) type = other_type;
            std::string drawn;
            if (c.next_voucher_number(type, year, month, drawn)) number = rt::clip(drawn);
        }
    }

    void disbursement_number() {
        if (disbursement.empty()) {
            disbursement = rt::clip(GEN_EGRESO(mode, "P", type, number, MBC.N_CHEQUE.clip()));
            if (disbursement.empty()) fail("NRO DE EGRESO NO GENERADO");
            if (failed()) return;
            const std::string update = "UPDATE MBCD SET DOCUMENTO = " + FNSQLFMT(disbursement) +
                                       ", MCPCNS = " + FNSQLFMT(key) +
                                       " WHERE MBCD.CNSMBC = " + FNSQLFMT(key);
            if (!WDUM.send_sql(update)) {
                fail("ERROR EN SENTENCIA SQL " + update);
                return;
            }
            MBC.N_CBTE = disbursement;
        } else if (MBC.OTRO_MOV == 1 && MBC.ESTADO.blank()) {
            MBC.ESTADO = "1";
        } else {
            return;
        }
        if (!MBC.put()) {
            fail("ERROR AL ACTUALIZAR NRO DE EGRESO (MBC) " + rt::error_text() + " " +
                 rt::num_text(static_cast<long>(rt::error_code())) + " " +
                 rt::clip(rt::driver_message()));
        }
    }

    void write() {
        if (!c.write(type, number, disbursement)) return;
        MBC.clear();
        MBC.CNSMBC = key;
        if (!MBC.get(MBC.MBCLLAVE0)) {
            fail("ERROR AL ACTUALIZAR DE CONTABILIZACIÓN (MBC)");
            return;
        }
        MBC.MCPCNS = key;
        MBC.ANOCNT = year;
        MBC.MESCNT = month;
        MBC.COMPROBANTE = type;
        MBC.DOCUMENTO = number;
        if (!MBC.put()) fail("ERROR AL ACTUALIZAR DE CONTABILIZACIÓN (MBC)");
    }

    std::uint8_t run() {
        c.form = PostingConventions::Form::BankMovement;
        key = MBC.CNSMBC.clip();
        if (key.empty()) return 0;
        rt::OpenedHere mbc(MBC), mbcd(MBCD), bct(BCT), fpf(FPF), vbc(VBC), cue(CUE), pro(PRO);
        rt::Transaction unit;
        if (!unit.active()) {
            fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
            return 1;
        }
        // One posting of a movement at a time: a second waits and reads what the first wrote.
        if (!rt::thread_connection().lock_in_transaction("MBC " + key)) {
            fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
            return 1;
        }
        MBC.clear();
        MBC.CNSMBC = key;
        if (!MBC.get(MBC.MBCLLAVE0)) {
            fail("MOVIMIENTO DE BANCOS NO ENCONTRADO");
            return 1;
        }
        read_parameters();
        period();
        if (!c.check_period(year, month)) {
            unit.rollback();
            return 1;
        }
        if (prepare()) {
            take_back();
            lines();
            voucher_number();
        }
        if (!failed()) disbursement_number();
        if (!failed()) write();
        if (failed()) {
            unit.rollback();
        } else if (!unit.commit()) {
            fail("CONTABILIZACION NO REALIZADA: " + rt::clip(rt::driver_message()));
        }
        if (failed() && posted_before) {
            show_notice("Proceso Contabilizar registro Bancario no Realizado", "Contabilización",
                        rt::Icon::Asterisk);
        }
        return failed() ? 1 : 0;
    }
};

}  // namespace

std::uint8_t CONT_MBC(std::string_view mode) {
    MovementPosting p;
    p.mode = rt::clip(mode);
    return p.run();
}
