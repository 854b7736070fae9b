// Average-salary, severance, flexible-salary and contribution-base-difference bases: the
// average hourly salary for the concept's hours, the taxable part of a severance amount by
// a bracket table read with the average salary in tax value units (the exempt part posted
// at once under its own concept), the flexible part of an amount, and the contribution
// base on the normal salary less that on the flexible salary. G is the concept's base
// grouping ("Agrup_Cpt_AC").
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tim.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

namespace {

std::int32_t whole(std::string_view key) {
    return static_cast<std::int32_t>(rt::to_whole(policy::number(key)));
}

rt::Date date_variable(std::string_view key) {
    return rt::Date::from_day_number(whole(key));
}

}  // namespace

// Prices the concept's hours at an average hourly salary: an average of 10000 for 8 hours gives
// 80000. The average is requested through a local group, so the shared one in RUVAK is not
// touched.
bool Lq090::TP_SALP() {
    // The hours the concept carries; they are its line's already, so they are not handed
    // on a second time.
    const double hours = GLO.W_HRS_LIQ;
    read_param(TBC.TIPO_SAL, "Tipo_Sal");
    PrsGroup prs;
    prs.CPTPAG = concept_code();
    prs.TIPO_SAL = TBC.TIPO_SAL.str();
    prs.AGRUP_CPT_BA = TBC.AGRUP_CPT_AC.str();
    // The end date, the hours grouping and the calendar are used as they already stand in TBC;
    // this method does not read them from variables.
    prs.F_FIN = TBC.F_FINACU;
    prs.DIASLRPRM = whole("Dias_Acu");
    prs.AGRUP_CPT_BH = TBC.AGRUP_CPT_BH.str();
    prs.TIPCLD = rt::first_chars(TBC.TIPCLD.str(), 1);
    prs.DIASCHGSAL = whole("Dias_Chg_Sal");
    prs.AGRUP_CPT_BSV = policy::variable("Agrup_Cpt_BsV");
    prs.DIASBSV = whole("DiasBsV");
    prs.AGRUP_CPT_PRY = "0";
    prs.CLASESAL = "H";  // an hourly average
    prs.EXT_AGRUP = policy::variable("Ext_Agrup");
    const std::string applies = policy::variable("Ext_APlic");
    prs.EXT_APLIC = applies.empty() ? "B" : applies;
    prs.EXTF_FIN = date_variable("ExtF_fin");
    prs.EXT_DIAS = whole("Ext_dias");
    prs.EXT_FTE = policy::variable("Ext_Fte");
    prs.EXT_DIV = policy::number("Ext_Div");
    prs.DEBUG = TBC.DEBUG;
    prs.TIPO_PROM = policy::variable("Tipo_Prom");
    prs.FECHABSV = date_variable("FechaBsV");
    PROMMES = O_PROMSAL(prs);
    W_VLR = PROMMES * hours;
    W_HRS = 0;
    if (debugging())
        debug(" Promedio Hora " + num(PROMMES) + " Horas " + num(hours) + " Valor " + num(W_VLR));
    return true;
}

