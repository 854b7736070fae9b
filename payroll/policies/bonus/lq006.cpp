// The vacation bonus of the current concept: bonus days of a bonus type, from the payroll
// class or the concept's variables, paid only in a run that settled a vacation of the
// employee and under the concept's eligibility rules (the return inside the period,
// vacation in money, a minimum of vacation days, integral salary only when allowed): an
// amount plus a seniority-table value ("V"), a percentage of the period's salary ("P"), or
// hours at an hourly basis ("D"); posted through the restriction step.
#include "payroll/policies/bonus/lq006.h"

#include <string>

#include "common/conceptvars.h"
#include "common/salary.h"
#include "common/seniority.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_bonus {

using policy::num;
using policy::up;

namespace {

// The concept variable read with the warning of a variable the concept does not define.
std::string warned_variable(std::string_view key) {
    return rt::clip(VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "No", "No", key, 1));
}

}  // namespace

void Lq006::LIQUIDAR() {
    policy::read_param(TBC_.NPAG, "Npag");
    policy::read_param(TBC_.PROMEDIO, "Promedio");
    policy::read_param(DEBUG, "Debug");
    policy::read_param(TBC_.TOPEMIN, "topeMin");
    if (up(TBC_.NPAG) == "S") {
        if (debugging()) debug(" No liquidado por Npag " + TBC_.NPAG.str());
        return;
    }
    PAGAPRIM = GLO.W_PRIMA_V == 1 ? 1 : 0;
    if (rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN)) {
        // An integral salary is paid the bonus only when the concept allows it.
        policy::read_param(TBC_.PM2PS3, "Pm2Ps3");
        if (up(TBC_.PM2PS3) != "I") PAGAPRIM = 0;
    }
    if (debugging())
        debug(" LQ006 GLO:W_PRIMA_V " + num(GLO.W_PRIMA_V) + " LOC:PAGAPRIM " + num(PAGAPRIM) +
              " topeMin " + num(TBC_.TOPEMIN) + " GLO:DIAS_VR " + num(GLO.DIAS_VR));
    if (TBC_.TOPEMIN > 0 && (GLO.DIAS_VR <= 0 || GLO.DIAS_VR < TBC_.TOPEMIN)) return;
    VERSIPAGAPRIMA();
    if (PAGAPRIM == 0) return;
    policy::read_param(TBC_.DIAS_VAC, "Dias_Vac");
    if (TBC_.DIAS_VAC <= 0) TBC_.DIAS_VAC = static_cast<std::int32_t>(rt::to_whole(GLO.DIAS_VAC));
    wFct = O_FACTOR(EMP.JORNADA.str());
    GLO.W_HRS_LIQ = 0;
    TBC_.TP_PRIMA = GLO.TP_PRIM.str();
    if (TBC_.TP_PRIMA.blank()) TBC_.TP_PRIMA = warned_variable("Tp_Prima");
    if (TBC_.TP_PRIMA.blank()) {
        if (debugging())
            debug(
                " No liquidado por Tipo de Prima   No Indicada en la Clase de Nomina ni en la "
                "variable Tp_Prima");
        return;
    }
    TBC_.DIAS_PRIMA = GLO.PRIM_VAC;
    if (TBC_.DIAS_PRIMA <= 0) TBC_.DIAS_PRIMA = rt::to_number(warned_variable("Dias_Prima"));
    if (TBC_.DIAS_PRIMA <= 0) {
        if (debugging())
            debug(
                " No liquidado por Dias de Prima   No Indicada en la Clase de Nomina ni en la "
                "variable Dias_Prima");
        return;
    }
    if (debugging())
        debug(" Tipo de Prima " + TBC_.TP_PRIMA.str() + " Dias " + num(TBC_.DIAS_PRIMA) +
              " Promedio " + TBC_.PROMEDIO.str());
    const std::string type = rt::clip(TBC_.TP_PRIMA.str());
    const double period_salary = GLO.W_SALH_ACT * TNM.HRS_DIA * TNM.DIAS_P;
    if (type == "V") {
        // The days are an amount.
        GLO.W_VLR_LIQ += TBC_.DIAS_PRIMA;
        policy::read_param(TBC_.TBL_ANTG, "Tbl_antg");
        if (TBC_.TBL_ANTG.blank()) return;
        GLO.CLASE_ANTG = TBC_.TBL_ANTG.str();
        CTL_PRIM();
        if (W_TANT > 0) PAG_TBL();
    } else if (type == "P") {
        // The days are a percentage of the period's salary.
        GLO.W_VLR_LIQ += period_salary * TBC_.DIAS_PRIMA / 100;
    } else if (type == "D") {
        w_Sal_Hr = GLO.W_SALH_ACT * wFct;
        wDivVac = 1;
        TIPO_PROM();
        if (debugging())
            debug(" Prima D w_Sal_Hr$ " + num(w_Sal_Hr) + " GLO:W_SALH_ACT " + num(GLO.W_SALH_ACT) +
                  " wFct$ " + num(wFct) + " wDivVac$ " + num(wDivVac) + " Valor " +
                  num(GLO.W_VLR_LIQ));
    }
}

