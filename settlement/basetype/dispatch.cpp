// The base types of the settlement's base-type policy: the code of "ldf:TpBase" and the
// routine that gives its base, in the order the codes are compared, and the base types the
// selection computes itself. A base type joins by its line here and its routine.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/vsy.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_basetype_dispatch(double v) {
    return rt::num_text(v);
}

// What a branch checks around its routine.
enum Rule : std::uint8_t {
    kNone = 0,
    kGrouping = 1,     // the concept ends without "Ldf:Agrup_Cpt_AC"
    kErrorCheck = 2,   // the concept ends when the routine set ERROR
    kClearError = 4,   // ERROR is cleared before the routine
    kWithholding = 8,  // the base is the withholding the routine left; none ends the concept
    kOpr = 16,         // the grouping is read again, and the not-settled flag ends the concept
    kAjm = 32,         // the hour grouping is required
};

struct BaseTypeEntry {
    const char* code;
    BaseTypeRoutine routine;
    std::uint8_t rules;
};

void inline_L(Ldf90& p) {
    p.TP_L();
}
void inline_N(Ldf90& p) {
    p.TP_N();
}
void inline_NH(Ldf90& p) {
    p.TP_NH();
}
void inline_HS(Ldf90& p) {
    p.TP_HS();
}
void inline_HB(Ldf90& p) {
    p.TP_HB();
}
void inline_NL(Ldf90& p) {
    p.TP_NL();
}

// clang-format off
const BaseTypeEntry base_type_table[] = {
    {"L", &inline_L, kGrouping},
    {"LA", &TPBASELA, kGrouping | kErrorCheck},
    {"N", &inline_N, kGrouping},
    {"T", &TPBASET, kErrorCheck},
    {"PT", &TPBASEPT, kErrorCheck},
    {"TH", &TPBASETH, kErrorCheck},
    {"TS", &TPBASETS, kErrorCheck},
    {"NH", &inline_NH, kNone},
    {"HS", &inline_HS, kGrouping},
    {"HB", &inline_HB, kNone},
    {"MAN", &TPBASEMAN, kErrorCheck},
    {"VP", &TPBASEVP, kGrouping | kErrorCheck},
    {"DP", &TPBASEDP, kGrouping | kErrorCheck},
    {"FLE", &TPBASEFLE, kErrorCheck},
    {"NL", &inline_NL, kNone},
    {"APA", &TPBASEAPA, kErrorCheck},
    {"VF", &TPBASEVF, kErrorCheck},
    {"SPT", &TPBASESPT, kErrorCheck},
    {"PD", &TPBASEPD, kErrorCheck},
    {"BM", &TPBASE_BM, kErrorCheck},
    {"VFN", &TPBASE_VFN, kErrorCheck},
    {"PP", &TPBASE_PP, kErrorCheck},
    {"DB", &TPBASE_DB, kErrorCheck},
    {"DA", &TPBASE_DA, kErrorCheck},
    {"DBO", &TPBASE_DBO, kErrorCheck},
    {"AMD", &TPBASE_AMD, kErrorCheck},
    {"FI", &TPBASE_FI, kGrouping | kErrorCheck},
    {"DAN", &TPBASE_DAN, kErrorCheck},
    {"RET", &RETENCION_LQD, kWithholding},
    {"BNS", &TPBASE_BNS, kErrorCheck},
    {"RETA", &TPBASE_RETA, kErrorCheck},
    {"RETP", &TPBASE_RETP, kClearError | kErrorCheck},
    {"COM", &TPBASE_COM, kErrorCheck},
    {"RETF", &TPBASE_RETF, kErrorCheck},
    {"SV", &TPBASE_SV, kErrorCheck},
    {"INCE", &TPBASE_INCE, kErrorCheck},
    {"EMV", &TPBASE_EMV, kErrorCheck},
    {"TIMP", &TPBASE_TIMP, kErrorCheck},
    {"TIM2", &TPBASE_TIM2, kErrorCheck},
    {"TAG", &TPBASE_TAG, kErrorCheck},
    {"TIC", &TPBASE_TIC, kErrorCheck},
    {"FLEX", &TPBASE_FLEX, kErrorCheck},
    {"AJM", &AJUSTAR_MINIMO_PELOX, kAjm},
    {"OPR", &OSALPRODIAS, kOpr},
    {"BDM", &TPBASE_BDM, kErrorCheck},
    {"IBCM", &TPBASE_IBCM, kErrorCheck},
    {"DIFM", &TPBASE_DIFM, kErrorCheck},
    {"NLC", &TPBASE_NLC, kErrorCheck},
    {"SPC", &TPBASE_SPC, kErrorCheck},
};
// clang-format on

}  // namespace

