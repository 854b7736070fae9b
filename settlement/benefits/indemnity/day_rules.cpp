// The dismissal indemnity's day rules: the days left of a fixed-term contract with its
// excess and salary association, and the years of service of an open-ended one through the
// seniority table the salary, the hire date or an employee variable chooses.
#include <string>

#include "common/bram.h"
#include "common/incometax.h"
#include "common/seniority.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/lqe.h"
#include "data/tables/tag.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/benefits/indemnity/ldf05.h"
#include "settlement/contract.h"

namespace indemnity {

namespace {

// Turns days of service or days left on a contract into indemnity days (DIAS_PORC) and an amount
// (W_VALOR), starting from Dias_T_T, DiaAus and the daily salary SlrDia. FIJO does it directly.
// NO_FIJO first lets CAMBIOSTABLA set changeTb, then CTL_PRIM picks the table and looks it up, and
// LIQUIDA_IND sends the result to the formula of the variant. Lookups leave their row in the
// shared TAG or TIM buffer, which the formulas read afterwards, so no other lookup may come
// between. TABLA_ESPECIAL has to run before NO_FIJO, which relies on TABLAESP.
std::string num(double v) {
    return rt::num_text(v);
}
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}

}  // namespace

// Returns the lookup's value; callers also read TAG.VAR_ANTG_01 and TAG.LIMITE_INF from the row it
// leaves.
double by_years(std::string_view table_class, double years, std::uint8_t trace) {
    return O_TBTAG(table_class, "I", {}, {}, {}, {}, {}, "0", 0, years, trace);
}
// The lookup takes its day count in a date argument, so 800 days travel as the date whose day
// number is 800.
double by_days(std::string_view table_class, double days, std::uint8_t trace) {
    return O_TBTAG(table_class, "D",
                   rt::Date::from_day_number(static_cast<std::int32_t>(rt::to_whole(days))), {}, {},
                   {}, {}, "0", 0, 0, trace);
}

// Clears the table first, so one found for an earlier concept is not carried over when the
// employee has no variable.
void Ldf05::TABLA_ESPECIAL() {
    TBD.TABLAESP = "";
    TBD.EMVVARIABLE = setting("Ldf:EMVVariable", 100);
    BUSCAREMV();
}

// Each early return leaves TABLAESP empty and the section unchanged, and the ordinary table then
// applies.
void Ldf05::BUSCAREMV() {
    const std::string name = TBD.EMVVARIABLE.clip();
    if (name.empty()) return;
    {
        rt::OpenedHere emv(EMV);
        EMV.clear();
        EMV.EMPLEADO = EMP.EMPLEADO.str();
        EMV.VARIABLE_ = name;
        if (!EMV.get(EMV.EMVLLAVE)) return;
    }
    // The EMV buffer is still read after its guard's scope has ended, here and for the section
    // below.
    EMVVARIABLE = EMV.DATO.str();
    if (EMVVARIABLE.blank()) return;
    // The section is changed in the buffer only, for the rules of the special table and the
    // later concepts of this settlement.
    EMP.SECCION = rt::clip(EMV.DATO.str());
    TBD.TABLAESP = setting("Ldf:TablaEsp", 4);
    // A probe with 0 years: the special table is kept only if it gives a positive value there.
    // CTL_PRIM later repeats the lookup with the real years.
    Var_Antg = by_years(TBD.TABLAESP.clip(), 0, TBD.DEBUG);
    if (Var_Antg <= 0) {
        if (debugging())
            debug(" No encontro Tabla Especial liquida Legal TBD:TablaEsp " + TBD.TABLAESP.str());
        TBD.TABLAESP = "";
    } else {
        if (debugging())
            debug(" TAG:Var_Antg_01  " + num(Var_Antg) + " Ldf:TablaEsp " + TBD.TABLAESP.str());
    }
}

