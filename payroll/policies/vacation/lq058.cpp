// The vacation days paid in money: the hours of the employee's money records of the period,
// valued at the average monthly salary up to a chosen end date ("Promedio" "S"), or at the
// hourly salary in force plus the hourly average of a grouping of extra pay, raised by the
// integral-salary factor; posted through the restriction step, or the concept's reported
// novelties.
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Totals the employee's money-vacation hours for the period, then sets GLO.W_HRS_LIQ and adds
// their worth to GLO.W_VLR_LIQ. LQ058 builds a fresh Lq058, whose compute step is LIQUIDA. VER_VAC
// runs first, and when it finds no hours nothing is valued. Next read_variables fills TBC_, and
// "Promedio" picks between the monthly path, where end_date settles f_sal_r before
// fill_average_group hands it to the average service, and the hourly path in CAL_PROM.
std::string num_lq058(double v) {
    return rt::num_text(v);
}
template <class T>
std::string up(const T& field) {
    return rt::upper(rt::clip(field.str()));
}

// The concept variables, in the order of the policy's group.
struct Variables {
    rt::String<4> AGRUP_CPT_AC;
    rt::String<4> CALENDARIO;
    double DIAS = 0;
    rt::String<1> PROMEDIO;
    std::int32_t DIASMENOS = 0;
    rt::String<1> TIPDMENOS;
    rt::String<1> TIPO_SAL;
    double FACTOR_BSV = 0;
    rt::String<4> TIPO_PROM;
    double POR_EXCESO = 0;
    rt::String<4> TIPPOREXC;
    rt::String<1> FACT_PRES;
    rt::String<4> AGRUP_CPT_BSV;
    std::int32_t DIASBSV = 0;
    double VLRSUB = 0;
    rt::String<1> TIPPROY;
    std::int32_t DIASPRY = 0;
    rt::String<4> AGRUP_CPT_PRY;
    rt::String<4> EXT_AGRUP;
    rt::String<1> EXT_APLIC;
    std::int32_t EXTF_FIN = 0;
    std::int32_t EXT_DIAS = 0;
    rt::String<1> EXT_FTE;
    double EXT_DIV = 0;
    rt::String<1> CLASESAL;
    rt::String<4> TIPOPROMEDIO;
    double FACTSALNUM = 0;
    double FACTSALDEN = 0;
    rt::String<4> ULTPERCER;
};

// State of one call, filled in order by LIQUIDA: Fact, Horasvac and TBC_, then f_sal_r and PROMMES
// on the monthly path, or SALARIO and VlrExt on the hourly one.
struct Lq058 : policy::Frame {
    Lq058() : policy::Frame("LQ058") {}

    Variables TBC_;
    double PROMMES = 0;
    rt::Date FSALR{};
    double SALARIO = 0;
    double Fact = 0, Horasvac = 0, VlrExt = 0, INTEGRAL_FACTOR = 0;
    rt::Date f_sal_r{}, F_UltCer{};
    long Mes = 0, Ano = 0;

    void compute() override { LIQUIDA(); }