bool Ldf90::select_base() {
    const std::string code = rt::upper(rt::clip(TBD.TPBASE.str()));
    const BaseTypeEntry* entry = nullptr;
    for (const BaseTypeEntry& e : base_type_table) {
        if (code == e.code) {
            entry = &e;
            break;
        }
    }
    const bool no_grouping = TBD.AGRUP_CPT_AC.blank();
    if (entry == nullptr) {
        // Any other code, blank included: the grouping's payroll of the period.
        if (no_grouping) return false;
        TP_ACCUMULATED();
        return true;
    }
    const std::uint8_t rules = entry->rules;
    if ((rules & kGrouping) != 0 && no_grouping) return false;
    if ((rules & kClearError) != 0) ERROR = 0;
    if ((rules & kOpr) != 0) {
        TBD.AGRUP_CPT_AC = setting("Ldf:Agrup_Cpt_AC", 4);
        if (TBD.AGRUP_CPT_AC.blank()) return false;
        not_settled = 0;
    }
    if ((rules & kAjm) != 0) {
        TBD.AGRUP_CPT_BH = setting("Ldf:Agrup_Cpt_BH", 4);
        if (debugging())
            debug(" Por AJM Ldf:Agrup_Cpt_BH " + TBD.AGRUP_CPT_BH.str() + " Ldf:Agrup_Cpt_AC " +
                  TBD.AGRUP_CPT_AC.str() + " Vsy:SAL_MIN_LEGA " +
                  num_basetype_dispatch(VSY.SAL_MIN_LEGA));
        if (TBD.AGRUP_CPT_BH.blank()) return false;
    }
    entry->routine(*this);
    if ((rules & kErrorCheck) != 0 && ERROR == 1) return false;
    if ((rules & kWithholding) != 0) {
        w_vlr = VALOR;
        if (!(VALOR > 0)) {
            w_vlr = 0;
            return false;
        }
    }
    if ((rules & kOpr) != 0 && not_settled > 0) {
        trace_line(" en OsalProDias Por OPR NO LIQUIDADO REVISE ");
        return false;
    }
    return true;
}

void Ldf90::TP_L() {
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRUP_CPT_AC.str());
    w_vlr = LDV.VLRLQD;
    LDV.SAL_PRO_CPT = w_vlr;
}

void Ldf90::TP_N() {
    O_PERIODOS(LQE.F_RETIRO, TBD.DEBUG, 2);
    w_vlr = O_BASENV(TBD.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0);
}

void Ldf90::TP_NH() {
    if (debugging())
        debug(" Inicia NH PERIODO " + GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str() +
              " Ldf:Agrup_Cpt_AC " + TBD.AGRUP_CPT_AC.str());
    O_PERIODOS(LQE.F_RETIRO, TBD.DEBUG, 2);
    // The hours are the base; only the operation turns them into money.
    w_vlr = O_BASENV(TBD.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 1);
    GLO.W_HRS_LIQ = w_vlr;
    if (debugging())
        debug(" Fin NH PERIODO " + GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str() + " w_vlr$ " +
              num_basetype_dispatch(w_vlr));
}

void Ldf90::TP_HS() {
    TBD.FACTORD = number_setting("Ldf:FACTOR", 100);
    w_Hrs = O_SALPRO(TBD.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                     EMP.CLASE_NOM.str(), EMP.F_ANTIGUEDAD, GLO.F_FINAL, 1);
    w_vlr = GLO.W_SALH_ACT * w_Hrs * TBD.FACTORD;
    W_HORAS = w_Hrs;
}

void Ldf90::TP_HB() {
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRUP_CPT_AC.str());
    w_Hrs = LDV.HRSLQD;
    TBD.HRSLIQ = settlement::to_long(number_setting("ldf:HrsLiq"));
    if (TBD.HRSLIQ > 0) w_Hrs = TBD.HRSLIQ;
    w_vlr = w_Hrs * GLO.W_SALH_ACT;
}

void Ldf90::TP_NL() {
    const double novelty = O_BASENV(TBD.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0);
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRUP_CPT_AC.str());
    w_vlr = novelty - LDV.VLRLQD;
}

void Ldf90::TP_ACCUMULATED() {
    w_vlr = O_SALPRO(TBD.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                     EMP.CLASE_NOM.str(), GLO.F_INICIAL, GLO.F_FINAL, 0);
}

}  // namespace basetype
