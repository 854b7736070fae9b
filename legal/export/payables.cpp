// The payables of the native export: lines of accounts that the module rows mark as
// payable, receivable or credit note are accumulated by third party and imputation (QFCT),
// then written as payables (FCT) with one instalment (FCTI) per accumulated entry, inside
// the batch's transaction; their invoice numbers may go back into the voucher lines.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "common/conceptvars.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/cutp.h"
#include "data/tables/emp.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/fpf.h"
#include "data/tables/ipf.h"
#include "data/tables/pucr.h"
#include "data/tables/trf.h"
#include "data/tables/wdum.h"
#include "legal/export/expmcn.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// Codes are compared without regard to case or trailing blanks, so "cxp " matches "CXP".
std::string up_payables(std::string_view v) {
    return rt::upper(rt::clip(v));
}

std::string pic(double v, const char* picture) {
    return rt::format_number(v, picture, rt::PictureForm::Policy);
}

int sign_of(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The ledger's modes, which apply the credit note rule, the longer accumulation key and the totals
// by "Tosk:netoportipo". Modes 1 and 3 take the simpler branch in each of those places.
bool modes_2456(int mode) {
    return mode == 2 || mode == 4 || mode == 5 || mode == 6;
}

// The imputation, type and side an instalment takes (the IPF row in mode 1).
struct Carrier {
    // `policy` and `kind` are filled only in mode 1, from the IPF row; in the other modes they
    // stay empty, and CREARFCTI then sets the kind from the line's indicator.
    std::string imputation, type, side, policy, kind;
};
// Passes what VERQFCT has resolved to CREARFCT and CREARFCTI without widening their parameters.
// Each thread has its own copy, and VERQFCT empties it for each entry so that nothing is carried
// over from the one before.
thread_local Carrier g_carrier;

}  // namespace