// Splits the severance into a taxable and an exempt part. The exempt part is posted from inside
// this method, and the taxable part is returned in W_VLR as the concept's own base. Missing
// settings, no severance or no table row end it before anything is posted.
bool Lq090::TP_CES() {
    read_param(TBC.CPTOPAGO, "CptoPago");
    read_param(TBC.CPTONOGRAV, "CptoNoGrav");
    TBC.VLRUVT = rt::to_number(LEERESSO_P(GLO.ANO.str(), "UVT"));
    if (TBC.CPTOPAGO.blank() || TBC.CPTONOGRAV.blank() || TBC.VLRUVT <= 0) return false;
    // The severance amount.
    W_VLR = payroll_base(TBC.CPTOPAGO.clip(), 0);
    read_param(TBC.TABLAIMP, "TABLAIMP");
    if (W_VLR <= 0) return false;
    // PROMEDIO takes its end date from F_FIN, so this must be set first. With F_I in March 2023
    // the average ends on 28 February 2023.
    F_FIN = first_of_month(GLO.F_I) - 1;
    PROMEDIO();
    if (debugging()) debug(" Promedio " + num(PROMMES) + " UVT " + num(TBC.VLRUVT));
    // The bracket table is entered in tax value units, not money: an average of 12000000 at a unit
    // of 40000 looks up 300.
    PROMMES = PROMMES / TBC.VLRUVT;
    if (!O_TABIMP(TBC.TABLAIMP.str(), PROMMES)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + "Para salario " + num(PROMMES));
        return false;
    }
    // The row's figure is the taxable percentage. For a severance of 1000000 and 25, 250000 is
    // taxable and 750000 exempt; at 0 or below, the whole amount is exempt. Taking the exempt part
    // by subtraction keeps the sum of both equal to the severance.
    W_VLRGRAB = TIM.VAR_IMP_01 > 0 ? W_VLR * TIM.VAR_IMP_01 / 100 : 0;
    W_VLRNOGRAB = W_VLR - W_VLRGRAB;
    if (W_VLRGRAB <= 0) W_VLRGRAB = 0;
    if (W_VLRNOGRAB <= 0) W_VLRNOGRAB = 0;
    if (debugging()) debug(" Gravado " + num(W_VLRGRAB) + " No Gravado " + num(W_VLRNOGRAB));
    if (W_VLRNOGRAB > 0) {
        // The exempt part at once under its own concept.
        TabCEntry& entry = GLO.TAB_C.buffer;
        // O_MVTLIQ gets no arguments: it works from the shared entry and the GLO amounts. Concept
        // and type are therefore saved, the entry is switched for one posting, and both are
        // restored so that the taxable part goes to the original concept.
        CONCEPTO_ORG = entry.CONCEPTO.str();
        TIPO_ORG = entry.TIPO.str();
        GLO.W_HRS_LIQ = 0;
        GLO.W_VLR_LIQ = W_VLRNOGRAB;
        entry.CONCEPTO = TBC.CPTONOGRAV.clip();
        O_MVTLIQ();
        // Cleared so that the exempt amount does not remain as the pending value once it has been
        // posted.
        GLO.W_VLR_LIQ = 0;
        entry.CONCEPTO = CONCEPTO_ORG.str();
        entry.TIPO = TIPO_ORG.str();
    }
    // This may be 0 when everything was exempt; the method still returns true.
    W_VLR = W_VLRGRAB;
    return true;
}

