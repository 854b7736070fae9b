// The base-type policy's withholding settled against what the month already withheld, with
// refund lines where more was withheld than is due: by the employee's withholding
// procedure, and in the retirement month the concept's own withholding against the minimum.
#include <string>

#include "common/average.h"
#include "common/movement.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_withholding_refunds(double v) {
    return rt::num_text(v);
}

// The concept row's code and type, kept while a line goes under another concept.
struct SavedConcept {
    std::string code = TBC.CONCEPTO.str();
    std::string type = TBC.TIPO.str();
    void restore() const {
        TBC.CONCEPTO = code;
        TBC.TIPO = type;
    }
};

void flip_type() {
    TBC.TIPO = TBC.TIPO.str() == "1" ? "2" : "1";
}

// An extra line of the current concept row, when it has a value and a code: a refund
// concept missing from the settings writes no line without a concept, but a trace line.
void GRABA_LQE(Ldf90& p) {
    if (!(p.W_VALOR > 0)) return;
    if (TBC.CONCEPTO.clip().empty()) {
        trace_line(" LDF90 devolucion sin concepto Empleado " + EMP.EMPLEADO.clip() + " Valor " +
                   num_withholding_refunds(p.W_VALOR));
        return;
    }
    if (p.debugging())
        p.debug(" otra grabacion GrabarLQD GrabarLQD CONCEPTO " + TBC.CONCEPTO.clip() +
                " w_Valor " + num_withholding_refunds(p.W_VALOR));
    GRABARLQD(TBC.CONCEPTO.str(), p.DIAS_PORC, p.W_HORAS, p.W_VALOR, p.LDV.SAL_PRO_CPT);
}

// A refund line under `code` with the other type; the row keeps the refund's code and type.
void refund_line(Ldf90& p, const rt::String<4>& code, double value) {
    p.W_HORAS = 0;
    p.W_VALOR = value;
    TBC.CONCEPTO = rt::clip(code.str());
    flip_type();
    p.DIAS_PORC = 0;
    GRABA_LQE(p);
    p.W_VALOR = 0;
}

// The refund of `value` under TBD:CPTDEV; the concept then takes the whole transitory total.
void DEV_RET(Ldf90& p, double value, double transitory_total) {
    const SavedConcept PTIPDIA;
    if (p.debugging())
        p.debug(" LIQUIDAR DEVOLUCION CPTO ORIGINAL " + PTIPDIA.code + " VA o_MvtLiq CONCEPTO " +
                p.TBD.CPTDEV.str());
    refund_line(p, p.TBD.CPTDEV, value);
    PTIPDIA.restore();
    p.w_vlr = transitory_total;
    p.W_VALOR = 0;
    if (p.debugging())
        p.debug(" LIQUIDAR CPTO ORIGINAL " + TBC.CONCEPTO.clip() + " " +
                num_withholding_refunds(p.w_vlr));
}

// The grouping's payroll in the month range.
double BUSCARPAGOS(const Ldf90& p, std::string_view grouping) {
    const double paid = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                 EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    if (p.debugging()) p.debug(" Pago Anterior " + num_withholding_refunds(paid));
    return paid;
}

}  // namespace