// Adds the current voucher line to QFCT, either into an entry with the same key or as a new one.
// It reads PUCR without looking it up, so PUCR must already hold the row of the line's account.
void ExportRun::GRABTESORERIA() {
    // Whole units, the sign from the side.
    double value = rt::to_number(pic(mcptxt_number(McptxtField::VALOR), "N020"));
    const bool debit = up_payables(mcptxt_text(McptxtField::TIPO)) == "DB";
    // Mode 1 counts credits as positive, the other modes debits: a debit of 100 enters as -100 in
    // mode 1 and as 100 in mode 3. The later tests on the sign of VALOR rest on this.
    if (NATIVA == 1 ? debit : !debit) value = -value;

    // An account without an imputation of its own in PUCR is used as the imputation itself.
    const std::string imputation = PUCR.IMPUTACION.clip().empty()
                                       ? rt::clip(mcptxt_text(McptxtField::CUENTA))
                                       : PUCR.IMPUTACION.clip();
    const std::string third_party = rt::clip(mcptxt_text(McptxtField::IDTERCERO));
    // Mode 3: an employee paid by transfer is paid through the transfers' third party, or
    // to his own document for the lines of the voucher paid to the employee.
    auto payment_form_rule = [&](std::string& nit) {
        // The identifier is left as it came outside mode 3, and also when the employee is not
        // found, has no payment form, or has one that does not require a bank.
        if (NATIVA != 3 || third_party.empty()) return;
        EMP.clear();
        EMP.EMPLEADO = third_party;
        if (!EMP.get(EMP.EMPLLAVE)) {
            if (VISUALIZAR != 0) trace_line("nO ENCONTRADO QFCT:NIT " + third_party);
            return;
        }
        if (EMP.FORMAPAGO.clip().empty()) {
            if (VISUALIZAR != 0) trace_line("QFCT:NIT " + nit + " SIN FORMA DE PAGO");
            return;
        }
        FPF.clear();
        FPF.FORMAPAGO = EMP.FORMAPAGO.clip();
        // A payment form that is not found is cleared, so the bank test below fails and the case
        // is treated as not being a transfer.
        if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
        if (up_payables(FPF.REQ_BANCO.str()) != "S") {
            if (VISUALIZAR != 0) trace_line("QFCT:NIT " + nit + " NO ES TRANSFERENCIA ");
            return;
        }
        // A voucher other than "Cmpbte:Def" goes to the third party in "Tosk:codtercero"; the
        // default voucher goes to the employee's own document.
        nit = up_payables(mcptxt_text(McptxtField::COMPROBANTE)) != up_payables(S("Cmpbte:Def"))
                  ? rt::clip(S("Tosk:codtercero"))
                  : rt::clip(EMP.DOCTO_IDENT.str());
        if (VISUALIZAR != 0) trace_line("QFCT:NIT " + nit);
    };
    // Opened before the first use of payment_form_rule and kept open to the end, since the rule
    // runs again when a new entry is made.
    rt::OpenedHere emp(EMP), fpf(FPF);
    std::string nit = third_party;
    payment_form_rule(nit);
    if (VISUALIZAR != 0) {
        trace_line("* ANTES DE ROMPER QFCT:NIT " + nit + " " +
                   rt::clip(mcptxt_text(McptxtField::TIPO)) + " " + imputation + " " +
                   rt::clip(mcptxt_text(McptxtField::IND_APLICA)) + " qfcTvalor$ " +
                   pic(value, "N-14.2"));
    }

    std::string note_letter, marker, nc;
    if (modes_2456(NATIVA)) {
        // With rule S the line is filtered by its PUCR marker and by whether its concept takes
        // credit notes, and may leave here without touching QFCT. With rule H no line is dropped.
        const std::string rule = up_payables(gp("Tosk:MnjNC"));
        if (rule == "S") {
            marker = up_payables(PUCR.INDMODULO.str());
            note_letter =
                up_payables(VARCPTGEN(rt::clip(rgt("CONCEPTO")), "No", "No", "GP:AplicaNC"));
            if (note_letter == "S") nc = "S";
            // Payables count only for concepts without credit notes, credit notes only for
            // concepts with them, receivables never.
            if (nc == "S" && marker != "NOTACREDITO") return;
            if (nc != "S" && marker != "CXP") return;
        } else if (rule == "H") {
            // For imputations starting with 5 or 7 the cost centre becomes the marker. As the
            // marker is part of the key below, these imputations are accumulated separately for
            // each cost centre.
            if (!imputation.empty() && (imputation[0] == '5' || imputation[0] == '7')) {
                marker = rt::clip(mcptxt_text(McptxtField::CCOSTO));
            }
        }
        if (VISUALIZAR != 0) {
            trace_line("* Loc:netoportipo " + gp("Tosk:netoportipo") + " Loc:MnjCntAnl " +
                       gp("Tosk:MnjCntAnl"));
        }
    }

    // The search key is kept apart from the entry that may be stored: it carries only the fields
    // that `same` can compare, and the rest are read when an entry is really added.
    QfctEntry k;
    k.NIT = nit;
    k.IMPUTACION = imputation;
    k.DBCR = rt::clip(mcptxt_text(McptxtField::TIPO));
    k.IND_APLICA = rt::clip(mcptxt_text(McptxtField::IND_APLICA));
    k.CCOSTO = rt::clip(mcptxt_text(McptxtField::CCOSTO));
    k.AREA = rt::clip(mcptxt_text(McptxtField::AREA));
    k.UBICACION = rt::clip(mcptxt_text(McptxtField::UBICACION));
    k.NIVEL = rt::clip(mcptxt_text(McptxtField::NIVEL));
    k.EMPLEADO = rt::clip(mcptxt_text(McptxtField::EMPLEADO));
    k.NC = nc;
    k.INDMODULO = marker;

    // The accumulation key: third party and imputation, and in the modes of the ledger
    // what "Tosk:netoportipo" and "Tosk:MnjCntAnl" add.
    const std::string net = up_payables(gp("Tosk:netoportipo"));
    const bool analytic = up_payables(gp("Tosk:MnjCntAnl")) == "S";
    // Modes 1 and 3 need only the same third party and imputation. In the ledger's modes "T" nets
    // both sides together, while the other settings keep them apart: in mode 2 a debit of 100 and
    // a credit of 30 give one entry of 70 under "T", but entries of 100 and -30 under "N". "B"
    // also separates employees. With "Tosk:MnjCntAnl" at S, "T" and "N" add the cost centre, and
    // "B" adds cost centre, area, location and level.
    auto same = [&](const QfctEntry& e) {
        if (e.NIT != k.NIT || e.IMPUTACION != k.IMPUTACION) return false;
        if (!modes_2456(NATIVA)) return true;
        const bool common =
            e.IND_APLICA == k.IND_APLICA && e.NC == k.NC && e.INDMODULO == k.INDMODULO;
        if (!common) return false;
        if (net == "T") return !analytic || e.CCOSTO == k.CCOSTO;
        if (e.DBCR != k.DBCR) return false;
        if (net == "N") return !analytic || e.CCOSTO == k.CCOSTO;
        if (net == "B") {
            if (e.EMPLEADO != k.EMPLEADO) return false;
            return !analytic || (e.CCOSTO == k.CCOSTO && e.AREA == k.AREA &&
                                 e.UBICACION == k.UBICACION && e.NIVEL == k.NIVEL);
        }
        return true;
    };
    auto found = std::find_if(QFCT.begin(), QFCT.end(), same);
    if (found == QFCT.end()) {
        QfctEntry e = k;
        e.NIT = third_party;
        // The payable is dated at the end of the period, whatever day the export runs; CREARFCT
        // derives the due date from it.
        e.F_FACTURA = period_end;
        e.VALOR = value;
        e.DPTO = rt::clip(mcptxt_text(McptxtField::DPTO));
        e.GRUPO = rt::clip(mcptxt_text(McptxtField::GRUPO));
        e.SUBGRUPO = rt::clip(mcptxt_text(McptxtField::SUBGRUPO));
        e.PRODUCTO = rt::clip(mcptxt_text(McptxtField::PRODUCTO));
        e.SECCION = rt::clip(mcptxt_text(McptxtField::SECCION));
        e.SUCURSAL = rt::clip(mcptxt_text(McptxtField::SUCURSAL));
        e.IDSEDE = rt::clip(mcptxt_text(McptxtField::IDSEDE));
        e.TP_IMPT = PUCR.TP_IMPT.clip().empty() ? "6" : PUCR.TP_IMPT.clip();
        e.TIPOTER = rt::fit_fixed(rt::clip(mcptxt_text(McptxtField::TIPOTER)), 4);
        e.NC = note_letter;
        e.COMPROBANTE = rt::clip(mcptxt_text(McptxtField::COMPROBANTE));
        const std::string withholding = rt::clip(mcptxt_text(McptxtField::CPTORETEN));
        // CPTORETEN wins when the line has both withholding concepts; CPTORET is only the
        // fallback.
        e.CPTORET = rt::fit_fixed(
            withholding.empty() ? rt::clip(mcptxt_text(McptxtField::CPTORET)) : withholding, 20);
        e.CANTIDAD = mcptxt_number(McptxtField::PORCENT);
        // The entry starts from the line's own third party and goes through the same rule again,
        // so it is stored under the identifier that the search used.
        payment_form_rule(e.NIT);
        // CPT is read only after CARGAR_CPT has run; the code and description share 30 characters,
        // so a long description is cut.
        if (NATIVA == 4) {
            CARGAR_CPT();
            e.CPTCONVENIO = rt::fit_at_most(CPT.CONCEPTO.clip() + " " + CPT.DESCRIPCION.clip(), 30);
        }
        if (VISUALIZAR != 0) {
            trace_line("* Agregó QFCT de " + e.NIT + " " + e.IMPUTACION + " " +
                       pic(e.VALOR, "N-14.2"));
        }
        // In order of third party, then imputation; equal keys as they came.
        auto at = std::upper_bound(
            QFCT.begin(), QFCT.end(), e, [](const QfctEntry& a, const QfctEntry& b) {
                return a.NIT != b.NIT ? a.NIT < b.NIT : a.IMPUTACION < b.IMPUTACION;
            });
        // The entry is moved into the list, so it must not be read after this point; that is why
        // the trace comes first.
        QFCT.insert(at, std::move(e));
    } else {
        const int before = sign_of(found->VALOR);
        if (VISUALIZAR != 0) {
            trace_line("** Actualizó QFCT de " + found->NIT + " valor anterior " +
                       pic(found->VALOR, "N-14.2"));
        }
        found->VALOR += value;
        const int after = sign_of(found->VALOR);
        // The stored side follows the sign of the running total: a debit entry of 100 that
        // receives -150 ends at -50 and becomes CR.
        if (before != after) found->DBCR = found->DBCR == "DB" ? "CR" : "DB";
        found->CANTIDAD += mcptxt_number(McptxtField::PORCENT);
        if (VISUALIZAR != 0) {
            trace_line("** Actualizó QFCT de " + found->NIT + " valor posterior " +
                       pic(found->VALOR, "N-14.2") + " signoantes# " + std::to_string(before) +
                       " signodespues# " + std::to_string(after));
        }
    }
    if (VISUALIZAR != 0) trace_line(" fin grabtesoreria QFCT:IMPUTACION " + imputation);
}