// Computes the average salary up to F_FIN, which the caller must have set, and leaves it in
// PROMMES. The settings pass through TBC on their way into the group, so they replace what TBC
// held before.
void Lq090::PROMEDIO() {
    read_param(TBC.TIPO_SAL, "Tipo_Sal");
    read_param(TBC.AGRUP_CPT_AH, "Agrup_Cpt_AH");
    read_param(TBC.AGRUP_CPT_BSV, "Agrup_Cpt_BsV");
    read_param(TBC.DIASBSV, "DiasBsV");
    // Four implied decimals: 8333 becomes 0.8333. Por_Exceso below is scaled the same way, so 2500
    // becomes 0.25.
    TBC.FACTOR_BSV = policy::number("Factor_Bsv") / 10000;
    read_param(TBC.TIPPROY, "tipProy");
    read_param(TBC.DIASPRY, "DiasPry");
    read_param(TBC.AGRUP_CPT_PRY, "Agrup_Cpt_Pry");
    read_param(TBC.EXT_AGRUP, "Ext_Agrup");
    read_param(TBC.EXT_APLIC, "Ext_APlic");
    read_param(TBC.EXTF_FIN, "ExtF_fin");
    read_param(TBC.EXT_DIAS, "Ext_dias");
    read_param(TBC.EXT_FTE, "Ext_Fte");
    read_param(TBC.EXT_DIV, "Ext_Div");
    read_param(TBC.CALENDARIO, "Calendario");
    // A blank variable falls back to the payroll's own calendar.
    if (TBC.CALENDARIO.blank()) TBC.CALENDARIO = NOM.CALENDARIO.str();
    read_param(TBC.DIASMENOS, "DiasMenos");
    read_param(TBC.TIPDMENOS, "TipDMenos");
    read_param(TBC.TIPO_PROM, "Tipo_Prom");
    TBC.POR_EXCESO = policy::number("Por_Exceso") / 10000;
    read_param(TBC.CLASESAL, "ClaseSal");
    read_param(TBC.VLRSUB, "VlrSub");
    read_param(TBC.VAR_TOPSUB, "Var_TopSub");
    read_param(TBC.APLICFACTJOR, "AplicFactJor");
    read_param(TBC.DIAS_ACU, "Dias_Acu");
    read_param(TBC.TIPAU, "TipAu");
    read_param(TBC.FI_AU, "Fi_Au");
    read_param(TBC.FF_AU, "Ff_Au");
    read_param(TBC.AGRUP_CPT_AU, "Agrup_Cpt_AU");
    // Stays 0 when TIPAU is blank or "N"; O_REVAPE is asked only for another kind of absence.
    double absence_days = 0;
    const std::string absences = up(TBC.TIPAU.str());
    if (!absences.empty() && absences != "N")
        absence_days =
            O_REVAPE(TBC.TIPAU.clip(), TBC.FI_AU, TBC.FF_AU, TBC.AGRUP_CPT_AU.clip(), TBC.DEBUG);
    // A group of its own, cleared: nothing of an earlier average passes into this one.
    PrsGroup prs;
    prs.CPTPAG = concept_code();
    prs.TIPO_SAL = TBC.TIPO_SAL.str();
    prs.AGRUP_CPT_BA = TBC.AGRUP_CPT_AC.str();
    prs.F_FIN = F_FIN;
    prs.DIASLRPRM = TBC.DIAS_ACU;
    prs.AGRUP_CPT_BH = TBC.AGRUP_CPT_AH.str();
    prs.TIPCLD = TBC.CALENDARIO.str();
    prs.DIASCHGSAL = 0;
    prs.DIASMENOS = TBC.DIASMENOS;
    prs.TIPDMENOS = TBC.TIPDMENOS.str();
    prs.POR_EXCESO = TBC.POR_EXCESO;
    prs.CLASESAL = rt::first_chars(TBC.CLASESAL.str(), 1);
    prs.DEBUG = TBC.DEBUG;
    prs.FACTOR_BSV = TBC.FACTOR_BSV;
    prs.AGRUP_CPT_BSV = TBC.AGRUP_CPT_BSV.str();
    prs.DIASBSV = TBC.DIASBSV;
    prs.TIPO_PROM = TBC.TIPO_PROM.str();
    prs.VLRSUB = TBC.VLRSUB;
    prs.VAR_TOPSUB = TBC.VAR_TOPSUB;
    prs.TIPPROY = TBC.TIPPROY.str();
    prs.DIASPRY = TBC.DIASPRY;
    prs.AGRUP_CPT_PRY = TBC.AGRUP_CPT_PRY.str();
    prs.EXT_AGRUP = TBC.EXT_AGRUP.str();
    prs.EXT_APLIC = TBC.EXT_APLIC.str();
    prs.EXTF_FIN = TBC.EXTF_FIN;
    prs.EXT_DIAS = TBC.EXT_DIAS;
    prs.EXT_FTE = TBC.EXT_FTE.str();
    prs.EXT_DIV = TBC.EXT_DIV;
    prs.DIASAUSE = absence_days;
    PROMMES = O_PROMSAL(prs);
    // Raises a part-time average to full time: 2000000 with a factor of 0.5 and HSLFCT 1 becomes
    // 4000000.
    if (up_is(TBC.APLICFACTJOR.str(), "S")) {
        // The average of a full working time: the employee's working-time factor first.
        FACT = O_FACTOR(EMP.JORNADA.str());
        PROMMES = divide(PROMMES, FACT * GLO.HSLFCT, "CES");
        if (debugging())
            debug(" Promedio Jornada " + num(PROMMES) + " Fact$ " + num(FACT) + " HslFct " +
                  num(GLO.HSLFCT));
    }
}

// Treats the payroll base as what remains after the flexible share was taken out, so it first
// rebuilds the whole. A base of 700000 with a share of 30 gives a whole of 1000000 and a flexible
// part of 300000.
bool Lq090::TP_FLEX() {
    // Only a flexible or integral salary record has a salary share; any other counts 0.
    const std::string type = up(GLO.HSLTPSALARIO.str());
    const double share = type == "F" || type == "I" ? GLO.HSLPORCDESAL : 0;
    if (share <= 0) return false;
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    // The value at 100 %, then its flexible part; a share of 100 % leaves no value to
    // scale.
    const double divisor = 1 - share / 100;
    // A share of 100 makes the divisor 0. The result of divide is discarded here and the branch
    // ends without a base.
    if (divisor == 0) {
        divide(W_VLR, divisor, "FLEX");
        return false;
    }
    const double whole_value = W_VLR / divisor;
    W_VLR = whole_value * share / 100;
    if (debugging())
        debug(" Porcentaje " + num(share) + " Valor al 100 " + num(whole_value) + " Flexible " +
              num(W_VLR));
    return true;
}

// Returns true whatever the search finds. When BUSCAR_DIFIBC leaves early, W_VLR keeps the value
// it had on entry.
bool Lq090::TP_DIF() {
    BUSCAR_DIFIBC();
    return true;
}

