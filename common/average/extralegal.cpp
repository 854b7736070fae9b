// The extralegal payments average: the grouping of the employer's own bonuses averaged over
// its window from one of its sources, turned into a monthly amount and added to the
// amount being built (or, in two modes, rebuilding it).
#include <string>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

namespace {
// Works out the extralegal part of the average and puts it into SAL_PRO_LIQ. EXTRALEGALES sets a
// window and divisor, picks the amount w_Vlr by the source letter in PRS.EXT_FTE, adjusts the
// divisor, scales the amount by FACTOR_INCREMENTO and then adds to the salary or rebuilds it,
// depending on ACUHRSDIAS. The sources based on hours go through extralegal_on_hours, which fills
// both w_Vlr and DiasDiv. The window, amount and divisor members are the ones sumabasAgr uses, and
// w_divisorbsv is read here as that method left it.
std::string up_extralegal(std::string_view s) {
    return rt::upper(rt::clip(s));
}
template <class T>
std::string num_extralegal(T v) {
    return rt::num_text(v);
}
// Commercial days from `from` to `to`, both counted, with the days of the month as they are.
double commercial_span(rt::Date from, rt::Date to) {
    // The later date goes first in the call, and the + 1 counts the starting day as well.
    return static_cast<double>(commercial_days_between(to, from, false) + 1);
}
}  // namespace

// A divisor of -2 days * 8 hours reaches divide as 0 instead of turning the average negative.
double Promsal::divide_positive(double n, double d, std::string_view divisor) const {
    // A divisor below zero is as meaningless as zero: neither may reach the average.
    return divide(n, d > 0 ? d : 0, divisor);
}

// The extralegal part is included by default. Only CTROLEXTREL at "S" together with Reliquida at
// "R" sets the flag to 0, on which EXTRALEGALES returns at once.
void Promsal::VER_RELIQUIDA() {
    RELIQUIDA_EXT = 1;
    if (up_extralegal(CTROLEXTREL) != "S") return;
    if (up_extralegal(rt::fit_at_most(variable(var("Reliquida")), 5)) == "R") RELIQUIDA_EXT = 0;
}

// Leaves the settlement's hours in whorasliq for the caller to add, or 0 when POL_DEF is blank or
// Prs:HorasDef is not "S".
void Promsal::HORAS_DEF() {
    whorasliq = 0;
    if (TBC.POL_DEF.blank()) return;
    if (up_extralegal(rt::fit_at_most(variable(var("Prs:HorasDef")), 5)) != "S") return;
    whorasliq =
        O_BASELD(EMP.EMPLEADO.str(), PRS.F_FIN, PRS.AGRUP_CPT_BH.str(), PRS.CPTPAG.str(), 1);
    if (debugging())
        debug(" whorasliq$ LQD " + num_extralegal(whorasliq) + " HrsAcuExt$ " +
              num_extralegal(HrsAcuExt) + " Prs:F_fin " + rt::format_date(PRS.F_FIN, "@D6."));
}

void Promsal::FACTOR_INCREMENTO() {
    // The neutral factor is set first, so every early return below leaves the extralegal amount
    // unchanged.
    FactorIncremento = 1.0;
    const std::string aplica = up_extralegal(APLFCTAUMTO);
    if (aplica.empty() || aplica == "N") return;
    rt::OpenedHere hsl(HSL);
    // Reading the history overwrites HSL's buffer, hence the copy taken before the query and
    // restored before the method can return.
    const rt::RecordSnapshot in_force = HSL.snapshot();
    const std::string sql = salary_history_sql(EMP.EMPLEADO.str());
    bool read = false;
    double factor = 0, salary = 0;
    if (!HSL.send_sql(sql)) {
        rechazada(
            sql + " ERROR LEER HSL " + " ERROR - " + rt::error_text() + " " + rt::driver_message(),
            "el historial de salarios");
    } else {
        while (HSL.next()) {
            // Stops at the first row dated on or after the last salary change, so the values kept
            // are those of the row just before it. This relies on the history arriving in
            // ascending F_AUMENTO order.
            if (HSL.F_AUMENTO >= EMP.F_ULT_SALAR) break;
            factor = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
            salary = HSL.SALARIO;
            read = true;
        }
    }
    // The salary row in force stays in the buffer for the steps after this one.
    HSL.restore(in_force);
    if (!read) return;
    // Brings the period salary to a month: 500 for 15 days of 8 hours, with 240 hours a month, is
    // 500 * 240 / 120 = 1000, before FCTJOR and the row's own factor apply.
    SalarioAnt = divide(salary * TNM.HORS_POR_MES, TNM.DIAS_P * TNM.HRS_DIA, "horas del periodo") *
                 FCTJOR * factor;
    // Without a positive earlier salary the ratio has no meaning and the factor stays 1.
    if (!(SalarioAnt > 0)) return;
    // From 1000 to 1100 the increase is 0.1 and the factor 1.1.
    FactorIncremento = (SalBasMes - SalarioAnt) / SalarioAnt + 1;
    if (debugging())
        debug("FactorIncremento$ " + num_extralegal(FactorIncremento) + " SalBasMes$ " +
              num_extralegal(SalBasMes) + " SalarioAnt$ " + num_extralegal(SalarioAnt));
    report(" FACTOR DE INCREMENTO " + num_extralegal(FactorIncremento) +
           " SALARIO MENSUAL ACTUAL " + num_extralegal(SalBasMes) + " SALARIO MENSUAL ANTERIOR " +
           num_extralegal(SalarioAnt));
}