void TPBASE_RETP(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.AGRUP_CPT_MIN = p.setting("Ldf:Agrup_Cpt_Min", 4);
    t.AGRUP_CPT_TRA = p.setting("Ldf:Agrup_Cpt_Tra", 4);
    t.AGRUP_CPT_PAG = p.setting("Ldf:Agrup_Cpt_Pag", 4);
    t.SIEMPPROC1 = p.setting("Ldf:SiempProc1", 4);
    // A re-settlement may always withhold by the first procedure (in the buffer only).
    if (rt::clip(t.SIEMPPROC1.str()) == "S" && LQE.INDRELIQ.clip() == "1") {
        EMP.PROCEDIMTO = "1";
        if (p.debugging()) p.debug("Nuevo Procedimiento " + EMP.PROCEDIMTO.str());
    }
    if (t.AGRUP_CPT_MIN.blank() || t.AGRUP_CPT_TRA.blank()) {
        p.ERROR = 1;
        return;
    }
    const bool second = EMP.PROCEDIMTO.clip() == "2";
    const WithholdingTotal tran = BASE_RETENCION(p, t.AGRUP_CPT_TRA.str());
    const double RET_TRAN_TOT = tran.VALOR + tran.VALORACU;
    const double PAGOPR1 = second ? 0 : tran.VALORACU;
    const double PAGOPR2 = second ? tran.VALORACU : 0;
    const WithholdingTotal mini = BASE_RETENCION(p, t.AGRUP_CPT_MIN.str());
    const double RET_MINI_TOT = mini.VALOR + mini.VALORACU;
    const double PAGOMIN = mini.VALORACU;
    const std::string CPTOACU = PAGOSACU(p, t.AGRUP_CPT_PAG.str());
    t.CPT_PRO1 = p.setting("Cpt_Pro1", 4);
    t.CPT_PRO2 = p.setting("Cpt_Pro2", 4);
    const double PAGOTRA = PAGOPR1 + PAGOPR2;
    if (p.debugging())
        p.debug(" Total transitoria " + num_withholding_refunds(RET_TRAN_TOT) + " minima " +
                num_withholding_refunds(RET_MINI_TOT) + " Pagos " +
                num_withholding_refunds(PAGOTRA) + " " + num_withholding_refunds(PAGOMIN));
    // The concept's own line takes the amount due, as the other withholding codes do;
    // only the refund of the other procedure's withholding gives it the whole total.
    const auto settle_due = [&p] {
        p.w_vlr = p.VALOR;
        if (!(p.VALOR > 0)) {
            p.w_vlr = 0;
            p.ERROR = 1;
        }
    };
    if (RET_MINI_TOT >= RET_TRAN_TOT) {
        settle_due();
        return;
    }
    p.VALOR = RET_TRAN_TOT;
    GLO.MLQBASE = tran.BASE;
    GLO.MLQPRO_BASE = tran.PORC;
    if (PAGOTRA < PAGOMIN) {
        // The minimum withheld before exceeds the procedure's: it comes back.
        t.CPTDEV = p.setting("Ldf:CptDevMin", 4);
        const SavedConcept original;
        refund_line(p, t.CPTDEV, PAGOMIN);
        original.restore();
        p.VALOR = RET_TRAN_TOT;
        settle_due();
        return;
    }
    p.VALOR = RET_TRAN_TOT - PAGOTRA;
    if (p.VALOR < 0) {
        t.CPTDEV = p.setting(PAGOPR1 <= 0 ? "Ldf:CptDevPr2" : "Ldf:CptDevPr1", 4);
        const SavedConcept original;
        refund_line(p, t.CPTDEV, p.VALOR * -1.0);
        original.restore();
        p.VALOR = 0;
        settle_due();
        return;
    }
    const std::string pro1 = rt::clip(t.CPT_PRO1.str()), pro2 = rt::clip(t.CPT_PRO2.str());
    const std::string own = second ? pro2 : pro1;
    if (!own.empty()) TBC.CONCEPTO = own;
    const std::string CPTOACUO = CPTOACU;
    const std::string code = TBC.CONCEPTO.clip();
    if (CPTOACUO.empty() || CPTOACUO == code) {
        settle_due();
        return;
    }
    // The month's withholding went under the other procedure's concept: it is refunded.
    if (CPTOACUO == pro1 && code == pro2) {
        t.CPTDEV = p.setting("Ldf:CptDevPr1", 4);
    } else if (CPTOACUO == pro2 && code == pro1) {
        t.CPTDEV = p.setting("Ldf:CptDevPr2", 4);
    } else {
        settle_due();
        return;
    }
    DEV_RET(p, PAGOTRA, RET_TRAN_TOT);
}

