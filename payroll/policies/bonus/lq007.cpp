// The seniority bonus: the gates of the concept, the hourly salary, the percentage and the
// amount of the seniority table's bracket; posted through the restriction step.
#include "payroll/policies/bonus/lq007.h"

#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/nom.h"
#include "data/tables/tag.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace seniority_bonus {

using policy::num;
using policy::up;

// Dates are also carried as day numbers in this class; this turns one back into a date after
// reducing it to a whole number.
rt::Date Lq007::date_of(double day_number) {
    return rt::Date::from_day_number(whole(day_number));
}

std::int32_t Lq007::whole(double v) {
    return static_cast<std::int32_t>(rt::to_whole(v));
}

// O_PRIANT may overwrite the table class, the period dates and the employee's hire date, all of
// them shared with the rest of the run. They are saved before run() and put back after it,
// whichever gate ended the computation.
void Lq007::body() {
    TBLANTGO = GLO.CLASE_ANTG.str();
    EMPF_INGRESO = EMP.F_INGRESO;
    F_INICIAL_ = GLO.F_INICIAL;
    F_FINAL_ = GLO.F_FINAL;
    W_TANT = 0;
    // The frame's course: novelties, the computation when none is reported, the posting.
    run();
    GLO.CLASE_ANTG = TBLANTGO;
    GLO.F_INICIAL = F_INICIAL_;
    GLO.F_FINAL = F_FINAL_;
    EMP.F_INGRESO = EMPF_INGRESO;
}

