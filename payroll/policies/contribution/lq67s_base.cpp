// The contribution base of the period, handed to the routines that turn it into the
// contribution: the base by salary type (the reported fixed salary, the hourly salary, or a
// grouping of the period's movement with the alias records, corrected by hours), the
// fallbacks of a period without base, the fixed salary as a floor, the earlier periods of
// the month and what the concept already charged in it, the vacation of the month and the
// reduction of an integral salary.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

std::string up_lq67s_base(std::string_view text) {
    return rt::upper(rt::clip(text));
}

// The grouping's value (or hours) in the current period.
double period_value(std::string_view grouping, std::uint8_t hours = 0) {
    return O_BASELQ(grouping, EMP.EMPLEADO.str(), hours, GLO.WSUMAJU);
}

// The grouping's value over the earlier payroll periods of the month.
double month_value(std::string_view grouping) {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), GLO.F_I,
                    GLO.F_F, 0);
}

}  // namespace

void Lq67s::period_base() {
    Fact = O_FACTOR(EMP.JORNADA.str()) * GLO.HSLFCT;
    read_param(TBC.INDVAC, "IndVac");
    read_param(TBC.PAGVACMES, "PagVacMes");
    read_param(TBC.AGRUP_CPT_AC, "Agrup_Cpt_AC");
    read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    read_param(TBC.SUMDIASVAC, "SumDiasVac");
    read_param(TBC.VLR_1, "Vlr_1");
    read_param(TBC.VAREMPPORF, "VarEmpPorF");
    read_param(TBC.VAL_APE_IBC, "Val_APE_IBC");
    read_param(TBC.CALCAPEIBCL, "CalcAPEIBCL");
    read_param(TBC.SALFIJO, "Salfijo");
    const std::string salary_type = up_lq67s_base(TBC.SALFIJO.str());
    // The reported salary of the enrolment, for the period's days.
    const double reported_for_period =
        ratio(enrolment.SAL_REP, TNM.HORS_POR_MES, "horas por mes") * TNM.HRS_DIA * TNM.DIAS_P;
    if (salary_type == "E") {
        w_Base_V = reported_for_period;
    } else if (salary_type == "H") {
        w_Base_V = GLO.W_SALH_ACT * TNM.HORS_POR_MES * Fact;
    } else {
        // The period's movement, the alias records' included.
        w_Base_V = period_value(TBC.AGRUP_CPT_BA.str());
        LOC.AGRBASEALIAS = TBC.AGRUP_CPT_BA.str();
        LOC.TIPOALIAS = 0;
        BASELQALIAS();
        w_Base_V += WBaseLqAlias;
        LOC.IBCPRD = w_Base_V;
        if (TBC.CALCAPEIBCL.clip() != "S") BASEAUSENTISMO_IBC();
        if (debugging())
            debug(" w_Base_V$ " + rt::num_text(w_Base_V) + " WBaseLqAlias$ " +
                  rt::num_text(WBaseLqAlias));
        if (salary_type == "RSV") {
            // The month's hours completed, or the extra hours taken off, at the hourly salary.
            periodoant = 0;
            HrsrestarBas = 0;
            HrsSumarBas = 0;
            wHrsVac = 0;
            LOC.VLRCMPLTOVAC = 0;
            if (GLO.F_SAL_R.day_number() > 0) {
                periodoant = period_value(TBC.AGRUP_CPT_VC.str(), 1) > 0 ? 1 : 0;
                wHrsVac = 0;
                w_hrs_V = period_value(TBC.AGRUP_CPT_BA.str(), 1);
                HorasJornada = TNM.HORS_POR_MES * Fact;
                if (HorasJornada != w_hrs_V) {
                    if (HorasJornada > w_hrs_V) {
                        if (GLO.F_REG_R < GLO.F_FINAL)
                            wHrsVac = period_value(TBC.AGRUP_CPT_VC.str(), 1);
                        w_hrs_V += wHrsVac;
                    }
                    if (HorasJornada >= w_hrs_V) {
                        HrsSumarBas = HorasJornada - w_hrs_V;
                        w_SUMBas = GLO.W_SALH_ACT * HrsSumarBas;
                        LOC.VLRCMPLTOVAC = w_SUMBas;
                        w_Base_V += w_SUMBas;
                    } else {
                        HrsrestarBas = std::max(0.0, w_hrs_V - HorasJornada);
                        w_rstBas = GLO.W_SALH_ACT * HrsrestarBas;
                        w_Base_V -= w_rstBas;
                    }
                }
            }
            if (w_Base_V <= 0) w_Base_V = 0;
        }
    }
    read_param(TBC.AGRUP_CPT_ST, "Agrup_Cpt_ST");
    read_param(TBC.AGRUP_CPT_NS, "Agrup_Cpt_NS");
    if (GLO.F_I == GLO.F_INICIAL && up_lq67s_base(TBC.PROYSALPRICPR.str()) == "S") {
        TBC.AGRUP_CPT_ST = "";
        TBC.AGRUP_CPT_NS = "";
    }
    w_Base_STope = 0;
    w_Base_NSal = 0;
    NEGATIVO = 0;
    w_Base_VNeg = 0;
    // A period without base: the base without cap, the non-salary base, then the vacation
    // mode decides.
    if (w_Base_V <= 0) {
        if (!TBC.AGRUP_CPT_ST.blank()) w_Base_STope = period_value(TBC.AGRUP_CPT_ST.str());
        if (w_Base_STope <= 0) {
            read_param(TBC.AGRUP_CPT_NS, "Agrup_Cpt_NS");
            if (!TBC.AGRUP_CPT_NS.blank()) w_Base_NSal = period_value(TBC.AGRUP_CPT_NS.str());
        }
        if (w_Base_NSal <= 0 && w_Base_STope <= 0 && !without_base_goes_on()) return;
    }
    LOC.LEY1393 = w_Base_STope;
    // The fixed salary of a fixed-salary enrolment as a floor.
    const bool fixed_floor = rt::to_whole(rt::to_number(enrolment.SAL_FIJO.str())) == 1 &&
                             TBC.SALFIJO.clip() == "S" && GLO.W_VAC == 0;
    if (fixed_floor) {
        salfijoper = reported_for_period;
        if (salfijoper > w_Base_V) w_Base_V = salfijoper;
    }
    read_param(TBC.CAMPO_2, "Campo_2");
    read_param(TBC.N_VAR_SYS, "N_Var_Sys");
    read_param(TBC.PM2PS1, "Pm2Ps1");
    read_param(TBC.VLR_1, "Vlr_1");
    read_param(TBC.VLR_2, "Vlr_2");
    read_param(TBC.DIAS_PROY, "Dias_proy");
    read_param(TBC.TOPEMAX, "TopeMax");
    read_param(TBC.BUSBASPROY, "BusBasProy");
    read_param(TBC.BASEIGPORC, "BaseIgPorc");
    read_param(TBC.NOBASEANT, "NoBaseAnt");
    read_param(TBC.BASESALIN, "BaseSalin");
    read_param(TBC.INDFONDO, "IndFondo");
    read_param(TBC.CPTSUBST, "CptSubst");
    TBC.PORCSUBST = policy::number("PorcSubst") / 100;
    read_param(TBC.MNJDIASVAC, "MnjDiasVac");
    read_param(TBC.MNJFNDCUENTA, "MnjFndCuenta");
    read_param(TBC.FACTPRESD25M, "FactPresD25M");
    read_param(TBC.TOPEMAXSAL, "TopeMaxSal");
    read_param(TBC.BASENS, "BaseNS");
    read_param(TBC.AFECSALINT, "AfecSalInt");
    read_param(TBC.AGRUP_CPT_AC, "Agrup_Cpt_AC");
    read_param(TBC.DIVTOPE, "DivTope");
    LOC.PORCSUBSTORG = TBC.PORCSUBST;
    // The non-salary share of an integral salary: the employee's, the year's, or 30 %.
    if (TBC.VLR_1 <= 0) {
        if (EMP.FACT_PREST > 0)
            TBC.VLR_1 = EMP.FACT_PREST;
        else if (VSY.PORC_SAL_INT > 0)
            TBC.VLR_1 = VSY.PORC_SAL_INT;
        else
            TBC.VLR_1 = 30;
    }
    // The earlier periods of the month and what the concept already charged in it.
    w_Vlr = 0;
    const auto charged_earlier = [&] {
        PagAntAcu = month_value(TBC.AGRUP_CPT_AC.str());
        LOC.AGRBASEALIAS = TBC.AGRUP_CPT_AC.str();
        LOC.TIPOALIAS = 0;
        SALPROALIAS();
        PagAntAcu += WSalproAlias;
        VERPAGOSANTSUBS();
        PagAntAcu += ValorSubsAnt;
    };
    if (GLO.F_I < GLO.F_INICIAL && TBC.NOBASEANT.blank()) {
        w_Vlr = month_value(TBC.AGRUP_CPT_BA.str());
        LOC.AGRBASEALIAS = TBC.AGRUP_CPT_BA.str();
        LOC.TIPOALIAS = 0;
        SALPROALIAS();
        w_Vlr += WSalproAlias;
        if (fixed_floor && salfijoper > w_Vlr) w_Vlr = salfijoper;
        charged_earlier();
    } else {
        read_param(TBC.BUSCAMES, "BuscaMes");
        if (TBC.BUSCAMES.clip() == "S") {
            if (!(salary_type == "RSV" && periodoant == 0)) BUSCARBASE_ANT();
            charged_earlier();
        }
    }
    PagActMLQ = period_value(TBC.AGRUP_CPT_AC.str());
    LOC.AGRBASEALIAS = TBC.AGRUP_CPT_AC.str();
    LOC.TIPOALIAS = 0;
    BASELQALIAS();
    PagActMLQ += WBaseLqAlias;
    GLO.W_VLR_LIQ = GLO.W_VLR_LIQ - PagAntAcu - PagActMLQ;
    LOC.DESANT = PagAntAcu + PagActMLQ;
    LOC.IBCACU = w_Vlr;
    if (debugging())
        debug(" w_Vlr$ " + rt::num_text(w_Vlr) + " PagAntAcu$ " + rt::num_text(PagAntAcu) +
              " PagActMLQ$ " + rt::num_text(PagActMLQ) + " Pago Total GLO:w_vlr_liq " +
              rt::num_text(GLO.W_VLR_LIQ));
    // The vacation of the month.
    VVac = 0;
    w_diasvac = 0;
    W_DIASANT = 0;
    W_DIASSIG = 0;
    w_Dias = 0;
    W_DIASVA = 0;
    BUSCARVACMES();
    VERIFICAVACMESSGT();
    if (TBC.CALCAPEIBCL.clip() == "S") BASEAUSENTISMO_IBC();
    w_Base_T = w_Base_V + w_Vlr + VVac - W_BasSalAnt;
    if (debugging()) debug(" **Antes de Negativo w_Base_T$ " + rt::num_text(w_Base_T));
    // A negative base turned positive: when what was added since outweighs it, the base
    // carries its true sign again; otherwise the contribution is reversed later.
    if (NEGATIVO == 1) {
        w_Base_VRev = 2 * std::fabs(w_Base_VNeg);
        if (w_Base_T > w_Base_VRev) {
            w_Base_T -= w_Base_VRev;
            w_Base_V -= w_Base_VRev;
            NEGATIVO = 0;
        }
    }
    LOC.BASESAL = w_Base_T;
    read_param(TBC.VERDEVOL, "VerDevol");
    // No base in this period at all.
    BaseEstePrd = W_DIASANT > 0 ? w_Base_V + w_Base_STope : w_Base_V + VVac + w_Base_STope;
    if (TBC.SUMA1.clip() == "S") {
        w_Base_T += 1;
        BaseEstePrd += 1;
    }
    IndDiasAnt = (W_DIASANT > 0 && W_DIASANT <= w_diasvac) ? 1 : 0;
    if (BaseEstePrd <= 0 && RUVAK::MOD.TIPOPERIODO.blank() && IndDiasAnt == 0) {
        const std::string refund = up_lq67s_base(TBC.VERDEVOL.str());
        if (refund == "S") {
            if (w_Vlr <= 0 && TBC.CONTINUARSINNOM.clip() != "S") {
                if (debugging())
                    debug(" No liquidado Porque no hay bases del Periodo nI Base Anterior w_Vlr$ " +
                          rt::num_text(w_Vlr));
                return;
            }
        } else if (refund != "R") {
            if (debugging()) debug(" No liquidado Porque no hay bases del Periodo");
            return;
        }
    }
    // An integral salary contributes on its salary share.
    if (rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str())) {
        const double share = 1 - TBC.VLR_1 / 100;
        const std::string mode = up_lq67s_base(TBC.FACTPRESD25M.str());
        if (mode == "A") {
            w_Base_T = share * (w_Base_V + w_Vlr) + VVac;
        } else if (mode != "S") {
            w_Base_T *= share;
            VVac *= share;
            W_BasSalAnt *= share;
            LOC.VLR_VACANT *= share;
            LOC.VLR_VACMT *= share;
            LOC.VLR_VACANTS *= share;
            APLICAFACTOR = 1;
            if (up_lq67s_base(TBC.BASENS.str()) == "S") LOC.BASESAL = w_Base_T;
        }
    }
    if (debugging())
        debug(" w_Base_T$ " + rt::num_text(w_Base_T) + " w_Base_V$ " + rt::num_text(w_Base_V) +
              " VVac$ " + rt::num_text(VVac) + " APLICAFACTOR# " + rt::num_text(APLICAFACTOR));
    CONTINUA_2_LIQ();
}

bool Lq67s::without_base_goes_on() {
    const std::string mode = up_lq67s_base(TBC.INDVAC.str());
    if (mode == "N") return false;
    if (mode == "AMA_M") {
        if (up_lq67s_base(TBC.SALFIJO.str()) == "SEI") return true;
        const std::string go_on = up_lq67s_base(TBC.CONTINUARSINNOM.str());
        if (go_on == "S") return true;
        if (go_on == "F") return up_lq67s_base(RUVAK::MOD.TIPOPERIODO.str()) != "F";
        return !(GLO.GLOQVAC.records() < 2 && GLO.W_VAC == 1);
    }
    if (mode == "HB" || mode == "NEG" || mode == "HA") return true;
    if (up_lq67s_base(TBC.CONTINUARSINNOM.str()) == "S" || GLO.W_VAC != 0) return true;
    if (w_Base_V == 0) return false;
    // A negative base goes on turned positive.
    NEGATIVO = 1;
    w_Base_VNeg = w_Base_V;
    w_Base_V = std::fabs(w_Base_V);
    return true;
}

}  // namespace contribution