// Turns the accumulated entries into payables: a new FCT whenever the grouping key changes, and
// one FCTI per entry under it. Entries of one key must be next to each other, or the key would
// open a second payable. QFCT is emptied only when all went well; on a failure it returns false
// with the list as it was.
bool ExportRun::VERQFCT() {
    payable_class = "P";
    payable_counter = 0;
    std::string last_key, last_imputation;
    if (VISUALIZAR != 0) {
        trace_line(std::string(14, ' ') + " ********** INICIA VERQFCT RECORDS(QFCT) " +
                   std::to_string(QFCT.size()) + "***********************");
    }
    const std::string rule = up_payables(gp("Tosk:MnjNC"));
    // Sorted again under rules S and H, whose markers the insertion order of GRABTESORERIA does
    // not consider; under other rules that order stands. Under S the credit note letter comes
    // before the imputation, so a third party's credit notes stay together.
    if (rule == "S") {
        std::stable_sort(QFCT.begin(), QFCT.end(), [](const QfctEntry& a, const QfctEntry& b) {
            return std::tie(a.NIT, a.NC, a.IMPUTACION, a.DBCR) <
                   std::tie(b.NIT, b.NC, b.IMPUTACION, b.DBCR);
        });
    } else if (rule == "H") {
        std::stable_sort(QFCT.begin(), QFCT.end(), [](const QfctEntry& a, const QfctEntry& b) {
            return std::tie(a.NIT, a.IMPUTACION, a.INDMODULO) <
                   std::tie(b.NIT, b.IMPUTACION, b.INDMODULO);
        });
    }
    rt::OpenedHere ipf(IPF), cutp(CUTP), trf(TRF);
    for (const QfctEntry& q : QFCT) {
        // Without rule S there is one payable per third party. Entries 900/A1, 900/A2 and 901/A1
        // give two payables, the first with two instalments; in mode 1, where a change of
        // imputation also opens one, they give three.
        const std::string key = rule == "S" ? q.NIT + q.NC + q.INDMODULO : q.NIT;
        bool new_payable = last_key != key;
        g_carrier = Carrier{};
        if (NATIVA == 1) {
            IPF.clear();
            IPF.COMPANIA = GLO.CIAUSR.clip();
            IPF.IMPUTACION = q.IMPUTACION;
            // Skipping leaves last_key as it was, so the third party's next entry can still open
            // the payable.
            if (!IPF.get(IPF.IPFLLAVE)) continue;  // no imputation: no instalment
            if (last_imputation != q.IMPUTACION) new_payable = true;
            g_carrier = {IPF.IMPUTACION.clip(), IPF.TP_IMPT.clip(), IPF.DB_CR.clip(),
                         IPF.POLCONTABLE.clip(), IPF.CLASE_CXP.clip()};
        } else {
            g_carrier.imputation = q.IMPUTACION;
            g_carrier.type = q.TP_IMPT;
            g_carrier.side = q.DBCR;
            if (NATIVA == 3 && g_carrier.side.empty()) g_carrier.side = "DB";
            // Comes last so that it prevails: a total of zero or less is written as a credit even
            // if the entry says DB.
            if (q.VALOR <= 0) g_carrier.side = "CR";
        }
        if (VISUALIZAR != 0) {
            trace_line("* Generando cxp QFCT:IMPUTACION " + q.IMPUTACION + " ROPER# " +
                       (new_payable ? "1" : "0"));
        }
        if (new_payable) {
            // Leaves FCT on the new payable, and CREARFCTI takes its key, due date and interval
            // from there; later instalments of the same key rely on FCT still being on that row.
            if (!CREARFCT(q)) return false;
            last_key = key;
            last_imputation = q.IMPUTACION;
        }
        if (!CREARFCTI(q)) return false;
    }
    QFCT.clear();
    return true;
}