// Passes the gates first, each returning with GLO.W_VLR_LIQ untouched, then settles the table, the
// start date, the base hours and the hourly salary, and finally applies one formula. The later
// routines read fields set by the earlier ones, so the order of the calls matters.
void Lq007::O_PRIANT() {
    conper = 0;
    W_TANT = 0;
    wPagVac = 0;
    policy::read_param(TBC_.DEBUG, "Debug");
    DEBUG = TBC_.DEBUG;
    policy::read_param(TBC_.NPAG, "Npag");
    policy::read_param(TBC_.TIPCALPRM, "TipCalPrm");
    policy::read_param(TBC_.F_INICA, "F_iniCA");
    policy::read_param(TBC_.F_FINCA, "F_finCA");
    policy::read_param(TBC_.N_CON_PER, "N_Con_Per");
    policy::read_param(TBC_.RESTVAC, "RestVac");
    policy::read_param(TBC_.CTROLVAC, "CtrolVac");
    policy::read_param(TBC_.CTROLPAG, "CtrolPag");
    policy::read_param(TBC_.AGRUPPAG, "AgrupPag");
    if (debugging())
        debug(" Npag " + TBC_.NPAG.str() + " TipCalPrm " + TBC_.TIPCALPRM.str() + " N_Con_Per " +
              num(TBC_.N_CON_PER) + " RestVac " + TBC_.RESTVAC.str() + " CtrolVac " +
              TBC_.CTROLVAC.str() + " CtrolPag " + TBC_.CTROLPAG.str() + " AgrupPag " +
              TBC_.AGRUPPAG.str());
    if (rt::clip(TBC_.CTROLVAC.str()) == "S") {
        CTROLVAC();
        // SEGUIR is the answer of the control just called, 0 meaning stop. CTROLVAC and CTROLPAG
        // each set it afresh, so one result does not carry into the other.
        if (SEGUIR == 0) {
            if (debugging())
                debug(" No Liquidado por CtrolVac " + TBC_.CTROLVAC.str() + " GLO:W_VAC " +
                      num(GLO.W_VAC));
            return;
        }
    }
    if (rt::clip(TBC_.CTROLPAG.str()) == "S") {
        CTROLPAG();
        if (SEGUIR == 0) {
            if (debugging()) debug(" No Liquidado por CtrolPag " + TBC_.AGRUPPAG.str());
            return;
        }
    }
    if (TBC_.NPAG.str() == "S") {
        if (debugging()) debug(" No Liquidado por Npag " + TBC_.NPAG.str());
        return;
    }
    // VERCONDICIONADOR reports through EXIT, where 1 ends the computation; these two copies are
    // filled before it is called.
    N_CON_PER = TBC_.N_CON_PER;
    RESTVAC = TBC_.RESTVAC.str();
    VERCONDICIONADOR();
    if (EXIT == 1) {
        if (debugging())
            debug(" No Liquidado por Condicionador " + num(TBC_.N_CON_PER) + " RestVac " +
                  TBC_.RESTVAC.str());
        return;
    }
    if (TBC_.N_CON_PER > 0) conper = 1;
    // The table: the concept variable's first two characters, else the concept's own.
    policy::read_param(TBC_.TABLAANTG, "TablaAntg");
    if (!TBC_.TABLAANTG.blank()) GLO.CLASE_ANTG = rt::first_chars(TBC_.TABLAANTG.str(), 2);
    // A class already in GLO.CLASE_ANTG on entry ranks between the two: the concept's own table is
    // used only if both TablaAntg and that class are blank.
    if (GLO.CLASE_ANTG.blank()) GLO.CLASE_ANTG = TBC.TABLA.str();
    if (GLO.CLASE_ANTG.blank()) {
        if (debugging()) debug(" No Liquidado por TablaAntg en blanco");
        return;
    }
    policy::read_param(TBC_.TIPO_CTL, "Tipo_ctl");
    policy::read_param(TBC_.PM2PS1, "Pm2Ps1");
    policy::read_param(TBC_.PM2PS2, "Pm2Ps2");
    policy::read_param(TBC_.FCTINT, "FctInt");
    policy::read_param(TBC_.PAGAVAC, "PagaVac");
    policy::read_param(TBC_.TOPESALARIAL, "TopeSalarial");
    if (!TOPE_SALARIAL()) return;
    // With "F" the concept's fixed dates stand in for the run's period from here on, including the
    // start of the average and the seniority factor. The gates above have already run with the
    // original dates.
    if (up(TBC_.TIPCALPRM) == "F") {
        GLO.F_INICIAL = date_of(TBC_.F_INICA);
        GLO.F_FINAL = date_of(TBC_.F_FINCA);
    }
    // FctInt is a percentage of the result. Left at 0 it would cancel every formula, so it
    // defaults to 100; a value of 50 pays half.
    if (TBC_.FCTINT <= 0) TBC_.FCTINT = 100;
    if (TBC_.PM2PS1.str() == "S") {
        VERIFICAPAGOPRIMA();
        if (wPagVac == 0) {
            if (debugging())
                debug(" No Liquidado por Pm2Ps1 " + TBC_.PM2PS1.str() + " sin vacaciones");
            return;
        }
    }
    // Integral salary: "I" only the integral, "T" everybody, anything else the others.
    policy::read_param(TBC_.PM2PS3, "Pm2Ps3");
    const bool integral = EMP.REL_LABORAL.str() == VSY.REL_SALIN.str();
    const std::string integral_rule = up(TBC_.PM2PS3);
    if ((integral_rule == "I" && !integral) ||
        (integral_rule != "I" && integral_rule != "T" && integral)) {
        if (debugging())
            debug(" No Liquidado por Pm2Ps3 " + TBC_.PM2PS3.str() + " Rel_Laboral " +
                  EMP.REL_LABORAL.str());
        return;
    }
    // The start date of the table: seniority, hire, or a date in an employee variable.
    policy::read_param(TBC_.PORFINGRESO, "PorFIngreso");
    // The seniority date is the default, kept for a blank or unknown PorFIngreso.
    F_TABLA = EMP.F_ANTIGUEDAD.day_number();
    INGRESO = 0;
    const std::string start_rule = up(TBC_.PORFINGRESO);
    if (start_rule == "S") {
        F_TABLA = EMP.F_INGRESO.day_number();
    } else if (start_rule == "V") {
        policy::read_param(TBC_.VARIABLEEMV, "VariableEMV");
        rt::OpenedHere emv(EMV);
        EMV.clear();
        EMV.EMPLEADO = EMP.EMPLEADO.str();
        EMV.VARIABLE_ = rt::clip(TBC_.VARIABLEEMV.str());
        // A variable the employee does not have leaves a cleared record, whose blank DATO leads to
        // the hire date below.
        if (!EMV.get(EMV.EMVLLAVE)) EMV.clear();
        if (!EMV.DATO.blank()) {
            FECHA = EMV.DATO.str();
            // FECHA_ takes its text from FECHA and answers in INGRESO, falling back on
            // EMP.F_INGRESO. It therefore has to run before that field is overwritten on the next
            // line; body() restores the field at the end.
            FECHA_();
            EMP.F_INGRESO = rt::Date::from_day_number(INGRESO);
        } else {
            INGRESO = EMP.F_INGRESO.day_number();
        }
        F_TABLA = EMP.F_INGRESO.day_number();
    }
    policy::read_param(TBC_.TIPCLD, "TipCld");
    // The calendar decides how POR_FACTOR_ANTIGUEDAD counts days and the default length of the
    // average in O_PROMSALA.
    if (TBC_.TIPCLD.blank()) TBC_.TIPCLD = NOM.CALENDARIO.str();
    F_Ini = GLO.F_INICIAL.day_number();
    // With "C" the start moves to the anniversary of the table date in the year before the
    // period's: a table date of 10 March and a period in 2023 give 10 March 2022. O_PROMSALA uses
    // F_Ini as the end of its average, so this moves the average as well.
    if (TBC_.PM2PS2.str() == "C")
        F_Ini = anniversary_in_year(date_of(F_TABLA), rt::year_of(GLO.F_INICIAL) - 1).day_number();
    // Set again here because TOPE_SALARIAL fills fact only when a salary cap is given, and
    // VERPORCE needs it for "M".
    fact = O_FACTOR(EMP.JORNADA.str());
    if (debugging())
        debug(" F_Tabla " + trace_date(date_of(F_TABLA)) + " F_Ini " + trace_date(date_of(F_Ini)) +
              " F_Inicial " + trace_date(GLO.F_INICIAL) + " F_Final " + trace_date(GLO.F_FINAL) +
              " TipCld " + TBC_.TIPCLD.str() + " Tabla " + GLO.CLASE_ANTG.str());
    VER_VAC();
    VERAUSENCIAS();
    CTL_PRIM();
    VERPORCE();
    // Must follow VERPORCE: for a liquidation base BASE_LIQ sets Porc to 1, and the opposite order
    // would put the hours back.
    TIPO_SAL();
    if (W_TANT <= 0) return;
    policy::read_param(TBC_.TP_PRIM, "Tp_Prim");
    // The concept's formula letter wins over the one in the table row.
    if (TBC_.TP_PRIM.blank()) TBC_.TP_PRIM = TAG.TP_PRIM.str();
    const double T = TAG.VAR_ANTG_01;
    const double F = TBC_.FCTINT;
    const std::string formula = up(TBC_.TP_PRIM);
    // T is the table value and F the percentage. With T 10, F 100, an hourly salary of 1,000 and 8
    // hours a day, "V" adds 10, "D" 1,000 * 8 * 10 = 80,000, and "P" with Porc 120 adds 1,000 *
    // 120 * 10% = 12,000. "A" is "D" times Porc, and "T" and "E" multiply wBaseT. Another letter
    // adds nothing.
    if (formula == "V")
        GLO.W_VLR_LIQ += T * F / 100;
    else if (formula == "P")
        GLO.W_VLR_LIQ += w_Sal_Hr * Porc * (T / 100) * (F / 100);
    else if (formula == "D")
        GLO.W_VLR_LIQ += w_Sal_Hr * TNM.HRS_DIA * T * F / 100;
    else if (formula == "T")
        GLO.W_VLR_LIQ += w_Sal_Hr * wBaseT * F / 100;
    else if (formula == "E")
        GLO.W_VLR_LIQ += T * wBaseT * F / 100;
    else if (formula == "A")
        GLO.W_VLR_LIQ += w_Sal_Hr * TNM.HRS_DIA * T * F / 100 * Porc;
    if (debugging())
        debug(" Valor " + num(GLO.W_VLR_LIQ) + " Tp_Prim " + TBC_.TP_PRIM.str() + " Tabla/100 " +
              num(T / 100) + " w_Sal_Hr " + num(w_Sal_Hr) + " Porc " + num(Porc) + " wBaseT " +
              num(wBaseT) + " FctInt " + num(F));
}

