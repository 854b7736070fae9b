// Association, fund and allowance base types: the employee's fixed contribution to one of
// two associations, a fund contribution capped and posted under another concept after some
// months of affiliation, an association value or an allowance posted under another concept
// above its caps in tax value units, the grouping posted by seniority under one of two
// concepts, and a fund contribution at the seniority table's percentage of the salary.
#include <string>

#include "common/basis.h"
#include "common/commercial_dates.h"
#include "common/params.h"
#include "common/salary.h"
#include "common/seniority.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

// Looks up the employee's row for one association and concept and copies its terms into MEMBER.
// MEMBER is reset first, so a failed lookup leaves defaults rather than the terms of the previous
// association. A second call replaces the first result, so callers use MEMBER right after a true
// return.
bool Lq090::membership(const std::string& association, const std::string& concept_code) {
    MEMBER = Membership{};
    rt::OpenedHere ase(ASE);
    // The key is built on an emptied record, so the lookup rests on the three fields set here and
    // not on leftovers of an earlier row.
    ASE.clear();
    ASE.EMPLEADO = EMP.EMPLEADO.clip();
    ASE.CONCEPTO = rt::clip(concept_code);
    ASE.ASOCIACION = rt::clip(association);
    if (!ASE.get(ASE.ASELLAVE)) {
        if (debugging())
            debug(" Afiliacion no encontrada Asociacion " + association + " Concepto " +
                  concept_code + " Empleado " + EMP.EMPLEADO.clip());
        return false;
    }
    MEMBER.VR_FIJO = ASE.VR_FIJO;
    MEMBER.COND_PER = ASE.COND_PER;
    MEMBER.PORCENT = ASE.PORCENT;
    MEMBER.FECHA_INI = ASE.FECHA_INI_DATE;
    return true;
}

// Redirects the line being settled by overwriting the concept in the shared TAB_C entry. A blank
// type keeps the type already there. Nothing here puts the former concept back.
void Lq090::change_concept(const std::string& code, const std::string& type) {
    GLO.TAB_C.buffer.CONCEPTO = rt::clip(code);
    if (!rt::clip(type).empty()) GLO.TAB_C.buffer.TIPO = rt::clip(type);
    if (debugging())
        debug(" Concepto cambia a " + rt::clip(code) + " tipo " + GLO.TAB_C.buffer.TIPO.str());
}

// Counts both ends: a start equal to the period's end gives 1 day. Calendar "C" counts commercial
// days and adds the SUMDIA correction, which is read only after MANEJOFEBRERO has run.
double Lq090::days_since(rt::Date start) {
    if (!up_is(NOM.CALENDARIO.str(), "C")) return static_cast<double>(GLO.F_FINAL - start + 1);
    double days = static_cast<double>(commercial_days_between(GLO.F_FINAL, start, true) + 1);
    MANEJOFEBRERO();
    return days + SUMDIA;
}

// Loads the year's tax value unit into TBC.VLRUVT. Callers leave on false before they multiply
// their caps by it.
bool Lq090::uvt_caps(const char* base_type) {
    TBC.VLRUVT = rt::to_number(LEERESSO_P(GLO.ANO.str(), "UVT", 1, 0));
    if (TBC.VLRUVT > 0) return true;
    // Caps of 0 would move every value to the other concept without a word.
    trace_line("   Tabla ESSO ValorUVT No encontrado , para el AÑO " + GLO.ANO.str() + " " +
               base_type + " Empleado " + EMP.EMPLEADO.clip() + " Concepto " + concept_code());
    return false;
}

// Leaves both caps in tax value units, with 41 and 310 replacing a missing or negative variable.
// The caller must multiply them by the unit value before cap_rule: at a unit of 40000 the defaults
// become 1640000 and 12400000.
void Lq090::read_caps() {
    read_param(TBC.TOPE, "Tope");
    if (TBC.TOPE <= 0) TBC.TOPE = 41;
    read_param(TBC.TOPESAL, "TopeSal");
    if (TBC.TOPESAL <= 0) TBC.TOPESAL = 310;
    read_param(TBC.OTROCPT, "OtroCpt");
}

