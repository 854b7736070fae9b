// The hourly value the hour novelties are paid at: by default the hourly salary in force;
// a concept's "Promedio" asks instead for the salary corrected by a factor, by the value
// of other concepts of this or earlier periods, by the salary before the last change, a
// fixed or table value, the flexible-salary quota, the integral-salary factor, a minimum
// or the employee's association. The result is left in W_SALHACT ("BH": a base amount in
// TBC.BASE). An average that lacks a grouping, a date or a positive base stops where it is
// and the hour keeps the value reached so far; a calendar divisor of 0 gives 0 and the
// line is passed over.
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/currency.h"
#include "common/params.h"
#include "common/salary.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/hours/lq002.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace hour_novelty {

using basic_salary::read_param;

namespace {

std::string employee() {
    return EMP.EMPLEADO.str();
}
// The grouping's base of the current period (kind 0 value, 1 hours).
double base_lq(const std::string& grouping, std::uint8_t kind) {
    return O_BASELQ(grouping, employee(), kind, GLO.WSUMAJU);
}
double base_nv(const std::string& grouping, std::uint8_t kind) {
    return O_BASENV(grouping, employee(), kind);
}
// The grouping's accumulations over a range of dates.
double base_sp(const std::string& grouping, rt::Date from, rt::Date to, std::uint8_t kind) {
    return O_SALPRO(grouping, employee(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to, kind);
}
rt::Date first_of_month(rt::Date d) {
    return rt::make_date(rt::month_of(d), 1, rt::year_of(d));
}

}  // namespace

void Lq002::PROMEDIOS_() {
    read_param(TBC.AJUSTMIN, "AjustMin");
    read_param(TBC.PROMEDIO, "Promedio");
    if (debugging())
        debug(" Inicia PromedioS_ Promedio  " + TBC.PROMEDIO.str() + " AjustMin " +
              TBC.AJUSTMIN.str());
    const std::string code = up(TBC.PROMEDIO.str());
    if (code == "P") {
        PROMEDIOP();
    } else if (code == "HP") {
        PROMEDIOHP();
    } else if (code == "BH") {
        PROMEDIOBH();
    } else if (code == "VF") {
        PROMEDIOVF();
    } else if (code == "F") {
        PROMEDIOF();
    } else if (code == "PR") {
        PROMEDIOPR();
    } else if (code == "BF" || code == "PB") {
        PROMEDIOBF();
    } else if (code == "SF") {
        PROMEDIOSF();
    } else if (code == "VT") {
        PROMEDIOVT();
    } else if (code == "RP") {
        PROMEDIORP();
    } else if (code == "SE") {
        PROMEDIOSE();
    } else if (code == "PS") {
        PROMEDIOPS();
    } else if (code == "EMPM") {
        PROMEDIOEMPM();
    } else if (code == "CF") {
        if (up(GLO.HSLTPSALARIO.str()) == "F") VERSALARIOFLEXIBLE();
    } else if (code == "MIN") {
        PROMEDIOMIN();
    } else if (code == "FLEX") {
        PROMEDIOFLEX();
    } else if (code == "SA") {
        BAS_ANT();
    } else if (code == "SAP") {
        BAS_ANT_PRD();
    } else if (code == "SAF") {
        BAS_ANT_FECHA();
    } else if (code == "PP") {
        PROMEDIOPP();
    } else if (code == "FS") {
        VERSALARIOFLEXIBLE();
    } else if (code == "M") {
        PROMEDIOMACP();
    } else if (code == "BA") {
        PROMEDIOBA();
    } else if (code == "BM") {
        PROMEDIOBM();
    } else if (code == "ASE") {
        if (!PROMEDIOASE()) return;
    }
    if (debugging())
        debug("FIN PROMEDIO_ Agrup_CPT_BA " + rt::num_text(w_VlrAgr) + " Tbc:Agrup_Cpt_BH " +
              rt::num_text(W_BASE_H) + " Salario Promedio " + rt::num_text(W_SALHACT));
}

void Lq002::PROMEDIOP() {
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    read_param(TBC.BASE, "Base");
    read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    if (TBC.AGRUP_CPT_BH.blank() || TBC.AGRUP_CPT_BA.blank()) return;
    W_BASE_H = base_lq(TBC.AGRUP_CPT_BH.str(), 1);
    const double hours = TBC.BASE > 0 ? TBC.BASE - W_BASE_H : W_BASE_H;
    if (hours <= 0) return;
    w_VlrAgr = base_lq(TBC.AGRUP_CPT_BA.str(), 0);
    if (w_VlrAgr <= 0) return;
    W_SALHACT = w_VlrAgr / hours;
    if (debugging())
        debug(" PromedioP W_Base_H " + rt::num_text(W_BASE_H) + " Salario " +
              rt::num_text(W_SALHACT));
}

void Lq002::PROMEDIOHP() {
    read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    read_param(TBC.VLRPRDANT, "VlrPrdAnt");
    if (TBC.AGRUP_CPT_BA.blank() || TBC.AGRUP_CPT_BH.blank()) return;
    BaseHora = W_SALHACT;
    if (TBC.VLRPRDANT.clip() == "A") {
        read_param(TBC.FINIACU, "FIniAcu");
        read_param(TBC.FFINACU, "FFinAcu");
        if (TBC.FINIACU.day_number() <= 0 || TBC.FFINACU.day_number() <= 0) return;
    }
    double value = 0, hours = 0;
    if (up(TBC.VLRPRDANT.str()) == "A") {
        value = base_sp(TBC.AGRUP_CPT_BA.str(), TBC.FINIACU, TBC.FFINACU, 0);
        hours = base_sp(TBC.AGRUP_CPT_BH.str(), TBC.FINIACU, TBC.FFINACU, 1);
        SAL_ANT();
    } else {
        value = base_lq(TBC.AGRUP_CPT_BA.str(), 0);
        hours = base_lq(TBC.AGRUP_CPT_BH.str(), 1);
    }
    if (value <= 0 || hours <= 0) return;
    W_SALHACT = BaseHora + value / hours;
    if (debugging())
        debug(" PromedioHP valor " + rt::num_text(value) + " horas " + rt::num_text(hours) +
              " Salario " + rt::num_text(W_SALHACT));
}

void Lq002::SAL_ANT() {
    const std::string bh = TBC.AGRUP_CPT_BH.str();
    const double value = base_sp(bh, TBC.FINIACU, TBC.FFINACU, 0);
    BaseHora =
        divide(value, base_sp(bh, TBC.FINIACU, TBC.FFINACU, 1), "horas del periodo anterior");
}

void Lq002::PROMEDIOBH() {
    read_param(TBC.BASEORIGEN, "BaseOrigen");
    read_param(TBC.TIPBASE, "TipBase");
    if (TBC.TIPBASE.blank()) TBC.TIPBASE = "BH";
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    const std::string kind = up(TBC.TIPBASE.str());
    double rate = TBC.BASE;
    if (kind == "BH") {
        rate = SALH_ACT;
    } else if (kind == "VF") {
        rate = policy::number("ValorFijo");
    } else if (kind == "AS") {
        ASOCIACION = policy::variable("Asociacion");
        if (ASOCIACION.blank()) return;
        ASO_();
        rate = TBC.BASE;
    } else if (kind == "SE") {
        read_param(TBC.HRSMES, "HrsMes");
        if (TBC.HRSMES <= 0) return;
        rate = SALH_ACT * TNM.HORS_POR_MES / TBC.HRSMES;
    }
    if (rate <= 0 || TBC.AGRUP_CPT_BH.blank()) return;
    const std::string origin = TBC.BASEORIGEN.blank() ? "L" : up(TBC.BASEORIGEN.str());
    double hours = 0;
    if (origin == "N") {
        hours = base_nv(TBC.AGRUP_CPT_BH.str(), 1);
    } else if (origin == "L") {
        hours = base_lq(TBC.AGRUP_CPT_BH.str(), 1);
    }
    if (hours <= 0) return;
    W_BASE_H = hours;
    TBC.BASE = rate * hours;
    if (debugging())
        debug(" PromedioBH tarifa " + rt::num_text(rate) + " horas " + rt::num_text(hours) +
              " Base " + rt::num_text(TBC.BASE));
}

void Lq002::ASO_() {
    rt::OpenedHere ase(ASE);
    ASE.clear();
    ASE.EMPLEADO = EMP.EMPLEADO.str();
    ASE.CONCEPTO = concept_code();
    ASE.ASOCIACION = ASOCIACION.str();
    if (!ASE.get(ASE.ASELLAVE)) ASE.clear();
    if (ASE.VR_FIJO > 0) TBC.BASE = ASE.VR_FIJO;
}

void Lq002::PROMEDIOVF() {
    read_param(TBC.MNJVLRFIJO, "MnjVlrFijo");
    TBC.VLRFIJO = policy::number("VlrFijo") / 1000;
    if (TBC.VLRFIJO <= 0) return;
    const std::string mode = up(TBC.MNJVLRFIJO.str());
    if (mode == "S") {
        BaseHora = W_SALHACT;
        W_SALHACT += TBC.VLRFIJO;
    } else if (mode == "V") {
        W_SALHACT = TBC.VLRFIJO;
    }
}

void Lq002::PROMEDIOF() {
    TBC.FACTORBH = policy::number("FactorBH") / 1000;
    if (TBC.FACTORBH > 0) W_SALHACT *= TBC.FACTORBH;
}

void Lq002::PROMEDIOPR() {
    read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    read_param(TBC.TIPCLD, "TipCld");
    read_param(TBC.FINIACU, "FIniAcu");
    read_param(TBC.FFINACU, "FFinAcu");
    read_param(TBC.DIASACU, "DiasAcu");
    read_param(TBC.TIPPROM, "TipProm");
    read_param(TBC.SOLOACU, "SoloAcu");
    Fact = 1;
    const bool commercial = up(TBC.TIPCLD.str()) == "C";
    // A moving window that ends the day before the month.
    if (up(TBC.TIPPROM.str()) == "MA") {
        Fact = O_FACTOR(EMP.JORNADA.str());
        if (TBC.DIASACU < 1) TBC.DIASACU = commercial ? 360 : 365;
        TBC.FFINACU = GLO.F_I - 1;
        TBC.FINIACU = TBC.FFINACU - TBC.DIASACU;
        if (commercial) TBC.FINIACU = O_FCHCOMERCIAL(TBC.FFINACU, TBC.DIASACU, "-");
        if (TBC.FINIACU < EMP.F_ANTIGUEDAD) TBC.FINIACU = EMP.F_ANTIGUEDAD;
    }
    if (TBC.AGRUP_CPT_BA.blank() || TBC.FINIACU.day_number() <= 0 || TBC.FFINACU.day_number() <= 0)
        return;
    BaseHora = W_SALHACT;
    w_VlrAgr = base_sp(TBC.AGRUP_CPT_BA.str(), TBC.FINIACU, TBC.FFINACU, 0);
    if (w_VlrAgr <= 0) return;
    // The window's days.
    DIAS = TBC.FFINACU - TBC.FINIACU;
    if (commercial) {
        DIAS = static_cast<double>(commercial_days_between(TBC.FFINACU, TBC.FINIACU, false) -
                                   (rt::day_of(TBC.FFINACU) > 30 ? 1 : 0) + 1);
    }
    if (DIAS <= 0) return;
    // Per day, then per hour.
    w_VlrAgr = divide(w_VlrAgr / DIAS, TNM.HRS_DIA * Fact, "horas del dia");
    W_SALHACT = TBC.SOLOACU.clip() == "S" ? w_VlrAgr : w_VlrAgr + BaseHora;
    if (debugging())
        debug(" PromedioPR desde " + trace_date(TBC.FINIACU) + " hasta " + trace_date(TBC.FFINACU) +
              " dias " + rt::num_text(DIAS) + " Salario " + rt::num_text(W_SALHACT));
}

void Lq002::PROMEDIOBF() {
    Fact = O_FACTOR(EMP.JORNADA.str());
    read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    if (TBC.AGRUP_CPT_BA.blank()) return;
    w_VlrAgr = base_lq(TBC.AGRUP_CPT_BA.str(), 0);
    read_param(TBC.TPBASE, "TpBase");
    read_param(TBC.BASE, "Base");
    if (TBC.BASE <= 0) TBC.BASE = TNM.HORS_POR_MES;
    double accumulated = 0;
    const std::string kind = up(TBC.TPBASE.str());
    if (kind == "HP") {
        TBC.BASE = TNM.DIAS_P * TNM.HRS_DIA * Fact;
        if (w_VlrAgr <= 0) return;
    } else if (kind == "AG") {
        read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
        TBC.BASE = base_lq(TBC.AGRUP_CPT_BH.str(), 1);
        if (w_VlrAgr <= 0) return;
        // Hours of a grouping: without them there is nothing to average over.
        if (TBC.BASE <= 0) return;
    } else if (kind == "ME") {
        read_param(TBC.APLICAFACT, "AplicaFact");
        accumulated = base_sp(TBC.AGRUP_CPT_BA.str(), GLO.F_I, GLO.F_F, 0);
        if (up(TBC.APLICAFACT.str()) == "S") TBC.BASE *= Fact;
        if (w_VlrAgr + accumulated <= 0) return;
    }
    W_SALHACT = divide(w_VlrAgr + accumulated, TBC.BASE, "base de horas") + W_SALHACT;
}

void Lq002::PROMEDIOSF() {
    TBC.VLRFIJO = policy::number("VlrFijo") / 1000;
    if (TBC.VLRFIJO > 0) W_SALHACT = TBC.VLRFIJO;
}

void Lq002::PROMEDIOVT() {
    W_SALHACT = 0;
    read_param(TBC.N_VAR_TRAB, "N_Var_Trab");
    if (TBC.N_VAR_TRAB != 0) W_SALHACT = LEERVRBTRB(TBC.N_VAR_TRAB);
}

void Lq002::PROMEDIORP() {
    read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    read_param(TBC.MESCAL, "MesCal");
    rt::Date from = GLO.F_I, to = GLO.F_F;
    if (up(TBC.MESCAL.str()) != "AC") {
        read_param(TBC.FINIACU, "FIniAcu");
        read_param(TBC.FFINACU, "FFinAcu");
        from = TBC.FINIACU;
        to = TBC.FFINACU;
    }
    if (from.day_number() <= 0 || to.day_number() <= 0 || TBC.AGRUP_CPT_BA.blank() ||
        TBC.AGRUP_CPT_BH.blank())
        return;
    BaseHora = W_SALHACT;
    w_VlrAgr = base_sp(TBC.AGRUP_CPT_BA.str(), from, to, 0) + base_lq(TBC.AGRUP_CPT_BA.str(), 0);
    W_BASE_H = base_sp(TBC.AGRUP_CPT_BH.str(), from, to, 1) + base_lq(TBC.AGRUP_CPT_BH.str(), 1);
    if (W_BASE_H <= 0) W_BASE_H = 1;
    if (debugging())
        debug(" PromedioRP valor " + rt::num_text(w_VlrAgr) + " horas " + rt::num_text(W_BASE_H));
    W_SALHACT = BaseHora + divide(w_VlrAgr, TNM.HORS_POR_MES, "horas del mes");
}

void Lq002::PROMEDIOSE() {
    read_param(TBC.HRSMES, "HrsMes");
    if (TBC.HRSMES <= 0) return;
    W_SALHACT = SALH_ACT * TNM.HORS_POR_MES / TBC.HRSMES;
}

void Lq002::PROMEDIOPS() {
    read_param(TBC.HRSMES, "HrsMes");
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    read_param(TBC.BASEORIGEN, "BaseOrigen");
    if (TBC.HRSMES <= 0 || TBC.AGRUP_CPT_BH.blank()) return;
    const std::string origin = up(TBC.BASEORIGEN.str());
    if (origin == "N") {
        W_BASE_V = base_nv(TBC.AGRUP_CPT_BH.str(), 0);
        W_BASE_H = base_nv(TBC.AGRUP_CPT_BH.str(), 1);
    } else if (origin == "L") {
        W_BASE_V = base_lq(TBC.AGRUP_CPT_BH.str(), 0);
        W_BASE_H = base_lq(TBC.AGRUP_CPT_BH.str(), 1);
    }
    if (W_BASE_H <= 0) W_BASE_H = TNM.DIAS_P * TNM.HRS_DIA;
    if (W_BASE_V > 0)
        BASE_ = divide(W_BASE_V, W_BASE_H, "horas del periodo") * TNM.HORS_POR_MES / TBC.HRSMES;
    const double month = SALH_ACT * TNM.HORS_POR_MES / TBC.HRSMES;
    W_SALHACT = BASE_ + month;
}

void Lq002::PROMEDIOEMPM() {
    read_param(TBC.AGRUPEMPMD, "AgrupEMPMD");
    read_param(TBC.AGRUPEMPMM, "AgrupEMPMM");
    rt::OpenedHere hsl(HSL);
    if (O_CNSHSL() != 0) HSL.clear();
    const std::string type = up(HSL.TPSALARIO.str());
    if (type == "D") {
        AGRUPA = TBC.AGRUPEMPMD.str();
    } else if (type == "M") {
        AGRUPA = TBC.AGRUPEMPMM.str();
    } else {
        return;
    }
    W_SALHACT = O_SALEMPM(employee(), HSL.CNSEMD.str(), HSL.TPSALARIO.str(), AGRUPA.str());
}

void Lq002::VERSALARIOFLEXIBLE() {
    // The salary at 100 %.
    const double share = GLO.HSLPORCDESAL / 100;
    LOC_W_SALH_ACT = SALH_ACT;
    SALARIOMES = SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
    SALARIOMES100 = divide(SALARIOMES, share, "porcentaje del salario");
    W_SALHACT = divide(SALARIOMES100, TNM.HORS_POR_MES, "horas del mes");
    // The salary part of an integral salary.
    if (EMP.REL_LABORAL.clip() != VSY.REL_SALIN.clip()) return;
    const std::string mode = policy::switch_value("FACT_PRES");
    if (mode != "S" && mode != "D") return;
    Fact = EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT;
    if (Fact <= 0) return;
    if (mode == "S") {
        SALARIOMES = (1 - Fact / 100) * SALARIOMES;
    } else {
        SALARIOMES = SALARIOMES / (Fact / 100 + 1);
    }
    SALARIOMES100 = divide(SALARIOMES, share, "porcentaje del salario");
    W_SALHACT = divide(SALARIOMES100, TNM.HORS_POR_MES, "horas del mes");
}

void Lq002::PROMEDIOMIN() {
    read_param(TBC.CTLMINIMO, "CtlMinimo");
    if (TBC.CTLMINIMO.blank()) return;
    const std::string source = up(TBC.CTLMINIMO.str());
    if (source == "VSY") {
        TBC.VLRMINIMO = VSY.SAL_MIN_LEGA;
    } else if (source == "VAR") {
        TBC.VLRMINIMO = policy::number("VlrMinimo") / 100;
    } else if (source == "EMPR") {
        TBC.VLRMINIMO = VSY.SAL_MIN_EMPR;
    }
    if (TBC.VLRMINIMO <= 0) return;
    const double minimum = divide(TBC.VLRMINIMO, TNM.HORS_POR_MES, "horas del mes");
    read_param(TBC.SOLOMINIMO, "SoloMinimo");
    if (TBC.SOLOMINIMO.clip() == "S") W_SALHACT = minimum;
    if (minimum > W_SALHACT) W_SALHACT = minimum;
}

void Lq002::PROMEDIOFLEX() {
    if (up(GLO.HSLTPSALARIO.str()) != "F") return;
    read_param(TBC.AGRUPFLEX, "AgrupFLEX");
    read_param(TBC.TIPSALFLEX, "TipSalFlex");
    FILTRADO = "SELECT * FROM EMPC  WHERE  EMPC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " AND " + " EMPC.CNSEMPB = " + FNSQLFMT(GLO.HSLCNMED.str()) + " AND " +
               " EMPC.CONCEPTO IN (SELECT CAD.CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " +
               FNSQLFMT(TBC.AGRUPFLEX.str()) + ") ";
    double quota = 0;
    {
        rt::OpenedHere empc(EMPC);
        if (!EMPC.send_sql(FILTRADO)) {
            full_sql_stop(FILTRADO, " EMPC ");
            return;
        }
        while (EMPC.next()) quota += EMPC.VALOR;
    }
    double month = SALH_ACT * TNM.HORS_POR_MES;
    if (up(TBC.TIPSALFLEX.str()) == "P")
        quota = divide(quota, TNM.DIAS_P * TNM.HRS_DIA, "horas del periodo") * TNM.HORS_POR_MES;
    month += quota;
    W_SALHACT = divide(month, TNM.HORS_POR_MES, "horas del mes");
}

void Lq002::salary_before_last_change() {
    LOC_W_SALH_ANT = 0;
    FILTRADO = " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " ORDER BY  HSL.F_AUMENTO ";
    {
        rt::OpenedHere hsl(HSL);
        if (!HSL.send_sql(FILTRADO)) {
            coded_stop(" ");
            return;
        }
        while (HSL.next() && HSL.F_AUMENTO < EMP.F_ULT_SALAR)
            LOC_W_SALH_ANT = divide(HSL.SALARIO, TNM.DIAS_P * TNM.HRS_DIA, "horas del periodo");
    }
    if (LOC_W_SALH_ANT <= 0) LOC_W_SALH_ANT = W_SALHACT;
    W_SALHACT = LOC_W_SALH_ANT;
}

void Lq002::BAS_ANT() {
    salary_before_last_change();
}

void Lq002::BAS_ANT_PRD() {
    if (EMP.F_ULT_SALAR >= GLO.F_INICIAL) salary_before_last_change();
}

void Lq002::BAS_ANT_FECHA() {
    const TabNEntry& n = GLO.TAB_N.buffer;
    const rt::Date date = TBC.REVF_NOVEDAD.clip() == "S" ? n.F_NOVEDAD : n.F_P_LIQ;
    if (date < EMP.F_ULT_SALAR) salary_before_last_change();
}

void Lq002::PROMEDIOPP() {
    read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    if (TBC.AGRUP_CPT_BA.blank()) return;
    W_SALHACT = 0;
    W_BASE_H = base_lq(TBC.AGRUP_CPT_BA.str(), 1);
    w_VlrAgr = base_lq(TBC.AGRUP_CPT_BA.str(), 0);
    if (W_BASE_H > 0) W_SALHACT = w_VlrAgr / W_BASE_H;
    if (TBC.AGRUP_CPT_BH.blank()) return;
    read_param(TBC.BASE, "Base");
    if (TBC.BASE <= 0) TBC.BASE = TNM.DIAS_P * TNM.HRS_DIA * Fact;
    W_SALHACT += divide(base_lq(TBC.AGRUP_CPT_BH.str(), 0), TBC.BASE, "horas del periodo");
}

void Lq002::PROMEDIOMACP() {
    read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    if (TBC.AGRUP_CPT_BA.blank()) return;
    const double entry_value = W_SALHACT;
    BASE_NVN_ACT();
    W_SALHACT = entry_value + divide(W_BASE_V, TNM.HORS_POR_MES, "horas del mes");
    // The month before the period.
    const rt::Date to = GLO.F_INICIAL - 1;
    const rt::Date from = first_of_month(to);
    w_VlrAgr = base_sp(TBC.AGRUP_CPT_BA.str(), from, to, 0);
    w_SalH_Ant += divide(w_VlrAgr, TNM.HORS_POR_MES, "horas del mes");
    // The minimum wage as a floor; the year's minimum values in VSY's buffer are given
    // back, since reading a year's minimum puts it there.
    if (TBC.AJUSTMIN.clip() != "S") return;
    const double lega = VSY.SAL_MIN_LEGA, empr = VSY.SAL_MIN_EMPR, conv = VSY.SAL_MIN_CONV;
    const double now = divide(rt::to_number(LEERESSO_P(GLO.ANO.str(), "SALARIOS")),
                              TNM.HORS_POR_MES, "horas del mes");
    double before = now;
    if (rt::month_of(GLO.F_INICIAL) == 1) {
        const std::string last_year = rt::num_text(rt::to_number(GLO.ANO.str()) - 1);
        before = divide(rt::to_number(LEERESSO_P(last_year, "SALARIOS")), TNM.HORS_POR_MES,
                        "horas del mes");
    }
    VSY.SAL_MIN_LEGA = lega;
    VSY.SAL_MIN_EMPR = empr;
    VSY.SAL_MIN_CONV = conv;
    if (now > W_SALHACT) W_SALHACT = now;
    if (before > w_SalH_Ant) w_SalH_Ant = before;
}

void Lq002::BASE_NVN_ACT() {
    W_BASE_V = 0;
    W_BASE_H = 0;
    auto sums = [&](const char* table, const std::string& where) {
        const std::string t = table;
        return " SELECT SUM(CASE CAD.SIGNO WHEN " + FNSQLFMT("+") + " THEN " + t +
               ".VALOR * CAD.PORCENT / 100 ELSE " + " (" + t +
               ".VALOR * CAD.PORCENT / 100) * -1 END), " + " SUM(CASE CAD.SIGNO WHEN " +
               FNSQLFMT("+") + " THEN " + t + ".HORAS * CAD.PORCENT / 100 ELSE " + " (" + t +
               ".HORAS * CAD.PORCENT / 100) * -1 END) " + " FROM " + t + ",CAD " + " WHERE " + " " +
               t + ".CONCEPTO = CAD.CONCEPTO AND " + where +
               " CAD.AGRUPACION = " + FNSQLFMT(TBC.AGRUP_CPT_BA.str());
    };
    // Reads the statement's last row: its value sum and its hours sum.
    auto read = [&](const std::string& sql, double& value, double* hours) {
        rt::OpenedHere wdum(WDUM);
        if (!WDUM.send_sql(sql)) {
            trace_line(" ERROCODE() " + rt::num_text(rt::error_code()) + " REVISE FILTRO " + sql);
            return;
        }
        while (WDUM.next()) {
            value = rt::to_number(WDUM.C1.str());
            if (hours != nullptr) *hours = rt::to_number(WDUM.C2.str());
        }
    };
    const std::string blank = FNSQLFMT("");
    FILTRADO = sums("NVN", " NVN.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
                               " NVN.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
                               " NVN.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND " +
                               " NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
                               " NVN.OPERACION IN (" + blank + ") AND ");
    read(FILTRADO, W_BASE_V, &W_BASE_H);
    double others = 0;
    FILTRADO = sums("MLQ", " MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
                               " MLQ.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
                               " MLQ.PERIODO <>" + FNSQLFMT(GLO.PRD.str()) + " AND " +
                               " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
                               " MLQ.ESTADO IN (" + blank + ") AND ");
    read(FILTRADO, others, nullptr);
    W_BASE_V += others;
}

void Lq002::PROMEDIOBA() {
    read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    read_param(TBC.NROMESES, "NroMeses");
    if (TBC.AGRUP_CPT_BA.blank()) return;
    const rt::Date to = GLO.F_INICIAL - 1;
    rt::Date from = first_of_month(to);
    double months = 1;
    if (TBC.NROMESES > 0) {
        months = TBC.NROMESES;
        from = first_of_month(
            O_FCHCOMERCIAL(to, static_cast<std::int32_t>(rt::to_whole(TBC.NROMESES * 30)), "-"));
    }
    w_VlrAgr = base_sp(TBC.AGRUP_CPT_BA.str(), from, to, 0);
    // The window's value as one month's, per hour of the month.
    W_SALHACT += divide(w_VlrAgr / months, TNM.HORS_POR_MES, "horas del mes");
}

void Lq002::PROMEDIOBM() {
    const double month = SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
    read_param(TBC.FACTORADC, "FactorAdc");
    read_param(TBC.TPFACTORADC, "TpFactorAdc");
    if (TBC.FACTORADC <= 0) return;
    TBC.FACTORADC =
        up(TBC.TPFACTORADC.str()) == "JORNADA" ? 1 / TBC.FACTORADC : TBC.FACTORADC / 10000;
    W_SALHACT = month * TBC.FACTORADC;
}

bool Lq002::PROMEDIOASE() {
    ASOCIACION = policy::variable("Asociacion");
    CPTOASE = policy::variable("CptoASE");
    if (ASOCIACION.blank() || CPTOASE.blank()) return false;
    {
        rt::OpenedHere ase(ASE);
        ASE.clear();
        ASE.EMPLEADO = EMP.EMPLEADO.str();
        ASE.CONCEPTO = CPTOASE.clip();
        ASE.ASOCIACION = ASOCIACION.str();
        if (!ASE.get(ASE.ASELLAVE)) ASE.clear();
    }
    if (ASE.VR_FIJO > 0) TBC.BASE = ASE.VR_FIJO;
    if (TBC.BASE <= 0) return true;
    W_SALHACT = divide(TBC.BASE, TNM.DIAS_P * TNM.HRS_DIA, "horas del periodo") + W_SALHACT;
    return true;
}

}  // namespace hour_novelty