    void LIQUIDA() {
        Fact = O_FACTOR(EMP.JORNADA.str());
        // Runs before the variables are read, because an employee without money days needs none of
        // them; the return below then writes neither hours nor value.
        VER_VAC();
        if (Horasvac <= 0) {
            if (debugging()) debug(" LQ058 Horasvac$ 0 GLO:W_VAC " + num_lq058(GLO.W_VAC));
            return;
        }
        // Five days of 8 hours with a factor of 0.5 give 40 * 0.5 = 20 hours. Both paths multiply
        // by this figure.
        GLO.W_HRS_LIQ = Horasvac * Fact;
        if (debugging())
            debug(" LQ058 Horasvac$ " + num_lq058(Horasvac) + " GLO:W_VAC " + num_lq058(GLO.W_VAC) +
                  " Fact$ " + num_lq058(Fact));
        read_variables();
        // "S" exactly: any other value, lower-case "s" too, takes the hourly path.
        if (TBC_.PROMEDIO.str() != "S") {
            CAL_PROM();
            return;
        }
        f_sal_r = GLO.F_INICIAL;
        policy::read_param(TBC_.ULTPERCER, "UltPerCer");
        // The shift comes before end_date because modes "S", "P" and "MA" start from the shifted
        // date: a period starting on 16 March with 5 days gives 11 March.
        if (TBC_.DIASMENOS > 0) f_sal_r -= TBC_.DIASMENOS;
        if (debugging())
            debug(" LQ058 Fecha referencia " + trace_date(f_sal_r) + " UltPerCer " +
                  TBC_.ULTPERCER.str());
        end_date();
        policy::read_param(TBC_.CLASESAL, "ClaseSal");
        if (TBC_.CLASESAL.blank()) TBC_.CLASESAL = "M";
        fill_average_group();
        PROMMES = O_PROMSAL(RUVAK::MOD.LOCGRPPRS);
        // Taken before the "F" factor, so the base is the plain monthly average even when the
        // value below is raised.
        GLO.MLQBASE = PROMMES;
        policy::read_param(TBC_.TIPOPROMEDIO, "TipoPromedio");
        if (debugging())
            debug(" LQ058 Promedio " + num_lq058(PROMMES) + " TipoPromedio " +
                  TBC_.TIPOPROMEDIO.str());
        if (up(TBC_.TIPOPROMEDIO) == "F") {
            // Both numbers come in hundredths: 1400 and 1200 give 14 and 12. Each one that is 0 or
            // less gets its own default further down, so the division cannot meet a 0. At 14 over
            // 12, an average of 1,200,000 becomes 1,400,000.
            TBC_.FACTSALNUM = policy::number("FACTSALNum") / 100;
            TBC_.FACTSALDEN = policy::number("FACTSALDem") / 100;
            if (debugging())
                debug(" LQ058 FACTSALNum " + num_lq058(TBC_.FACTSALNUM) + " FACTSALDem " +
                      num_lq058(TBC_.FACTSALDEN));
            if (TBC_.FACTSALNUM <= 0) TBC_.FACTSALNUM = 14;
            if (TBC_.FACTSALDEN <= 0) TBC_.FACTSALDEN = 12;
            if (debugging())
                debug(" LQ058 FACTSALNum " + num_lq058(TBC_.FACTSALNUM) + " FACTSALDem " +
                      num_lq058(TBC_.FACTSALDEN));
            PROMMES = TBC_.FACTSALNUM / TBC_.FACTSALDEN * PROMMES;
        }
        // The monthly average is brought to an hour and multiplied by the hours: 2,400,000 over
        // 240 hours a month, for 20 hours, adds 200,000 to what GLO.W_VLR_LIQ already held.
        GLO.W_VLR_LIQ =
            policy::quotient(PROMMES, TNM.HORS_POR_MES, "LQ058 LIQUIDA") * GLO.W_HRS_LIQ +
            GLO.W_VLR_LIQ;
        if (debugging())
            debug(" LQ058 Valor " + num_lq058(GLO.W_VLR_LIQ) + " Horas " +
                  num_lq058(GLO.W_HRS_LIQ));
    }