// Takes its grouping from the AGRUPACION member and overwrites BASE_ACTUAL and BASE_ACUMULADA, so
// a caller must add them up before the next call. TBC.VLR_1 must be loaded beforehand: at 30, an
// integral salary of 1000000 counts as 700000.
void Lq090::BUSCAR_BASE() {
    BASE_ACTUAL = payroll_base(AGRUPACION.str(), 0);
    BASE_ACUMULADA = accumulated(AGRUPACION.str(), GLO.F_I, GLO.F_F, 0);
    if (EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip()) {
        // Integral salary: the benefits part is not salary.
        BASE_ACTUAL = BASE_ACTUAL * (1 - TBC.VLR_1 / 100);
        BASE_ACUMULADA = BASE_ACUMULADA * (1 - TBC.VLR_1 / 100);
    }
}

// Only the non-salary pay above a share of total pay joins the base. Salary 1000000, non-salary
// 1500000 and share 0.4 give a limit of 1000000, an excess of 500000 and a base of 1500000. With
// non-salary pay of 600000 the limit is 640000, so the base stays at 1000000.
double Lq090::CALCULO_IBCNS(double salary, double non_salary) {
    const double cap = (salary + non_salary) * TBC.PORCNS;
    BASENSALF = non_salary - cap;
    if (BASENSALF <= 0) BASENSALF = 0;
    IBC = salary + BASENSALF;
    return IBC;
}

// Runs BUSCAR_BASE for the normal, flexible and non-salary groupings in turn, and builds one
// contribution base from each of the first two. Without a normal or a flexible amount there is
// nothing to compare and it stops.
void Lq090::BUSCAR_DIFIBC() {
    read_param(TBC.VLR_1, "Vlr_1");
    if (TBC.VLR_1 <= 0) TBC.VLR_1 = 30;
    AGRUPACION = TBC.AGRUP_CPT_AC.str();
    BUSCAR_BASE();
    const double normal = BASE_ACTUAL + BASE_ACUMULADA;
    if (debugging())
        debug(" Normal " + num(normal) + " Actual " + num(BASE_ACTUAL) + " Acumulado " +
              num(BASE_ACUMULADA));
    if (normal <= 0) return;
    read_param(TBC.CPTOPAGO, "CptoPago");
    AGRUPACION = TBC.CPTOPAGO.clip();
    BUSCAR_BASE();
    const double flexible = BASE_ACTUAL + BASE_ACUMULADA;
    if (debugging())
        debug(" Flexible " + num(flexible) + " Actual " + num(BASE_ACTUAL) + " Acumulado " +
              num(BASE_ACUMULADA));
    if (flexible <= 0) return;
    read_param(TBC.AGRUP_CPT_NS, "Agrup_Cpt_NS");
    AGRUPACION = TBC.AGRUP_CPT_NS.str();
    BUSCAR_BASE();
    const double non_salary = BASE_ACTUAL + BASE_ACUMULADA;
    if (non_salary <= 0) {
        IBCNORMAL = normal;
        IBCFLEXIBLE = flexible;
    } else {
        // Four implied decimals: 4000 becomes 0.4, which is also the default.
        TBC.PORCNS = policy::number("PorcNS") / 10000;
        if (TBC.PORCNS <= 0) TBC.PORCNS = 0.4;
        IBCNORMAL = CALCULO_IBCNS(normal, non_salary);
        IBCFLEXIBLE = CALCULO_IBCNS(flexible, non_salary);
    }
    read_param(TBC.TOPEMAX, "TopeMax");
    if (TBC.TOPEMAX <= 0) TBC.TOPEMAX = 25 * VSY.SAL_MIN_LEGA;
    if (debugging())
        debug(" No Salarial " + num(non_salary) + " IBC Normal " + num(IBCNORMAL) +
              " IBC Flexible " + num(IBCFLEXIBLE) + " TopeMax " + num(TBC.TOPEMAX));
    // Both bases are capped before the subtraction, so two bases above the cap differ by 0. At a
    // cap of 25 minimum wages, bases of 30 and 20 differ by 5, not 10. The difference is negative
    // when the flexible base is the larger.
    if (IBCNORMAL > TBC.TOPEMAX) IBCNORMAL = TBC.TOPEMAX;
    if (IBCFLEXIBLE > TBC.TOPEMAX) IBCFLEXIBLE = TBC.TOPEMAX;
    DIFERENCIA = IBCNORMAL - IBCFLEXIBLE;
    W_VLR = DIFERENCIA;
    if (debugging()) debug(" Diferencia " + num(DIFERENCIA));
}

}  // namespace base_type
