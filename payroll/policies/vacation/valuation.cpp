// The vacation policy's valuation of one entry: its hours from the days in money, the
// vacation days or the calendar days net of the 31sts; the premium and money flags; the
// salary variables and the average date on which the valuation method takes the salary;
// the separate day-31 line.
#include <algorithm>
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/commercial_dates.h"
#include "common/employee_reads.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/vacation/lq034.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_pay {

using policy::read_param;

namespace {

// Policy variables are compared through this, so " s" padding or lower case in a stored code does
// not change which rule applies.
std::string up_vacation_valuation(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_vacation_valuation(double v) {
    return rt::num_text(v);
}
rt::Date day(double n) {
    return rt::Date::from_day_number(static_cast<std::int32_t>(rt::to_whole(n)));
}

}  // namespace

// Values one entry in a fixed order: type mismatch flag, factors, hours, premium and money flags,
// then the salary in SALARIO_ and last the day-31 line. Each stage reads members or GLO fields
// left by the earlier ones, so a step moved up would work on the previous entry's figures. An
// early return leaves the later stages undone.
void Lq034::LIQUIDAR_() {
    const QvacEntry& e = QVAC.buffer;
    // Each entry finds its own 31sts.
    FDIA31 = rt::Date{};
    // Cleared with FDIA31 so that the test at the end of the method does not act on a value left
    // by an earlier entry.
    PAGDIA31 = 0;
    const bool integral = rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str());
    wOtrTip = 0;
    const TabCEntry& cpt = GLO.TAB_C.buffer;
    // A concept without AGRUP_TRAB accepts every occupation group, and wOtrTip stays 0. Otherwise
    // it becomes 1 when the employee's group is missing or its DATO differs from the concept's;
    // employees on integral salary are never marked.
    if (!cpt.AGRUP_TRAB.blank()) {
        rt::OpenedHere ogr(OGR);
        const bool found =
            employee_reads::occupation_group(EMP.EMPLEADO.str(), cpt.AGRUP_TRAB.str()) ==
            employee_reads::OccupationGroup::Found;
        if (!found) OGR.clear();  // a missing row is a mismatch
        // Needed beside the DATO comparison: the cleared row has a blank DATO, which would pass as
        // equal to a concept whose DATO is blank too.
        if (!found && !integral) wOtrTip = 1;
        if (!rt::equal_text(OGR.DATO.str(), cpt.DATO.str()) && !integral) wOtrTip = 1;
    }
    if (integral) {
        read_param(TBC.PAGSALINT, "PagSalInt");
        // Without an explicit "S" the method ends here, before hours, flags or salary are touched.
        // The comparison is case-sensitive, unlike most of the others in this method.
        if (rt::clip(TBC.PAGSALINT.str()) != "S") {
            if (debugging())
                debug(" LQ034 LIQUIDAR_ salario integral sin PagSalInt: no se liquida");
            return;
        }
    }
    Fact = O_FACTOR(EMP.JORNADA.str());
    read_param(TBC.APLICJORNADA, "AplicJornada");
    // Overrides the factor just taken from O_FACTOR, so it has to come after it. With "N" a
    // half-time employee is valued with 1.0 instead of a reduced factor.
    if (up_vacation_valuation(TBC.APLICJORNADA.str()) == "N") Fact = 1.0;
    FACTORHSL = 1.0;
    if (up_vacation_valuation(TBC.APLIC_FACT.str()) == "S") FACTORHSL = GLO.HSLFCT;
    FEBRERO();
    // Days in money. The working-time factor enters only when APLICFACTJOR is "S": 5 days of 8
    // hours with FACTORHSL 1 give 40 hours, or 20 when a Fact of 0.5 applies. The branch for days
    // of leave multiplies by Fact in both of its cases.
    if (pagvac == 2 || pagvac == 4) {
        GLO.W_HRS_LIQ = e.DIAS_DIN * TNM.HRS_DIA * FACTORHSL;
        if (up_vacation_valuation(TBC.APLICFACTJOR.str()) == "S") GLO.W_HRS_LIQ *= Fact;
    } else if (pagvac == 1 || pagvac == 3) {
        if (up_vacation_valuation(TBC.PAGADIAST.str()) == "S") {
            // DIAS_VAC is taken as it stands: neither sumdia nor the 31sts adjust it.
            GLO.W_HRS_LIQ = e.DIAS_VAC * TNM.HRS_DIA * Fact * FACTORHSL;
        } else {
            // The return date is the first day back at work.
            const double days = static_cast<double>(e.F_REG_R - e.F_SAL_R) + sumdia;
            // A plain date difference is enough because the return day is not a leave day: from 10
            // March to 25 March is 15 days, or 120 hours at 8 a day with both factors at 1 and
            // sumdia 0.
            GLO.W_HRS_LIQ = days * TNM.HRS_DIA * Fact * FACTORHSL;
            // Subtracts from W_HRS_LIQ, so it must follow the assignment above.
            VERIFICADIA31();
            VERTIPODIA();
        }
    }
    if (debugging())
        debug(" LQ034 LIQUIDAR_ pago " + num_vacation_valuation(pagvac) + " " +
              trace_date(e.F_SAL_R) + " " + trace_date(e.F_REG_R) + " Fact " +
              num_vacation_valuation(Fact) + " FactorHSL " + num_vacation_valuation(FACTORHSL) +
              " febrero " + num_vacation_valuation(sumdia) + " dias31 " +
              num_vacation_valuation(ndias31) + " horas " + num_vacation_valuation(GLO.W_HRS_LIQ) +
              " otro tipo " + num_vacation_valuation(wOtrTip));
    // The flag is only raised here, never lowered. It has to be set before VALAUSPRIMV is
    // considered, since that method runs for a premium in force and may withdraw it.
    if (WPPRIMAV > 0) GLO.W_PRIMA_V = 1;
    if (WPAGDIN > 0) {
        RUVAK::MOD.INDDINERO = "1";
        GLO.IND_DINERO = "1";
    }
    // With "C", days in money stop here with their hours and flags set but no salary looked up and
    // no value computed.
    if (up_vacation_valuation(TBC.PAGVADI.str()) == "C" && (pagvac == 2 || pagvac == 4)) return;
    if (GLO.W_PRIMA_V == 1) VALAUSPRIMV();
    SALARIO_();
    // The failures are counted by ERROR_SQL deep inside SALARIO_. Returning here also keeps the
    // day-31 line from being posted.
    if (sql_failures > 0) {
        GLO.W_VLR_LIQ = 0;  // valued on partial data: nothing is recorded
        return;
    }
    // Comes last because LIQDIA31 borrows the concept and the amounts in GLO and puts them back
    // when it ends.
    if (PAGDIA31 > 0 && !TBC.CPTDIA31.blank()) LIQDIA31();
}

