// What the employee owes an association he belongs to, settled when the employment ends:
// the association row's percentage of one of eight bases or its fixed value (whole, per
// pending payroll period of the year, or by the days of the retirement month), prorated
// by hours, with the reported novelties added and what the payroll already paid netted;
// an excess already deducted becomes a refund under a related concept. At most one line.
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/salary/quotient.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace {

std::string num_ldf18(double v) {
    return rt::num_text(v);
}
std::string date_text_ldf18(rt::Date d) {
    return rt::format_date(d, "@D6");
}
// The quotient of the policy's divisions: a zero divisor gives 0 and a trace line.
double quotient(double n, double d, std::string_view divisor) {
    return salary::guarded_quotient(n, d, "LDF18", EMP.EMPLEADO.str(), divisor);
}

// LDF18 builds a new object for each call, so VLRDED starts at 0 and the "+=" lines in the
// calculation methods act as plain assignments. run drives it: LIQUIDA reads the settings and the
// association row, one method fills VLRDED, REV_HRS prorates it, and RELIQUIDAR nets it in
// W_VALOR. Reusing an object would add the old value to the new one.
struct Ldf18 {
    // A reference to the shared ZELOT group that BASELQD refills. Its VLRLQD and HRSLQD must be
    // read before the next BASELQD call replaces them.
    LdvGroup& LDV = ZELOT::MOD.LDV;
    bool DEBUG = false;
    std::string TIPCLD, TIPO_PRD, PROYDED, RELIQUIDA, VERF_ULTPAG, MNJNOVREP, AGRUPAVALOR;
    std::string PROPORCOND, LIQFECHAS, ASOCIACION_VAR;
    std::uint8_t N_CON_PER = 0;
    double DIVISOR = 0;
    // VLRDED is the association's own value before netting and W_VALOR the result that run
    // records. VlrDia is the fixed value per day, which VERIFICA_ASECOND needs; it stays 0 for a
    // percentage association.
    double W_VALOR = 0, W_VALORNVN = 0, VLRDED = 0, VlrDia = 0;
    // Set to 1 when a value or a manual mark was already on the line, which keeps run from
    // recording over it.
    std::int32_t MANUAL = 0;
    std::string ASOCIACION, CPT_ASE;
    // The stretch of the retirement month, set by BUSCARAUSVACINC and used again by RELIQUIDAR to
    // ask what was paid.
    rt::Date FechainiACU, FechaFin;
    double DiasRetiro = 0;
    bool found = false;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }
    std::string code() const { return TBC.CONCEPTO.str(); }

    void run() {
        DEBUG = settlement::debug_on();
        W_VALOR = LQD.VALOR;
        if (debugging())
            debug("-+--+---Inicia Liquidacion Definitiva de Asociaciones Concepto " + code() +
                  " W_VALOR " + num_ldf18(W_VALOR));
        LIQUIDA();
        // Added after LIQUIDA because that method assigns W_VALOR from VLRDED. The novelties also
        // count when LIQUIDA returned early, for example for lack of an association row.
        if (MNJNOVREP == "S") W_VALOR += W_VALORNVN;
        if (debugging())
            debug(" Valor final " + num_ldf18(W_VALOR) + " Novedades " + num_ldf18(W_VALORNVN));
        // Only a positive value is recorded, which is why RELIQUIDAR turns the sign of a refund
        // before it gets here.
        if (MANUAL != 1 && W_VALOR > 0) GRABARLQD(TBC.CONCEPTO.str(), 0, 0, W_VALOR, 0);
    }

    void LIQUIDA() {
        MANUAL = 0;
        // "Ldf:Npag" as it is spelled: the first character, upper-cased.
        if (rt::upper(rt::sub(settlement::variable("Ldf:Npag", 4), 1, 1)) == "S") return;
        if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
            MANUAL = 1;
            return;
        }
        ASOCIACION = rt::clip(TBC.ASOCIACION.str());
        ASOCIACION_VAR = settlement::variable_clipped("ldf:Asociacion", 4);
        PROYDED = settlement::variable_upper("ldf:ProyDed", 5);
        TIPCLD = settlement::variable_upper("ldf:TipCld", 1);
        // The calendar falls back in order: the concept's setting, then the payroll's calendar,
        // and further down "C" when both are blank.
        if (TIPCLD.empty()) TIPCLD = rt::upper(rt::clip(NOM.CALENDARIO.str()));
        TIPO_PRD = settlement::variable_upper("ldf:tipo_prd", 1);
        // Held in eight bits, so the setting must lie between 0 and 255.
        N_CON_PER = static_cast<std::uint8_t>(settlement::variable_number("ldf:N_Con_Per"));
        RELIQUIDA = settlement::variable_clipped("Ldf:Reliquida", 5);
        VERF_ULTPAG = settlement::variable_upper("Ldf:VerF_UltPag", 4);
        MNJNOVREP = settlement::variable_upper("Ldf:MnjNovRep", 5);
        AGRUPAVALOR = settlement::variable_clipped("Ldf:AgrupaValor", 4);
        DIVISOR = settlement::variable_number("Ldf:divisor");
        PROPORCOND = settlement::variable_upper("ldf:ProporCond", 5);
        LIQFECHAS = settlement::variable_clipped("ldf:LiqFechas", 4);
        // Without a configured divisor the days of the month are derived from the hours: 240
        // monthly hours at 8 a day give 30.
        if (!(DIVISOR > 0)) DIVISOR = quotient(TNM.HORS_POR_MES, TNM.HRS_DIA, "TNM:HRS_DIA");
        if (debugging())
            debug(" ldf:ProyDed " + PROYDED + " ldf:TipCld " + TIPCLD + " ldf:tipo_prd " +
                  TIPO_PRD + " ldf:N_Con_Per " + num_ldf18(N_CON_PER) + " Ldf:Reliquida " +
                  RELIQUIDA + " Ldf:divisor " + num_ldf18(DIVISOR) + " ldf:LiqFechas " + LIQFECHAS);
        if (N_CON_PER != 0) PERIODOS_();
        // Read before the condition and association checks below, so a return from any of them
        // still leaves the novelties for run to add.
        W_VALORNVN = 0;
        if (MNJNOVREP == "S") {
            PERIODOS_();
            W_VALORNVN = O_BASENV(AGRUPAVALOR, EMP.EMPLEADO.str(), 0);
        }
        // When the period does not meet the condition the association is not settled, unless
        // ldf:ProporCond is "S", which lets the calculation go on.
        if (!O_CONPER(N_CON_PER) && PROPORCOND != "S") return;
        if (!ASOCIACION_VAR.empty()) ASOCIACION = ASOCIACION_VAR;
        if (TIPCLD.empty()) TIPCLD = "C";
        CPT_ASE = TBC.CONCEPTO.str();
        const std::string equal = settlement::variable_clipped("Ldf:CptAsoEQ", 21);
        // The association row can be looked up under another concept; this changes the lookup key
        // only, not the concept of the recorded line.
        if (!equal.empty()) CPT_ASE = rt::fit_at_most(equal, 4);
        rt::OpenedHere ase(ASE);
        ASE.clear();
        ASE.EMPLEADO = EMP.EMPLEADO.str();
        ASE.CONCEPTO = CPT_ASE;
        ASE.ASOCIACION = ASOCIACION;
        if (!ASE.get(ASE.ASELLAVE)) {
            if (debugging()) debug(" Sin asociacion " + ASOCIACION + " concepto " + CPT_ASE);
            return;
        }
        if (debugging())
            debug(" ASE:Porcent " + num_ldf18(ASE.PORCENT) + " ASE:Vr_Fijo " +
                  num_ldf18(ASE.VR_FIJO) + " ASE:COND_PER " + num_ldf18(ASE.COND_PER) +
                  " ASE:FECHA_INI " + date_text_ldf18(ASE.FECHA_INI_DATE) + " ASE:FECHA_FIN " +
                  date_text_ldf18(ASE.FECHA_FIN_DATE));
        if (LIQFECHAS == "S") {
            // The end date is compared with GLO.F_INICIAL just below, so the period has to be
            // loaded first.
            PERIODOS_();
            // A membership with no end date has not ended.
            const bool ended =
                ASE.FECHA_FIN_DATE.day_number() > 0 && ASE.FECHA_FIN_DATE < GLO.F_INICIAL;
            // Out of force means starting after the retirement date or ending before the period
            // begins. A membership that ends inside the period still counts.
            if (ASE.FECHA_INI_DATE > LQE.F_RETIRO || ended) {
                if (debugging()) debug(" Asociacion fuera de vigencia");
                return;
            }
        }
        // The percentage wins when the row carries both a percentage and a fixed value. With
        // neither, VLRDED stays 0.
        if (ASE.PORCENT > 0) {
            CALCULARPRC();
        } else if (ASE.VR_FIJO > 0) {
            ASE_VALOR_FIJO();
        }
        // The order matters: the hours prorate VLRDED alone, and only then is it copied to W_VALOR
        // and compared with what was paid. Netting first would prorate the paid amount too.
        REV_HRS();
        W_VALOR = VLRDED;
        RELIQUIDAR();
    }

    // The period context: the driver's accumulation period, or the period of the
    // retirement date.
    void PERIODOS_() {
        if (rt::clip(ZELOT::MOD.TIPCPR.str()) == "A") {
            CARGA_CPR_ACUM();
        } else {
            O_PERIODOS(LQE.F_RETIRO, DEBUG ? 1 : 0);
        }
    }

    // Copies the driver's period into the globals; the two calls at the end come last so that they
    // run with the new year, month and period in place.
    void CARGA_CPR_ACUM() {
        const ZelotModule& m = ZELOT::MOD;
        GLO.ANO = m.ANO_O.str();
        GLO.MES = m.MES_O.str();
        GLO.PRD = m.PRD_O.str();
        GLO.F_INICIAL = m.F_INI_O;
        GLO.F_FINAL = m.F_FIN_O;
        GLO.F_CIERRE = m.F_CIERRE_O;
        GLO.MES_CONTABLE = m.MES_CONT_O.str();
        GLO.TIPO_NOM = EMP.TIPO_NOM.str();
        GLO.CLASE_NOM = EMP.CLASE_NOM.str();
        O_PRDACT();
        fetch_current_period();
    }

    void CALCULARPRC() {
        const std::string kind = settlement::variable_upper("Ldf:TipoASE", 5);
        const double PORCENT = ASE.PORCENT;
        const double SAL = LQE.SAL_BAS_MES;
        // The salary of one day, the base when Ldf:TipoASE matches none of the cases below. A
        // salary of 2,400,000 over 240 hours at 8 a day gives 80,000, and 1 percent of it 800.
        const double day_salary = quotient(SAL, TNM.HORS_POR_MES, "TNM:HORS_POR_MES") * TNM.HRS_DIA;
        if (debugging())
            debug(" Ldf:TipoASE " + kind + " Porcentaje " + num_ldf18(PORCENT) + " Salario " +
                  num_ldf18(SAL));
        if (kind == "A") {
            PORAGRUPA(PORCENT);
        } else if (kind == "B") {
            VLRDED += SAL * PORCENT / 100;
        } else if (kind == "F") {
            const double fixed = settlement::variable_number("ldf:VlrFijo", 100);
            VLRDED += fixed * PORCENT / 100;
        } else if (kind == "BF") {
            const double flexible = settlement::variable_number("Ldf:PorcFlexible", 100);
            double salary = GLO.W_SALH_ACT * TNM.DIAS_P * TNM.HRS_DIA * GLO.HSLFCT *
                            O_FACTOR(EMP.JORNADA.str());
            // Grosses the salary up to include the flexible part, taken here as a fraction:
            // 700,000 with 0.3 becomes 700,000 / 0.7 = 1,000,000. A fraction of 1 makes the
            // divisor zero and the base 0.
            salary = quotient(salary, 1 - flexible, "1 - Ldf:PorcFlexible");
            VLRDED += salary * PORCENT / 100;
        } else if (kind == "MA") {
            BASELQD(code(), settlement::variable_clipped("Ldf:AgrupVlr", 4));
            // Kept in a local because the second BASELQD call overwrites LDV.VLRLQD with the
            // amount already deducted. A base of 1,000,000 at 2 percent gives 20,000; with 15,000
            // deducted, 5,000 remains. More deducted than due leaves VLRDED negative, which
            // RELIQUIDAR can turn into a refund.
            const double base = LDV.VLRLQD;
            const std::string deducted = settlement::variable_clipped("Ldf:AgrupDed", 20);
            if (deducted.empty()) return;
            VLRDED = base * PORCENT / 100;
            BASELQD(code(), rt::fit_at_most(deducted, 4));
            VLRDED -= LDV.VLRLQD;
        } else if (kind == "AF") {
            BASELQD(code(), settlement::variable_clipped("Ldf:AgrupVlr", 4));
            VLRDED += SALARIOINTEGRAL(LDV.VLRLQD) * PORCENT / 100;
        } else if (kind == "V") {
            const std::string grouping = settlement::variable_clipped("Ldf:AgrupAse", 20);
            if (grouping.empty()) return;
            BASELQD(code(), rt::fit_at_most(grouping, 4));
            // The hours become days and are paid at the day's value: 80 hours at 8 a day are 10
            // days, so 10 times the day salary times the percentage.
            const double hours = LDV.HRSLQD;
            // The day salary after the sum, which leaves the employee's hours per day.
            const double day_value =
                quotient(SAL, TNM.HORS_POR_MES, "TNM:HORS_POR_MES") * TNM.HRS_DIA;
            VLRDED += quotient(hours, TNM.HRS_DIA, "TNM:HRS_DIA") * day_value * PORCENT / 100;
        } else {
            VLRDED += day_salary * PORCENT / 100;
        }
        if (debugging()) debug(" LOC:VLRDED " + num_ldf18(VLRDED));
    }

    void PORAGRUPA(double PORCENT) {
        const std::string grouping = settlement::variable_clipped("ldf:AgrupAse", 20);
        if (grouping.empty()) return;
        BASELQD(code(), rt::fit_at_most(grouping, 4));
        // Taken out of the shared group before the novelties of Ldf:AgrNvnAj are added, so the
        // percentage applies to both together.
        double base = LDV.VLRLQD;
        const std::string adjustments = settlement::variable_clipped("Ldf:AgrNvnAj", 21);
        if (!adjustments.empty()) {
            O_PERIODOS(LQE.F_RETIRO, DEBUG ? 1 : 0, 2);
            base += O_BASENV(adjustments, EMP.EMPLEADO.str(), 0);
        }
        if (debugging()) debug(" Base agrupacion " + grouping + " " + num_ldf18(base));
        VLRDED += base * PORCENT / 100;
    }

    // The base less the prestational part of an integral salary.
    double SALARIOINTEGRAL(double base) const {
        const std::string how = settlement::variable_upper("Ldf:FACT_PRES", 5);
        // Applies only to employees whose labour relation is the integral salary one; for the rest
        // the base comes back unchanged.
        if (rt::clip(EMP.REL_LABORAL.str()) != rt::clip(VSY.REL_SALIN.str())) return base;
        if (how != "S" && how != "D") return base;
        // The employee's own factor comes before the system-wide one, and with neither above 0 the
        // base is left whole.
        const double factor = EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT;
        if (!(factor > 0)) return base;
        // The two modes differ: with a factor of 30 and a base of 1,000,000, "S" takes 30 percent
        // off and gives 700,000, while "D" divides by 1.3 and gives about 769,231.
        return how == "S" ? base * (1 - factor / 100) : base / (factor / 100 + 1);
    }

    void ASE_VALOR_FIJO() {
        VLRDED += ASE.VR_FIJO;
        // Stored whatever the value of ldf:ProyDed, though VERIFICA_ASECOND uses it only after the
        // "DM" branch has counted the days.
        VlrDia = quotient(ASE.VR_FIJO, DIVISOR, "Ldf:divisor");
        if (PROYDED == "S") {
            // Multiplies by the open periods, so a count of 0 removes the value. The "DM" branch
            // instead replaces VLRDED with an amount by days, and other settings leave the fixed
            // value whole.
            VLRDED *= CALCPRD();
        } else if (PROYDED == "DM") {
            BUSCARAUSVACINC();
        }
        if (debugging()) debug(" Valor fijo " + num_ldf18(VLRDED));
    }

    // The open periods of the retirement year up to the one that reaches the last day of
    // the retirement month.
    double CALCPRD() {
        const rt::Date ret = LQE.F_RETIRO;
        rt::Date last_day;
        // In calendar "C" a month closes on day 30, so a period ending on the 30th of a 31-day
        // month already reaches the limit. February has no day 30 and uses its real last day.
        if (TIPCLD == "C" && rt::month_of(ret) != 2) {
            last_day = rt::make_date(rt::month_of(ret), 30, rt::year_of(ret));
        } else {
            last_day = ULTDIAMES(ret);
        }
        // The year as CPR.ANO stores it: four digits, zero-filled ("N") or blank-filled ("E").
        std::string year;
        const long y = rt::year_of(ret);
        if (TIPO_PRD == "A") {
            year = std::to_string(y);
        } else if (TIPO_PRD == "N") {
            year = rt::format_number(static_cast<double>(y), "@N04");
        } else if (TIPO_PRD == "E") {
            year = rt::format_number(static_cast<double>(y), "@N_4");
        }
        return BUSCACPR(year, last_day);
    }

    // The day before the first of the next month. In December the month passed is 13, so this
    // relies on rt::make_date carrying it into January.
    static rt::Date ULTDIAMES(rt::Date d) {
        return rt::make_date(rt::month_of(d) + 1, 1, rt::year_of(d)) - 1;
    }

    double BUSCACPR(const std::string& year, rt::Date last_day) {
        const std::string sql =
            " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM.str()) + " AND " +
            " CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM.str()) + " AND " +
            " CPR.ANO = " + FNSQLFMT(year) + " AND " + " CPR.ESTADO = " + FNSQLFMT(" ") +
            " ORDER BY CPR.MES,CPR.PERIODO";
        if (debugging()) debug(sql);
        rt::OpenedHere cpr(CPR);
        if (!CPR.send_sql(sql)) {
            rt::stop(num_ldf18(rt::error_code()) + " " + rt::driver_message());
            return 0;
        }
        double periods = 0;
        // Counts in month and period order and includes the period that reaches the limit. With
        // open periods ending on 15 and 30 March and a limit of 30 March the count is 2, so a
        // fixed value of 50,000 becomes 100,000. If no period reaches the limit, all the open ones
        // count.
        while (CPR.next()) {
            periods += 1;
            if (CPR.F_FIN >= last_day) break;
        }
        if (debugging())
            debug(" Periodos pendientes " + num_ldf18(periods) + " hasta " +
                  date_text_ldf18(last_day));
        return periods;
    }

    // The fixed value by the days of the retirement month.
    void BUSCARAUSVACINC() {
        rt::Date calc = LQE.F_RETIRO;
        if (settlement::variable_upper("Ldf:RestaDiaInc", 5) == "S" &&
            rt::clip(VLD.F_RET_INCL.str()) == "S")
            calc = LQE.F_RETIRO - 1;
        if (TIPCLD == "C" && rt::day_of(calc) == 31)
            calc = rt::make_date(rt::month_of(calc), 30, rt::year_of(calc));
        rt::Date from = rt::make_date(rt::month_of(calc), 1, rt::year_of(calc));
        // Fixed before the start is moved below, so DiasRetiro and the paid amount in RELIQUIDAR
        // both cover the month from its first day.
        FechainiACU = from;
        FechaFin = calc;
        DiasRetiro = static_cast<double>(FechaFin - from + 1);
        // Starts the day after the last payment. Paid up to 30 June with retirement on 10 June,
        // the start is 1 July and the days come to -20: a negative value that stands for days paid
        // in excess.
        if (VERF_ULTPAG == "S" && LQE.F_ULP + 1 > from) from = LQE.F_ULP + 1;
        double before_hire = 0;
        // Days of the stretch before the employee was hired: a start on the 1st and a hire on the
        // 5th give 4. A hire date after the end of the stretch is ignored.
        if (from < EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= FechaFin)
            before_hire = static_cast<double>(EMP.F_ANTIGUEDAD - from);
        double days = static_cast<double>(FechaFin - from + 1);
        const std::string net = settlement::variable_clipped("Ldf:DiasLab", 12);
        if (!net.empty()) {
            const double worked = static_cast<double>(
                settlement::to_long(O_DIASLBNET(from, FechaFin, net, DEBUG ? 1 : 0)));
            // The net days can only lower the count, never raise it.
            if (days >= worked) days = worked;
        }
        days -= before_hire;
        // Replaces the whole fixed value already in VLRDED. For 60,000 with a divisor of 30 and 16
        // days it gives 32,000.
        VLRDED = quotient(ASE.VR_FIJO * days, DIVISOR, "Ldf:divisor");
        if (debugging())
            debug(" Dias del mes " + num_ldf18(days) + " del " + date_text_ldf18(from) + " al " +
                  date_text_ldf18(FechaFin) + " antes del ingreso " + num_ldf18(before_hire));
    }

    // The value prorated by the hours of a grouping over the reference hours.
    void REV_HRS() {
        const std::string grouping = settlement::variable_clipped("Ldf:Agrup_Cpt_BH", 4);
        if (grouping.empty()) return;
        BASELQD(code(), grouping);
        double hours = LDV.HRSLQD;
        // Here the whole month is measured: the payroll's hours join those of the settlement, and
        // the reference becomes the monthly hours whatever Ldf:PromHrs says.
        const bool by_condition = PROPORCOND == "S" && N_CON_PER != 0 && O_CONPER(N_CON_PER);
        if (by_condition) {
            // The last argument is 1 here, where the result is added to hours, and 0 in
            // RELIQUIDAR, where it is taken as money.
            const double accumulated = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                                EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 1);
            if (accumulated > 0) hours += accumulated;
        }
        const std::string reference = settlement::variable_upper("Ldf:PromHrs", 1);
        double tiempo = settlement::variable_number("Ldf:Tiempo");
        if (reference == "P") {
            tiempo = TNM.DIAS_P * TNM.HRS_DIA;
        } else if (reference == "M") {
            tiempo = TNM.HORS_POR_MES;
        }
        if (by_condition) tiempo = TNM.HORS_POR_MES;
        if (debugging()) debug(" Horas " + num_ldf18(hours) + " Tiempo " + num_ldf18(tiempo));
        // Without reference hours the value stays unprorated. Otherwise 120 hours over 240 leave
        // half, no hours leave 0, and more hours than the reference raise the value, as nothing
        // caps them here.
        if (!(tiempo > 0)) return;
        // No settlement step sets a pending value, so nothing is added to the prorated one.
        if (tiempo != hours) VLRDED = VLRDED * hours / tiempo;
    }

    // What the payroll already paid netted, an excess turned into a refund.
    void RELIQUIDAR() {
        if (RELIQUIDA != "S") return;
        const std::string related = settlement::variable_clipped("Ldf:CptoRel", 4);
        const std::string paid_grouping = settlement::variable_clipped("Ldf:AgrCptoRel", 4);
        if (paid_grouping.empty()) return;
        const double paid = O_SALPRO(paid_grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                     EMP.CLASE_NOM.str(), FechainiACU, FechaFin, 0);
        if (debugging())
            debug(" Ya pagado " + num_ldf18(paid) + " del " + date_text_ldf18(FechainiACU) +
                  " al " + date_text_ldf18(FechaFin));
        // With nothing paid a positive value stands as it is. A zero or negative one goes on,
        // since it may still become a refund.
        if (!(paid > 0) && W_VALOR > 0) return;
        if (W_VALOR > 0) W_VALOR -= paid;
        VERIFICA_ASECOND(paid);
        // A remainder below one unit is dropped, so run does not record it.
        if (W_VALOR > 0 && W_VALOR < 1) W_VALOR = 0;
        // The sign is turned and the line moves to type "2" under the related concept. Without a
        // related concept the value stays negative.
        if (W_VALOR < 0 && !related.empty()) {
            W_VALOR = -W_VALOR;
            GLO.TAB_C.buffer.TIPO = "2";
            GLO.TAB_C.buffer.CONCEPTO = related;
        }
    }

    void VERIFICA_ASECOND(double paid) {
        // The day count matters only for a conditioned association with the last payment checked,
        // and DiasRetiro is above 0 only when BUSCARAUSVACINC ran.
        if (ASE.COND_PER < 1 || VERF_ULTPAG != "S" || !(DiasRetiro > 0)) return;
        const double paid_days = quotient(paid, VlrDia, "valor por dia");
        if (paid_days <= DiasRetiro) return;
        // Replaces the netted W_VALOR instead of adding to it. With 60,000 paid at 2,000 a day, 30
        // days were paid; retiring on day 10 leaves 20 days in excess and a refund of 40,000,
        // negative until RELIQUIDAR turns it.
        const double refund = (paid_days - DiasRetiro) * VlrDia;
        if (refund > 0) W_VALOR = -refund;
        if (debugging())
            debug(" Dias pagados " + num_ldf18(paid_days) + " dias al retiro " +
                  num_ldf18(DiasRetiro) + " devolucion " + num_ldf18(refund));
    }
};

}  // namespace

void LDF18() {
    Ldf18{}.run();
}
