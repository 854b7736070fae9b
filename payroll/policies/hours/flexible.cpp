// Flexible-salary lines: an employee whose salary in force is flexible ("F") gets part of
// it as a non-salary quota. After each group line of a concept that applies the scheme,
// the same hours are posted again: the quota's share of the hours ("CptIPE"), the same
// with another concept's percentage ("CptIPC"), and the hours at the total quota per hour
// less the first line ("CptHEF").
#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/declared_contributions.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/hours/lq002.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace hour_novelty {

using basic_salary::read_param;

void Lq002::FLEXIBLE() {
    if (up(GLO.HSLTPSALARIO.str()) != "F") return;
    read_param(TBC.APLICAFLEXIBLE, "AplicaFlexible");
    const std::string applies = up(TBC.APLICAFLEXIBLE.str());
    if (applies.empty() || applies == "N") return;
    // The salary figures leave the hourly value of the next groups as it was.
    const double kept_hourly = W_SALHACT;
    const double kept_fact = Fact;
    VERSALARIOFLEXIBLE();
    W_SALHACT = kept_hourly;
    Fact = kept_fact;
    CALCULACUPOTOTAL();
    if (debugging())
        debug(" Flexible LOC:SALARIOMES100 " + rt::num_text(SALARIOMES100) + " LOC:SALARIOMES " +
              rt::num_text(SALARIOMES) + " CUPOTOTAL$ " + rt::num_text(CUPOTOTAL));
    if (CUPOTOTAL <= 0) return;
    // Every line carries the group line's hours.
    read_param(TBC.CPTHEF, "CptHEF");
    read_param(TBC.CPTIPE, "CptIPE");
    read_param(TBC.CPTIPC, "CptIPC");
    const double hours = GLO.W_HRS_LIQ;
    GLO.W_HRS_LIQ = hours;
    IPE_();
    GLO.W_HRS_LIQ = hours;
    IPC_();
    GLO.W_HRS_LIQ = hours;
    HEF_();
    GLO.W_HRS_LIQ = hours;
}

void Lq002::CALCULACUPOTOTAL() {
    CUPOTOTAL = 0;
    read_param(TBC.TPCALCCUPO, "TpCalcCupo");
    if (up(TBC.TPCALCCUPO.str()) != "P") {
        // "Plus" is a percentage in ten-thousandths.
        TBC.PLUS = policy::number("Plus") / 10000;
        if (TBC.PLUS <= 0) TBC.PLUS = 17.6666;
        CUPOTOTAL = (TBC.PLUS / 100 + 1) * (SALARIOMES100 - SALARIOMES);
        return;
    }
    // The employee's fixed concepts of the salary in force.
    FILTRADO = "SELECT * FROM EMPC  WHERE  EMPC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " AND " + " EMPC.CNSEMPB = " + FNSQLFMT(GLO.HSLCNMED.str());
    if (debugging()) debug(" CalculaCupoTotal " + FILTRADO);
    rt::OpenedHere empc(EMPC);
    if (!EMPC.send_sql(FILTRADO)) {
        full_sql_stop(FILTRADO, " EMPC ");
        return;
    }
    while (EMPC.next()) {
        TBC.SUMACUPO = VARCPTGEN(EMPC.CONCEPTO.str(), "No", "No", "SumaCupo");
        if (up(TBC.SUMACUPO.str()) == "N") continue;
        CUPOTOTAL += rt::to_number(EMPC.CALCULADO.clip()) != 1 ? EMPC.VALOR : EMPC.VALORLIQ;
    }
}

void Lq002::VERPORCENTJE(const std::string& code) {
    // Without a rule the line is paid whole.
    Porctje = 1;
    TBC.TPPORC = VARCPTGEN(code, "No", "No", "TpPorc");
    const std::string kind = up(TBC.TPPORC.str());
    if (kind == "V") {
        TBC.PORCSS = rt::to_number(VARCPTGEN(code, "No", "No", "PorcSS")) / 100;
        Porctje = TBC.PORCSS;
    } else if (kind == "ESE" || kind == "R" || kind == "S" || kind == "P") {
        SEGUMATRICULA(code, kind);
    }
}

void Lq002::SEGUMATRICULA(const std::string& code, const std::string& kind) {
    TIPOSERVICIO = kind == "R" || kind == "S" ? kind : "R";
    Porctje = O_PCTJESS(EMP.DOCTO_IDENT.str(), code, TIPOSERVICIO.str(), "", TBC.DEBUG);
}

void Lq002::post_flexible_line(std::string_view code, double hours) {
    const std::string own = GLO.TAB_C.buffer.CONCEPTO.str();
    GLO.TAB_C.buffer.CONCEPTO = rt::clip(code);
    GLO.W_HRS_LIQ = hours;
    O_MVTLIQ_();
    GLO.TAB_C.buffer.CONCEPTO = own;
}

void Lq002::IPE_() {
    ValorIpe = 0;
    if (TBC.CPTIPE.blank()) return;
    const double hours = GLO.W_HRS_LIQ;
    VERPORCENTJE(concept_code());
    const double flexible = SALARIOMES100 - SALARIOMES;
    GLO.W_VLR_LIQ = divide(flexible, TNM.HORS_POR_MES, "horas del mes") * wFctPag * hours * Porctje;
    ValorIpe = GLO.W_VLR_LIQ < 0 ? 0 : GLO.W_VLR_LIQ;
    if (GLO.W_VLR_LIQ > 0) post_flexible_line(TBC.CPTIPE.str(), hours);
}

void Lq002::IPC_() {
    if (TBC.CPTIPC.blank()) return;
    const double hours = GLO.W_HRS_LIQ;
    VERPORCENTJE(TBC.CPTIPC.str());
    const double flexible = SALARIOMES100 - SALARIOMES;
    GLO.W_VLR_LIQ = divide(flexible, TNM.HORS_POR_MES, "horas del mes") * wFctPag * hours * Porctje;
    if (GLO.W_VLR_LIQ > 0) post_flexible_line(TBC.CPTIPC.str(), hours);
}

void Lq002::HEF_() {
    if (TBC.CPTHEF.blank()) return;
    const double hours = GLO.W_HRS_LIQ;
    GLO.W_VLR_LIQ =
        divide(CUPOTOTAL, TNM.HORS_POR_MES, "horas del mes") * wFctPag * hours - ValorIpe;
    if (GLO.W_VLR_LIQ > 0) post_flexible_line(TBC.CPTHEF.str(), hours);
}

}  // namespace hour_novelty