// Expects TOPE and TOPESAL already in money and SALARIOMES already computed. Passing either cap is
// enough to switch the concept, while a value equal to its cap does not count as passing. The
// value itself is not reduced, and POL_PERIOD is set whether or not the concept changes.
void Lq090::cap_rule(double value) {
    double change = 0;
    if (value > TBC.TOPE) change = 1;
    if (SALARIOMES > TBC.TOPESAL) change = 1;
    GLO.TAB_C.buffer.POL_PERIOD = "LQ012";
    if (debugging())
        debug(" valor " + num(value) + " tope " + num(TBC.TOPE) + " salario " + num(SALARIOMES) +
              " tope salario " + num(TBC.TOPESAL) + " cambia " + num(change));
    if (!TBC.OTROCPT.blank() && change == 1) change_concept(TBC.OTROCPT.str(), "");
}

// Adds the fixed value of one association to twice the reported novelty. The second association is
// tried only when the first yields nothing, so the two fixed values are never added together. With
// a fixed value of 100000, COND_PER 0.5 and a novelty of 20000, the result is 50000 + 40000 =
// 90000.
bool Lq090::TP_FOME() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    entry.ASOCIACION = policy::variable("Asociacion");
    read_param(TBC.CPTASOCIACION, "CptAsociacion");
    read_param(TBC.ASOCIACION2, "Asociacion2");
    read_param(TBC.CPTASOCIACION2, "CptAsociacion2");
    W_VLR = 0;
    W_VLRNVN = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0);
    const bool first_named = !entry.ASOCIACION.blank() && !TBC.CPTASOCIACION.blank();
    // A novelty alone is enough to go on, and so is a fully named first association; naming just
    // the second one is not.
    if (W_VLRNVN <= 0 && !first_named) return false;
    // Half the fixed value for an association paid by half-months.
    auto fixed = [this] {
        if (MEMBER.VR_FIJO <= 0) return 0.0;
        return MEMBER.COND_PER < 1 ? MEMBER.VR_FIJO / 2 : MEMBER.VR_FIJO;
    };
    double first = 0, second = 0;
    // fixed() reads MEMBER, so it has to run before the next membership call overwrites it.
    if (first_named && membership(entry.ASOCIACION.str(), TBC.CPTASOCIACION.str())) first = fixed();
    if (first <= 0 && !TBC.CPTASOCIACION2.blank() && !TBC.ASOCIACION2.blank() &&
        membership(TBC.ASOCIACION2.str(), TBC.CPTASOCIACION2.str()))
        second = fixed();
    if (first < 0) first = 0;
    if (second < 0) second = 0;
    W_VLR = first + second;
    if (W_VLRNVN > 0) W_VLR += W_VLRNVN * 2;
    if (debugging())
        debug(" FOME primera " + num(first) + " segunda " + num(second) + " novedad " +
              num(W_VLRNVN) + " valor " + num(W_VLR));
    return W_VLR > 0;
}

// Takes a percentage of the fixed value plus the novelty and then cuts it at TOPE. With the
// defaults, 70000 gives 35000, while 100000 gives 50000 and is cut to 40000. Unlike TP_FOME, it
// needs a membership row: a novelty without one yields nothing.
bool Lq090::TP_FOMF() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    entry.ASOCIACION = policy::variable("Asociacion");
    read_param(TBC.CPTASOCIACION, "CptAsociacion");
    // The variable carries two implied decimals: 5000 becomes 50, a percentage that is divided by
    // 100 again when applied. The default 50 is already in that percentage form.
    TBC.FACTORD = policy::number("Factor") / 100;
    if (TBC.FACTORD <= 0) TBC.FACTORD = 50;
    read_param(TBC.TOPE, "Tope");
    if (TBC.TOPE <= 0) TBC.TOPE = 40000;
    read_param(TBC.TOPEMES, "TopeMes");
    if (TBC.TOPEMES <= 0) TBC.TOPEMES = 36;
    // Months become days of 30 to match days_since: 36 months are 1080 days, and the concept
    // changes from day 1081.
    TBC.TOPEMES = TBC.TOPEMES * 30;
    read_param(TBC.OTROCPT, "OtroCpt");
    W_VLR = 0;
    W_VLRNVN = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0);
    if (entry.ASOCIACION.blank() || TBC.CPTASOCIACION.blank()) return false;
    if (!membership(entry.ASOCIACION.str(), TBC.CPTASOCIACION.str())) return false;
    double fixed = MEMBER.VR_FIJO;
    const double days = days_since(MEMBER.FECHA_INI);
    if (debugging()) debug(" FOMF dias de afiliacion " + num(days) + " tope " + num(TBC.TOPEMES));
    if (days > TBC.TOPEMES && !TBC.OTROCPT.blank()) change_concept(TBC.OTROCPT.str(), "");
    if (fixed < 0) fixed = 0;
    W_VLR = fixed;
    if (W_VLRNVN > 0) W_VLR += W_VLRNVN;
    if (W_VLR <= 0) return false;
    W_VLR = W_VLR * TBC.FACTORD / 100;
    if (W_VLR > TBC.TOPE) W_VLR = TBC.TOPE;
    if (debugging())
        debug(" FOMF factor " + num(TBC.FACTORD) + " tope " + num(TBC.TOPE) + " valor " +
              num(W_VLR));
    return true;
}