void Lq006::VERSIPAGAPRIMA() {
    if (PAGAPRIM == 0) return;
    policy::read_param(TBC_.PM1PS1, "Pm1Ps1");
    if (up(TBC_.PM1PS1) == "R") PAGAPRIM = 0;
    policy::read_param(TBC_.PM1PS2, "Pm1Ps2");
    if (debugging())
        debug(" VERSIPAGAPRIMA LOC:PAGAPRIM " + num(PAGAPRIM) + " GLO:W_VAC " + num(GLO.W_VAC) +
              " Pm1Ps1 " + TBC_.PM1PS1.str() + " Pm1Ps2 " + TBC_.PM1PS2.str());
    // One range that allows the bonus is enough (the frame's walk over the ranges, the
    // dates left at the last range's).
    PAGAPRIMA = 0;
    EXIT = 0;
    walk_vacation_ranges();
    if (EXIT != 1) PAGAPRIM = 1;
    if (debugging())
        debug(" FIN VERSIPAGAPRIMA LOC:PAGAPRIM " + num(PAGAPRIM) + " GLO:W_VAC " + num(GLO.W_VAC) +
              " PAGAPRIMA$ " + num(PAGAPRIMA));
}

void Lq006::VERVACACIONES() {
    PAGAPRIMA = 0;
    policy::read_param(TBC_.PM1PS1, "Pm1Ps1");
    if (up(TBC_.PM1PS1) == "R" && GLO.F_INICIAL <= GLO.F_REG_R && GLO.F_REG_R <= GLO.F_FINAL) {
        PAGAPRIMA = 1;
    }
    if (PAGAPRIMA == 0) {
        policy::read_param(TBC_.PM1PS2, "Pm1Ps2");
        const bool in_money = up(TBC_.PM1PS1) == "D" || up(TBC_.PM1PS2) == "D";
        if (in_money && rt::clip(GLO.IND_DINERO.str()) == "1") PAGAPRIMA = 1;
    }
    if (debugging())
        debug(" VERVACACIONES Pm1Ps1 " + TBC_.PM1PS1.str() + " " + trace_date(GLO.F_REG_R) + " " +
              trace_date(GLO.F_INICIAL) + " " + trace_date(GLO.F_FINAL) + " Pm1Ps2 " +
              TBC_.PM1PS2.str() + " GLO:IND_DINERO " + GLO.IND_DINERO.str() + " PAGAPRIMA$ " +
              num(PAGAPRIMA));
    // The walk counts the ranges that do not flag themselves.
    RANGE_FLAG = PAGAPRIMA == 1 ? 0 : 1;
}

void Lq006::CTL_PRIM() {
    policy::read_param(TBC_.DIAS_ANTG, "Dias_antg");
    if (TBC_.DIAS_ANTG <= 0) TBC_.DIAS_ANTG = 365;
    W_TANT = O_TBANTG(GLO.F_FINAL, EMP.F_ANTIGUEDAD, TBC_.DIAS_ANTG);
    const std::string statement =
        "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY VAC.ANO,VAC.CNS";
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(statement)) {
        short_stop();
        return;
    }
    bool counts = false;
    while (VAC.next()) {
        const bool settled =
            rt::clip(VAC.ESTADO.str()) == "1" || rt::clip(VAC.IND_DINERO.str()) == "1";
        if (settled && VAC.DIAS_T <= 0) counts = true;
    }
    if (policy::read_failed()) {
        short_stop();
        return;
    }
    if (!counts) {
        // Without a vacation record that counts nothing is paid, not even the amount.
        W_TANT = 0;
        GLO.W_VLR_LIQ = 0;
    }
}

void Lq006::PAG_TBL() {
    const std::string type = rt::clip(TAG.TP_PRIM.str());
    if (type == "V") {
        GLO.W_VLR_LIQ += TAG.VAR_ANTG_01;
    } else if (type == "P") {
        GLO.W_VLR_LIQ += TAG.VAR_ANTG_01 / 100 * (GLO.W_SALH_ACT * TNM.HRS_DIA * TNM.DIAS_P);
    } else if (type == "D") {
        GLO.W_VLR_LIQ += GLO.W_SALH_ACT * TNM.HRS_DIA * TAG.VAR_ANTG_01;
    }
}

}  // namespace vacation_bonus

void LQ006() {
    vacation_bonus::Lq006 call;
    // The seniority table's class is the run's again after the call.
    const std::string seniority_class = GLO.CLASE_ANTG.str();
    call.run();
    GLO.CLASE_ANTG = seniority_class;
}