// Scales the whole value, not just a part above a limit. With "%", a POR_EXCESO of 45 turns 1000
// into 450; with any other operation it is a plain factor, so 0.45 gives the same. HRSEXCESO "N"
// leaves the days unscaled.
void Ldf05::excess() {
    const bool days_too = TBD.HRSEXCESO.clip() != "N";
    if (TBD.OPERACION.clip() == "%") {
        W_VALOR = W_VALOR * TBD.POR_EXCESO / 100;
        if (days_too) DIAS_PORC = DIAS_PORC * TBD.POR_EXCESO / 100;
    } else {
        W_VALOR = W_VALOR * TBD.POR_EXCESO;
        if (days_too) DIAS_PORC = DIAS_PORC * TBD.POR_EXCESO;
    }
}

// The order of the limits matters: absences come off first, then the floor of zero, then the task
// minimum. A task with 20 days left and 8 of absence has 12, which is raised to 15.
void Ldf05::FIJO() {
    TBD.AUSCTRFIJO = setting("Ldf:AusCtrFijo", 4);
    if (up(TBD.AUSCTRFIJO.str()) != "N") Dias_T_T = Dias_T_T - DiaAus;
    if (Dias_T_T < 0) Dias_T_T = 0;
    // The time a task had left is never under 15 days (art. 64 CST).
    if (task_contract && Dias_T_T < 15) Dias_T_T = 15;
    if (TBD.FORZASALMES.str() == "S") {
        // Must be set before FLEXIBLE, which works out VALORASE as a share of this salary.
        LDV.SAL_PRO_CPT = LQE.SAL_BAS_MES;
        FLEXIBLE();
        LDV.SAL_PRO_CPT = LDV.SAL_PRO_CPT + VALORASE;
        // Monthly salary to hourly to daily: 2400 over 240 hours a month at 8 hours a day gives
        // 80.
        SlrDia = divided(LDV.SAL_PRO_CPT, TNM.HORS_POR_MES, "horas por mes") * TNM.HRS_DIA;
    }
    W_VALOR = Dias_T_T * SlrDia;
    DIAS_PORC = Dias_T_T;
    // Without a limit the excess rule applies whenever POR_EXCESO is set. With a limit of 30, a
    // term of 30 days escapes it and one of 31 has its full value scaled.
    topeex = 1;
    const double limit = rt::to_number(TBD.TOPEDIAS.str());
    if (limit > 0 && !(Dias_T_T > limit)) topeex = 0;
    if (topeex == 1 && TBD.POR_EXCESO > 0) excess();
    // Raises only the days shown on the line; the amount is already worked out.
    if (TBD.DIAS_PAG > DIAS_PORC) DIAS_PORC = TBD.DIAS_PAG;
}

void Ldf05::FLEXIBLE() {
    ASOCIACION_UNICA();
}

// Leaves the association's share of LDV.SAL_PRO_CPT in VALORASE. It is zeroed before the first
// return, so FIJO can add it without asking whether an association was found.
void Ldf05::ASOCIACION_UNICA() {
    PRS_ASOCIACION = setting("Prs:Asociacion", 4);
    PRS_CPTASOCIACION = setting("Prs:CptAsociacion", 4);
    VALORASE = 0;
    if (rt::clip(PRS_ASOCIACION.str()).empty() || rt::clip(PRS_CPTASOCIACION.str()).empty()) return;
    PRS_TIPOBASEASOC = setting("Prs:TipoBaseAsoc", 4);
    ASOCIACION = rt::clip(PRS_ASOCIACION.str());
    if (debugging())
        debug(" Parametros para Asociacion " + ASOCIACION.str() + " Para el concepto " +
              PRS_CPTASOCIACION.str() + " Empleado " + EMP.EMPLEADO.clip());
    {
        rt::OpenedHere ase(ASE);
        ASE.clear();
        ASE.EMPLEADO = EMP.EMPLEADO.clip();
        ASE.CONCEPTO = rt::clip(PRS_CPTASOCIACION.str());
        ASE.ASOCIACION = ASOCIACION.str();
        if (!ASE.get(ASE.ASELLAVE)) {
            if (debugging())
                debug("Asociacion No encontrada  " + ASOCIACION.str() + " Para el concepto " +
                      PRS_CPTASOCIACION.str() + " Empleado " + EMP.EMPLEADO.clip());
            return;
        }
    }
    if (ASE.PORCENT <= 0) return;
    PRS_TIPASE = setting("Prs:TipASE", 4);
    if (rt::upper(PRS_TIPASE.str()) == "BF") {
        // The flexible periodic salary: the basic salary before its flexible share.
        PRS_PORFLEX = rt::num_text(number_setting("Prs:PorFlex") / 100);
        const double share = rt::to_number(PRS_PORFLEX.str());
        // Grosses the salary up: 700 with a flexible share of 0.3 gives 700 / 0.7 = 1000, and an
        // association of 10 percent is then 100 instead of 70.
        SALASE = divided(LDV.SAL_PRO_CPT, 1 - share, "factor flexible");
        if (debugging())
            debug(" Salario Mensual Normal  " + num(LDV.SAL_PRO_CPT) + " FACTOR FLEXIBLE " +
                  PRS_PORFLEX.str());
        if (debugging()) debug(" Salario Periodico Flexible  " + num(SALASE));
        VALORASE = VALORASE + SALASE * ASE.PORCENT / 100;
    } else {
        VALORASE = VALORASE + LDV.SAL_PRO_CPT * ASE.PORCENT / 100;
    }
    if (debugging())
        debug(" Valor Asociación final " + num(VALORASE) + " Salario Basico " +
              num(LDV.SAL_PRO_CPT));
}