// Counts the 31sts of the leave and takes their hours out of W_HRS_LIQ. It acts only for VAC31 "1"
// or "3", and not at all when the return falls on a 31st. Leaving on 20 January and returning on
// 10 February is 21 days with one 31st, so 20 days remain: 160 hours at 8 a day.
void Lq034::VERIFICADIA31() {
    ndias31 = 0;
    const std::string vac31 = up_vacation_valuation(TBC.VAC31.str());
    const QvacEntry& e = QVAC.buffer;
    if ((vac31 != "1" && vac31 != "3") || rt::day_of(e.F_REG_R) == 31) return;
    for (rt::Date d = e.F_SAL_R; d <= e.F_REG_R; ++d) {
        // A 31st equal to FDIA31 is not counted again, which is why LIQUIDAR_ clears that date for
        // each entry. FDIA31 ends up holding the last 31st found.
        if (d != FDIA31 && rt::day_of(d) == 31) {
            FDIA31 = d;
            ndias31 += 1;
        }
    }
    // Uses the same factors as the hours it reduces, so that each 31st removes exactly what it had
    // added.
    if (ndias31 > 0) GLO.W_HRS_LIQ -= ndias31 * TNM.HRS_DIA * Fact * FACTORHSL;
}

// Decides whether absences cancel the vacation premium. It can only turn W_PRIMA_V from 1 to 0,
// and any variable that is blank or switched off leaves the premium standing.
void Lq034::VALAUSPRIMV() {
    read_param(TBC.VALAUSPRIMV, "ValAusPrimV");
    if (up_vacation_valuation(TBC.VALAUSPRIMV.str()) != "S") return;
    DiasAusencia = 0;
    read_param(TBC.TIPAUPRIM, "TipAuPrim");
    read_param(TBC.AGRUP_CPT_AUPRIM, "Agrup_Cpt_AUPrim");
    if (TBC.TIPAUPRIM.blank() || up_vacation_valuation(TBC.TIPAUPRIM.str()) == "N" ||
        TBC.AGRUP_CPT_AUPRIM.blank()) {
        return;
    }
    // The year before the planned leave, not before the seniority date.
    const rt::Date planned = QVAC.buffer.F_SAL_P;
    const rt::Date last = planned - 1;
    // Leave planned for 1 July 2024 looks at 1 July 2023 to 30 June 2024. The start then moves up
    // to the seniority date for anyone with less than a year of service.
    rt::Date first =
        rt::make_date(rt::month_of(planned), rt::day_of(planned), rt::year_of(planned) - 1);
    if (first < EMP.F_ANTIGUEDAD) first = EMP.F_ANTIGUEDAD;
    TBC.FI_AUPRIM = first.day_number();
    TBC.FF_AUPRIM = last.day_number();
    DiasAusencia =
        O_REVAPE(TBC.TIPAUPRIM.str(), first, last, TBC.AGRUP_CPT_AUPRIM.str(), TBC.DEBUG);
    if (debugging())
        debug(" LQ034 VALAUSPRIMV " + trace_date(first) + " " + trace_date(last) + " ausencias " +
              num_vacation_valuation(DiasAusencia));
    // There is no proportion: any positive count of absence days removes the whole premium.
    if (DiasAusencia > 0) GLO.W_PRIMA_V = 0;
}