    void read_variables() {
        policy::read_param(TBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
        policy::read_param(TBC_.CALENDARIO, "Calendario");
        policy::read_param(TBC_.DIAS, "Dias");
        policy::read_param(TBC_.CALENDARIO, "Calendario");
        if (TBC_.CALENDARIO.blank()) TBC_.CALENDARIO = "C";
        // CAL_PROM divides by this figure and the average service receives it as DIASLRPRM, so 0
        // or less becomes 360.
        if (TBC_.DIAS <= 0) TBC_.DIAS = 360;
        policy::read_param(TBC_.PROMEDIO, "Promedio");
        policy::read_param(TBC_.DIASMENOS, "DiasMenos");
        policy::read_param(TBC_.TIPDMENOS, "TipDMenos");
        policy::read_param(TBC_.TIPO_SAL, "Tipo_Sal");
        policy::read_param(TBC_.TIPO_PROM, "Tipo_Prom");
        TBC_.POR_EXCESO = policy::number("Por_Exceso") / 10000;
        policy::read_param(TBC_.TIPPOREXC, "TipPorExc");
        DEBUG = static_cast<std::uint8_t>(rt::to_whole(policy::number("Debug")) & 0xFF);
        policy::read_param(TBC_.FACT_PRES, "Fact_Pres");
        TBC_.FACTOR_BSV = policy::number("Factor_Bsv") / 10000;
        policy::read_param(TBC_.AGRUP_CPT_BSV, "Agrup_Cpt_BsV");
        policy::read_param(TBC_.DIASBSV, "DiasBsV");
        policy::read_param(TBC_.VLRSUB, "VlrSub");
        policy::read_param(TBC_.TIPPROY, "tipProy");
        policy::read_param(TBC_.DIASPRY, "DiasPry");
        policy::read_param(TBC_.AGRUP_CPT_PRY, "Agrup_Cpt_Pry");
        policy::read_param(TBC_.EXT_AGRUP, "Ext_Agrup");
        policy::read_param(TBC_.EXT_APLIC, "Ext_APlic");
        policy::read_param(TBC_.EXTF_FIN, "ExtF_fin");
        policy::read_param(TBC_.EXT_DIAS, "Ext_dias");
        policy::read_param(TBC_.EXT_FTE, "Ext_Fte");
        policy::read_param(TBC_.EXT_DIV, "Ext_Div");
        if (debugging())
            debug(" LQ058 Horas " + num_lq058(GLO.W_HRS_LIQ) + " TNM:HRS_DIA " +
                  num_lq058(TNM.HRS_DIA) + " Calendario " + TBC_.CALENDARIO.str() + " Dias " +
                  num_lq058(TBC_.DIAS) + " Promedio " + TBC_.PROMEDIO.str() + " Fact_Pres " +
                  TBC_.FACT_PRES.str() + " Fact$ " + num_lq058(Fact));
    }

    // The last day of the month before the date's month (the 30th for a 31st under the
    // commercial calendar).
    void month_before(rt::Date from) {
        Mes = rt::month_of(from) - 1;
        Ano = rt::year_of(from);
        // January gives month 0, so 15 January 2024 moves to December 2023 and, under calendar
        // "C", to the 30th. From March 2024 the result is 29 February, as the cut applies to a
        // last day of 31.
        if (Mes <= 0) {
            Mes = 12;
            Ano -= 1;
        }
        const std::int32_t last = O_LASTDAY(rt::make_date(Mes, 1, Ano));
        f_sal_r = rt::make_date(Mes, last, Ano);
        if (up(TBC_.CALENDARIO) == "C" && last == 31) f_sal_r = rt::make_date(Mes, 30, Ano);
        if (debugging())
            debug(" LQ058 Ano " + num_lq058(static_cast<double>(Ano)) + " Mes$ " +
                  num_lq058(static_cast<double>(Mes)) + " Primero " +
                  trace_date(rt::make_date(Mes, 1, Ano)) + " Ultimo " + trace_date(f_sal_r));
    }

    // Turns the reference date in f_sal_r into the average's last day. "S" calls O_PRDULT with the
    // day before and "P" with the date itself; "MAP" starts from the period's first day and "PA"
    // takes its last, so neither uses the shifted date. Any other value, blank too, keeps the
    // reference date.
    void end_date() {
        const std::string mode = up(TBC_.ULTPERCER);
        if (mode == "S") {
            F_UltCer = f_sal_r - 1;
            f_sal_r = O_PRDULT(F_UltCer);
        } else if (mode == "P") {
            f_sal_r = O_PRDULT(f_sal_r);
        } else if (mode == "MAP") {
            month_before(GLO.F_INICIAL);
        } else if (mode == "MA") {
            // From the vacation's leave date, or the reference date when that is earlier or
            // there is no leave.
            FSALR = GLO.F_SAL_R;
            // With a reference date of 16 March, a leave on 5 February leads to the end of
            // January; a leave on 2 April gives way to 16 March and leads to the end of February.
            if (FSALR <= rt::Date{} || f_sal_r < FSALR) FSALR = f_sal_r;
            month_before(FSALR);
        } else if (mode == "PA") {
            F_UltCer = GLO.F_FINAL;
            f_sal_r = GLO.F_FINAL;
        }
        if (debugging()) debug(" LQ058 UltPerCer " + mode + " Fecha final " + trace_date(f_sal_r));
    }

    // Hands the settings to the average service through the group in RUVAK::MOD, which is shared
    // and so is cleared before being filled. f_sal_r and the ClaseSal default must be final by
    // now, since both are copied here.
    void fill_average_group() {
        RUVAK::clear_average_group();
        PrsGroup& prs = RUVAK::MOD.LOCGRPPRS;
        prs.CPTPAG = TBC.CONCEPTO.str();
        prs.TIPO_SAL = TBC_.TIPO_SAL.str();
        prs.AGRUP_CPT_BA = TBC_.AGRUP_CPT_AC.str();
        prs.F_FIN = f_sal_r;
        prs.DIASLRPRM = static_cast<std::int32_t>(rt::to_whole(TBC_.DIAS));
        prs.AGRUP_CPT_BH = "";
        prs.TIPCLD = std::string(rt::first_chars(TBC_.CALENDARIO.str(), 1));
        prs.DIASCHGSAL = 0;
        prs.DIASMENOS = TBC_.DIASMENOS;
        prs.TIPDMENOS = "I";
        prs.VLRSUB = TBC_.VLRSUB;
        prs.AGRUP_CPT_BSV = TBC_.AGRUP_CPT_BSV.str();
        prs.DIASBSV = TBC_.DIASBSV;
        prs.FACTOR_BSV = TBC_.FACTOR_BSV;
        prs.TIPPROY = TBC_.TIPPROY.str();
        prs.DIASPRY = TBC_.DIASPRY;
        prs.AGRUP_CPT_PRY = TBC_.AGRUP_CPT_PRY.str();
        prs.POR_EXCESO = TBC_.POR_EXCESO;
        prs.TIPPOREXC = TBC_.TIPPOREXC.str();
        prs.CLASESAL = TBC_.CLASESAL.str();
        prs.EXT_AGRUP = TBC_.EXT_AGRUP.str();
        prs.EXT_APLIC = TBC_.EXT_APLIC.str();
        prs.EXTF_FIN = rt::Date::from_day_number(TBC_.EXTF_FIN);
        prs.EXT_DIAS = TBC_.EXT_DIAS;
        prs.EXT_FTE = TBC_.EXT_FTE.str();
        prs.EXT_DIV = TBC_.EXT_DIV;
        prs.DEBUG = DEBUG;
        prs.TIPO_PROM = TBC_.TIPO_PROM.str();
    }

    // The hours of the employee's vacation records in money of this period: those whose
    // money days start inside the period, except one paid in another period.
    void VER_VAC() {
        Horasvac = 0;
        // GLO.W_VAC and GLO.IND_DINERO are put aside because the loop overwrites the mark with
        // each record's; both are put back after a complete reading.
        RUVAK::MOD.W_VAC = GLO.W_VAC;
        const double saved_money_mark = rt::to_number(GLO.IND_DINERO.str());
        rt::OpenedHere vac(VAC);
        const std::string statement =
            "SELECT * FROM VAC  WHERE  VAC.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
            " VAC.IND_DINERO  = " + FNSQLFMT("1") + " AND VAC.F_ID >= " + FNSQLFMT(GLO.F_INICIAL) +
            " AND VAC.F_ID <= " + FNSQLFMT(GLO.F_FINAL) + " ORDER BY VAC.ANO,VAC.CNS";
        if (!VAC.send_sql(statement)) {
            full_sql_stop(statement);
            return;
        }
        const std::string this_period = GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip();
        while (VAC.next()) {
            // A record marked "1" in INDPER must also carry this period's key; without that mark
            // the date range of the query is enough.
            if (VAC.INDPER.clip() == "1" &&
                VAC.ANOP.clip() + VAC.MESP.clip() + VAC.PRDP.clip() != this_period) {
                continue;
            }
            // VERVACACIONES takes its input from GLO, so the record's mark and days must be copied
            // before the call.
            GLO.IND_DINERO = VAC.IND_DINERO.str();
            GLO.DIAS_DIN = VAC.DIAS_DIN;
            VERVACACIONES();
            if (debugging())
                debug(" LQ058 VAC:F_FD " + trace_date(VAC.F_FD) + " VAC:IND_DINERO " +
                      VAC.IND_DINERO.str() + " GLO:F_INICIAL " + trace_date(GLO.F_INICIAL) +
                      " GLO:IND_DINERO " + GLO.IND_DINERO.str() + " GLO:DIAS_DIN " +
                      num_lq058(GLO.DIAS_DIN) + " Horasvac$ " + num_lq058(Horasvac) +
                      " GLO:F_SAL_R " + trace_date(GLO.F_SAL_R) + " GLO:F_REG_R " +
                      trace_date(GLO.F_REG_R));
        }
        // The loop can also end on an error, so the code is checked afterwards: running out of
        // records is the normal end.
        if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != rt::kNoError) {
            full_sql_stop(statement);
            return;
        }
        GLO.W_VAC = RUVAK::MOD.W_VAC;
        GLO.IND_DINERO = num_lq058(saved_money_mark);
    }

