// A concept paid as a value per day times the days of the last stretch: the transport
// subsidy of the year per day of the payroll type (scaled, by a percentage), the concept's
// own value, a fixed value or a value per employee grouping; withdrawn above a salary cap in
// minimum wages, the days counted by the concept's calendar code and limited by day controls,
// then what the payroll already paid of the period subtracted, a negative rest becoming a
// refund under a related concept. A hand-entered line or reported novelties come first.
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/salary/quotient.h"
#include "common/variables.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/ogr.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace {

using settlement::variable;
using settlement::variable_clipped;
using settlement::variable_number;
using settlement::variable_upper;

std::string num_ldf10(double v) {
    return rt::num_text(v);
}

rt::Date first_of_month_ldf10(rt::Date d) {
    return rt::make_date(rt::month_of(d), 1, rt::year_of(d));
}
rt::Date last_of_month_ldf10(rt::Date d) {
    return rt::make_date(rt::month_of(d), O_LASTDAY(d), rt::year_of(d));
}
// The difference leaves out the first day: from the 1st to the 10th gives 9. Callers that want
// both ends counted add 1 themselves.
double day_span(rt::Date later, rt::Date earlier) {
    return static_cast<double>(later - earlier);
}

// The settings group of the policy, cleared on entry.
struct Ldf10Settings {
    // Read once at the start of run() and handed as it is to the helpers that take a trace flag;
    // the bool of the same name in Ldf10 is what debugging() tests.
    std::uint8_t DEBUG = 0;
    std::string MNJDEVOLUCION, CALCULEDEV, GRAB_HRS, PROYJORN, RESPNOVREP, CTROLFEB, AGRUPAVALOR,
        NPAG, TPPROMEDIO, TIPCLD, LIQESSO, RELIQUIDA, AGRUPEMP, CALDIAS, PM1PS2, PM1PS1;
    // VLRDIA is more than a setting: LIQUIDA() rewrites it step by step into the final value per
    // day, and zero then means that the concept is withdrawn.
    double VLRDIA = 0, PORCSUB = 0, VLRAGRUPEMP = 0, PROMEDIO = 0, DIASCTLHRS = 0;
    std::int32_t VALORFIJO = 0;
    // Both hold numbers from 0 to 255, and zero means that no condition or no cap is set.
    std::uint8_t N_CON_PER = 0, N_VAR_SYS = 0;
    std::string CTLDIAS, AGRUPCTLDIAS, TABLA, APJORNTOPSUB, DIASLAB, AGRUPHRS, TPTOPE, AGRUP_CPT_BA,
        CPTOREL, AGRCPTOREL, CTROLFULPAGO, BASEPROM, VERF_ULTPAG, INDIA31, AGRUP_CPT_AC,
        AGRUPDIASMT, TIPOPROMEDIO, AGRUPSUB, CPTASO, EMPASOCIACION;
};

struct Ldf10 {
    // A reference to the shared group, so the salaries written here stay visible outside this
    // object. BASELQD also leaves its results here, in VLRLQD and HRSLQD, so they have to be read
    // before the next call to it.
    LdvGroup& LDV = ZELOT::MOD.LDV;
    Ldf10Settings TBD;
    bool DEBUG = false;

    // The line being built: amount, hours, monthly equivalent and days. DIAS can be negative for a
    // while, when the payroll paid beyond the end date; MIRA_RELIQUIDA() turns it positive again
    // for the refund.
    double W_VALOR = 0, W_HORAS = 0, PROMCPT = 0, DIAS = 0;
    // Set to 1 when the row carries a manual mark; run() then writes no line of its own.
    std::int32_t MANUAL = 0;
    double SUBSIDIO_TRANSP = 0;
    // F_RETIRO is reused: PROMEDIO_() takes it from LQE.F_RETIRO, while several of the day counts
    // set it again from LQE.F_RET_ANT. Check which one ran last before reading it.
    rt::Date LQEF_RETIRO, F_RETIRO;
    // Becomes 1 only in PROMEDIO_() with the average type "AS", and is tested in LIQUIDA() only
    // when Ldf:TpPromedio is "AS" as well.
    double ASOCIADO = 0;

    // The day count's work area.
    rt::Date FchIni, FchFnl;
    // Days that bring a February ending on its last day up to 30. MANEJOFEBRERO() sets it and the
    // value stays until the next call.
    std::int32_t sumdiafebrero = 0;
    std::int32_t CONDICIONADO = 0;
    // Holds a date only when the period condition moved the start of the count; RESTARAUINVAC()
    // then limits the days from that same date.
    rt::Date FCHCONDICIONADOR;
    double DIA31_ = 0;
    rt::Date F_INI, F_FIN;
    // DIASLAB here is the number of net working days, while TBD.DIASLAB is the calendar code they
    // are counted with.
    double DIASLAB = 0, HRSDIA = 0;