// Posts the day-31 line by writing its value, hours and concept over the current ones, calling
// MVTLIQ and restoring them. Any new exit has to restore them too, or the vacation itself would
// carry the day-31 concept.
void Lq034::LIQDIA31() {
    const double value = GLO.W_VLR_LIQ, hours = GLO.W_HRS_LIQ;
    TabCEntry& cpt = GLO.TAB_C.buffer;
    const std::string code = cpt.CONCEPTO.str(), kind = cpt.TIPO.str();
    // One day's pay from the monthly average: 2,400,000 over 240 hours a month, times 8 hours a
    // day, is 80,000 when Fact is 1.
    GLO.W_VLR_LIQ =
        policy::quotient(PROMMES, TNM.HORS_POR_MES, "LQ034 LIQDIA31") * TNM.HRS_DIA * Fact;
    GLO.W_HRS_LIQ = TNM.HRS_DIA * Fact;
    if (GLO.W_VLR_LIQ > 0) {
        // With 2 the amount is kept in W_VLRdIAS31 and MVTLIQ is called with a zero value and the
        // day's hours. The positive-value test comes first, so a day worth nothing gives no line
        // either way.
        if (PAGDIA31 == 2) {
            W_VLRdIAS31 = GLO.W_VLR_LIQ;  // hours only
            GLO.W_VLR_LIQ = 0;
        }
        cpt.CONCEPTO = TBC.CPTDIA31.str();
        cpt.TIPO = "1";
        GLO.MLQBASE = GLO.MLQSALPRO;
        MVTLIQ();
    }
    GLO.W_VLR_LIQ = value;
    GLO.W_HRS_LIQ = hours;
    cpt.CONCEPTO = code;
    cpt.TIPO = kind;
}