// The hours sources ('H', 'T', 'C'): the accumulated base of the average and its hours,
// with the settlement lines ('H') or the period's movement ('T', 'C'). False when a
// grouping is missing.
bool Promsal::extralegal_on_hours(const std::string& source) {
    // These sources use a window of their own for accumulated amounts, DIASLRPRM days back from
    // PRS.F_FIN, not the extralegal window set by the caller.
    FCHFNL = PRS.F_FIN;
    // Returning false, here or for a blank grouping below, makes EXTRALEGALES leave the salary as
    // it was.
    if (PRS.DIASLRPRM <= 0) return false;
    FCHINI = up_extralegal(PRS.TIPCLD.str()) == "C" ? O_FCHCOMERCIAL(FCHFNL, PRS.DIASLRPRM, "-")
                                                    : FCHFNL - PRS.DIASLRPRM;
    if (PRS.AGRUP_CPT_BA.blank()) {
        trace_line("Agrup_Cpt_BA  No existe");
        return false;
    }
    const std::string emp = EMP.EMPLEADO.str();
    VlrAcuEXT = O_SALPRO(PRS.AGRUP_CPT_BA.str(), emp, EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                         FCHINI, FCHFNL, 0);
    if (source == "H") {
        VlrlqdExt = O_BASELD(emp, PRS.EXTF_FIN, PRS.EXT_AGRUP.str(), PRS.CPTPAG.str(), 0);
    } else {
        VlrlqdExt = O_BASELQ(PRS.EXT_AGRUP.str(), emp, 0, 0);
    }
    if (PRS.AGRUP_CPT_BH.blank()) {
        trace_line("Agrup_Cpt_BH  No existe");
        return false;
    }
    // The base joins two groupings: AGRUP_CPT_BA over the accumulated window and EXT_AGRUP from
    // the settlement or the period.
    w_Vlr = VlrAcuEXT + VlrlqdExt;
    const double accumulated_hours = O_SALPRO(PRS.AGRUP_CPT_BH.str(), emp, EMP.TIPO_NOM.str(),
                                              EMP.CLASE_NOM.str(), FCHINI, FCHFNL, 1);
    if (source == "H") {
        // Stored before HORAS_DEF because that method traces it; the settlement hours are added
        // only afterwards.
        HrsAcuExt = accumulated_hours;
        HORAS_DEF();
        HrsAcuExt += whorasliq;
        // The divisor comes from hours here: 720 hours at 8 a day make 90 days.
        DiasDiv = divide(HrsAcuExt, TNM.HRS_DIA, "horas por dia");
        if (up_extralegal(REVISAFACTOR) == "S") {
            // A working-time factor of 0.5 turns 45 days into 90.
            DiasDiv = divide(DiasDiv, FCTJOR, "factor de jornada");
            report(" NUEVO DiasDiv$ " + num_extralegal(DiasDiv) + " FACTOR DE LA JORNADA " +
                   num_extralegal(FCTJOR));
        }
        report(" EXTENSIONES POR UNION ACUMULADOS Y DEFINITIVAS SOBRE HORAS - SUMA DE LAS BASES :");
        report(" HORAS ACUMULADOS " + num_extralegal(accumulated_hours) + " HORAS DEFINITIVAS " +
               num_extralegal(whorasliq));
    } else {
        whorasliq = O_BASELQ(PRS.AGRUP_CPT_BH.str(), emp, 1, 0);
        HrsAcuExt = accumulated_hours + whorasliq;
        DiasDivA = divide(HrsAcuExt, TNM.HRS_DIA, "horas por dia");
        // Cleared so that nothing is added below when no projection runs, which needs TIPDMENOS at
        // "P" and a TIPPROY of "D", "P" or "A".
        BasePry = 0;
        HrsPry = 0;
        if (up_extralegal(PRS.TIPDMENOS.str()) == "P") {
            const std::string kind = up_extralegal(PRS.TIPPROY.str());
            if (kind == "D" || kind == "P") {
                Proyecta_DIAS();
            } else if (kind == "A") {
                Proyecta_ACU();
            }
        }
        w_Vlr += BasePry;
        DiasDivA += HrsPry;
        DiasDiv = DiasDivA;
        report(" EXTENSIONES POR UNION ACUMULADOS Y PERIODICA SOBRE HORAS - SUMA DE LAS BASES ");
        report(" HORAS ACUMULADOS " + num_extralegal(accumulated_hours) + " HORAS PERIODICA " +
               num_extralegal(whorasliq));
    }
    report(" HORAS TOTALES ACUMULADOS + DEFINTIVA " + num_extralegal(HrsAcuExt) +
           " BASE TOTAL ACUMULADO + DEFINITIVAS " + num_extralegal(w_Vlr));
    report(" DIAS A DIVIDIR " + num_extralegal(DiasDiv) + " HORAS POR DIA " +
           num_extralegal(TNM.HRS_DIA));
    return true;
}