// Service net of absences, in days and in years: 1100 days less 20 are 1080, which with DIAS_INDEM
// at 360 make 3 years.
void Ldf05::NO_FIJO() {
    Ano_Antg = Dias_T_T - DiaAus;
    Dias_T_T = Ano_Antg;
    if (Dias_T_T < 0) Dias_T_T = 0;
    // The years of service; a window of no days gives none.
    Ano_Antg = divided(Ano_Antg, TBD.DIAS_INDEM, "dias por ano de servicio");
    // A copy for DIAS_ADC_, because TBL_ADIC_ reuses Ano_Antg in other units.
    Ano_AntgOri = Ano_Antg;
    // LEGAL_ reads CALCTABESP from inside CTL_PRIM, so these settings must be loaded before that
    // call.
    TBD.CTROLEXCESO = setting("Ldf:CtrolExceso", 4);
    TBD.CALCTABESP = setting("Ldf:CalcTabEsp", 4);
    TBD.POR_EXCESOADC = number_setting("Ldf:Por_ExcesoAdc");
    CAMBIOSTABLA();
    CTL_PRIM();
    // The table is already chosen at this point, so changeTb now only decides whether the excess
    // applies. With no control code, that happens just for a changeTb of 1, a salary below the
    // threshold and no hire-date rule. "E" drops the percentage when a special table is in use,
    // "A" swaps in the additional one, and "S" applies it as it is.
    const std::string control = up(TBD.CTROLEXCESO.str());
    if (control == "E") {
        if (!TBD.TABLAESP.blank()) TBD.POR_EXCESO = 0;
        changeTb = 1;
    } else if (control == "A") {
        if (!TBD.TABLAESP.blank() && TBD.POR_EXCESOADC > 0) TBD.POR_EXCESO = TBD.POR_EXCESOADC;
        changeTb = 1;
    } else if (control == "S") {
        changeTb = 1;
    }
    if (TBD.POR_EXCESO > 0 && changeTb == 1) excess();
}

// The hire-date rule runs last and so overrides the salary's choice when both apply.
void Ldf05::CAMBIOSTABLA() {
    SALARIOMINIMOS();
    ANTIGUEDAD();
}

// Sets changeTb to 0 when no threshold is configured, 1 below it and 2 from it upwards.
void Ldf05::SALARIOMINIMOS() {
    changeTb = 0;
    if (TBD.NSLMIN <= 0) return;
    // With a minimum wage of 1000 and NSLMIN 10 the threshold is 10000: a salary of 10000 gives 2,
    // one of 9999 gives 1.
    TopMxm = VSY.SAL_MIN_LEGA * TBD.NSLMIN;
    // A salary equal to or above the minimum wages of the table of higher salaries takes it
    // (labour code, art. 64: "igual o superior").
    changeTb = SlrMes >= TopMxm ? 2 : 1;
}