void Lq034::read_salary_variables() {
    read_param(TBC.AGRUP_CPT_AC, "Agrup_Cpt_AC");
    read_param(TBC.AGRUP_CPT_AH, "Agrup_Cpt_AH");
    read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    read_param(TBC.AGRUP_CPT_BSV, "Agrup_Cpt_BsV");
    read_param(TBC.PM1PS1, "Pm1Ps1");
    read_param(TBC.PM1PS2, "Pm1Ps2");
    read_param(TBC.VLR_1, "Vlr_1");
    read_param(TBC.CALENDARIO, "Calendario");
    read_param(TBC.CLASESAL, "ClaseSal");
    read_param(TBC.PROMEDIO, "Promedio");
    read_param(TBC.DIASMENOS, "DiasMenos");
    read_param(TBC.VACANTICIPOS, "VacAnticipos");
    read_param(TBC.TIPDMENOS, "TipDMenos");
    read_param(TBC.TIPO_SAL, "Tipo_Sal");
    // Both factors are stored in ten-thousandths: 5000 becomes 0.5.
    TBC.POR_EXCESO = policy::number("Por_Exceso") / 10000;
    TBC.FACTOR_BSV = policy::number("Factor_Bsv") / 10000;
    read_param(TBC.DIASBSV, "DiasBsV");
    read_param(TBC.TIPO_PROM, "Tipo_Prom");
    read_param(TBC.VLRSUB, "VlrSub");
    read_param(TBC.TIPPROY, "tipProy");
    read_param(TBC.DIASPRY, "DiasPry");
    read_param(TBC.AGRUP_CPT_PRY, "Agrup_Cpt_Pry");
    read_param(TBC.EXT_AGRUP, "Ext_Agrup");
    read_param(TBC.EXT_APLIC, "Ext_APlic");
    read_param(TBC.EXTF_FIN, "ExtF_fin");
    read_param(TBC.EXT_DIAS, "Ext_dias");
    read_param(TBC.EXT_FTE, "Ext_Fte");
    read_param(TBC.EXT_DIV, "Ext_Div");
    read_param(TBC.FACT_PRES, "Fact_Pres");
    read_param(TBC.VAR_TOPSUB, "Var_TopSub");
}

// Reads the variables, fills the defaults, fixes the average date and only then picks the method.
// The order matters because the date calculation uses CALENDARIO and VLR_1 and may itself lower
// VLR_1.
void Lq034::SALARIO_() {
    read_salary_variables();
    if (F_SALINI <= 0) F_SALINI = QVAC.buffer.FSALR_I;
    if (TBC.CALENDARIO.blank()) TBC.CALENDARIO = "C";
    // Length of the year in days when none is configured. The calendar must have its default by
    // now: blank has become "C" and gives 360, while "J" gives 365.
    if (TBC.VLR_1 <= 0) TBC.VLR_1 = TBC.CALENDARIO.str() == "J" ? 365 : 360;
    CALCULAR_FECHA_PARA_PROMEDIO();
    if (sql_failures > 0) return;
    read_param(TBC.ULTPERCER, "UltPerCer");
    const std::string method = up_vacation_valuation(TBC.PROMEDIO.str());
    // "S" and "A" win over the kind of payment. For any other value pagvac decides: 1 goes through
    // the vacation average and the rest, 3 included, through DINERO.
    if (method == "S") {
        OPROMSAL();
        LIQUIDE_PROMSAL();
    } else if (method == "A") {
        BUSCARIBCAMA_ANTERIOR();
        refuse_previous_base();
    } else if (pagvac == 1) {
        CALCULA_PROM_VACACIONES();
        LIQUIDE_CAL_PROM();
    } else {
        DINERO();
    }
}