// The payroll base only decides whether the branch applies; the value is the association's fixed
// amount plus the reported novelty. The caps then choose the concept it goes to and leave the
// amount alone.
bool Lq090::TP_ASOC() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    entry.ASOCIACION = policy::variable("Asociacion");
    read_param(TBC.CPTASOCIACION, "CptAsociacion");
    read_caps();
    const double paid = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (paid <= 0) return false;
    if (!uvt_caps("ASOC")) return false;
    TBC.TOPE = TBC.TOPE * TBC.VLRUVT;
    TBC.TOPESAL = TBC.TOPESAL * TBC.VLRUVT;
    W_VLR = 0;
    W_VLRNVN = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0);
    if (entry.ASOCIACION.blank() || TBC.CPTASOCIACION.blank()) return false;
    if (!membership(entry.ASOCIACION.str(), TBC.CPTASOCIACION.str())) return false;
    double fixed = MEMBER.VR_FIJO;
    FACT = O_FACTOR(EMP.JORNADA.str());
    // The month's salary has to be ready before cap_rule, which compares it with TOPESAL.
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * FACT;
    if (fixed < 0) fixed = 0;
    W_VLR = fixed;
    if (W_VLRNVN > 0) W_VLR += W_VLRNVN;
    if (W_VLR <= 0) return false;
    cap_rule(W_VLR);
    return true;
}

// Posts the payroll base unchanged and lets seniority choose the concept. OtroCpt applies past the
// month limit; OtroCpt2 applies in the other cases, including when OtroCpt is blank. With neither
// applicable, the concept stays as it is.
bool Lq090::TP_FOMM() {
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (W_VLR <= 0) {
        W_VLR = 0;
        return false;
    }
    read_param(TBC.TOPEMES, "TopeMes");
    if (TBC.TOPEMES <= 0) TBC.TOPEMES = 36;
    TBC.TOPEMES = TBC.TOPEMES * 30;
    read_param(TBC.OTROCPT, "OtroCpt");
    read_param(TBC.TIPOCPT, "TipoCpt");
    read_param(TBC.OTROCPT2, "OtroCpt2");
    read_param(TBC.TIPOCPT2, "TipoCpt2");
    const double days = days_since(EMP.F_ANTIGUEDAD);
    if (debugging()) debug(" FOMM dias de antiguedad " + num(days) + " tope " + num(TBC.TOPEMES));
    if (days > TBC.TOPEMES && !TBC.OTROCPT.blank()) {
        change_concept(TBC.OTROCPT.str(), TBC.TIPOCPT.str());
    } else if (!TBC.OTROCPT2.blank()) {
        change_concept(TBC.OTROCPT2.str(), TBC.TIPOCPT2.str());
    }
    return true;
}