void Promsal::EXTRALEGALES() {
    if (debugging())
        debug("Dias para Sumar Agrupacion de Extralegales " + num_extralegal(PRS.EXT_DIAS) +
              " Ext_Div " + num_extralegal(PRS.EXT_DIV) + " Ext_Agrup " + PRS.EXT_AGRUP.clip());
    // Has to run first, since it sets the flag tested on the next line.
    VER_RELIQUIDA();
    if (RELIQUIDA_EXT == 0) return;
    if (PRS.EXT_DIAS <= 0) return;
    const bool commercial = up_extralegal(PRS.TIPCLD.str()) == "C";
    // The window and its divisor.
    F_FIN_w = PRS.EXTF_FIN;
    f_ini =
        commercial ? O_FCHCOMERCIAL(PRS.EXTF_FIN, PRS.EXT_DIAS, "-") : PRS.EXTF_FIN - PRS.EXT_DIAS;
    // DiasDivide keeps the full divisor, EXT_DIV if given and otherwise the window's days, as the
    // ceiling for the shorter count of a recent hire.
    DiasDivide = PRS.EXT_DIV > 0 ? PRS.EXT_DIV : PRS.EXT_DIAS;
    DiasDiv = DiasDivide;
    // An employee hired inside the window is counted from the hire date.
    if (f_ini > rt::Date{} && f_ini < EMP.F_ANTIGUEDAD) {
        f_ini = EMP.F_ANTIGUEDAD;
        // Hired on 11 June with the window ending on 30 June, the calendar count is 20 days.
        // February days can push the commercial count past the full divisor, which the next line
        // prevents.
        DiasDiv = commercial ? commercial_span(f_ini, F_FIN_w) + sumdiafebrero
                             : static_cast<double>(F_FIN_w - f_ini) + 1;
        if (DiasDiv > DiasDivide) DiasDiv = DiasDivide;
    }
    const std::string agrup_bh = rt::fit_at_most(variable(var("Prs:Ext_Agrup_BH")), 5);
    // Absence days.
    if (PRS.DIASAUSE > 0) {
        long cambio = 0;
        if (!rt::clip(APLICAAUEXT).empty()) {
            if (!TBC.POL_DEF.blank() && up_extralegal(APLICAAUEXT) == "N") {
                // A settlement overrides "N": absence days are subtracted whenever POL_DEF is
                // filled and the setting is not blank. The change stays in the member after this
                // method.
                APLICAAUEXT = "S";
                cambio = 1;
            } else if (TBC.POL_DEF.blank() && !TBC.POL_PERIOD.blank() &&
                       up_extralegal(APLICAAUEXT) == "S") {
                cambio = 2;
            }
        }
        if (cambio > 0) {
            if (debugging())
                debug("   Cambio en la Variable Prs:AplicaAuEXT " + APLICAAUEXT +
                      " Por cambioPrs# " + num_extralegal(cambio) + " Pol_def " +
                      TBC.POL_DEF.clip() + " Pol_Period " + TBC.POL_PERIOD.clip());
        }
        if (up_extralegal(APLICAAUEXT) == "S") {
            DiasDiv -= PRS.DIASAUSE;
            if (DiasDiv < 0) DiasDiv = 0;
            if (debugging())
                debug("Dias para Dividir Extralegales " + num_extralegal(DiasDiv) +
                      " Despues de Restar " + num_extralegal(PRS.DIASAUSE) + " Dias de Ausencia ");
            // Absence that uses up the whole divisor ends the method with the salary unchanged.
            if (DiasDiv == 0) return;
        }
    }
    const std::string acuhrsdias = up_extralegal(ACUHRSDIAS);
    // DIATTLPRM takes the place of the count made so far, including the absence days already
    // subtracted.
    if (acuhrsdias == "S") DiasDiv = DIATTLPRM;
    w_Vlr = 0;
    // Sources that look up no hours leave this at 0 for the divisor step further down.
    whorasl = 0;
    if (DEBUGRPT != 0) {
        report("              ");
        report(
            " BUSCAR EXTENSIONES SEGUN SU FUENTE : (A-BASE ACUMULADOS, N-BASE NOVEDADES, D-BASE "
            "DEFINITIVAS,");
        report(" U-UNION MOVIMIENTO LIQUIDADO Y DEFINITIVAS, P-UNION ACUMULADOS Y NOVEDADES,");
        report(" H-UNION ACUMULADOS Y DEFINITIVAS SOBRE HORAS , T-UNION ACUMULADOS Y PERIODICA");
        report(" SOBRE HORAS ) : " + PRS.EXT_FTE.clip());
        report("              ");
    }
    // The source.
    const std::string source = up_extralegal(PRS.EXT_FTE.str());
    const std::string emp = EMP.EMPLEADO.str();
    const std::string grouping = PRS.EXT_AGRUP.str();
    // The dates are captured by reference and f_ini is final by now, so calls use the window as
    // adjusted for the hire date.
    const auto salpro = [&](const std::string& g, std::uint8_t kind) {
        return O_SALPRO(g, emp, EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), f_ini, F_FIN_w, kind);
    };
    if (source == "A") {
        w_Vlr = salpro(grouping, 0);
        report(" EXTENSIONES POR ACUMULADO - BASE ACUMULADOS " + num_extralegal(w_Vlr) +
               " AGRUPACION " + rt::clip(grouping) + " DEL " + trace_date(f_ini) + " AL " +
               trace_date(F_FIN_w));
    } else if (source == "J") {
        w_VlrL = O_BASELQ(grouping, emp, 0, 0);
        const std::string nvn = rt::fit_at_most(variable(var("Prs:Ext_AgrupNVN")), 4);
        // The second grouping is optional; when blank it contributes 0 and the movement stands
        // alone.
        w_VlrN = rt::clip(nvn).empty() ? 0 : O_BASENV(nvn, emp, 0);
        sum_w_Vlr = w_VlrL + w_VlrN;
        w_Vlr = sum_w_Vlr;
        if (debugging()) debug("Fuente J (MLQ + NVN), w_Vlr$ " + num_extralegal(w_Vlr));
        report(" EXTENSIONES POR UNION PERIODICA + NOVEDADES " + num_extralegal(w_Vlr));
    } else if (source == "N") {
        w_Vlr = O_BASENV(grouping, emp, 0);
        report(" EXTENSIONES POR NOVEDADES - BASE NOVEDADES " + num_extralegal(w_Vlr));
    } else if (source == "D") {
        // The settlement date is normally the window's end. With Ldf:MnjfF_FPagos at "S" it is the
        // retirement date, or the day before when F_RET_INCL is "S".
        rt::Date settled = PRS.EXTF_FIN;
        if (rt::clip(rt::fit_at_most(variable(var("Ldf:MnjfF_FPagos")), 5)) == "S") {
            settled = LQE.F_RETIRO;
            if (rt::clip(VLD.F_RET_INCL.str()) == "S") settled = settled - 1;
        }
        LQEF_RETIRO = settled;
        w_Vlr = O_BASELD(emp, settled, grouping, PRS.CPTPAG.str(), 0);
        const std::string nvn = rt::fit_at_most(variable(var("Prs:Ext_AgrupNVN")), 4);
        w_VlrN = rt::clip(nvn).empty() ? 0 : O_BASENV(nvn, emp, 0);
        sum_w_Vlr = w_VlrN + w_Vlr;
        // A net total below zero counts as 0 unless Prs:Ext_Negativos is "S". The check follows
        // the addition, so a negative part can still reduce a positive one.
        if (up_extralegal(rt::fit_at_most(variable(var("Prs:Ext_Negativos")), 5)) != "S" &&
            sum_w_Vlr <= 0)
            sum_w_Vlr = 0;
        w_Vlr = sum_w_Vlr;
        if (!rt::clip(agrup_bh).empty()) {
            // With "D" the hours are those behind the basic sums: w_divisorbsv is in months, so 3
            // months of 240 hours give back 720. sumabasAgr must have run before for this to hold
            // a value.
            whorasl = acuhrsdias == "D"
                          ? w_divisorbsv * TNM.HORS_POR_MES
                          : O_BASELD(emp, PRS.EXTF_FIN, agrup_bh, PRS.CPTPAG.str(), 1);
        }
        if (DEBUGRPT != 0 || PRS.DEBUG != 0)
            trace_line(" EXTENSIONES POR DEFINITIVAS - BASE DEFINITIVAS :" + num_extralegal(w_Vlr) +
                       " AGRUPACION :" + rt::clip(grouping) +
                       " FECHA DE RETIRO :" + trace_date(settled));
    } else if (source == "U") {
        w_Vlr = O_BASELD(emp, PRS.EXTF_FIN, grouping, PRS.CPTPAG.str(), 0);
        w_VlrL = O_BASELQ(grouping, emp, 0, 0);
        report(" EXTENSIONES POR UNION MOVIMIENTO LIQUIDADO y DEFINITIVAS " +
               num_extralegal(w_Vlr + w_VlrL) + " BASE NOMINA(MLQ) " + num_extralegal(w_VlrL) +
               " BASE DEFINITIVAS(LQE) " + num_extralegal(w_Vlr));
        // Joined only after the report, which shows the settlement and the period's movement
        // separately.
        w_Vlr = w_Vlr + w_VlrL;
    } else if (source == "P") {
        w_Vlr = salpro(grouping, 0) + O_BASENV(grouping, emp, 0);
        report(" EXTENSIONES POR UNION ACUMULADOS Y NOVEDADES " + num_extralegal(w_Vlr));
    } else if (source == "H" || source == "T" || source == "C") {
        // w_Vlr and DiasDiv both come back from this call, so DiasDiv no longer reflects the
        // extralegal window.
        if (!extralegal_on_hours(source)) return;
    } else {
        // Any letter not listed above, or a blank one, is treated as the period's movement.
        w_Vlr = O_BASELQ(grouping, emp, 0, 0);
        PRS.AGRSUMNVN = rt::fit_at_most(variable(var("Prs:AgrSumNVN")), 4);
        if (!PRS.AGRSUMNVN.blank()) {
            w_VlrNVN = O_BASENV(PRS.AGRSUMNVN.str(), emp, 0);
            w_Vlr += w_VlrNVN;
        }
        if (acuhrsdias == "S") {
            const std::string hours_grouping = rt::clip(agrup_bh).empty() ? grouping : agrup_bh;
            // Kept in days, because the "S" mode subtracts it from a divisor in days: 16 hours at
            // 8 a day are 2.
            whorasl = divide(O_BASELQ(hours_grouping, emp, 1, 0), TNM.HRS_DIA, "horas por dia");
            if (debugging()) debug(" DIAS A DESCONTAR " + num_extralegal(whorasl));
        } else if (acuhrsdias == "D" && !rt::clip(agrup_bh).empty()) {
            whorasl = w_divisorbsv * TNM.HORS_POR_MES;
        }
        report(" EXTENSIONES POR LIQUIDADION MLQ " + num_extralegal(w_Vlr) +
               " AGRUPACION DE CONCEPTO " + rt::clip(grouping) + " PERIODO " + GLO.ANO.clip() +
               GLO.MES.clip() + GLO.PRD.clip());
    }
    // The divisor.
    if (up_extralegal(CALCULADIAS) == "S") DiasDiv = dias_calculados();
    if (acuhrsdias == "S") {
        if (debugging())
            debug(" DIA A DIVIDIR " + num_extralegal(DiasDiv) + " DIAS EXTENSION " +
                  num_extralegal(whorasl));
        DiasDiv -= whorasl;
        if (debugging()) debug(" DIA A DIVIDIR AL FINAL" + num_extralegal(DiasDiv));
    } else if (acuhrsdias == "D" && !rt::clip(agrup_bh).empty()) {
        // The hours found above become the whole divisor: 720 hours at 8 a day are 90 days.
        DiasDiv = divide(whorasl, TNM.HRS_DIA, "horas por dia");
    }
    // Applied after the adjustments, so 12 days left over are divided as 30.
    if (rt::clip(CTROLBSV) == "S" && DiasDiv < 30) DiasDiv = 30;
    FACTOR_INCREMENTO();
    // The amount is scaled once it is complete, so each source gets the same treatment: 900 with a
    // factor of 1.1 becomes 990.
    w_Vlr = w_Vlr * FactorIncremento;
    // The result. The rebuilding modes divide by the hours of the divisor days as the
    // ordinary mode does; with no days left the extralegal part is 0, never infinite.
    if (acuhrsdias == "S") {
        // Takes VlrAcu out of the salary and puts the new monthly average in its place. With 1500
        // built, 300 of it VlrAcu, and 1800 over 90 days of 8 hours at 240 a month, the result is
        // 1500 - 300 + 600 = 1800.
        SAL_PRO_LIQ =
            (SAL_PRO_LIQ - VlrAcu) +
            divide_positive(VlrAcuEXT + w_Vlr, DiasDiv * TNM.HRS_DIA, "dias extralegales") *
                TNM.HORS_POR_MES;
    } else if (acuhrsdias == "U") {
        // Here the extralegal average becomes the whole salary; what the earlier steps built is
        // dropped.
        SAL_PRO_LIQ =
            divide_positive(w_Vlr, DiasDiv * TNM.HRS_DIA, "dias extralegales") * TNM.HORS_POR_MES;
    } else {
        const double divisor = number(var("Prs:DivisorEXT"));
        // Prs:DivisorEXT comes last and can go below the minimum of 30 set above.
        if (divisor > 0) DiasDiv = divisor;
        // Needed because the daily branch below divides directly, without going through divide.
        if (DiasDiv <= 0) DiasDiv = 1;
        // BONOS_APLIC and DIAS_EXT are filled in this mode only, with the amount after the
        // increase and the divisor finally used.
        BONOS_APLIC = w_Vlr;
        DIAS_EXT = DiasDiv;
        double Sal_pro_ext = 0;
        if (up_extralegal(PRS.CLASESAL.str()) == "A") {
            // The daily value times factorDia: 900 over 90 days with a factor of 30 adds 300. The
            // other branch reaches a month through hours instead.
            Sal_pro_ext = w_Vlr / DiasDiv * factorDia;
        } else {
            Sal_pro_ext = divide(w_Vlr, DiasDiv * TNM.HRS_DIA, "horas por dia") * TNMHORS_POR_MES;
        }
        SAL_PRO_LIQ = SAL_PRO_LIQ + Sal_pro_ext;
        report(" NUEVO SALARIO PROMEDIO :" + num_extralegal(SAL_PRO_LIQ) + " VALOR EXTRALEGAL :" +
               num_extralegal(w_Vlr) + num_extralegal(DiasDiv) + " Prs:factorDia " +
               num_extralegal(factorDia) + " INCREMENTO :" + num_extralegal(FactorIncremento));
        if (debugging())
            debug("Salario Promedio + Extralegales " + num_extralegal(SAL_PRO_LIQ) +
                  " Sal_pro_ext$ " + num_extralegal(Sal_pro_ext) + " Dias xtralegales DiasDiv$ " +
                  num_extralegal(DiasDiv) + " Valor Extra " + num_extralegal(w_Vlr) +
                  " Fecha Inicial " + trace_date(f_ini) + " Fecha Final " + trace_date(F_FIN_w) +
                  " FactorIncremento$ " + num_extralegal(FactorIncremento) + " Prs:ClaseSal " +
                  PRS.CLASESAL.clip() + " Prs:factorDia " + num_extralegal(factorDia));
    }
}

}  // namespace salary_average