// Adds the payable for the first entry of a group, with provisional amounts, and leaves it as the
// current FCT row. False means that the CUTP query failed or that no row could be inserted.
bool ExportRun::CREARFCT(const QfctEntry& q) {
    ++payable_counter;
    GLO.TREG = GLO.TREG + 1;
    rt::yield_events();
    FCT.clear();
    FCT.COMPANIA = GLO.CIAUSR.clip();
    FCT.CLASE = up_payables(payable_class);
    const rt::Date now = rt::today();
    const auto n02 = [](long v) { return pic(static_cast<double>(v), "@n02"); };
    if (NATIVA == 1) {
        GLO.PREFIJOCNS = "FCTP";
        FCT.N_FACTURA = OGENGCSS(GLO.PREFIJOCNS.clip(), "1", "");
    } else if (NATIVA == 3) {
        FCT.N_FACTURA = OGENGCSS("FCT", "1", "");
    } else {
        // Outside modes 1 and 3 the number is made of the two-digit year, eight digits of clock,
        // month and day: 5 March 2024 with clock 4512345 gives 24045123450305.
        const std::string year = pic(static_cast<double>(rt::year_of(now)), "@n04");
        FCT.N_FACTURA = year.substr(year.size() - 2) +
                        pic(static_cast<double>(rt::clock_now().clock_number()), "@n08") +
                        n02(rt::month_of(now)) + n02(rt::day_of(now));
    }
    FCT.IDTERCERO = q.NIT;
    FCT.F_FACTURA = q.F_FACTURA;
    std::string term, policy_text;
    // Only mode 1 looks for the payment term, by the policy of the imputation. A query that fails
    // stops the run, but one without rows just leaves term and policy text empty.
    if (NATIVA == 1) {
        const std::string sql =
            "Select * from CUTP (Nolock)  WHERE CUTP.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
            " AND " + "CUTP.POLCONTABLE = " + FNSQLFMT(g_carrier.policy) + " AND " +
            "CUTP.TPASIENTO = " + FNSQLFMT("CXP");
        SQL = sql;
        if (!CUTP.send_sql(sql)) {
            stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message());
            return false;
        }
        if (CUTP.next()) {
            term = CUTP.TRANSACCION.clip();
            policy_text = CUTP.POLITICA.clip();
        }
    }
    FCT.TRANSACCION = term;
    FCT.POLITICA = policy_text;
    TRF.clear();
    TRF.COMPANIA = GLO.CIAUSR.clip();
    TRF.TRANSACCION = term;
    // Without a matching term TRF is cleared, so that the due date and interval do not come from a
    // half-filled record.
    if (!TRF.get(TRF.TRFLLAVE)) TRF.clear();
    FCT.PLAZO = TRF.PLAZO;
    FCT.PERIODICIDAD = TRF.PERIODICIDAD;
    FCT.F_VENCE = FCT.F_FACTURA + TRF.PLAZO;
    // These amounts cover the first entry only; payable_totals replaces both after each instalment
    // is added.
    FCT.VR_FACTURA = q.VALOR;
    FCT.VR_TOTAL = std::fabs(q.VALOR);
    FCT.ACUM_PAG = 0;
    FCT.TIPOTER = rt::clip(q.TIPOTER);
    FCT.CBTE_ORIGEN = q.COMPROBANTE;
    FCT.TIPO_CAL = "C";
    FCT.MONEDA = "001";
    // The batch identifier goes in this column, and ACT_FACT later finds the batch's payables by
    // it.
    FCT.IDAFILIADO = TOSK::MOD.IDENT_LOTE.clip();
    FCT.EMPLEADO = TOSK::MOD.LLAVE_CBTE.clip();
    FCT.DETALLE = TOSK::MOD.LOTE2.clip();
    FCT.ESTADO = NATIVA == 3 ? "" : "C";
    if (NATIVA == 1 || NATIVA == 3) {
        FCT.ANO = TOSK::MOD.ANO_A.clip();
        FCT.MES = TOSK::MOD.MES_M.clip();
    }
    FCT.USUARIO = GLO.USUARIO.clip();
    FCT.GRUPO = GLO.GRUPO.clip();
    FCT.ANO_FAC = pic(static_cast<double>(rt::year_of(FCT.F_FACTURA)), "@n04");
    FCT.MES_FAC = n02(rt::month_of(FCT.F_FACTURA));
    FCT.DIA_FAC = n02(rt::day_of(FCT.F_FACTURA));
    FCT.IDMANUAL = "1";
    if (up_payables(q.INDMODULO) == "NOTACREDITO") FCT.COMPROBANTE = "NOTACREDITO";
    if (NATIVA == 1) FCT.PERIODO = TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip();

    // The key: the payable counter in mode 4; otherwise year, month, clock and day, the
    // clock part moving on when a key is taken.
    long long mode4_key = payable_counter - 1;
    auto next_key = [&]() -> std::string {
        if (NATIVA == 4) {
            mode4_key = std::max<long long>(mode4_key + 1, payable_counter);
            return std::to_string(mode4_key);
        }
        const rt::Date d = rt::today();
        // Takes the clock, or one more than the last value used if the clock has not moved past
        // it. Two payables made in the same instant therefore differ: after 5000, a clock still at
        // 5000 gives 5001.
        last_payable_clock =
            std::max<long long>(rt::clock_now().clock_number(), last_payable_clock + 1);
        return pic(static_cast<double>(rt::year_of(d)), "@n04") + n02(rt::month_of(d)) +
               pic(static_cast<double>(last_payable_clock), "@n08") + n02(rt::day_of(d));
    };
    if (!insert_unique(FCT, FCT.CNSFCT, "FCT", next_key)) return false;
    // Records the key that was finally accepted, so the next payable starts beyond it and does not
    // try the taken keys again.
    if (NATIVA == 4) payable_counter = static_cast<long>(mode4_key);
    ++current_outcome().payables;
    if (VISUALIZAR != 0) {
        trace_line("Crea FCT FCT:N_FACTURA " + FCT.N_FACTURA.clip() + " " + FCT.IDTERCERO.clip() +
                   " fct:vr_factura " + rt::num_text(FCT.VR_FACTURA) + " FCT:CNSFCT " +
                   FCT.CNSFCT.clip());
    }
    return true;
}