// Finds the seniority row first, then lets the membership's percentage replace the row's within
// limits, and last applies the result to the salary of the period or of the month.
bool Lq090::TP_FOMR() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    read_param(TBC.DIAS_ANTG, "Dias_antg");
    read_param(TBC.TABLAANTG, "TablaAntg");
    read_param(TBC.TOPEMIN, "TopeMin");
    read_param(TBC.TOPEMAX, "TopeMax");
    entry.ASOCIACION = policy::variable("Asociacion");
    read_param(TBC.CPTASOCIACION, "CptAsociacion");
    if (TBC.TOPEMIN <= 0) TBC.TOPEMIN = 5;
    if (TBC.TOPEMAX <= 0) TBC.TOPEMAX = 7;
    // O_TBANTG is not handed a table name, so the choice travels through this global. A blank
    // variable keeps the class already set there.
    if (!TBC.TABLAANTG.blank()) GLO.CLASE_ANTG = TBC.TABLAANTG.clip();
    if (TBC.DIAS_ANTG <= 0) TBC.DIAS_ANTG = 360;
    FACT = O_FACTOR(EMP.JORNADA.str());
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * FACT;
    // The period's salary is built from daily hours and period days: 8 hours, 15 days, factor 1
    // and an hourly salary of 10000 give 1200000.
    SALARIOPRD = TNM.HRS_DIA * TNM.DIAS_P * FACT * GLO.W_SALH_ACT;
    const rt::Date seniority = EMP.F_ANTIGUEDAD;
    // Seniority runs to the period's end unless the test below moves it to the anniversary: a
    // start on 10 March 2015 in a period from 1 to 15 March 2024 is measured to 10 March 2024.
    rt::Date later = GLO.F_FINAL;
    // The anniversary that falls in the period, each of the four tests apart.
    if (rt::month_of(seniority) >= rt::month_of(GLO.F_INICIAL) &&
        rt::month_of(seniority) <= rt::month_of(GLO.F_FINAL) &&
        rt::day_of(seniority) >= rt::day_of(GLO.F_INICIAL) &&
        rt::day_of(seniority) <= rt::day_of(GLO.F_FINAL))
        later =
            rt::make_date(rt::month_of(seniority), rt::day_of(seniority), rt::year_of(GLO.F_FINAL));
    W_TANT = O_TBANTG(later, seniority, static_cast<std::int32_t>(rt::to_whole(TBC.DIAS_ANTG)));
    if (W_TANT < 1) {
        if (debugging()) debug(" FOMR sin fila de la tabla de antiguedad " + GLO.CLASE_ANTG.str());
        return false;
    }
    double share = 0;
    if (!TBC.CPTASOCIACION.blank() && !entry.ASOCIACION.blank() &&
        membership(entry.ASOCIACION.str(), TBC.CPTASOCIACION.str()))
        share = MEMBER.PORCENT;
    // The order of the limits matters: the table's percentage comes last and wins even over
    // TOPEMIN. With the defaults, a share of 3 rises to 5, but falls to 4 if the table says 4. The
    // outcome is written back to TAG because both formulas below read it there. Without a share,
    // the table's percentage stands.
    if (share > 0) {
        if (share <= TBC.TOPEMIN) share = TBC.TOPEMIN;
        if (share >= TBC.TOPEMAX) share = TBC.TOPEMAX;
        if (share >= TAG.VAR_ANTG_01) share = TAG.VAR_ANTG_01;
        TAG.VAR_ANTG_01 = share;
    }
    read_param(TBC.TP_PRIM, "Tp_Prim");
    // A blank variable takes the kind from the seniority row, so this must follow the O_TBANTG
    // lookup.
    if (TBC.TP_PRIM.blank()) TBC.TP_PRIM = TAG.TP_PRIM.str();
    const std::string kind = up(TBC.TP_PRIM.str());
    if (kind == "P") {
        W_VLR = TAG.VAR_ANTG_01 / 100 * SALARIOPRD;
    } else if (kind == "M") {
        W_VLR = SALARIOMES * TAG.VAR_ANTG_01 / 100;
    }
    if (debugging())
        debug(" FOMR porcentaje " + num(TAG.VAR_ANTG_01) + " tipo " + kind + " valor " +
              num(W_VLR));
    if (W_VLR <= 0) {
        W_VLR = 0;
        return false;
    }
    return true;
}

bool Lq090::TP_AUXI() {
    return allowance(true);
}

bool Lq090::TP_AUX2() {
    return allowance(false);
}

// Shared by both allowance types. The flag chooses which amount is tested against the caps: the
// reported novelty or the payroll base. A reported allowance without a positive novelty ends with
// false even though the payroll base is positive.
bool Lq090::allowance(bool reported) {
    const char* code = reported ? "AUXI" : "AUX2";
    read_caps();
    const double paid = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (paid <= 0) return false;
    if (!uvt_caps(code)) return false;
    TBC.TOPE = TBC.TOPE * TBC.VLRUVT;
    TBC.TOPESAL = TBC.TOPESAL * TBC.VLRUVT;
    W_VLR = 0;
    W_VLRNVN = reported ? O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0) : paid;
    if (W_VLRNVN < 0) W_VLRNVN = 0;
    if (W_VLRNVN > 0) W_VLR = W_VLRNVN;
    if (W_VLR <= 0) return false;
    FACT = O_FACTOR(EMP.JORNADA.str());
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * FACT;
    cap_rule(W_VLR);
    // The tested amount has done its work by now; in both variants the payroll base is what gets
    // posted.
    W_VLR = paid;
    return true;
}

}  // namespace base_type