// Looks for a cut-off date, either counted back from the retirement date ("S") or fixed in the
// settings. FECHA_CORTE is emptied first, so without a cut-off the salary's choice stands.
void Ldf05::ANTIGUEDAD() {
    TBD.MNJANTG = setting("Ldf:MnjAntg", 4);
    TBD.FECHA_CORTE = {};
    if (up(TBD.MNJANTG.str()) == "S") {
        TBD.NROANOS = settlement::to_long(number_setting("Ldf:NroAnos"));
        if (TBD.NROANOS <= 0) return;
        // Same day and month as the retirement, NROANOS years earlier, so the cut-off moves with
        // each settlement.
        TBD.FECHA_CORTE = rt::make_date(rt::month_of(LQE.F_RETIRO), rt::day_of(LQE.F_RETIRO),
                                        rt::year_of(LQE.F_RETIRO) - TBD.NROANOS);
    } else {
        TBD.FECHA_CORTE = date_setting("Ldf:Fecha_Corte");
        TBD.FECHA_CORTE2 = date_setting("Ldf:Fecha_Corte2");
        TBD.VALIRELLAB = setting("Ldf:ValiRelLab", 4);
    }
    // Being hired on the cut-off day itself counts as before it. Code 4 is reached only through 3:
    // the employee must meet both dates, and VALIRELLAB "N" turns the second one off.
    if (TBD.FECHA_CORTE.day_number() > 0 && !(EMPF_ANTIGUEDAD > TBD.FECHA_CORTE)) {
        changeTb = 3;
        if (TBD.FECHA_CORTE2.day_number() > 0 && !(EMPF_ANTIGUEDAD > TBD.FECHA_CORTE2) &&
            up(TBD.VALIRELLAB.str()) != "N") {
            changeTb = 4;
        }
    }
}