// Works out FechaProm in layers, each overwriting the one before: the departure, the first leave
// date, the start of the pay period for money, the UltPerCer rule and the adjustment for leave in
// advance. Reordering them changes which one wins.
void Lq034::CALCULAR_FECHA_PARA_PROMEDIO() {
    read_param(TBC.ULTPERCER, "UltPerCer");
    const QvacEntry& e = QVAC.buffer;
    FechaProm = e.F_SAL_R;
    const bool commercial = TBC.CALENDARIO.str() == "C";
    DiasTrb = commercial ? commercial_days_between(e.F_SAL_R, EMP.F_ANTIGUEDAD, false)
                         : static_cast<double>(e.F_SAL_R - EMP.F_ANTIGUEDAD);
    const std::string first_leave = up_vacation_valuation(TBC.RESPFSALINI.str());
    if (first_leave == "S" || first_leave == "B") FechaProm = day(F_SALINI);
    if (first_leave == "B") {
        // Set before the call so that both dates hold the first leave date when
        // CALCULE_FECHA_INICIAL finds no other vacation.
        FECHASALARIO = FechaProm;
        CALCULE_FECHA_INICIAL();
        if (sql_failures > 0) return;
    }
    if (pagvac == 2) {
        // Replaces the date chosen above, even one found for "B"; FECHASALARIO keeps that one.
        FechaProm = GLO.F_INICIAL;
        if (TBC.DIASMENOS > 0) FechaProm -= TBC.DIASMENOS;
    }
    const std::string before = trace_date(FechaProm);
    const std::string rule = up_vacation_valuation(TBC.ULTPERCER.str());
    // The month before a reference date: its first and last day.
    auto month_before = [&](rt::Date reference) {
        long month = rt::month_of(reference) - 1, year = rt::year_of(reference);
        if (month == 0) {
            month = 12;
            year -= 1;
        }
        FchIni = rt::make_date(month, 1, year);
        long last = O_LASTDAY(FchIni);
        if (commercial && last > 30) last = 30;
        FechaProm = rt::make_date(month, last, year);
    };
    if (rule == "S") {
        F_UltCer = FechaProm - 1;
        FechaProm = O_PRDULT(F_UltCer);
    } else if (rule == "P") {
        FechaProm = O_PRDULT(e.F_SAL_P);
    } else if (rule == "MA") {
        // FSALR keeps the earliest date met so far, so a later departure does not move the average
        // forward. FchFnl is that earliest date itself, while under "MAP" it is the end of the
        // month before.
        FSALR = std::min(FSALR, FechaProm.day_number());
        const rt::Date earliest = rt::Date::from_day_number(FSALR);
        month_before(earliest);
        FchFnl = earliest;
    } else if (rule == "MAP") {
        month_before(GLO.F_INICIAL);
        FchFnl = FechaProm;
    } else if (rule == "PA") {
        F_UltCer = GLO.F_FINAL;
        FechaProm = GLO.F_FINAL;
    }
    // Vacations before a full year of service: the year shrinks to the days worked.
    if (rt::clip(TBC.VACANTICIPOS.str()) == "S" && DiasTrb < TBC.VLR_1) {
        // Rule "S" already stepped back a day before calling O_PRDULT, so it is left out here.
        // With 200 days worked and a year of 360, VLR_1 becomes 200.
        if (rule != "S") FechaProm -= 1;
        TBC.VLR_1 = DiasTrb;
    }
    if (debugging())
        debug(" LQ034 FECHA PROMEDIO " + before + " -> " + trace_date(FechaProm) + " UltPerCer " +
              rule + " dias trabajados " + num_vacation_valuation(DiasTrb) + " Vlr_1 " +
              num_vacation_valuation(TBC.VLR_1));
}

