// The base-type policy's value mode "A": the hours the employee reported as novelties of
// the period for one grouping's concepts, valued at the rates of the settlement's overtime
// lines first and its ordinary lines then, one line per novelty concept and loan number.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nvn.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"

namespace basetype {

namespace {

std::string num_hour_distribution(double v) {
    return rt::num_text(v);
}
std::string up_hour_distribution(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// HRS_TOT is what was reported and HRS_ASIG the part already valued; their difference is what
// REVISA_MLQ still has to cover. VALOR grows with each portion.
struct QnovEntry {
    double HRS_TOT = 0, HRS_ASIG = 0, VALOR = 0;
};
// HRS_LIQ stays as read because the hourly rate is VALOR divided by it, while HRS_PEN falls as
// novelties use the line up.
struct QagrEntry {
    std::string TIPO, CONCEPTO;
    double HRS_LIQ = 0, HRS_PEN = 0, VALOR = 0;
};

struct HourDistribution {
    explicit HourDistribution(Ldf90& policy) : p(policy) {}
    Ldf90& p;
    // Reported hours by novelty concept and loan number, in key order.
    std::map<std::pair<std::string, std::string>, QnovEntry> QNOV;
    std::vector<QagrEntry> QAGR;
    rt::Date F_RETIRO;

    // The result is always false, so a caller can report and stop in one return. With clipboard
    // false the text is only traced and the failure counted, instead of going through
    // statement_failed.
    bool failed(const std::string& table, const std::string& statement, bool clipboard = true) {
        const std::string text =
            rt::error_text() + " " + table + " " + rt::driver_message() + " " + statement;
        if (clipboard) {
            settlement::statement_failed(text, statement);
        } else {
            trace_line(text);
            rt::count_failure();
        }
        return false;
    }
    // The concepts of a grouping, each handed to `each`.
    bool members(const std::string& grouping, const auto& each) {
        const std::string FILTRADO =
            " SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(grouping);
        rt::OpenedHere cad(CAD);
        if (!CAD.send_sql(FILTRADO)) return failed("CAD", FILTRADO);
        // The codes are collected before the first callback, because each callback runs a
        // statement of its own and the error code tested below must still be the one from reading
        // CAD.
        std::vector<std::string> concepts;
        while (CAD.next()) concepts.push_back(CAD.CONCEPTO.str());
        // The loop ends on the last row and on a read error alike; only this code marks a normal
        // end.
        if (rt::error_code() != rt::kNoRecordAvailable) return failed("CAD", FILTRADO);
        for (const std::string& c : concepts) {
            // The first callback that fails ends the walk, and run() then stops without writing a
            // line.
            if (!each(c)) return false;
        }
        return true;
    }
    bool VERIFICA_CPT(const std::string& concept_code) {
        const std::string FILTRADO =
            "SELECT * FROM NVN WHERE NVN.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
            "NVN.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
            "NVN.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND " +
            "NVN.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM.str()) + " AND " +
            "NVN.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM.str()) + " AND " +
            "NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
            "NVN.CONCEPTO =  " + FNSQLFMT(concept_code);
        rt::OpenedHere nvn(NVN);
        if (!NVN.send_sql(FILTRADO)) return failed("", FILTRADO, false);
        while (NVN.next()) {
            // The loan number is part of the key, so one concept reported under two loans gives
            // two entries and two lines. Rows of 5 and 3 hours with the same concept and loan
            // become a single entry of 8.
            const auto key = std::make_pair(NVN.CONCEPTO.str(), NVN.N_PRESTAMO.str());
            auto it = QNOV.find(key);
            if (it == QNOV.end()) {
                QNOV[key].HRS_TOT = NVN.HORAS;
                if (p.debugging())
                    p.debug(" AGREGANDO NOVEDADES " + NVN.CONCEPTO.clip() + " " +
                            NVN.N_PRESTAMO.clip() + " " + num_hour_distribution(NVN.HORAS));
            } else {
                it->second.HRS_TOT += NVN.HORAS;
                if (p.debugging())
                    p.debug(" MODIFICANDO NOVEDADES " + NVN.CONCEPTO.clip() + " " +
                            NVN.N_PRESTAMO.clip() + " " +
                            num_hour_distribution(it->second.HRS_TOT));
            }
        }
        if (rt::error_code() != rt::kNoRecordAvailable) return failed("", FILTRADO, false);
        return true;
    }
    // The concept's lines of this settlement at the retirement date, of one kind.
    bool MOVIMIENTO(const std::string& concept_code, const std::string& kind) {
        const std::string FILTRADO =
            "SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
            " LQD.CNS_LQE = " + std::to_string(LQE.CNS) + " AND " +
            " LQD.CONCEPTO = " + FNSQLFMT(concept_code) + " ORDER BY LQD.F_RETIRO";
        // The concept's own line stays in the buffer for the line writer.
        const rt::RecordSnapshot kept = LQD.snapshot();
        rt::OpenedHere lqd(LQD);
        bool ok = LQD.send_sql(FILTRADO);
        if (ok) {
            while (LQD.next()) {
                // The rows come ordered by F_RETIRO, so earlier dates are skipped and the first
                // later date ends the reading. Without that order the break could lose matching
                // rows.
                if (LQD.F_RETIRO < F_RETIRO) continue;
                if (F_RETIRO < LQD.F_RETIRO) break;
                // The hours go in twice: once as the fixed divisor of the rate and once as the
                // pending balance.
                QAGR.push_back({kind, LQD.CONCEPTO.str(), LQD.HORAS, LQD.HORAS, LQD.VALOR});
                if (p.debugging())
                    p.debug(" --AGREGANDO QAGR CONCEPTO " + LQD.CONCEPTO.clip() + " " + kind + " " +
                            num_hour_distribution(LQD.HORAS) + " " +
                            num_hour_distribution(LQD.VALOR));
            }
        }
        // Comes before the failure test, so the concept's own line is back in the buffer on both
        // ways out.
        LQD.restore(kept);
        if (!ok) return failed("LQD1", FILTRADO);
        return true;
    }
    // Covers one novelty from the lines in their sorted order. Take 10 reported hours, an overtime
    // line of 6 hours worth 90000 and an ordinary line of 8 hours worth 80000: 6 hours at 15000
    // and 4 at 10000 give 130000, and the ordinary line keeps 4 pending hours for the next
    // novelty.
    void REVISA_MLQ(QnovEntry& n) {
        for (QagrEntry& a : QAGR) {
            if (!(a.HRS_PEN > 0)) continue;
            const double HORAS_REV = n.HRS_TOT - n.HRS_ASIG;
            if (!(HORAS_REV > 0)) return;
            // A line with pending hours has hours of its own.
            const double rate = a.VALOR / a.HRS_LIQ;
            const double used = a.HRS_PEN > HORAS_REV ? HORAS_REV : a.HRS_PEN;
            n.VALOR += rate * used;
            n.HRS_ASIG += used;
            // The pending balance is shared by all novelties, so hours used here are gone for
            // later ones. QNOV's key order, concept and then loan number, therefore decides which
            // novelty gets the first rates.
            a.HRS_PEN -= used;
        }
    }
    // Gathers the novelties and then the settled lines, and writes only once both are complete, so
    // a failed statement reported by members leaves no partial distribution behind.
    void run() {
        Grptbc& t = p.TBD;
        // When the retirement date is marked as included, the lines are looked for at the day
        // before it; MOVIMIENTO accepts that one date only.
        F_RETIRO =
            up_hour_distribution(VLD.F_RET_INCL.str()) == "S" ? LQE.F_RETIRO - 1 : LQE.F_RETIRO;
        t.AGRUPNOVEDADES = p.setting("Ldf:AgrupNovedades", 4);
        t.AGRUPDISHEXT = p.setting("Ldf:AgrupDisHEXT", 4);
        t.AGRUPDISORD = p.setting("Ldf:AgrupDisORD", 4);
        // The novelty and overtime groupings are required; the ordinary one is not tested.
        if (t.AGRUPNOVEDADES.blank() || t.AGRUPDISHEXT.blank()) return;
        if (!members(t.AGRUPNOVEDADES.str(), [&](const std::string& c) { return VERIFICA_CPT(c); }))
            return;
        if (QNOV.empty()) return;
        for (const auto& [grouping, kind] : {std::pair{t.AGRUPDISHEXT.str(), std::string("E")},
                                             std::pair{t.AGRUPDISORD.str(), std::string("O")}}) {
            if (!members(grouping, [&](const std::string& c) { return MOVIMIENTO(c, kind); }))
                return;
        }
        if (QAGR.empty()) {
            if (p.debugging())
                p.debug(" NO EXISTEN CONCEPTOS DE HORAS EXTRAS U ORDINARIO LIQUIDADOS");
            return;
        }
        // "E" sorts before "O", so overtime rates are used up first. The stable sort keeps lines
        // of one kind in the order they were read, which also affects the value when their rates
        // differ.
        std::stable_sort(QAGR.begin(), QAGR.end(),
                         [](const QagrEntry& a, const QagrEntry& b) { return a.TIPO < b.TIPO; });
        for (auto& [key, n] : QNOV) {
            if (!(n.HRS_TOT > n.HRS_ASIG)) continue;
            REVISA_MLQ(n);
            // When earlier novelties have used up the pending hours, this one gets no value and no
            // line.
            if (!(n.VALOR > 0)) continue;
            // Left on the last concept written when the loop ends; Ldf90::run puts the original
            // back.
            TBC.CONCEPTO = key.first;
            p.W_VALOR = n.VALOR;
            p.W_HORAS = n.HRS_TOT;
            p.LDV.SAL_PRO_CPT = 0;
            p.DIAS_PORC = 0;
            if (p.debugging())
                p.debug(" --VA A GRABAR QNOV GrabarLQD EL CONCEPTO " + key.first + " w_Valor " +
                        num_hour_distribution(p.W_VALOR) + " w_Horas " +
                        num_hour_distribution(p.W_HORAS) + " LDV:Sal_Pro_Cpt " +
                        num_hour_distribution(p.LDV.SAL_PRO_CPT) + " Dias_Porc$ " +
                        num_hour_distribution(p.DIAS_PORC));
            // A line of its own: a hand-entered line of the concept in the buffer stays.
            const rt::RecordSnapshot kept = LQD.snapshot();
            LQD.clear();
            GRABARLQD(key.first, 0, n.HRS_TOT, n.VALOR, 0);
            LQD.restore(kept);
        }
        // Ldf90::run still goes through RESTAR and GRABAR_LQD after this mode. Without the zero,
        // the last novelty's value would be written a second time. The early returns above do not
        // reach this line and leave W_VALOR as it was on entry.
        p.W_VALOR = 0;
    }
};

}  // namespace

void AGRUPACION(Ldf90& p) {
    // The collected hours live for this call only, so each concept starts with empty QNOV and QAGR
    // and no pending hours carry over.
    HourDistribution d(p);
    d.run();
}

}  // namespace basetype