// Chooses the table and applies it. The assignments run from weakest to strongest: the concept's
// table, the alternative for changeTb 2, 3 or 4, then the special table. A blank alternative
// leaves the earlier choice in place.
void Ldf05::CTL_PRIM() {
    const std::string concept_table = TBC.TABLA.clip();
    if (!concept_table.empty()) TBD.TABLA_ANT = concept_table.substr(0, 2);
    if (changeTb == 2 && !TBD.OTRTBL.blank()) TBD.TABLA_ANT = TBD.OTRTBL.str();
    if (changeTb == 3 && !TBD.OTRTBL3.blank()) TBD.TABLA_ANT = TBD.OTRTBL3.str();
    if (changeTb == 4 && !TBD.OTRTBL4.blank()) TBD.TABLA_ANT = TBD.OTRTBL4.str();
    if (!TBD.TABLAESP.blank()) TBD.TABLA_ANT = TBD.TABLAESP.clip();
    TBD.TIPOTABLA = setting("Ldf:TipoTabla", 4);
    // "CH" pays the range's days directly only while the ordinary table is in force. For changeTb
    // 2 to 4 it stays "CH", matches neither kind below and goes on to the variants.
    if ((changeTb == 0 || changeTb == 1) && up(TBD.TIPOTABLA.str()) == "CH") TBD.TIPOTABLA = "SI";
    const std::string table = TBD.TABLA_ANT.clip();
    const std::string kind = up(TBD.TIPOTABLA.str());
    if (kind == "I") {
        // First year and further years from a range table.
        w_TImp = O_TABIMP(table, Dias_T_T);
        if (w_TImp == 0) {
            if (debugging())
                debug(" No Liquidado Concepto " + TBC.CONCEPTO.clip() +
                      " por No encontrado en Tabla Politica ldf05 ");
            return;
        }
        // The range was found with all the days; only now does the first year come off. For 900
        // days, a year of 360, VAR_IMP_01 30 and VAR_IMP_02 20: 540 * 20 / 360 + 30 = 60 days.
        // Less than a year still earns the full 30.
        Dias_T_T = Dias_T_T - DiaAno;
        if (Dias_T_T < 0) Dias_T_T = 0;
        DIAS_PORC = Dias_T_T * TIM.VAR_IMP_02 / DiaAno + TIM.VAR_IMP_01;
        W_VALOR = DIAS_PORC * SlrDia;
        // This kind ends here, without the additional table.
        return;
    }
    if (kind == "SI") {
        // The days of the range of the years, directly.
        w_TAnt = static_cast<std::int32_t>(rt::to_whole(by_years(table, Ano_Antg, TBD.DEBUG)));
        if (w_TAnt <= 0) {
            if (debugging())
                debug(" No Liquidado Concepto " + TBC.CONCEPTO.clip() +
                      " por No encontrado en Tabla ");
            return;
        }
        W_VALOR = TAG.VAR_ANTG_01 * SlrDia;
        DIAS_PORC = TAG.VAR_ANTG_01;
        TBL_ADIC_();
        return;
    }
    const std::string variant = up(TBD.TPINDEMN.str());
    if (variant == "R" || variant == "P") {
        Var_Antg = by_days(table, Dias_T_T, TBD.DEBUG);
    } else if (variant == "TV") {
        Pentera = static_cast<double>(rt::to_whole(Dias_T_T / DiaAno));
        // 800 days in years of 360 are looked up as 2 * 360 = 720; with no complete year the
        // actual days are used.
        Dias_TABLA = Pentera <= 0 ? Dias_T_T : Pentera * DiaAno;
        Var_Antg = by_days(table, Dias_TABLA, TBD.DEBUG);
    } else {
        // These variants change only the days LEGAL_ will multiply; the lookup still uses the real
        // years. For 800 days in years of 360, "EC" gives 720 and "EC1", which counts a started
        // year as whole, gives 1080. "EC2" ignores the service and takes ANO_FIJO years.
        if (variant == "EC") {
            Dias_T_T = static_cast<double>(rt::to_whole(Dias_T_T / DiaAno)) * DiaAno;
        } else if (variant == "EC1") {
            Dias_T_TInt = static_cast<double>(rt::to_whole(Dias_T_T / DiaAno));
            if (Dias_T_T > Dias_T_TInt * DiaAno) Dias_T_TInt += 1;
            Dias_T_T = Dias_T_TInt * DiaAno;
        } else if (variant == "EC2") {
            Dias_T_T = rt::to_number(TBD.ANO_FIJO.str()) * DiaAno;
        }
        Var_Antg = by_years(table, Ano_Antg, TBD.DEBUG);
    }
    w_TAnt = static_cast<std::int32_t>(rt::to_whole(Var_Antg));
    if (debugging())
        debug(" Valor Antiguedad " + num(Var_Antg) + " Tabla " + table + " Variable " +
              num(TAG.VAR_ANTG_01));
    LIQUIDA_IND();
}

// Without a positive value from the table it returns before any formula, leaving W_VALOR and
// DIAS_PORC as they were and skipping the additional table. The "EC" variants have no branch of
// their own and end in LEGAL_.
void Ldf05::LIQUIDA_IND() {
    TBD.TPINDEMNPANA = setting("Ldf:TpIndemnPana", 4);
    if (w_TAnt <= 0) {
        if (debugging())
            debug(" No Liquidado Concepto " + TBC.CONCEPTO.clip() + " por No encontrado en Tabla ");
        return;
    }
    const std::string variant = up(TBD.TPINDEMN.str());
    if (variant == "E") {
        ESPECIAL_(*this);
    } else if (variant == "R") {
        REPUBLICAD(*this);
    } else if (variant == "P") {
        PANAMA(*this);
    } else if (variant == "TV") {
        IND_TRUVEL(*this);
    } else {
        LEGAL_();
    }
    TBL_ADIC_();
}

// A blank or unlisted code returns the days unrounded. LEGAL_ calls this before multiplying by the
// salary, so the amount matches the days on the line.
double Ldf05::rounded_days(double days) const {
    const std::string code = up(TBD.REDONDEARDIAS.str());
    if (code == "U") return rt::round_to(days, 1);
    if (code == "D") return rt::round_to(days, 10);
    if (code == "C") return rt::round_to(days, 100);
    if (code == "M") return rt::round_to(days, 1000);
    if (code == "T") return rt::round_to(days, 0.01);
    // An exact half goes down.
    if (code == "A") return rt::round_to(days - 0.00000001, 100);
    return days;
}