    // Re-settlement.
    rt::Date LQEF_ULP, F_ULT_P, F_FINPAGO, F_INIPAG, FI_RLQP, FF_RLQP;
    // 1 while the last paid period is reopened; BUS_FCHFNL() then leaves the end of the count
    // alone.
    std::uint8_t DEVOL = 0;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }
    double divide(double n, double d, std::string_view what) const {
        return salary::guarded_quotient(n, d, "LDF10", EMP.EMPLEADO.str(), what);
    }
    bool ret_incl() const { return rt::clip(VLD.F_RET_INCL.str()) == "S"; }
    // Turns a retirement date into the last day to count: with the setting at "S", the 16th
    // becomes the 15th, otherwise the date stands.
    rt::Date less_incl(rt::Date d) const { return ret_incl() ? d - 1 : d; }
    // Read from the row at each call, so after switch_to_refund() it gives the related concept and
    // record() writes under that one.
    std::string concept_code() const { return TBC.CONCEPTO.str(); }
    // A grouping variable read with "Ag" as relation and argument.
    std::string grouping_variable(std::string_view name, std::size_t width) const {
        return rt::clip(settlement::grouped_variable(name, width));
    }
    // The callers here pass kind 0 to get an amount and kind 1 to get hours, for this employee and
    // payroll between the two dates.
    double salpro(const std::string& grouping, rt::Date from, rt::Date to, std::uint8_t kind) {
        return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from,
                        to, kind);
    }
    // The hours per day at the employee's working-time factor.
    double hours_per_day() const { return TNM.HRS_DIA * O_FACTOR(EMP.JORNADA.str()); }

    // Takes over the row's value and hours, lets reported novelties replace them, and computes
    // only when no positive value is left. The settings are read first because the later steps
    // test them without reading them again.
    void run() {
        TBD = Ldf10Settings{};
        TBD.DEBUG = static_cast<std::uint8_t>(settlement::to_long(variable_number("Ldf:Debug")));
        DEBUG = TBD.DEBUG != 0;
        TBD.MNJDEVOLUCION = variable_upper("Ldf:MnjDevolucion", 20);
        TBD.CALCULEDEV = variable_upper("Ldf:CalculeDev", 4);
        TBD.GRAB_HRS = variable_upper("Ldf:GRAB_HRS", 5);
        TBD.PROYJORN = variable_upper("Ldf:ProyJorn", 5);
        TBD.RESPNOVREP = variable_upper("Ldf:RespNovRep", 1);
        TBD.CTROLFEB = variable_clipped("Ldf:CtrolFeb", 4);
        TBD.AGRUPAVALOR = variable_clipped("Ldf:AgrupaValor", 4);
        W_VALOR = LQD.VALOR;
        W_HORAS = LQD.HORAS;
        PROMCPT = LQD.VALOR;
        if (debugging())
            debug(" LDF10 Concepto " + concept_code() + " LQD:VALOR " + num_ldf10(W_VALOR) +
                  " LQD:HORAS " + num_ldf10(W_HORAS) + " Ldf:RespNovRep " + TBD.RESPNOVREP +
                  " Ldf:CtrolFeb " + TBD.CTROLFEB + " Ldf:AgrupaValor " + TBD.AGRUPAVALOR);
        // Has to come before the test below, since it may overwrite W_VALOR and so decide whether
        // anything is computed at all.
        VERNOVEDAD();
        if (W_VALOR <= 0) {
            // LIQUIDA() has many early exits and reports none of them. They come back here with
            // W_VALOR as it stood, and record() decides from the value and the refund setting
            // whether a line is written.
            LIQUIDA();
            if (MANUAL != 1) record();
        } else if (TBD.RESPNOVREP == "S") {
            // A value that was already there is written again only when Ldf:RespNovRep asks for
            // it; otherwise nothing is recorded here.
            GRABARLQD(concept_code(), 0, W_HORAS, W_VALOR, PROMCPT, "");
        }
    }

    // The line of the computation, under the concept the row holds now (the related
    // concept of a refund).
    void record() {
        // With "S" the value is not tested, so a zero or negative amount is written too.
        // Ldf:GRAB_HRS "N" keeps the hours as they stand instead of deriving them from the days.
        if (TBD.MNJDEVOLUCION == "S") {
            if (TBD.GRAB_HRS != "N") W_HORAS = DIAS * TNM.HRS_DIA * LDV.FCTJOR;
        } else {
            // Without that setting only a positive amount makes a line. A refund passes, because
            // switch_to_refund() has already changed its sign.
            if (W_VALOR <= 0) return;
            // Days become hours at the working-time factor: 10 days of 8 hours at a factor of 0.5
            // give 40 hours.
            W_HORAS = DIAS * TNM.HRS_DIA * LDV.FCTJOR;
        }
        if (debugging())
            debug(" LDF10 Grabar " + concept_code() + " Tipo " + TBC.TIPO.str() + " Dias$ " +
                  num_ldf10(DIAS) + " W_HORAS " + num_ldf10(W_HORAS) + " W_VALOR " +
                  num_ldf10(W_VALOR) + " PROMCPT$ " + num_ldf10(PROMCPT));
        GRABARLQD(concept_code(), 0, W_HORAS, W_VALOR, PROMCPT, "");
    }

    void VERNOVEDAD() {
        // Without a grouping the value and hours taken from the row stay untouched.
        if (TBD.AGRUPAVALOR.empty()) {
            if (debugging())
                debug(" Agrupacion para Buscar Novedades NO Indicada Ldf:AgrupaValor ");
            return;
        }
        const std::string ano = variable_clipped("Ldf:Ano", 4);
        const std::string mes = variable_clipped("Ldf:Mes", 2);
        const std::string prd = variable_clipped("Ldf:Prd", 2);
        // The period given by the settings counts only when year, month and number are all
        // present; with one of them missing, the period is found from the retirement date.
        if (ano.empty() || mes.empty() || prd.empty()) {
            O_PERIODOS(LQE.F_RETIRO, TBD.DEBUG, 3);
        } else {
            // O_BASENV takes no period argument, so the period is placed in the shared GLO fields
            // before it is called.
            GLO.ANO = ano;
            GLO.MES = mes;
            GLO.PRD = prd;
        }
        // Replaces what the row held, even with zero. The last argument picks the amount (0) or
        // the hours (1).
        W_VALOR = O_BASENV(TBD.AGRUPAVALOR, EMP.EMPLEADO.str(), 0);
        W_HORAS = O_BASENV(TBD.AGRUPAVALOR, EMP.EMPLEADO.str(), 1);
        // Hours without a value, at the hourly rate of the concept's average salary.
        if (W_VALOR <= 0) {
            // With a salary of 2,400,000, 240 hours a month and a factor of 1, 8 hours are worth
            // 80,000. With no hours the result is zero and run() goes on to the computation.
            // SAL_PRO_CPT is the one found in the shared group on entry, as LIQUIDA() sets it only
            // later.
            W_VALOR = divide(LDV.SAL_PRO_CPT, TNM.HORS_POR_MES * LDV.FCTJOR,
                             "TNM:HORS_POR_MES x LDV:FCTJOR") *
                      W_HORAS;
        }
        if (debugging())
            debug(" VERNOVEDAD Ldf:AgrupaValor " + TBD.AGRUPAVALOR + " Periodo " + GLO.ANO.str() +
                  GLO.MES.str() + GLO.PRD.str() + " W_VALOR " + num_ldf10(W_VALOR) + " W_HORAS " +
                  num_ldf10(W_HORAS));
    }

    // ---- The value per day ---------------------------------------------------------------

    void LIQUIDA() {
        // The steps from here depend on their order: salary, value per day, employee grouping,
        // cap, last payment date, days, day controls, then the amount and what was already paid.
        // Each early return leaves W_VALOR without a newly computed amount.
        MANUAL = 0;
        // "S" as stored, not upper-cased.
        TBD.NPAG = variable_clipped("Ldf:Npag", 4);
        if (TBD.NPAG == "S") {
            if (debugging()) debug(" LDF10 Ldf:Npag S: no se liquida " + concept_code());
            return;
        }
        // A manual mark on the row stops the computation even when its value is zero, so a zero
        // entered by hand is not replaced by a computed amount.
        if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
            MANUAL = 1;
            return;
        }
        TBD.TPPROMEDIO = variable_upper("Ldf:TpPromedio", 5);
        // Must run before the branches below, which need the average and, for "AS", the membership
        // flag that it leaves behind.
        PROMEDIO_();
        // "CM" compares and pays on the average alone, "AS" on the basic salary alone and only for
        // employees who are not associated. Anything else adds both: 1,000,000 basic and 200,000
        // average give 1,200,000.
        if (TBD.TPPROMEDIO == "CM") {
            LDV.SAL_PRO_LIQ = TBD.PROMEDIO;
        } else if (TBD.TPPROMEDIO == "AS") {
            if (ASOCIADO == 1) {
                settlement::trace(" Empleado " + EMP.EMPLEADO.clip() +
                                  " NO LIQUIDADO POR ASOCIACION ");
                return;
            }
            LDV.SAL_PRO_LIQ = LQE.SAL_BAS_MES;
        } else {
            LDV.SAL_PRO_LIQ = LQE.SAL_BAS_MES + TBD.PROMEDIO;
        }
        // Shared with code outside this object, and read again in CALDIAS_HR() as a divisor.
        LDV.SAL_PRO_CPT = LDV.SAL_PRO_LIQ;
        if (debugging())
            debug(" LDF10 Ldf:TpPromedio " + TBD.TPPROMEDIO + " TBD:PROMEDIO " +
                  num_ldf10(TBD.PROMEDIO) + " LDV:SAL_PRO_LIQ " + num_ldf10(LDV.SAL_PRO_LIQ));
        // The count normally starts on the day after the last payment, so without that date there
        // is nothing to count from.
        if (LQE.F_ULP.day_number() <= 0) {
            settlement::trace("Indique ultimo pago de nomina POLITICA LDF10");
            return;
        }
        TBD.TIPCLD = variable_upper("Ldf:TipCld", 1);
        // With no letter in the settings, the first letter of the payroll's calendar is taken. "J"
        // counts plain calendar days; "C" is the letter that lets February be filled to 30.
        if (TBD.TIPCLD.empty())
            TBD.TIPCLD = rt::upper(rt::clip(rt::sub(NOM.CALENDARIO.str(), 1, 1)));
        TBD.LIQESSO = variable_upper("Ldf:LiqESSO", 4);
        TBD.VLRDIA = variable_number("Ldf:VlrDia", 100);
        TBD.VALORFIJO = settlement::to_long(variable_number("Ldf:ValorFijo", 100));
        LQEF_RETIRO = less_incl(LQE.F_RETIRO);
        SUBSIDIO_TRANSP =
            rt::to_number(LEERESSO_P(rt::num_text(rt::year_of(LQEF_RETIRO)), "SUBTRANSP"));
        TBD.PORCSUB = variable_number("Ldf:PorcSub");
        // The order of precedence is the setting, then the value of the concept, then the fixed
        // value; a later source is used only while the earlier ones give nothing above zero.
        if (TBD.VLRDIA <= 0) TBD.VLRDIA = TBC.VALOR;
        if (TBD.VLRDIA <= 0 && TBD.VALORFIJO > 0) TBD.VLRDIA = TBD.VALORFIJO;
        // The yearly subsidy has to be found whatever Ldf:LiqESSO says: this test comes before
        // that setting is looked at, so a year without it stops concepts with their own value too.
        if (SUBSIDIO_TRANSP <= 0) {
            settlement::trace(
                "Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO "
                "year(LQE:F_RETIRO) " +
                rt::num_text(rt::year_of(LQE.F_RETIRO)));
            return;
        }
        // A subsidy of 200,000 at 50 percent becomes 100,000; a percentage of zero or less leaves
        // it whole.
        if (TBD.PORCSUB > 0) SUBSIDIO_TRANSP = SUBSIDIO_TRANSP * TBD.PORCSUB / 100;
        // The month's subsidy per day of the payroll type, times the value read.
        if (TBD.LIQESSO != "N" && TBD.LIQESSO != "V") {
            // In this mode VLRDIA acts as a multiplier: 240,000 x 8 / 240 gives 8,000 a day, and a
            // value read of 1 keeps it at 8,000. With "N" or "V" the value read is itself the
            // amount per day.
            TBD.VLRDIA =
                divide(SUBSIDIO_TRANSP * TNM.HRS_DIA, TNM.HORS_POR_MES, "TNM:HORS_POR_MES") *
                TBD.VLRDIA;
        }
        if (debugging())
            debug(" LDF10 Subsidio " + num_ldf10(SUBSIDIO_TRANSP) + " Ldf:PorcSub " +
                  num_ldf10(TBD.PORCSUB) + " Ldf:LiqESSO " + TBD.LIQESSO + " TBD:VLRDIA " +
                  num_ldf10(TBD.VLRDIA));
        TBD.RELIQUIDA = variable_clipped("Ldf:Reliquida", 4);
        TBD.AGRUPEMP = variable_upper("Ldf:AgrupEmp", 20);
        TBD.CALDIAS = variable_upper("Ldf:CalDias", 2);
        if (TBD.AGRUPEMP == "S") {
            TBD.VLRAGRUPEMP = variable_number("Ldf:VlrAgrupEmp", 100);
            // Replaces whatever was worked out before, the scaled subsidy included, so no
            // percentage is applied to it. Zero or less leaves the earlier value in force.
            if (TBD.VLRAGRUPEMP > 0) TBD.VLRDIA = TBD.VLRAGRUPEMP;
        }
        if (!employee_grouping_admits()) return;
        if (TBD.CALDIAS != "CW" && TBD.CALDIAS != "BL") {
            // A first check before the count spares the rest when the salary is over the cap. "BL"
            // makes its own check inside CONTARDIAS(), and "CW" is not checked at this point.
            CONTROLVARSYS(false);
            if (TBD.VLRDIA == 0) return;
        }
        // Has to precede CONTARDIAS(), because it may move LQE.F_ULP, from which the count takes
        // its start.
        VERIFICAREL();
        CONTARDIAS();
        if (DIAS <= 0) {
            // A negative count stands for days paid beyond the end, which can become a refund only
            // when the last payment is controlled. A count of zero yields nothing there either.
            if (TBD.CTROLFULPAGO == "S" || TBD.CTROLFULPAGO == "R") MIRA_RELIQUIDA();
            return;
        }
        if (TBD.CALDIAS != "CW" && TBD.CALDIAS != "BL" && TBD.CALDIAS != "HR") {
            // Now the days are known, so the cap of "CM" can be prorated. It uses the days as
            // counted, before the two controls below change them.
            CONTROLVARSYS(true);
            RESTARDIAS();
            RESTARAUINVAC();
        }
        // If the cap has just cleared the value per day, the amount is zero but the method goes
        // on, so RELIQUIDA_() can still turn an earlier payment into a refund.
        W_VALOR = TBD.VLRDIA * DIAS;
        // The monthly equivalent is over 30 days whatever was counted: 8,000 a day gives 240,000.
        PROMCPT = TBD.VLRDIA * 30;
        if (debugging())
            debug(" LDF10 TBD:VLRDIA " + num_ldf10(TBD.VLRDIA) + " Dias$ " + num_ldf10(DIAS) +
                  " W_VALOR " + num_ldf10(W_VALOR));
        RELIQUIDA_();
    }

    // The concept's employee grouping: with "I" only its members are settled, otherwise only
    // the employees outside it.
    bool employee_grouping_admits() {
        const std::string grouping = rt::clip(TBC.AGRUP_TRAB.str());
        // A concept without a grouping is open to every employee.
        if (grouping.empty()) return true;
        // "D" and "I" as stored.
        TBD.PM1PS2 = variable_clipped("Ldf:Pm1Ps2", 1);
        rt::OpenedHere ogr(OGR);
        OGR.clear();
        OGR.OFICIO = EMP.EMPLEADO.str();
        OGR.AGRUPACION = grouping;
        bool found = false;
        // "D" looks for the employee under the concept's DATO as well, so one who belongs to the
        // grouping under another DATO counts as not found. The other key ignores DATO.
        if (TBD.PM1PS2 == "D") {
            OGR.DATO = TBC.DATO.str();
            found = OGR.get(OGR.OGRLLAVE);
        } else {
            found = OGR.get(OGR.OGRLLAVE_AGRUPACION);
        }
        TBD.PM1PS1 = variable_clipped("Ldf:Pm1Ps1", 1);
        const bool included = TBD.PM1PS1 == "I";
        if (debugging())
            debug(" LDF10 Agrupacion " + grouping + " Dato " + TBC.DATO.str() + " error " +
                  num_ldf10(found ? 0 : 1));
        if (included ? found : !found) return true;
        if (debugging())
            debug("No Liquidado Concepto " + concept_code() +
                  (included ? " por Agrupacion Incluido " : " por Agrupacion Excluido ") +
                  grouping + TBC.DATO.str());
        return false;
    }

    // ---- The average and the salary cap ------------------------------------------------

    void PROMEDIO_() {
        // Cleared first, so each early return below means an average of zero.
        TBD.PROMEDIO = 0;
        TBD.AGRUP_CPT_AC = variable_clipped("Ldf:Agrup_Cpt_AC", 4);
        TBD.TIPOPROMEDIO = variable_upper("Ldf:TipoPromedio", 4);
        // Set before the early return on purpose or not, it must stay there:
        // VERIFIQUE_CONDICIONADOR() reads this date even when no average is asked for.
        F_RETIRO = less_incl(LQE.F_RETIRO);
        if (TBD.AGRUP_CPT_AC.empty()) return;
        rt::Date FINI, FFIN;
        if (TBD.TIPOPROMEDIO == "MA") {
            // "MA" takes the whole month before the retirement month; a retirement in January 2024
            // gives 1 to 31 December 2023.
            long mes = rt::month_of(F_RETIRO) - 1;
            long ano = rt::year_of(F_RETIRO);
            if (mes == 0) {
                mes = 12;
                --ano;
            }
            FINI = rt::make_date(mes, 1, ano);
            FFIN = last_of_month_ldf10(FINI);
        } else if (TBD.TIPOPROMEDIO == "PA") {
            // "PA" runs from the start date left in GLO.F_I to the last day counted. The payroll
            // type and class are set in GLO before O_PRDACT is called, as it takes no arguments.
            O_PERIODOS(LQE.F_RETIRO, TBD.DEBUG, 2);
            GLO.TIPO_NOM = EMP.TIPO_NOM.str();
            GLO.CLASE_NOM = EMP.CLASE_NOM.str();
            O_PRDACT();
            FINI = GLO.F_I;
            FFIN = F_RETIRO;
        } else if (TBD.TIPOPROMEDIO == "NO") {
            return;
        } else if (TBD.TIPOPROMEDIO == "AS") {
            ASOCIADO = 0;
            TBD.CPTASO = variable_clipped("Ldf:CptAso", 5);
            TBD.EMPASOCIACION = variable_clipped("Ldf:EmpAsociacion", 20);
            rt::OpenedHere ase(ASE);
            ASE.clear();
            ASE.EMPLEADO = EMP.EMPLEADO.str();
            ASE.CONCEPTO = rt::fit_at_most(TBD.CPTASO, 4);
            ASE.ASOCIACION = rt::fit_at_most(TBD.EMPASOCIACION, 4);
            const bool member = ASE.get(ASE.ASELLAVE);
            if (debugging())
                debug(" PROMEDIO_ Ldf:CptAso " + TBD.CPTASO + " Ldf:EmpAsociacion " +
                      TBD.EMPASOCIACION + " asociado " + num_ldf10(member ? 1 : 0));
            if (member) {
                // An associated employee leaves with an average of zero; LIQUIDA() reads the flag
                // to refuse the payment when Ldf:TpPromedio is "AS".
                ASOCIADO = 1;
                return;
            }
        } else {
            FINI = first_of_month_ldf10(F_RETIRO);
            FFIN = F_RETIRO;
        }
        TBD.PROMEDIO = salpro(TBD.AGRUP_CPT_AC, FINI, FFIN, 0);
        // The month before is taken as paid, while for the other ranges the amount that BASELQD
        // leaves for the same grouping is added on top.
        if (TBD.TIPOPROMEDIO != "MA") {
            BASELQD(concept_code(), TBD.AGRUP_CPT_AC);
            TBD.PROMEDIO += LDV.VLRLQD;
        }
        if (debugging())
            debug(" PROMEDIO_ Ldf:Agrup_Cpt_AC " + TBD.AGRUP_CPT_AC + " del " + trace_date(FINI) +
                  " al " + trace_date(FFIN) + " TBD:PROMEDIO " + num_ldf10(TBD.PROMEDIO));
    }

    // The salary cap in minimum wages: above it the value per day is cleared. "CM" prorates
    // the cap to the days counted, so only a check made after the count (`counted`) prorates
    // it; before the count there are no days to prorate to.
    void CONTROLVARSYS(bool counted) {
        TBD.N_VAR_SYS =
            static_cast<std::uint8_t>(settlement::to_long(variable_number("Ldf:N_Var_Sys")));
        TBD.APJORNTOPSUB = variable_upper("Ldf:ApJornTopSub", 4);
        TBD.TPTOPE = variable_upper("Ldf:TpTope", 4);
        // No cap is configured, so the value per day stands.
        if (TBD.N_VAR_SYS == 0) return;
        double minimos = LEERVRBSYS(TBD.N_VAR_SYS);
        // For "Z" the number is kept in hundredths: 200 means 2 minimum wages. The rounding
        // removes the tiny remainder a binary division can leave, which could tip a salary that
        // equals the cap.
        if (TBD.TPTOPE == "Z") minimos = rt::round_to(minimos / 100, 1e-12);
        double Var_Sys = minimos * VSY.SAL_MIN_LEGA;
        if (Var_Sys <= 0) return;
        if (TBD.APJORNTOPSUB == "S") Var_Sys = Var_Sys * (LDV.FCTJOR * ZELOT::MOD.FACTORHSL);
        // The salary to compare is the one set by LIQUIDA(), unless "A" or "Z" has TOPEAGR() work
        // it out from a grouping of concepts.
        double SalarioTope = LDV.SAL_PRO_LIQ;
        if (TBD.TPTOPE == "A" || TBD.TPTOPE == "Z") {
            TOPEAGR(SalarioTope);
        } else if (TBD.TPTOPE == "CM" && counted) {
            // A cap of 2,000,000 over 8 hours x 30 days is divided by 240 hours; 15 days of 8
            // hours then give a cap of 1,000,000. An employee with working time "P" and hours of
            // their own uses those as the divisor.
            double N_HRS_P = TNM.HRS_DIA * TNM.DIAS_P;
            if (rt::clip(EMP.JORNADA.str()) == "P" && EMP.N_HRS_P > 0) N_HRS_P = EMP.N_HRS_P;
            Var_Sys = divide(Var_Sys, N_HRS_P, "N_HRS_P$") * DIAS * TNM.HRS_DIA;
        }
        if (TBD.PROYJORN == "S") Var_Sys = Var_Sys * LDV.FCTJOR;
        // A salary exactly equal to the cap is still within it.
        const bool within = Var_Sys >= SalarioTope;
        // Zero is the only sign the callers get, so they must look at VLRDIA after the call. A
        // later check cannot restore the value.
        if (!within) TBD.VLRDIA = 0;
        if (debugging())
            debug(" CONTROLVARSYS Ldf:N_Var_Sys " + num_ldf10(TBD.N_VAR_SYS) + " Ldf:TpTope " +
                  TBD.TPTOPE + " minimos " + num_ldf10(minimos) + " Var_Sys$ " +
                  num_ldf10(Var_Sys) + " SalarioTope$ " + num_ldf10(SalarioTope) +
                  (within ? " dentro del tope" : " supera el tope"));
    }

    // Works on the caller's salary directly; each early return leaves it as it was, and the cap is
    // then compared with the plain salary.
    void TOPEAGR(double& SalarioTope) {
        TBD.BASEPROM = variable_upper("Ldf:BaseProm", 4);
        TBD.AGRUP_CPT_BA = variable_clipped("Ldf:Agrup_Cpt_BA", 20);
        if (TBD.AGRUP_CPT_BA.empty()) return;
        O_PERIODOS(LQE.F_RETIRO, TBD.DEBUG, 2);
        if (!GLO.F_INICIAL) return;
        // The whole calendar month in which the period starts is taken: a period starting on 16
        // March gives 1 to 31 March.
        const rt::Date FIniAcu = first_of_month_ldf10(GLO.F_INICIAL);
        const rt::Date FFinAcu = last_of_month_ldf10(GLO.F_INICIAL);
        if (!FIniAcu || !FFinAcu) return;
        const std::string grouping = rt::fit_at_most(TBD.AGRUP_CPT_BA, 4);
        double w_hrsAgr = 0;
        const double w_VlrAgr = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                         EMP.CLASE_NOM.str(), FIniAcu, FFinAcu, 0, 0, 0, 0);
        if (TBD.BASEPROM == "H") {
            w_hrsAgr = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                EMP.CLASE_NOM.str(), FIniAcu, FFinAcu, 1, 0, 0, 0);
        }
        BASELQD(concept_code(), grouping);
        const double w_VlrAgrLD = LDV.VLRLQD;
        const double w_hRSAgrLD = LDV.HRSLQD;
        // Joins the amount found by dates in that month with the one BASELQD gives for the same
        // grouping.
        SalarioTope = w_VlrAgr + w_VlrAgrLD;
        if (TBD.BASEPROM == "S") {
            // Someone who joined during the month is averaged from the joining date, not from the
            // 1st.
            const rt::Date start = EMP.F_ANTIGUEDAD > FIniAcu ? EMP.F_ANTIGUEDAD : FIniAcu;
            const double DIASTRA =
                static_cast<double>(settlement::to_long(day_span(FchFnl, start) + 1));
            // Projects the sum to 30 days and adds the salary: 500,000 over 15 days becomes
            // 1,000,000, on top of SAL_PRO_LIQ.
            SalarioTope = divide(SalarioTope, DIASTRA, "LOC:DIASTRA") * 30 + LDV.SAL_PRO_LIQ;
        } else if (TBD.BASEPROM == "H") {
            // Here the days come from hours: 120 hours at 8 a day are 15 days, so 600,000 becomes
            // 1,200,000 a month. With no whole day the sum is compared as it stands.
            const double DIASTRA = static_cast<double>(
                settlement::to_long(divide(w_hrsAgr + w_hRSAgrLD, TNM.HRS_DIA, "TNM:HRS_DIA")));
            if (DIASTRA > 0) SalarioTope = SalarioTope / DIASTRA * 30;
        }
        if (debugging())
            debug(" TOPEAGR Ldf:Agrup_Cpt_BA " + grouping + " Ldf:BaseProm " + TBD.BASEPROM +
                  " del " + trace_date(FIniAcu) + " al " + trace_date(FFinAcu) + " valor " +
                  num_ldf10(w_VlrAgr) + " liquidado " + num_ldf10(w_VlrAgrLD) + " SalarioTope$ " +
                  num_ldf10(SalarioTope));
    }

    // ---- The day controls --------------------------------------------------------------

    void RESTARDIAS() {
        // "T" scales the days by hours, "I" looks them up in a table and "A" derives them anew
        // from hours. Any other letter, or a missing setting that the mode needs, leaves the count
        // unchanged.
        TBD.CTLDIAS = variable_upper("ldf:CtlDias", 1);
        const double before = DIAS;
        if (TBD.CTLDIAS == "T") {
            TBD.AGRUPCTLDIAS = grouping_variable("ldf:AgrupCtlDias", 4);
            if (TBD.AGRUPCTLDIAS.empty()) return;
            TBD.DIASCTLHRS = variable_number("ldf:DiasCtlHrs");
            if (TBD.DIASCTLHRS <= 0) return;
            // For example, 120 hours in the grouping against 240 control hours turn 30 days into
            // 15.
            BASELQD(concept_code(), TBD.AGRUPCTLDIAS);
            // The days in proportion to the hours of the grouping, in whole days.
            double rest =
                static_cast<double>(settlement::to_long(LDV.HRSLQD * DIAS / TBD.DIASCTLHRS));
            // A grouping with negative hours gives no days instead of a negative count.
            if (rest < 0) rest = 0;
            DIAS = rest;
        } else if (TBD.CTLDIAS == "I") {
            TBD.TABLA = grouping_variable("ldf:TABLA", 10);
            if (TBD.TABLA.empty()) return;
            // The days go into the table and the first value of its row comes out in their place;
            // on any return other than 1 the count stands.
            if (O_TABIMP(TBD.TABLA, DIAS) == 1) DIAS = TIM.VAR_IMP_01;
        } else if (TBD.CTLDIAS == "A") {
            TBD.AGRUPHRS = grouping_variable("ldf:AgrupHrs", 4);
            if (TBD.AGRUPHRS.empty()) return;
            BASELQD(concept_code(), TBD.AGRUPHRS);
            const double WHrs = LDV.HRSLQD;
            // Unlike "T", this mode drops the earlier count entirely, so an employee without hours
            // in the grouping gets no days.
            if (WHrs <= 0) {
                DIAS = 0;
            } else {
                HRSDIA = hours_per_day();
                DIAS = divide(WHrs, HRSDIA, "LOC:HRSDIA");
            }
        } else {
            return;
        }
        if (debugging())
            debug(" RESTARDIAS ldf:CtlDias " + TBD.CTLDIAS + " Dias$ antes " + num_ldf10(before) +
                  " Dias$ " + num_ldf10(DIAS));
    }

    // The days limited to the net working days from the day after the last payment.
    void RESTARAUINVAC() {
        if (TBD.CALDIAS == "N") return;
        // "MC" and "MA" set their own start of the count, so the limit has to run from that same
        // date and not from the day after the last payment.
        if (TBD.CALDIAS == "MC" || TBD.CALDIAS == "MA") {
            F_INI = FchIni;
        } else {
            F_INI = LQE.F_ULP + 1;
            // When the period condition moved the count to the 1st of the month, the limit starts
            // there too; otherwise it would cover fewer days than the count.
            if (FCHCONDICIONADOR) F_INI = FCHCONDICIONADOR;
        }
        if (EMP.F_ANTIGUEDAD > F_INI) F_INI = EMP.F_ANTIGUEDAD;
        // Outside calendar "J" the 31st is not a day of its own, so a start on 31 March becomes 1
        // April.
        if (TBD.TIPCLD != "J" && rt::day_of(F_INI) == 31) F_INI = F_INI + 1;
        F_FIN = less_incl(LQE.F_RET_ANT);
        CALCULAR_DIAS_LAB();
        const double before = DIAS;
        // This only limits: with 18 net days, a count of 20 becomes 18 and a count of 15 stays.
        // Without a calendar code there is no limit.
        if (!TBD.DIASLAB.empty() && DIAS >= DIASLAB) DIAS = DIASLAB;
        if (debugging())
            debug(" RESTARAUINVAC del " + trace_date(F_INI) + " al " + trace_date(F_FIN) +
                  " Ldf:DiasLab " + TBD.DIASLAB + " LOC:DIASLAB " + num_ldf10(DIASLAB) +
                  " Dias$ antes " + num_ldf10(before) + " Dias$ " + num_ldf10(DIAS));
    }

    void CALCULAR_DIAS_LAB() {
        // The caller must set F_INI and F_FIN first. RESTARAUINVAC() uses the result as a limit,
        // while the "BL" count takes it as the number of days itself; with no calendar code it is
        // zero.
        DIASLAB = 0;
        TBD.DIASLAB = variable_clipped("Ldf:DiasLab", 12);
        if (TBD.DIASLAB.empty()) return;
        DIASLAB += O_DIASLBNET(F_INI, F_FIN, TBD.DIASLAB, TBD.DEBUG);
        if (TBD.TIPCLD == "C" && F_FIN >= F_INI) DIAS += sumdiafebrero;
    }

    // ---- The day count -----------------------------------------------------------------

    void CONTARDIAS() {
        // Starts from zero, so each return before a count is made means no days to pay.
        DIAS = 0;
        TBD.CTROLFULPAGO = variable_upper("Ldf:CtrolFUlPago", 4);
        TBD.VERF_ULTPAG = variable_upper("Ldf:VerF_UltPag", 4);
        // Last paid on 15 June with the last day on 20 June, the count runs from the 16th to the
        // 20th.
        FchIni = LQE.F_ULP + 1;
        FchFnl = less_incl(LQE.F_RET_ANT);
        if (TBD.CALDIAS == "BL") {
            // "BL" looks at the whole month of the last payment instead, whatever the retirement
            // date is.
            FchIni = first_of_month_ldf10(LQE.F_ULP);
            FchFnl = last_of_month_ldf10(LQE.F_ULP);
            // Checked before any day is counted, so without the proration of "CM".
            CONTROLVARSYS(false);
            if (TBD.VLRDIA <= 0) return;
        }
        // With the agreement indicator at "1" the entry date marks the beginning of employment,
        // otherwise the seniority date does.
        const rt::Date start =
            rt::clip(GLO.IND_CONVENIO.str()) == "1" ? LQE.F_INGRESO : EMP.F_ANTIGUEDAD;
        // Days before the employment began are cut off; the ways of counting that set their own
        // start below replace this date.
        if (start > FchIni) FchIni = start;
        TBD.INDIA31 = variable_upper("Ldf:InDia31", 4);
        if (debugging())
            debug(" CONTARDIAS Ldf:CalDias " + TBD.CALDIAS + " Ldf:CtrolFUlPago " +
                  TBD.CTROLFULPAGO + " FchIni$ " + trace_date(FchIni) + " FchFnl$ " +
                  trace_date(FchFnl) + " LQE:F_ULP " + trace_date(LQE.F_ULP));
        const bool controlled = TBD.CTROLFULPAGO == "S" || TBD.CTROLFULPAGO == "R";
        // The payroll already reached or passed the last day, so the result is not a normal count
        // and none of the calendar codes is applied.
        if (controlled && FchFnl <= LQE.F_ULP) {
            paid_beyond_the_end();
            return;
        }
        if (controlled) {
            // A single day is worth one day straight away, without the commercial calendar, which
            // would not count a 31st. "MC" is left out because it moves the start to the 1st of
            // the month and so may count more.
            if (TBD.CALDIAS != "MC" && FchIni == FchFnl) {
                DIAS = 1;
                return;
            }
            if (!VER_SICUENTADIAS()) return;
        } else if (TBD.CTROLFULPAGO != "N" && TBD.CALDIAS != "HR") {
            if (!VER_SICUENTADIAS()) return;
        }
        if (TBD.CALDIAS == "V") {
            // A full month whatever the dates: 240 hours at 8 a day are 30 days.
            DIAS = divide(TNM.HORS_POR_MES, TNM.HRS_DIA, "TNM:HRS_DIA");
        } else if (TBD.CALDIAS == "P") {
            CALDIAS_P();
        } else if (TBD.CALDIAS == "MC") {
            CALDIAS_MC();
        } else if (TBD.CALDIAS == "MA") {
            // When the condition or the period is missing, the count stays at zero and the extra
            // day for the 31st is not added.
            if (!CALDIAS_MA()) return;
        } else if (TBD.CALDIAS == "CW") {
            CALDIAS_CW();
            // Leaves at once, so the days taken from hours get no extra day for the 31st.
            return;
        } else if (TBD.CALDIAS == "CM") {
            TBD.AGRUPHRS = grouping_variable("ldf:AgrupHrs", 4);
            if (TBD.AGRUPHRS.empty()) return;
            CALDIAS_CM();
            // Without hours there must be no days, and the extra day added further down would
            // otherwise create one.
            if (DIAS <= 0) return;
        } else if (TBD.CALDIAS == "HR") {
            TBD.AGRUPHRS = grouping_variable("Ldf:AgrupHrs", 4);
            if (TBD.AGRUPHRS.empty()) return;
            CALDIAS_HR();
            if (DIAS <= 0) return;
        } else if (TBD.CALDIAS == "BL") {
            F_INI = FchIni;
            F_FIN = FchFnl;
            CALCULAR_DIAS_LAB();
            if (TBD.DIASLAB.empty()) {
                settlement::trace(" POR BL  Ldf:DiasLab NO DEFINIDO " +
                                  rt::fit_fixed(TBD.DIASLAB, 12) + " Dias$ " + num_ldf10(DIAS) +
                                  " loc:DiasLab " + num_ldf10(DIASLAB));
            }
            // Takes the net days as the count, replacing anything CALCULAR_DIAS_LAB() did to DIAS;
            // without a calendar code it is zero.
            DIAS = DIASLAB;
        } else {
            // Must come before the count, since it may move the start to the 1st of the month.
            VERIFIQUE_CONDICIONADOR();
            calendar_count();
        }
        DIA31();
        DIAS += DIA31_;
        // A count that reaches this point is never left negative. The negative count that stands
        // for a refund has already left through paid_beyond_the_end().
        if (DIAS <= 0) DIAS = 0;
        if (debugging())
            debug(" CONTARDIAS del " + trace_date(FchIni) + " al " + trace_date(FchFnl) +
                  " sumdiafebrero# " + num_ldf10(sumdiafebrero) + " DIA31$ " + num_ldf10(DIA31_) +
                  " Dias$ " + num_ldf10(DIAS));
    }

    // The last payment on or after the end: the days paid too many, as a negative count
    // (or, with a conditioner and a payment in the first half of the month, the days of the
    // retirement month).
    void paid_beyond_the_end() {
        // Retired on the 20th and paid up to the 30th gives -10 days.
        DIAS = day_span(FchFnl, LQE.F_ULP);
        TBD.N_CON_PER =
            static_cast<std::uint8_t>(settlement::to_long(variable_number("Ldf:N_Con_Per")));
        // Paid up to the 15th, with the last day on the 10th, the count becomes the 10 days from
        // the 1st. It is positive, so LIQUIDA() goes on to a normal amount instead of a refund.
        if (TBD.N_CON_PER != 0 && rt::day_of(LQE.F_ULP) <= 15) {
            const rt::Date FiniMes = first_of_month_ldf10(FchFnl);
            DIAS = day_span(FchFnl, FiniMes) + 1;
            FchIni = FiniMes;
        } else {
            // The range is now the stretch paid too many. FchFnl has to hold the last payment
            // before MANEJOFEBRERO() is called, because that method looks at the end date.
            FchIni = FchFnl;
            FchFnl = LQE.F_ULP;
            MANEJOFEBRERO();
            // Paid up to 28 February with the last day on the 20th gives -8 and then -10, since
            // that payment covered a February of 30 days.
            DIAS -= sumdiafebrero;
        }
        if (debugging())
            debug(" CONTARDIAS pagado despues del retiro del " + trace_date(FchIni) + " al " +
                  trace_date(FchFnl) + " Dias$ " + num_ldf10(DIAS));
    }

    bool VER_SICUENTADIAS() {
        // Equal dates are accepted, as they still hold one day.
        if (FchFnl >= FchIni) return true;
        if (debugging())
            debug(" VER_SICUENTADIAS FchIni$ " + trace_date(FchIni) + " FchFnl$ " +
                  trace_date(FchFnl) + " LQE:F_INGRESO " + trace_date(LQE.F_INGRESO) +
                  " EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD) + " GLO:IND_CONVENIO " +
                  GLO.IND_CONVENIO.str());
        DIAS = 0;
        return false;
    }

    // Calendar days with "J"; else the dates up to the 30th, February filled to 30.
    void calendar_count() {
        // Here the 31st counts: 1 to 31 January is 31 days.
        if (TBD.TIPCLD == "J") {
            DIAS = day_span(FchFnl, FchIni) + 1;
            return;
        }
        DIAS = 0;
        MANEJOFEBRERO();
        DIAS = commercial_dates_in(FchIni, FchFnl);
        // For 1 to 28 February, the 28 dates and the 2 filled days make 30.
        DIAS += sumdiafebrero;
    }

    void MANEJOFEBRERO() {
        // Cleared before the test, so the filling of an earlier range is not carried into this
        // one.
        sumdiafebrero = 0;
        if (TBD.CTROLFEB == "N" || rt::month_of(FchFnl) != 2 || TBD.TIPCLD != "C") return;
        const std::int32_t DayF = O_LASTDAY(FchFnl);
        // Only a range that ends on the last day of February is filled: the 28th adds 2, the 29th
        // in a leap year adds 1, and an end on the 27th adds nothing.
        if (rt::day_of(FchFnl) == DayF) sumdiafebrero = 30 - DayF;
    }

    void DIA31() {
        DIA31_ = 0;
        if (TBD.INDIA31 != "S") return;
        // Looks at the retirement date and not at the end of the range counted; the range may have
        // been moved by then.
        if (rt::day_of(less_incl(LQE.F_RETIRO)) == 31) DIA31_ = 1;
    }

    // The period conditioner: an open period of the retirement date with the condition set
    // counts from the first of the retirement month.
    void VERIFIQUE_CONDICIONADOR() {
        // Cleared first, so RESTARAUINVAC() sees a date only when this run's condition was met.
        FCHCONDICIONADOR = rt::no_date;
        TBD.N_CON_PER =
            static_cast<std::uint8_t>(settlement::to_long(variable_number("Ldf:N_Con_Per")));
        CONDICIONADO = 0;
        if (TBD.N_CON_PER == 0) return;
        O_PERIODOS(LQE.F_RETIRO, TBD.DEBUG, 2);
        if (GLO.ANO.blank() || GLO.MES.blank() || GLO.PRD.blank()) return;
        if (!rt::clip(LEERCNDPRD(TBD.N_CON_PER)).empty()) CONDICIONADO = 1;
        // Both are needed: the condition set and the period without a state. The start then goes
        // back to the 1st, even if part of the month was already paid.
        if (CONDICIONADO == 1 && CPR.ESTADO.blank()) {
            FchIni = first_of_month_ldf10(F_RETIRO);
            FCHCONDICIONADOR = FchIni;
        }
        if (debugging())
            debug(" VERIFIQUE_CONDICIONADOR Ldf:N_Con_Per " + num_ldf10(TBD.N_CON_PER) +
                  " condicionado " + num_ldf10(CONDICIONADO) + " FchIni$ " + trace_date(FchIni));
    }

    // The end has to be moved before counting: with a period from the 16th to the 30th and a
    // retirement on the 20th, the days up to the 30th are counted.
    void CALDIAS_P() {
        BUS_FCHFNL();
        calendar_count();
    }

    // The end of the payroll period holding the retirement date.
    void BUS_FCHFNL() {
        F_RETIRO = less_incl(LQE.F_RET_ANT);
        // With the last paid period reopened, the end stays at the retirement date and is not
        // stretched to the end of the period.
        if (DEVOL == 1) return;
        const std::string sql =
            " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM) +
            " AND CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) +
            " ORDER BY CPR.ANO, CPR.MES, CPR.PERIODO";
        if (debugging()) debug(" BUS_FCHFNL " + sql);
        rt::OpenedHere cpr(CPR);
        if (!CPR.send_sql(sql)) {
            rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
            return;
        }
        // The first period in order of year, month and number that holds the date is taken. If
        // none does, FchFnl keeps the value it had.
        while (CPR.next()) {
            if (CPR.F_INI <= F_RETIRO && F_RETIRO <= CPR.F_FIN) {
                FchFnl = CPR.F_FIN;
                return;
            }
        }
        // The loop ends both when the rows run out and when a read fails; only the error code
        // tells them apart, and a failure stops the run.
        if (rt::error_code() != rt::kNoRecordAvailable) {
            rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
        }
    }

    void CALDIAS_MC() {
        F_RETIRO = less_incl(LQE.F_RET_ANT);
        FchIni = first_of_month_ldf10(F_RETIRO);
        // Keeps days already paid out of the month: last paid on the 15th, the count starts on the
        // 16th.
        if (TBD.VERF_ULTPAG == "S" && LQE.F_ULP + 1 > FchIni) FchIni = LQE.F_ULP + 1;
        // Comes after the line above on purpose of order: for a refund the whole month is counted
        // again, whatever was paid, so this start must win.
        if (TBD.MNJDEVOLUCION == "S" && TBD.CALCULEDEV == "S") {
            LQEF_RETIRO = less_incl(LQE.F_RETIRO);
            FchIni = first_of_month_ldf10(LQEF_RETIRO);
        }
        calendar_count();
    }

    // The retirement month, or from the month before in a conditioned open period; false
    // when the count ends with no days.
    bool CALDIAS_MA() {
        TBD.N_CON_PER =
            static_cast<std::uint8_t>(settlement::to_long(variable_number("Ldf:N_Con_Per")));
        CONDICIONADO = 0;
        if (TBD.N_CON_PER == 0) return false;
        O_PERIODOS(LQE.F_RETIRO, TBD.DEBUG, 2);
        if (GLO.ANO.blank() || GLO.MES.blank() || GLO.PRD.blank()) return false;
        if (!rt::clip(LEERCNDPRD(TBD.N_CON_PER)).empty()) CONDICIONADO = 1;
        F_RETIRO = less_incl(LQE.F_RET_ANT);
        if (CONDICIONADO == 1 && CPR.ESTADO.blank()) {
            // With a retirement on 10 March the count starts on 1 February; in January it goes
            // back to December of the year before.
            long mes = rt::month_of(F_RETIRO) - 1;
            long ano = rt::year_of(F_RETIRO);
            if (mes == 0) {
                mes = 12;
                --ano;
            }
            FchIni = rt::make_date(mes, 1, ano);
        } else {
            FchIni = first_of_month_ldf10(F_RETIRO);
        }
        // "MA" counts to the retirement day in either case, so the end is set again here before
        // counting.
        FchFnl = F_RETIRO;
        calendar_count();
        return true;
    }

    void CALDIAS_CW() {
        TBD.AGRUPDIASMT = grouping_variable("ldf:AgrupDiasMT", 4);
        if (TBD.AGRUPDIASMT.empty()) return;
        BASELQD(concept_code(), TBD.AGRUPDIASMT);
        // A day is a fixed 8 hours here, not the hours of the payroll type: 40 hours are 5 days.
        DIAS = LDV.HRSLQD / 8;
        if (debugging())
            debug(" CALDIAS_CW ldf:AgrupDiasMT " + TBD.AGRUPDIASMT + " Dias$ " + num_ldf10(DIAS));
    }

    void CALDIAS_CM() {
        BASELQD(concept_code(), TBD.AGRUPHRS);
        const double WHrs = LDV.HRSLQD;
        if (WHrs <= 0) {
            DIAS = 0;
            return;
        }
        HRSDIA = hours_per_day();
        // With 8 hours a day and a working-time factor of 0.5, 60 hours are 15 days.
        DIAS = divide(WHrs, HRSDIA, "LOC:HRSDIA");
    }

    void CALDIAS_HR() {
        BASELQD(concept_code(), TBD.AGRUPHRS);
        double WHrs = LDV.HRSLQD;
        F_RETIRO = less_incl(LQE.F_RET_ANT);
        const rt::Date FINI = first_of_month_ldf10(F_RETIRO);
        const rt::Date FFIN = F_RETIRO;
        // Adds the hours found between the 1st of the month and the last day to those from
        // BASELQD, so this count covers the whole month and not just the stretch since the last
        // payment.
        WHrs += salpro(TBD.AGRUPHRS, FINI, FFIN, 1);
        if (WHrs <= 0) {
            DIAS = 0;
        } else {
            HRSDIA = hours_per_day();
            DIAS = divide(WHrs, HRSDIA, "LOC:HRSDIA");
        }
        TBD.AGRUPSUB = grouping_variable("Ldf:AgrupSub", 4);
        if (!TBD.AGRUPSUB.empty()) {
            const double WVlrSub = salpro(TBD.AGRUPSUB, FINI, FFIN, 0);
            DIAS -= divide(WVlrSub, LDV.SAL_PRO_CPT, "LDV:SAL_PRO_CPT");
            if (DIAS < 0) DIAS = 0;
        }
        if (debugging())
            debug(" CALDIAS_HR Ldf:AgrupHrs " + TBD.AGRUPHRS + " horas " + num_ldf10(WHrs) +
                  " Ldf:AgrupSub " + TBD.AGRUPSUB + " Dias$ " + num_ldf10(DIAS));
    }

    // ---- Re-settlement and refund --------------------------------------------------------

    // Mode "R" with the last payment reaching the end: the last payment date goes back to
    // the eve of the last paid period, so that the whole period is counted again. The
    // header's buffer keeps it for the concepts after this one; the header's rewrite puts
    // it back.
    void VERIFICAREL() {
        DEVOL = 0;
        // These dates are set before the test below because RELIQUIDA_() uses them in mode "R"
        // even when no period is reopened.
        LQEF_ULP = LQE.F_ULP;
        F_ULT_P = LQE.F_ULP;
        F_FINPAGO = less_incl(LQE.F_RET_ANT);
        // A last payment before the end leaves nothing to reopen, as the normal count covers the
        // days still unpaid.
        if (TBD.RELIQUIDA != "R" || F_ULT_P < F_FINPAGO) return;
        BUSCARCPR();
        // Without the start of a paid period the last payment date must not be touched.
        if (F_INIPAG.day_number() <= 0) return;
        // Paid up to 30 June for a period from the 16th, with the last day on the 20th, the date
        // goes back to the 15th. The count then runs from the 16th to the 20th, and RELIQUIDA_()
        // subtracts what was paid for those days.
        F_ULT_P = F_INIPAG - 1;
        LQE.F_ULP = F_INIPAG - 1;
        DEVOL = 1;
        if (debugging())
            debug(" VERIFICAREL LQE:F_ULP " + trace_date(LQEF_ULP) + " movido a " +
                  trace_date(LQE.F_ULP));
    }

    void BUSCARCPR() { F_INIPAG = settlement::start_of_last_paid_period(DEBUG); }

    // Under the related concept, as a refund: the row's buffer only, the queue entry stays.
    void switch_to_refund() {
        // Callers come here only with a negative amount and a related concept that is not empty.
        // The amount turns positive, and the type and concept now mark it as a refund.
        W_VALOR = -W_VALOR;
        TBC.TIPO = "2";
        TBC.CONCEPTO = TBD.CPTOREL;
    }

    // What the payroll already paid of the period counted comes off the value and the days.
    void RELIQUIDA_() {
        const std::string kind = rt::upper(TBD.RELIQUIDA);
        if (kind == "S") {
            // Subtracts over the same dates that were counted. "HR" goes back to the 1st because
            // its hours were gathered from there.
            FI_RLQP = FchIni;
            FF_RLQP = FchFnl;
            if (TBD.CALDIAS == "HR") FI_RLQP = first_of_month_ldf10(FchFnl);
        } else if (kind == "R") {
            // Starts after the last payment in force, which VERIFICAREL() may have moved back, so
            // the reopened period is compared with its own payments.
            FI_RLQP = F_ULT_P + 1;
            FF_RLQP = F_FINPAGO;
        } else {
            return;
        }
        TBD.CPTOREL = variable_clipped("Ldf:CptoRel", 4);
        TBD.AGRCPTOREL = variable_clipped("Ldf:AgrCptoRel", 4);
        // Without a grouping to look for payments in, the computed amount stands in full.
        if (TBD.AGRCPTOREL.empty()) return;
        // Matters when Ldf:GRAB_HRS is "N" in refund mode: record() then writes these hours as
        // they are, so the line carries zero.
        W_HORAS = 0;
        const double W_VLR = salpro(TBD.AGRCPTOREL, FI_RLQP, FF_RLQP, 0);
        double W_HRS = salpro(TBD.AGRCPTOREL, FI_RLQP, FF_RLQP, 1);
        if (debugging())
            debug(" RELIQUIDA Ldf:AgrCptoRel " + TBD.AGRCPTOREL + " del " + trace_date(FI_RLQP) +
                  " al " + trace_date(FF_RLQP) + " pagado " + num_ldf10(W_VLR) + " horas " +
                  num_ldf10(W_HRS));
        // Nothing was paid, so the computed amount is the one to pay. An amount of zero goes on to
        // the subtraction.
        if (W_VLR <= 0 && W_VALOR > 0) return;
        W_HRS = divide(W_HRS, TNM.HRS_DIA, "TNM:HRS_DIA");
        // With 80,000 computed and 100,000 paid, -20,000 is left, which becomes a refund of
        // 20,000.
        W_VALOR -= W_VLR;
        DIAS -= W_HRS;
        // A rest below one unit of currency is treated as settled and not paid.
        if (W_VALOR > 0 && W_VALOR < 1) W_VALOR = 0;
        // Without a related concept the amount stays negative, and record() drops it unless refund
        // mode is on.
        if (W_VALOR < 0 && !TBD.CPTOREL.empty()) switch_to_refund();
        if (debugging())
            debug(" RELIQUIDA W_VALOR " + num_ldf10(W_VALOR) + " Dias$ " + num_ldf10(DIAS) +
                  " Concepto " + concept_code());
    }

    // The negative days of a period paid beyond the retirement, as a refund.
    void MIRA_RELIQUIDA() {
        // With 8,000 a day and -10 days the amount is -80,000, which ends as a refund of 80,000
        // for 10 days.
        const double value = TBD.VLRDIA * DIAS;
        // Covers a count of zero days and a value per day of zero, where nothing was paid too
        // much.
        if (value >= 0) return;
        W_VALOR = value;
        TBD.CPTOREL = variable_clipped("Ldf:CptoRel", 4);
        if (TBD.CPTOREL.empty()) return;
        // Under "R" the cap is checked once more, and an employee over it has no refund taken;
        // both amount and days are cleared for record().
        if (TBD.CTROLFULPAGO == "R") {
            CONTROLVARSYS(true);
            if (TBD.VLRDIA <= 0) {
                W_VALOR = 0;
                DIAS = 0;
                return;
            }
        }
        // Made positive here so that record() derives positive hours for the refund line.
        DIAS = -DIAS;
        switch_to_refund();
        if (debugging())
            debug(" MIRA_RELIQUIDA devolucion " + concept_code() + " Dias$ " + num_ldf10(DIAS) +
                  " W_VALOR " + num_ldf10(W_VALOR));
    }
};

}  // namespace

void LDF10() {
    // A new object for each call, so the working fields start from their defaults. What has to
    // outlast the call is in the shared groups and table rows.
    Ldf10{}.run();
}