// When the pay period of this entry holds more than one vacation, moves FechaProm and FECHASALARIO
// to the departure of another one. On a failed query it returns with sql_failures raised, which
// the caller must test.
void Lq034::CALCULE_FECHA_INICIAL() {
    TOTALVAC = 0;
    const QvacEntry& e = QVAC.buffer;
    const std::string period = " AND  VAC.ANOP   = " + FNSQLFMT(e.ANOP.str()) +
                               " AND  VAC.MESP   = " + FNSQLFMT(e.MESP.str()) +
                               " AND  VAC.PRDP   = " + FNSQLFMT(e.PRDP.str());
    rt::OpenedHere wdum(WDUM);
    FILTRADO =
        "SELECT COUNT(*) FROM VAC  WHERE  VAC.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.str()) + period;
    const bool counted = WDUM.send_sql(FILTRADO);
    if (!ERROR_SQL()) return;
    if (counted) {
        while (WDUM.next())
            TOTALVAC = static_cast<std::int32_t>(rt::to_whole(rt::to_number(WDUM.C1.clip())));
    }
    if (debugging())
        debug(" LQ034 CALCULE_FECHA_INICIAL vacaciones del periodo " +
              num_vacation_valuation(TOTALVAC) + " " + FILTRADO);
    // A single vacation has no other to take the date from, and Unifico of 1 or more skips the
    // search; the caller's dates stand.
    if (TOTALVAC <= 1 || Unifico >= 1) return;
    // Another vacation of the same pay period: three inequalities joined by AND.
    FILTRADO = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               period + " AND  VAC.ESTADO <> " + FNSQLFMT(e.ESTADO.str()) + " AND  VAC.ANO <> " +
               FNSQLFMT(static_cast<long long>(e.ANO)) + " AND  VAC.CNS <> " +
               FNSQLFMT(static_cast<long long>(e.CNS)) +
               " ORDER BY VAC.EMPLEADO,VAC.ANO,VAC.CNS,VAC.F_SAL_R";
    rt::OpenedHere vac(VAC);
    const bool sent = VAC.send_sql(FILTRADO);
    if (!ERROR_SQL()) return;
    rt::Date found{};
    if (sent) {
        while (VAC.next()) found = VAC.F_SAL_R;
    }
    // The loop keeps the last row read, which the sort makes the one with the highest year and
    // number. A zero date means no row matched, and the dates then stay as they were.
    if (found > rt::Date{}) {
        FechaProm = found;
        FECHASALARIO = found;
    } else {
        trace_line(" No se pudo calcular la fecha de vacaciones condicion " + rt::clip(FILTRADO));
    }
}

void Lq034::refuse_previous_base() {
    // The previous base is looked up but never turned into a value: said and counted rather
    // than posting nothing as if the vacation were paid.
    trace_line(" LQ034 No se liquidan las vacaciones del concepto " +
               GLO.TAB_C.buffer.CONCEPTO.str() + " del empleado " + EMP.EMPLEADO.str() +
               ": el metodo Promedio A (IBC anterior) no valoriza las horas");
    O_CREAMG("Vacaciones " + GLO.TAB_C.buffer.CONCEPTO.clip() + ": Promedio A sin valor");
    RUVAK::report_run_failure(
        "las vacaciones no se liquidaron: el método Promedio A (IBC anterior) no valora las "
        "horas; escoja otro en la variable del concepto");
    GLO.W_VLR_LIQ = 0;
    LOC_W_VLR = 0;
}

// Returns true when there was no error, so callers leave on false. It reports FILTRADO, so the
// statement must be stored there before it is sent.
bool Lq034::ERROR_SQL() {
    if (rt::error_code() == 0) return true;
    // Outside the web host this stops; under it the failure is counted and the cpt
    // records nothing rather than a value from partial data.
    web_aware_sql_failure(FILTRADO);
    // SALARIO_ and the date methods stop on this count, and LIQUIDAR_ sets the value to zero
    // because of it.
    ++sql_failures;
    trace_line(" LQ034 No se liquidan las vacaciones del concepto " +
               GLO.TAB_C.buffer.CONCEPTO.str() + " del empleado " + EMP.EMPLEADO.str() +
               ": fallo la consulta de vacaciones");
    return false;
}

}  // namespace vacation_pay