// Var_Antg days for the first year plus TAG.VAR_ANTG_01 for each further one, in proportion. With
// 1080 days, a year of 360, Var_Antg 30 and a rate of 20: 720 * 20 / 360 + 30 = 70 days.
void Ldf05::LEGAL_() {
    const std::string percentage = up(TBD.TPINDEMNPANA.str());
    if (debugging())
        debug(" Legal Dias Totales " + num(Dias_T_T) + " Dias por Primer Ano " + num(DiaAno));
    if (up(TBD.PRIANOPROP.str()) == "S" && Dias_T_T < DiaAno) {
        // The first year in proportion.
        Var_Antg = Var_Antg * Dias_T_T / DiaAno;
        if (debugging())
            debug(" Dias por Primer Ano Proporcional " + num(Var_Antg) + " Dias totales " +
                  num(Dias_T_T) + " Dias del Ano " + num(DiaAno));
    }
    // Percentage "A" keeps the first year in, because its formula at the end multiplies by all the
    // days.
    if (percentage != "A") Dias_T_T = Dias_T_T - DiaAno;
    if (Dias_T_T < 0) Dias_T_T = 0;
    if (debugging())
        debug(" Legal Dias Totales " + num(Dias_T_T) + " Menos Dias por Primer Ano " + num(DiaAno) +
              " Var_Antg$ " + num(Var_Antg) + " Ldf:CalcTabEsp " + TBD.CALCTABESP.str() +
              " Ldf:TablaEsp " + TBD.TABLAESP.str());
    if (TBD.CALCTABESP.clip() == "S" && !TBD.TABLAESP.blank()) {
        // Counted from the start of the special table's range.
        Dias_T_T = Dias_T_T + DiaAno;
        if (debugging()) debug(" Legal Dias Totales Nuevos " + num(Dias_T_T));
        if (Var_Antg > 0) {
            // LIMITE_INF is in years: with 2160 days, a year of 360 and a limit of 5, only 2160 -
            // 1800 = 360 days earn this range's rate.
            W_DIAS = (Dias_T_T - DiaAno * TAG.LIMITE_INF) * TAG.VAR_ANTG_01 / DiaAno + Var_Antg;
        } else {
            W_DIAS = TAG.VAR_ANTG_01;
        }
    } else {
        W_DIAS = Dias_T_T * TAG.VAR_ANTG_01 / DiaAno + Var_Antg;
    }
    DIAS_ADC_();
    W_DIAS = rounded_days(W_DIAS);
    W_VALOR = W_DIAS * SlrDia;
    DIAS_PORC = W_DIAS;
    if (debugging())
        debug(" Legal Variable Tabla " + num(TAG.VAR_ANTG_01) +
              " Variable Antiguedad Primer Rango " + num(Var_Antg) + " Salario Dia " + num(SlrDia) +
              " Dias Totales " + num(Dias_T_T) + " w_dias " + num(W_DIAS) + " Valor a Pagar " +
              num(W_VALOR) + " Ldf:RedondearDias " + TBD.REDONDEARDIAS.str());
    // "P" and "A" replace the amount and days worked out above. For "P", Var_Antg is a percentage
    // of 30 days' salary: 50 at a daily 100 gives 1500.
    if (percentage == "P") {
        W_VALOR = Var_Antg * SlrDia * 30 / 100;
        DIAS_PORC = Var_Antg / 100;
        if (debugging())
            debug(" Legal PANAMA Variable por P Tabla " + num(TAG.VAR_ANTG_01) + " Valor a Pagar " +
                  num(W_VALOR));
    } else if (percentage == "A") {
        // Here the percentage applies to each day: 10 at a daily 100 over 200 days gives 2000,
        // shown as 20 days.
        W_VALOR = Var_Antg * SlrDia / 100 * Dias_T_T;
        DIAS_PORC = Var_Antg / 100 * Dias_T_T;
        if (debugging())
            debug(" Legal PANAMA por A Variable Tabla " + num(TAG.VAR_ANTG_01) + " Valor a Pagar " +
                  num(W_VALOR));
    }
}