// A GLO.W_VAC of 9 means the vacation ranges are in the queue GLOQVAC, numbered from 1. Each one's
// W_VAC is loaded in turn, and since SEGUIR is only ever raised inside the walk, one range that
// qualifies is enough.
void Lq007::CTROLVAC() {
    SEGUIR = 0;
    if (GLO.W_VAC == 9) {
        const long ranges = GLO.GLOQVAC.records();
        for (long i = 1; i <= ranges; ++i) {
            GLO.GLOQVAC.get(i);
            GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
            CTROLVACACIONES();
        }
        // The marker goes back to 9 because VERIFICAPAGOPRIMA tests it again to decide whether to
        // walk the queue.
        GLO.W_VAC = 9;
        return;
    }
    CTROLVACACIONES();
}

void Lq007::CTROLVACACIONES() {
    // Paid in the period in which the employee leaves on vacation.
    if (GLO.W_VAC == 2) SEGUIR = 1;
}

void Lq007::CTROLPAG() {
    SEGUIR = 1;
    if (rt::clip(TBC_.CTROLPAG.str()) != "S" || TBC_.AGRUPPAG.blank()) return;
    const double paid = O_SALPRO(TBC_.AGRUPPAG.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                 EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    if (paid > 0) SEGUIR = 0;
}

// A cap of 0 or less means no cap, and a salary equal to the cap still passes. An hourly 10,000
// with 240 hours a month and a factor of 0.5 is compared as 1,200,000.
bool Lq007::TOPE_SALARIAL() {
    if (TBC_.TOPESALARIAL <= 0) return true;
    fact = O_FACTOR(EMP.JORNADA.str());
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * fact;
    if (debugging())
        debug(" TopeSalarial " + num(TBC_.TOPESALARIAL) + " SalarioMes " + num(SALARIOMES));
    return TBC_.TOPESALARIAL >= SALARIOMES;
}

bool Lq007::VERPAGAPRIMA() const {
    return GLO.IND_DINERO.str() == "1" || GLO.W_VAC == 2;
}

// Leaves in wPagVac whether a vacation gives the right to the bonus, with the same walk over the
// queue as CTROLVAC.
void Lq007::VERIFICAPAGOPRIMA() {
    wPagVac = 0;
    if (GLO.W_VAC != 9) {
        if (VERPAGAPRIMA()) wPagVac = 1;
        return;
    }
    const long ranges = GLO.GLOQVAC.records();
    for (long i = 1; i <= ranges; ++i) {
        GLO.GLOQVAC.get(i);
        // The departure and return dates are left at those of the last range; only W_VAC is put
        // back after the walk.
        GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
        GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
        GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
        if (VERPAGAPRIMA()) wPagVac = 1;
    }
    GLO.W_VAC = 9;
}

// Accepts day/month/year with slashes, or year, month and day at fixed positions. "10/03/2015" and
// "2015-03-10" both give 10 March 2015. In "20150310" the month is read from the sixth character
// as 31, so the hire date is kept.
void Lq007::FECHA_() {
    const std::string text = rt::clip(FECHA);
    bool valid = true;
    const std::size_t first = text.find('/');
    if (first == std::string::npos) {
        // Year, month and day with one separator character between them.
        ANO = whole(rt::to_number(text.substr(0, 4)));
        // The length is checked first because substr throws when it starts beyond the end of the
        // text. A missing part becomes 0, which the range check rejects.
        MES = text.size() > 5 ? whole(rt::to_number(text.substr(5, 2))) : 0;
        DIA = text.size() > 8 ? whole(rt::to_number(text.substr(8, 2))) : 0;
    } else {
        DIA = whole(rt::to_number(text.substr(0, first)));
        const std::size_t second = text.find('/', first + 1);
        if (second == std::string::npos) {
            // With a single slash MES and ANO are not filled, so the text is rejected before they
            // are looked at.
            valid = false;
        } else {
            MES = whole(rt::to_number(text.substr(first + 1, second - first - 1)));
            // The year needs its four digits: "10/03/15" gives year 15, which is under the lower
            // limit and leads to the hire date.
            ANO = whole(rt::to_number(text.substr(second + 1, 4)));
        }
    }
    // A text that gives no calendar day keeps the hire date.
    if (valid &&
        (ANO < 1801 || MES < 1 || MES > 12 || DIA < 1 || DIA > rt::days_in_month(MES, ANO)))
        valid = false;
    // The date is built only from parts already checked: "31/02/2020" exceeds the 29 days of that
    // month, so the hire date is used.
    INGRESO = valid ? rt::make_date(MES, DIA, ANO).day_number() : EMP.F_INGRESO.day_number();
    if (debugging()) debug(" Fecha de la variable " + text + " " + trace_date(date_of(INGRESO)));
}

// Sets Porc, the multiplier of formulas "P" and "A". Kinds "M", "C" and "H" make it hours, "A" a
// share of at most 1, and an unknown kind keeps the period's hours. "V" keeps them too, as its
// result goes into wBaseT.
void Lq007::VERPORCE() {
    // The hours of a payroll period.
    Porc = TNM.HRS_DIA * TNM.DIAS_P;
    policy::read_param(TBC_.TIPPORC, "TipPorc");
    const std::string kind = up(TBC_.TIPPORC);
    if (kind == "M")
        Porc = TNM.HORS_POR_MES * fact;
    else if (kind == "C")
        Porc = TNM.HORS_POR_MES;
    else if (kind == "H" || kind == "V")
        AGRUPACION_PAG();
    else if (kind == "A")
        POR_FACTOR_ANTIGUEDAD();
    if (debugging()) debug(" TipPorc " + TBC_.TIPPORC.str() + " Porc " + num(Porc));
}

void Lq007::AGRUPACION_PAG() {
    policy::read_param(TBC_.AGRUPPAGA, "AgrupPaga");
    // Without a grouping Porc keeps the period's hours and wBaseT is not filled.
    if (TBC_.AGRUPPAGA.blank()) return;
    if (up(TBC_.TIPPORC) == "V") {
        wBaseT = O_BASELQ(TBC_.AGRUPPAGA.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        TABLAIMP();
    } else {
        Porc = O_BASELQ(TBC_.AGRUPPAGA.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    }
}

// With a table wBaseT changes from an amount into a rate: a VAR_IMP_01 of 10 becomes 0.1. If
// O_TABIMP returns 0 the rate is 0, so "T" and "E" pay nothing. Without a table the amount itself
// stays.
void Lq007::TABLAIMP() {
    policy::read_param(TBC_.TABLATOPE, "TablaTope");
    if (TBC_.TABLATOPE.blank()) return;
    w_TImp = O_TABIMP(TBC_.TABLATOPE.str(), wBaseT);
    wBaseT = w_TImp != 0 ? TIM.VAR_IMP_01 / 100 : 0;
}

// Gives the share of the bonus earned by seniority, counting both end days. 360 days over the
// default 180 would be 2 and is held at 1. It counts from EMP.F_ANTIGUEDAD whatever start date
// PorFIngreso chose for the table.
void Lq007::POR_FACTOR_ANTIGUEDAD() {
    Porc = 1;
    DiaTrbIng = GLO.F_FINAL - EMP.F_ANTIGUEDAD + 1;
    // The commercial count replaces the calendar one unless TipCld is blank even after its
    // default.
    if (!TBC_.TIPCLD.blank())
        DiaTrbIng = commercial_days_between(GLO.F_FINAL, EMP.F_ANTIGUEDAD, false) + 1;
    policy::read_param(TBC_.DIASFCTANTG, "DiasFctAntg");
    if (TBC_.DIASFCTANTG <= 0) TBC_.DIASFCTANTG = 180;
    Porc = DiaTrbIng / TBC_.DIASFCTANTG;
    if (Porc > 1) Porc = 1;
}

void Lq007::TIPO_SAL() {
    policy::read_param(TBC_.TIPO_SAL, "Tipo_Sal");
    // The base grouping is a grouping variable, with the warning of an undefined variable.
    TBC_.AGRUPBASE = rt::clip(VARCPTGEN(TBC.CONCEPTO.str(), "Ag", "Ag", "AgrupBase", 1));
    const std::string kind = up(TBC_.TIPO_SAL);
    // "N" deliberately does nothing here, so w_Sal_Hr keeps the value it had.
    if (kind == "N") {
    } else if (kind == "L") {
        BASE_LIQ();
    } else if (kind == "H") {
        w_Sal_Hr = GLO.W_SALH_ACT;
    } else if (kind == "VSY") {
        // VSY.SAL_MIN_LEGA is divided by the hours of a month because the formulas expect an
        // hourly figure.
        w_Sal_Hr = policy::quotient(VSY.SAL_MIN_LEGA, TNM.HORS_POR_MES, "LQ007 TIPO_SAL");
    } else {
        // A blank or unknown Tipo_Sal also ends up with the average salary.
        O_PROMSALA();
    }
    if (debugging()) debug(" Tipo_Sal " + TBC_.TIPO_SAL.str() + " w_Sal_Hr " + num(w_Sal_Hr));
}

// Here w_Sal_Hr holds the whole value of the grouping rather than an hourly figure, so Porc must
// be 1: a base of 2,000,000 with a table value of 10 pays 200,000 under "P". Without a grouping
// w_Sal_Hr stays as it was, but Porc is still 1.
void Lq007::BASE_LIQ() {
    Porc = 1;
    if (!TBC_.AGRUPBASE.blank())
        w_Sal_Hr = O_BASELQ(TBC_.AGRUPBASE.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
}

void Lq007::O_PROMSALA() {
    policy::read_average_settings(AVERAGE);
    PrsGroup& prs = policy::stamp_average_group(AVERAGE);
    // The average closes where the bonus period starts, or at the earlier anniversary when Pm2Ps2
    // is "C".
    prs.F_FIN = date_of(F_Ini);
    std::int32_t days = TBC_.DIASLRPRM;
    // A length below 1 falls back on a full year, 360 days for calendar "C" and 365 for the
    // others.
    if (days < 1) days = TBC_.TIPCLD.str() == "C" ? 360 : 365;
    prs.DIASLRPRM = days;
    prs.TIPCLD = TBC_.TIPCLD.str();
    const std::string applies = up(TBC_.APLICAAU);
    // Absence days are handed over only when AplicaAu is "A", "T" or "U"; otherwise the average is
    // asked for with 0.
    prs.DIASAUSE = applies == "A" || applies == "T" || applies == "U" ? DiaAusApl : 0;
    prs.DEBUG = TBC_.DEBUG;
    PROMMES = O_PROMSAL(prs);
    // No average leaves a trace line and w_Sal_Hr unchanged; it does not stop O_PRIANT, which
    // still applies its formula.
    if (PROMMES <= 0) {
        trace_line("Empleado sin Salario Calculado Revise LQ007 " + EMP.EMPLEADO.str() + " " +
                   EMP.APELLIDO.str() + " CONCEPTO " + TBC.CONCEPTO.str());
        return;
    }
    PROMHRA = w_Sal_Hr = policy::quotient(PROMMES, TNM.HORS_POR_MES, "LQ007 O_PROMSALA");
}

}  // namespace seniority_bonus

// Each call builds its own object, so the work fields do not carry over from one employee or
// concept to the next.
void LQ007() {
    seniority_bonus::Lq007 call;
    call.body();
}