    // One record's hours in money.
    void VERVACACIONES() override {
        // Adds to the total, so records of 5 and 3 days at 8 hours a day give 40 + 24 = 64 hours.
        if (GLO.IND_DINERO.clip() == "1") Horasvac += GLO.DIAS_DIN * TNM.HRS_DIA;
    }

    // Values the hours at the hourly salary in force plus VlrExt, the extra pay per hour over the
    // window before the period. A blank grouping leaves VlrExt at 0, and the salary alone is paid.
    void CAL_PROM() {
        VlrExt = 0;
        if (!TBC_.AGRUP_CPT_AC.blank()) {
            const rt::Date end = GLO.F_INICIAL;
            const std::int32_t window = static_cast<std::int32_t>(rt::to_whole(TBC_.DIAS));
            rt::Date start = end - window;
            const double days = up(TBC_.CALENDARIO) == "J" ? TBC_.DIAS + 1 : TBC_.DIAS;
            // A seniority date inside the window shortens the sum, not the divisor.
            if (start < EMP.F_ANTIGUEDAD) start = EMP.F_ANTIGUEDAD;
            const double extra = O_SALPRO(TBC_.AGRUP_CPT_AC.clip(), EMP.EMPLEADO.str(),
                                          EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), start, end, 0);
            // 1,440,000 of extra pay over 360 days of 8 hours gives 500 an hour; calendar "J"
            // divides by 361 days.
            VlrExt = policy::quotient(extra, days * TNM.HRS_DIA, "LQ058 CAL_PROM");
        }
        SALARIO = GLO.W_SALH_ACT;
        // Raises SALARIO in place, so it must follow the assignment above and come before the sum;
        // VlrExt is added unraised.
        INTEGRAL();
        GLO.W_VLR_LIQ = (SALARIO + VlrExt) * GLO.W_HRS_LIQ + GLO.W_VLR_LIQ;
        // On this path the base is an hourly figure, while the monthly path stores a monthly
        // average in the same field.
        GLO.MLQBASE = SALARIO + VlrExt;
        if (debugging())
            debug(" LQ058 Valor hora " + num_lq058(SALARIO) + " VlrExt$ " + num_lq058(VlrExt) +
                  " Valor " + num_lq058(GLO.W_VLR_LIQ));
    }

    // Applies when the employee's labour relation equals the one in VSY and "Fact_Pres" is "S".
    // The employee's own percentage replaces the general one when above 0; with 30, an hourly
    // 10,000 becomes 13,000. A percentage of 0 or less leaves SALARIO unchanged.
    void INTEGRAL() {
        if (!rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN) || up(TBC_.FACT_PRES) != "S") return;
        INTEGRAL_FACTOR = VSY.PORC_SAL_INT;
        if (EMP.FACT_PREST > 0) INTEGRAL_FACTOR = EMP.FACT_PREST;
        if (INTEGRAL_FACTOR <= 0) return;
        const double before = SALARIO;
        SALARIO = (INTEGRAL_FACTOR / 100 + 1) * SALARIO;
        if (debugging())
            debug(" LQ058 Salario integral " + num_lq058(before) + " " + num_lq058(SALARIO) +
                  " Factor " + num_lq058(INTEGRAL_FACTOR * 100));
    }
};

}  // namespace

void LQ058() {
    Lq058 call;
    // Set before the run because VER_VAC traces before read_variables reads "Debug" again.
    call.DEBUG = static_cast<std::uint8_t>(rt::to_whole(policy::number("Debug")) & 0xFF);
    call.run();
}