// Adds a fixed number of days once, not per year. The threshold is inclusive: with ANOSADIC 10,
// exactly 10 years qualify and 9.9 do not.
void Ldf05::DIAS_ADC_() {
    TBD.DIASADIC = number_setting("Ldf:DiasAdic");
    TBD.ANOSADIC = settlement::to_long(number_setting("Ldf:AnosAdic"));
    if (TBD.DIASADIC > 0 && TBD.ANOSADIC > 0 && Ano_AntgOri >= TBD.ANOSADIC) {
        W_DIAS = W_DIAS + TBD.DIASADIC;
        if (debugging())
            debug(" Nuevos dias de indemnizacion despues de sumar adicional w_dias " + num(W_DIAS) +
                  " Ldf:DiasAdic " + num(TBD.DIASADIC));
    }
}

// Adds to the amount and days already set, so it runs after the main formula. Its lookup
// overwrites Var_Antg, w_TAnt and the TAG row, which that formula must have finished using. If
// nothing is found, the amount and days stay as they were.
void Ldf05::TBL_ADIC_() {
    const std::string table = TBD.TBL_ADIC.clip();
    if (table.empty()) return;
    const std::string mode = up(TBD.TBL_COND.str());
    if (mode == "S") {
        // Months of service.
        Ano_Antg = Ano_Antg * 12;
        Var_Antg = by_years(table, Ano_Antg, TBD.DEBUG);
        w_TAnt = static_cast<std::int32_t>(rt::to_whole(Var_Antg));
        if (w_TAnt <= 0) return;
        // The daily salary is rebuilt from the basic monthly one, so the additional days are not
        // paid at the rate used so far.
        SlrDia = divided(LQE.SAL_BAS_MES, TNM.HORS_POR_MES, "horas por mes") * TNM.HRS_DIA;
        W_VALOR += TAG.VAR_ANTG_01 * SlrDia;
        DIAS_PORC += TAG.VAR_ANTG_01;
    } else if (mode == "P") {
        Ano_Antg = static_cast<double>(rt::to_whole(Ano_Antg / DiaAno)) * DiaAno;
        Var_Antg = by_years(table, Ano_Antg, TBD.DEBUG);
        w_TAnt = static_cast<std::int32_t>(rt::to_whole(Var_Antg));
        if (w_TAnt <= 0) return;
        SlrDia = divided(LDV.SAL_PRO_CPT, TNM.HORS_POR_MES, "horas por mes") * TNM.HRS_DIA;
        W_VALOR += (Ano_Antg - 3600) / DiaAno * TAG.VAR_ANTG_01 * SlrDia;
        DIAS_PORC += (Ano_Antg - 3600) / DiaAno * TAG.VAR_ANTG_01;
    } else if (mode == "A") {
        TBD.ANOTOPADC = settlement::to_long(number_setting("Ldf:AnoTopAdc"));
        if (TBD.ANOTOPADC <= 0) return;
        Var_Antg = by_years(table, Ano_Antg, TBD.DEBUG);
        w_TAnt = static_cast<std::int32_t>(rt::to_whole(Var_Antg));
        if (w_TAnt <= 0) return;
        // The lookup used all the years, but only those above the top are paid: 12.5 years with a
        // top of 10 and a rate of 5 add 2.5 * 5 = 12.5 days.
        Ano_Antg = Ano_Antg - TBD.ANOTOPADC;
        W_VALOR += Ano_Antg * TAG.VAR_ANTG_01 * SlrDia;
        DIAS_PORC += Ano_Antg * TAG.VAR_ANTG_01;
    } else {
        return;
    }
    if (debugging())
        debug(" Ldf:Tbl_adic " + table + " Variable Tabla " + num(TAG.VAR_ANTG_01) +
              " ldf:Tbl_cond " + mode + " Salario Dia " + num(SlrDia) + " Ano_Antg$ " +
              num(Ano_Antg) + " Valor a Pagar " + num(W_VALOR));
}

}  // namespace indemnity