// Adds one instalment to the payable in FCT from entry `q` and the current g_carrier, then has the
// payable's totals worked out again.
bool ExportRun::CREARFCTI(const QfctEntry& q) {
    const std::string payable = FCT.CNSFCT.clip();
    const std::string select = "SELECT * FROM FCTI  WHERE FCTI.CNSFCT = " + FNSQLFMT(payable) +
                               " ORDER BY FCTI.CNSFCT,FCTI.N_CUOTA";
    if (!FCTI.send_sql(select)) {
        stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message());
        return false;
    }
    // The query is ordered by instalment number, so the last row read has the highest one. A
    // payable without instalments leaves 0, and the new one is number 1.
    std::int16_t last = 0;
    while (FCTI.next()) last = FCTI.N_CUOTA;

    // The instalment's structure, checked against the imputation's indexes.
    PCTO = PctoRecord{};
    PCTO.UBICACION = q.UBICACION;
    PCTO.CCOSTO = q.CCOSTO;
    PCTO.AREA = q.AREA;
    PCTO.DPTO = q.DPTO;
    PCTO.GRUPO = q.GRUPO;
    PCTO.SUBGRUPO = q.SUBGRUPO;
    PCTO.PRODUCTO = q.PRODUCTO;
    PCTO.SECCION = q.SECCION;
    PCTO.SUCURSAL = q.SUCURSAL;
    PCTO.PROYECTO = q.PROYECTO;
    PCTO.NIVEL = q.NIVEL;
    // VERREF takes no arguments: it works on PCTO, IMPUTACION and this count, which is set for the
    // call and put back to 0 before the failure test, so that it is reset on both ways out.
    index_count = 1;
    IMPUTACION = q.IMPUTACION;
    VERREF();
    index_count = 0;
    // VERREF's outcome is seen through `failed`; leaving here keeps a rejected instalment from
    // being added.
    if (failed) return false;

    FCTI.clear();
    FCTI.CNSFCT = payable;
    FCTI.N_CUOTA = static_cast<std::int16_t>(last + 1);
    FCTI.IMPUTACION = g_carrier.imputation;
    FCTI.TP_IMPT = g_carrier.type;
    FCTI.DB_CR = g_carrier.side;
    FCTI.F_P_C = FCT.F_VENCE;
    // The interval times the instalment number: the third instalment at an interval of 30 gets 90.
    FCTI.PLAZO = FCTI.N_CUOTA * FCT.PERIODICIDAD;
    // Stored without sign; payable_totals recovers the direction from DB_CR.
    FCTI.VR_TOTAL = std::fabs(q.VALOR);
    FCTI.IDMANUAL = "1";
    FCTI.TP_APLICACION = "1";
    if (up_payables(q.INDMODULO) == "NOTACREDITO") FCTI.N_NOTA = "NOTACREDITO";
    const std::string net = up_payables(gp("Tosk:netoportipo"));
    // Under "B" the instalment belongs to the entry's employee, while the payable keeps its own
    // third party.
    FCTI.IDTERCERO = net == "B" ? q.EMPLEADO : FCT.IDTERCERO.clip();
    // Copied from PCTO and not from `q`, so the row stores the structure as VERREF left it.
    FCTI.UBICACION = PCTO.UBICACION;
    FCTI.CCOSTO = PCTO.CCOSTO;
    FCTI.AREA = PCTO.AREA;
    FCTI.DPTO = PCTO.DPTO;
    FCTI.GRUPO = PCTO.GRUPO;
    FCTI.SUBGRUPO = PCTO.SUBGRUPO;
    FCTI.PRODUCTO = PCTO.PRODUCTO;
    FCTI.SECCION = PCTO.SECCION;
    FCTI.SUCURSAL = PCTO.SUCURSAL;
    FCTI.PROYECTO = PCTO.PROYECTO;
    FCTI.NIVEL = PCTO.NIVEL;
    FCTI.IDSEDE = q.IDSEDE;
    FCTI.CPTORETEN = rt::clip(q.CPTORET);
    FCTI.CPTCONVENIO = q.CPTCONVENIO;
    FCTI.MCPCNS = payable;
    // The kind: by the imputation in mode 1, by the line's application indicator in the
    // ledger's modes.
    std::string kind;
    // payable_totals selects by this kind. In modes 2 and 4 a line without indicator is 2 on the
    // credit side and 6 otherwise, and an indicator other than 2 or 5 also becomes 6. Modes 5 and
    // 6 take the indicator as it comes. In mode 3 the kind stays empty.
    if (g_carrier.kind == "2") kind = "1";
    if (NATIVA == 2 || NATIVA == 4) {
        if (q.IND_APLICA.empty()) {
            kind = FCTI.DB_CR.clip() == "CR" ? "2" : "6";
        } else {
            kind = q.IND_APLICA == "2" ? "2" : (q.IND_APLICA == "5" ? "5" : "6");
        }
    } else if ((NATIVA == 5 || NATIVA == 6) && !q.IND_APLICA.empty()) {
        kind = q.IND_APLICA;
    }
    FCTI.CXP_CXC = kind;
    // Repeated lines add up their percentages in the entry, so the sum is held to 100.
    if (net == "B") FCTI.CANTIDAD = std::min(q.CANTIDAD, 100.0);
    FCTI.ANO_CAUS = TOSK::MOD.ANO_A.clip();
    FCTI.MES_CAUS = TOSK::MOD.MES_M.clip();
    FCTI.N_PRESTAMO = TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip();
    if (!FCTI.add()) {
        stop_run(" ERROR AL CREAR FCTI " + rt::error_text() + " " + rt::driver_message());
        return false;
    }
    ++current_outcome().instalments;
    if (VISUALIZAR != 0) trace_line("* Crea FCTi fcti:N_CUOTA " + std::to_string(FCTI.N_CUOTA));
    // Called after the instalment has been added, since the totals are read back from the table
    // and must include it.
    return payable_totals();
}