void TPBASE_RETF(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.AGRUP_CPT_MIN = p.setting("Ldf:Agrup_Cpt_Min", 4);
    t.AGRUP_CPT_PAGM = p.setting("Ldf:Agrup_Cpt_PagM", 4);
    t.AGRUP_CPT_PAGT = p.setting("Ldf:Agrup_Cpt_PagT", 4);
    if (t.AGRUP_CPT_MIN.blank() || t.AGRUP_CPT_PAGM.blank() || t.AGRUP_CPT_PAGT.blank() ||
        t.AGRUP_CPT_AC.blank()) {
        p.ERROR = 1;
        return;
    }
    // The retirement date's period, for the concepts settled after this one too.
    if (p.debugging()) p.debug(" BUSCAR PERIODO DE LA FECHA ");
    BUSCAR_PERIODO(p);
    const WithholdingTotal tran = BASE_RETENCION(p, t.AGRUP_CPT_AC.str());
    const double RET_TRAN_TOT = tran.VALOR + tran.VALORACU;
    if (p.debugging())
        p.debug(" Valores Transitoria Especie Base " + num_withholding_refunds(tran.BASE) + " " +
                num_withholding_refunds(RET_TRAN_TOT));
    const WithholdingTotal mini = BASE_RETENCION(p, t.AGRUP_CPT_MIN.str());
    const double RET_MINI_TOT = mini.VALOR + mini.VALORACU;
    if (p.debugging())
        p.debug(" Valores Minima Especie Base " + num_withholding_refunds(mini.BASE) + " " +
                num_withholding_refunds(RET_MINI_TOT));
    const double PAGOTRA = BUSCARPAGOS(p, t.AGRUP_CPT_PAGT.str());
    const double PAGOMIN = BUSCARPAGOS(p, t.AGRUP_CPT_PAGM.str());
    if (p.debugging())
        p.debug(" Pagos Transitoria " + num_withholding_refunds(PAGOTRA) + " Pagos Minima " +
                num_withholding_refunds(PAGOMIN));
    t.CPTOMIN = p.setting("Ldf:Cpt_Min", 4);
    t.CPTOTRA = p.setting("Ldf:Cpt_Tra", 4);
    t.CPTDEVMIN = p.setting("Ldf:CptDevMin", 4);
    t.CPTDEVTRA = p.setting("Ldf:CptDevTra", 4);
    const SavedConcept PTIPDIA;
    const bool minimum = RET_MINI_TOT >= RET_TRAN_TOT;
    // What the other withholding took before comes back first.
    const double other_paid = minimum ? PAGOTRA : PAGOMIN;
    if (other_paid > 0) refund_line(p, minimum ? t.CPTDEVTRA : t.CPTDEVMIN, other_paid);
    PTIPDIA.restore();
    p.VALOR = minimum ? RET_MINI_TOT : RET_TRAN_TOT;
    GLO.MLQBASE = minimum ? mini.BASE : tran.BASE;
    GLO.MLQPRO_BASE = minimum ? mini.PORC : tran.PORC;
    const std::string own = rt::clip((minimum ? t.CPTOMIN : t.CPTOTRA).str());
    if (!own.empty()) TBC.CONCEPTO = own;
    if (p.debugging())
        p.debug(minimum ? " LIQUIDAR POR MINIMA CONCEPTO " + TBC.CONCEPTO.clip()
                        : " LIQUIDAR POR TRANSITORIA CONCEPTO " + TBC.CONCEPTO.clip());
    p.VALOR -= minimum ? PAGOMIN : PAGOTRA;
    if (p.VALOR < 0) {
        // Withheld above the due amount: the line goes under the refund concept with the
        // other type, written once by the policy's own step.
        p.VALOR = p.VALOR * -1.0;
        TBC.CONCEPTO = rt::clip((minimum ? t.CPTDEVMIN : t.CPTDEVTRA).str());
        flip_type();
    }
    if (p.debugging())
        p.debug("  CONCEPTO FINAL " + TBC.CONCEPTO.clip() + " Valor a liquidar " +
                num_withholding_refunds(p.VALOR));
    p.w_vlr = p.VALOR;
    if (p.VALOR <= 0 || TBC.CONCEPTO.clip().empty()) {
        p.w_vlr = 0;
        p.ERROR = 1;
    }
}

}  // namespace basetype