// The payable's totals from all its instalments, by mode and "Tosk:netoportipo".
bool ExportRun::payable_totals() {
    // Sums all instalments afresh each time instead of adding the new one to the old totals, so
    // the result does not depend on the provisional amounts set by CREARFCT.
    const std::string select =
        "SELECT * FROM FCTI  WHERE FCTI.CNSFCT = " + FNSQLFMT(FCT.CNSFCT.clip()) +
        " ORDER BY FCTI.CNSFCT,FCTI.N_CUOTA";
    if (!FCTI.send_sql(select)) {
        stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message());
        return false;
    }
    const std::string net = up_payables(gp("Tosk:netoportipo"));
    const bool special = up_payables(S("Tosk:ContEspGP+C")) == "S";
    double invoice = 0, total = 0;
    while (FCTI.next()) {
        const std::string side = FCTI.DB_CR.clip();
        const std::string kind = FCTI.CXP_CXC.clip();
        const double v = FCTI.VR_TOTAL, open = FCTI.VR_TOTAL - FCTI.ACUM_PAG;
        // `add` puts the full value in the invoice and only the unpaid part in the total, while
        // `both` uses the full value for the two: an instalment of 100 with 40 paid gives 100 and
        // 60 with `add`, 100 and 100 with `both`.
        auto add = [&](int s) {
            invoice += s * v;
            total += s * open;
        };
        auto both = [&](int s) {
            invoice += s * v;
            total += s * v;
        };
        if (!modes_2456(NATIVA)) {
            add(side == "DB" ? 1 : -1);
        } else if (net == "N") {
            // Under "N" only kind 2 counts. Credits raise an ordinary payable and debits lower it;
            // for a credit note the direction is reversed.
            if (kind != "2") continue;
            if (up_payables(FCTI.N_NOTA.str()) == "NOTACREDITO") {
                both(side != "CR" ? 1 : -1);
            } else {
                both(side == "CR" ? 1 : -1);
            }
        } else if (net == "B") {
            // Under "B" the normal case counts debits except kind 5; with "Tosk:ContEspGP+C" at S
            // it counts credits of kind 2 instead. Rows that do not count are left out, not
            // subtracted.
            const bool counts = special ? side == "CR" && kind == "2" : side == "DB" && kind != "5";
            if (VISUALIZAR != 0) {
                trace_line("------Tosk:ContEspGP " + S("Tosk:ContEspGP+C") + "------SUMA# " +
                           (counts ? "1" : "0"));
            }
            if (counts) add(1);
        } else if (net == "F") {
            both(side == "CR" ? 1 : -1);
        } else if (side == "DB") {
            // With the remaining settings, "T" among them, only debits are summed and credits
            // change nothing.
            add(1);
        }
    }
    // The sign is removed after the sum, so opposite sides still offset each other: 30 DB and 100
    // CR give 70, not 130. In mode 3 only the total loses its sign, and the invoice value may stay
    // negative.
    if (NATIVA == 1) invoice = std::fabs(invoice);
    if (NATIVA == 1 || NATIVA == 3) total = std::fabs(total);
    FCT.VR_FACTURA = invoice;
    FCT.VR_TOTAL = total;
    // FCT must still be on the payable that CREARFCT added, since this rewrites the current row.
    if (!FCT.put()) {
        stop_run(" ERROR " + rt::error_text() + " FCT " + rt::driver_message());
        return false;
    }
    if (VISUALIZAR != 0) trace_line("actualiza FCT FCT:N_FACTURA " + FCT.N_FACTURA.clip());
    return true;
}

// Copies the payables' invoice numbers into REFERENCIA1 of the batch's voucher lines, matched by
// account and third party. It needs the payables and the MCH lines to be there already. With
// "Tosk:ActFCT" not at S there is nothing to do, and that counts as success.
bool ExportRun::ACT_FACT() {
    if (rt::clip(S("Tosk:ActFCT")) != "S") return true;
    // Picks the batch's instalments through the identifier CREARFCT stored in IDAFILIADO. The
    // blank N_NOTA leaves out those marked NOTACREDITO, so a credit note's number is not used as a
    // reference.
    const std::string select =
        "SELECT FCTI.IMPUTACION,FCTI.IDTERCERO,FCTI.VR_TOTAL,FCT.N_FACTURA  FROM FCTI, FCT  "
        "WHERE  FCTI.CNSFCT = FCT.CNSFCT AND  FCT.IDAFILIADO = " +
        FNSQLFMT(TOSK::MOD.IDENT_LOTE.clip()) + " AND " +
        " FCTI.N_NOTA = " + data::blank_text_literal() + " AND " + " FCT.CLASE = " + FNSQLFMT("P");
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(select)) {
        stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message());
        return false;
    }
    struct Row {
        std::string imputation, third_party, invoice;
    };
    // All rows are read before the first update, because the updates are sent through the same
    // WDUM and would replace the result being read. C3, the instalment's value, is not needed.
    std::vector<Row> rows;
    while (WDUM.next()) rows.push_back({WDUM.C1.clip(), WDUM.C2.clip(), WDUM.C4.clip()});
    for (const Row& row : rows) {
        if (VISUALIZAR != 0) {
            trace_line(" ACT_FACT Tosk:ActFCT " + S("Tosk:ActFCT") + " BUSCARMCH CUENTA " +
                       row.imputation + " " + row.third_party + " " + row.invoice);
        }
        // The columns unqualified, as every engine takes them in an update.
        const std::string update =
            "UPDATE MCH SET REFERENCIA1 = " + FNSQLFMT(row.invoice) + " WHERE " +
            "MCH.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) + " AND " +
            "MCH.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
            "MCH.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND " +
            "MCH.PROGRAMA = " + FNSQLFMT("demla:ExpMCN") + " AND " +
            "MCH.TABLA = " + FNSQLFMT(TOSK::MOD.TABLA_LOTE.clip()) + " AND " +
            "MCH.CNSTABLA = " + FNSQLFMT(TOSK::MOD.CNSTABLA.clip()) + " AND " +
            "MCH.CUENTA = " + FNSQLFMT(row.imputation) + " AND " +
            "MCH.IDTERCERO = " + FNSQLFMT(row.third_party) + " AND " +
            "MCH.CNSTABLA = " + FNSQLFMT(TOSK::MOD.CNSTABLA.clip());
        if (!WDUM.send_sql(update)) {
            // The failed statement is left on the clipboard as well as in the stop message, so it
            // can be pasted and run by hand.
            rt::set_clipboard(update);
            stop_run(std::to_string(rt::error_code()) + " ACTUALIZA MCH " + rt::driver_message() +
                     " " + update);
            return false;
        }
    }
    return true;
}

}  // namespace DEMLA
