// The average salary a certificate prints: the parameter group of the average filled from
// the concept's "Prs:" variables, the end of its window, the year's minimum wage, the
// benefit factor, the absence days and the day counts of its parts.
#include <string>
#include <string_view>

#include "common/absences.h"
#include "common/average.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/documents/engine.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/esso.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace documents {

namespace {

// The average's working values kept outside its parameter group.
struct AverageWork {
    // The codes are cut to one or four characters when read, so longer text in a variable counts
    // only by its start.
    std::string TipAu, Agrup_Cpt_AU, APlicaAu, UltPerCer, TpFactPrest, ApliAUExt, ApliAUBsv,
        SoloPrdNorm;
    rt::Date Fi_Au, Ff_Au;
    // FchFnlCns is the end of the window, and the defaults of the other dates derive from it.
    // FCH_INI_AUSENCIA starts the absence count over the window's length, FCH_INI_AU is only the
    // default start of the count over the variables' own range.
    rt::Date FchFnlCns, FCH_INI_AUSENCIA, FCH_INI_AU;
    double DIAS_AUSENCIA_ANO = 0, DIAS_AUSENCIA_RANGO = 0, DIAS_AUSENCIA = 0;
    std::int32_t DIAS_FEBRERO = 0;
};

// Codes are compared through this, so lower case and trailing blanks in a variable make no
// difference.
std::string upper_clip(std::string_view s) {
    return rt::upper(rt::clip(s));
}

}  // namespace

// Works in a fixed order: the variables fill PRS, the window's end is settled, and the minimum
// wage, the absences and the day counts follow from that end before O_PROMSAL reads the group. EMP
// must already hold the employee. The saved state goes back only at the bottom, so a return added
// in between would have to restore it too.
void MergeEngine::SALARIO_PROMEDIO_() {
    // What the average changes of the process's run state goes back afterwards: the run's
    // concepts, its period and the legal values a payroll or a settlement in the same process
    // still reads.
    const auto kept_concepts = GLO.TAB_C;
    const std::string kept_year = GLO.ANO.str(), kept_month = GLO.MES.str(),
                      kept_period = GLO.PRD.str();
    // Taken before the minimum wage is written into VSY further down, so that the restore undoes
    // that write as well.
    const rt::RecordSnapshot kept_legal_values = VSY.snapshot();

    // The table is emptied only after its copy was taken, then its buffer names the average's
    // concept.
    GLO.TAB_C.free();
    GLO.TAB_C.buffer.CONCEPTO = CPT_SALPRO;
    // A fresh group, so that nothing of a former call's average stays in a member that is not
    // assigned below.
    PRS = PrsGroup{};
    PRS.CPTPAG = CPT_SALPRO;
    const std::string concept_code = CPT_SALPRO;
    // The relation goes to VARCPTGEN twice. It is "No" unless the caller gives another, as the
    // grouping variables of the base and of the absences do.
    const auto var = [&](std::string_view key, std::string_view relation = "No") {
        return rt::clip(VARCPTGEN(concept_code, relation, relation, key));
    };
    const auto whole = [&](std::string_view key) {
        return static_cast<std::int32_t>(rt::to_long(var(key)));
    };
    // A date variable holds a day number, not a written date. The tests below take a day number of
    // zero or less as not given.
    const auto date = [&](std::string_view key) { return rt::Date::from_day_number(whole(key)); };
    const auto number = [&](std::string_view key) { return rt::to_number(var(key)); };

    // The engine's flag wins; the concept's own variable is read only when that flag is 0.
    PRS.DEBUG = TRAZA;
    if (PRS.DEBUG == 0) PRS.DEBUG = static_cast<std::uint8_t>(rt::to_long(var("Prs:Debug")));
    // The flag is tested at each call, but the text is put together by the caller even when
    // nothing is written.
    const auto trace = [&](const std::string& line) {
        if (PRS.DEBUG != 0) trace_line(line);
    };

    AverageWork w;
    PRS.TIPO_SAL = var("Prs:Tipo_Sal");
    PRS.AGRUP_CPT_BA = var("Prs:Agrup_Cpt_BA", "AG");
    PRS.DIASLRPRM = whole("Prs:DiaSlrPrm");
    PRS.AGRUP_CPT_BH = var("Prs:Agrup_Cpt_BH", "AG");
    PRS.TIPCLD = var("Prs:TipCld");
    PRS.DIASCHGSAL = whole("Prs:DiasChgSal");
    PRS.DIASMENOS = whole("Prs:DiasMenos");
    PRS.TIPDMENOS = var("Prs:tipDmenos");
    PRS.VAR_TOPSUB = static_cast<std::uint8_t>(whole("Prs:Var_topSub"));
    PRS.VLRSUB = number("Prs:VlrSub");
    PRS.AGRUP_CPT_BSV = var("Prs:Agrup_Cpt_BsV");
    PRS.DIASBSV = whole("Prs:DiasBsV");
    // The variable is in ten-thousandths: 12500 gives a factor of 1.25. The employee's own factor
    // may replace it below.
    PRS.FACTOR_BSV = number("Prs:Factor_BsV") / 10000;
    PRS.FECHABSV = date("Prs:FechaBsV");
    PRS.FECHAIBSV = date("Prs:FechaIBsV");
    PRS.TIPPROY = var("Prs:tipProy");
    PRS.DIASPRY = whole("Prs:DiasPry");
    PRS.AGRUP_CPT_PRY = var("Prs:Agrup_Cpt_Pry");
    // Also in ten-thousandths: 2500 gives 0.25.
    PRS.POR_EXCESO = number("Prs:Por_Exceso") / 10000;
    PRS.VLR_EXCESO = number("Prs:Vlr_Exceso");
    PRS.CLASESAL = var("Prs:ClaseSal");
    PRS.EXT_AGRUP = var("Prs:Ext_Agrup");
    PRS.EXT_APLIC = var("Prs:Ext_APlic");
    PRS.EXTF_FIN = date("Prs:ExtF_fin");
    PRS.EXT_DIAS = whole("Prs:Ext_dias");
    PRS.EXT_FTE = var("Prs:Ext_Fte");
    PRS.EXT_DIV = number("Prs:Ext_Div");
    PRS.TIPO_PROM = var("Prs:Tipo_Prom");
    w.TipAu = std::string(rt::first_chars(var("Prs:TipAu"), 1));
    w.Fi_Au = date("Prs:Fi_Au");
    w.Ff_Au = date("Prs:Ff_Au");
    w.Agrup_Cpt_AU = std::string(rt::first_chars(var("Prs:Agrup_Cpt_AU", "Ag"), 4));
    w.APlicaAu = std::string(rt::first_chars(var("Prs:APlicaAu"), 1));
    // Four characters are enough to keep "MAP" whole for the comparison below.
    w.UltPerCer = std::string(rt::first_chars(var("Prs:UltPerCer"), 4));
    w.TpFactPrest = std::string(rt::first_chars(var("Prs:TpFactPrest"), 1));
    w.ApliAUExt = std::string(rt::first_chars(var("Prs:ApliAUExt"), 1));
    w.ApliAUBsv = std::string(rt::first_chars(var("Prs:ApliAUBsv"), 1));
    w.SoloPrdNorm = std::string(rt::first_chars(var("Prs:SoloPrdNorm"), 4));

    // The end of the window.
    const rt::Date today = rt::today();
    // Today stays the end when the search for a closed period finds no row.
    w.FchFnlCns = today;
    // The default is written into the group itself, so O_PROMSAL gets the same kind of calendar as
    // the steps here.
    if (PRS.TIPCLD.blank()) PRS.TIPCLD = "C";
    const bool commercial = upper_clip(PRS.TIPCLD.str()) == "C";
    const std::string how = upper_clip(w.UltPerCer);
    if (how == "T") {
        w.FchFnlCns = today;
    } else if (how == "MAP") {
        trace(" Loc:FchFnlCns " + trace_date(today));
        // The end of the month before today's. In January 2024 the month becomes 0, so it turns
        // into 12 of 2023, and the end is 31 December 2023, or the 30th in commercial days.
        long month = rt::month_of(today) - 1, year = rt::year_of(today);
        if (month <= 0) {
            month = 12;
            year -= 1;
        }
        const rt::Date first = rt::make_date(month, 1, year);
        long last = O_LASTDAY(first);
        // Only a 31st is brought to 30; a February keeps its 28 or 29 days on this path.
        if (commercial && last == 31) last = 30;
        w.FchFnlCns = rt::make_date(month, last, year);
        trace(" Ano " + std::to_string(year) + " Mes$ " + std::to_string(month) +
              " fecha final Acu " + trace_date(w.FchFnlCns));
    } else {
        // The end of the last closed period of the employee's payroll.
        std::string sql =
            " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM.str()) + " AND " +
            " CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM.str());
        if (upper_clip(w.SoloPrdNorm) == "S") sql += " AND  CPR.TIPOPERIODO = " + FNSQLFMT("");
        // Rows come in ascending order and the loop overwrites the date with each one, so the last
        // period's F_FIN remains. Without this order the end would depend on how the rows happen
        // to arrive.
        sql += " AND  CPR.ESTADO <> " + FNSQLFMT(" ") + " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
        if (!CPR.send_sql(sql)) {
            coded_stop(" ");
        } else {
            while (CPR.next()) w.FchFnlCns = CPR.F_FIN;
        }
        // A commercial February ends on its 30th: two days after a 28th, one after a 29th.
        w.DIAS_FEBRERO = 0;
        if (rt::month_of(w.FchFnlCns) == 2 && commercial) {
            const std::int32_t last = O_LASTDAY(w.FchFnlCns);
            trace(" DayF$ " + std::to_string(last) + " datefeb$ " +
                  trace_date(rt::make_date(2, last, rt::year_of(w.FchFnlCns))) + " Loc:FchFnl " +
                  trace_date(w.FchFnlCns));
            // A period that ends earlier in February gets no extra days.
            if (rt::day_of(w.FchFnlCns) == last) {
                w.DIAS_FEBRERO = 30 - last;
                trace(" sumdiafebrerol# " + std::to_string(w.DIAS_FEBRERO));
            }
        }
        w.FchFnlCns = w.FchFnlCns + w.DIAS_FEBRERO;
        trace(" En  UltPercer Loc:FchFnlCns " + trace_date(w.FchFnlCns) + " Prs:SoloPrdNorm " +
              w.SoloPrdNorm + " sumdiafebrerol# " + std::to_string(w.DIAS_FEBRERO) +
              " para el filtro " + sql);
    }

    // The year's minimum wage.
    VSY.SAL_MIN_LEGA =
        rt::to_number(LEERESSO_P(std::to_string(rt::year_of(w.FchFnlCns)), "SALARIOS", 1));
    // A missing wage does not end the work: the notice is shown and the average goes on with a
    // minimum wage of 0.
    if (VSY.SAL_MIN_LEGA <= 0) {
        show_notice("Tabla ESSO SAL_MIN_LEGA = 0  ", "Atención", rt::Icon::Question,
                    "Tabla ESSO SAL_MIN_LEGA = 0   Atención");
        ESSO.clear();
        VSY.SAL_MIN_LEGA = 0;
    }
    trace(" en buscardatos Loc:FchFnlCns " + trace_date(w.FchFnlCns) + " Por Prs:UltPerCer " +
          w.UltPerCer + " Empleado " + rt::clip(EMP.EMPLEADO.str()) + " Prs:DiaSlrPrm " +
          std::to_string(PRS.DIASLRPRM) + " VSY:SAL_MIN_LEGA " + rt::num_text(VSY.SAL_MIN_LEGA));
    trace("      Por el campo Relacionado   " + rt::clip(CAMPO) + " Prs:Concepto " + CPT_SALPRO +
          " Empleado " + rt::clip(EMP.EMPLEADO.str()));

    // The employee's benefit factor.
    if (upper_clip(w.TpFactPrest) == "E") {
        // FACT_PREST is a percentage added to the whole: 52 gives 1.52. It replaces the factor
        // read from the variable.
        PRS.FACTOR_BSV = EMP.FACT_PREST / 100 + 1;
        trace(" Prs:Factor_BsV " + rt::num_text(PRS.FACTOR_BSV) + " emp:fact_Prest " +
              rt::num_text(EMP.FACT_PREST));
    }
    // Has to come before the absences and the two parts below, which use this length for their
    // start date or as their default days.
    if (PRS.DIASLRPRM < 1) PRS.DIASLRPRM = commercial ? 360 : 365;

    // The absence days of the last year and of the variables' range.
    if (!upper_clip(w.TipAu).empty()) {
        w.FCH_INI_AUSENCIA = commercial ? O_FCHCOMERCIAL(w.FchFnlCns, PRS.DIASLRPRM, "-")
                                        : w.FchFnlCns - PRS.DIASLRPRM;
        // No absence is counted from before the employee's seniority date.
        if (w.FCH_INI_AUSENCIA < EMP.F_ANTIGUEDAD) w.FCH_INI_AUSENCIA = EMP.F_ANTIGUEDAD;
        w.FCH_INI_AU = w.FCH_INI_AUSENCIA;
        // With another labour relation than REL_LEY50 the default range reaches back to the
        // seniority date, which can be earlier than the start of the year's count.
        if (rt::clip(EMP.REL_LABORAL.str()) != rt::clip(VSY.REL_LEY50.str())) {
            w.FCH_INI_AU = EMP.F_ANTIGUEDAD;
        } else if (EMP.FCH_L50 >= w.FchFnlCns) {
            w.FCH_INI_AU = EMP.FCH_L50;
        }
        // A start given by the variable is kept, but the next line still moves it up to the
        // seniority date.
        if (w.Fi_Au.day_number() <= 0) w.Fi_Au = w.FCH_INI_AU;
        if (w.Fi_Au < EMP.F_ANTIGUEDAD) w.Fi_Au = EMP.F_ANTIGUEDAD;
        if (w.Ff_Au.day_number() <= 0) w.Ff_Au = w.FchFnlCns;
        // Both counts use the same absence type and grouping and differ only in their dates.
        // DIAS_AUSENCIA stays 0 unless the code read next is "A" or "T".
        w.DIAS_AUSENCIA_RANGO = O_REVAPE(w.TipAu, w.Fi_Au, w.Ff_Au, w.Agrup_Cpt_AU, PRS.DEBUG);
        w.DIAS_AUSENCIA_ANO =
            O_REVAPE(w.TipAu, w.FCH_INI_AUSENCIA, w.FchFnlCns, w.Agrup_Cpt_AU, PRS.DEBUG);
        trace(" Dias de Ausencia Ultimo Ano " + rt::num_text(w.DIAS_AUSENCIA_ANO));
        const std::string apply = rt::upper(w.APlicaAu);
        if (apply == "A")
            w.DIAS_AUSENCIA = w.DIAS_AUSENCIA_ANO;
        else if (apply == "T")
            w.DIAS_AUSENCIA = w.DIAS_AUSENCIA_RANGO;
    }
    // Picks the days to take off a part: "A" the year's, "T" the range's, and "S", where the
    // caller allows it, those already chosen for the average. Any other code takes off nothing,
    // and without an absence type all three counts are 0.
    const auto absence_days = [&](const std::string& which, bool with_s) -> double {
        const std::string u = rt::upper(which);
        if (u == "A") return w.DIAS_AUSENCIA_ANO;
        if (u == "T") return w.DIAS_AUSENCIA_RANGO;
        if (with_s && u == "S") return w.DIAS_AUSENCIA;
        return 0;
    };

    // The days of the service-bonus part.
    if (!PRS.AGRUP_CPT_BSV.blank()) {
        // A start date replaces the number of days read from the variable.
        if (PRS.FECHAIBSV.day_number() > 0) {
            const rt::Date F = w.FchFnlCns, I = PRS.FECHAIBSV;
            if (upper_clip(PRS.TIPCLD.str()) != "J") {
                // Months of 30 days, without counting the start day: from 1 January to 30 June
                // 2024 is 5 * 30 + 30 - 1 = 179, where the calendar difference of the other branch
                // gives 181.
                PRS.DIASBSV = static_cast<std::int32_t>((rt::year_of(F) - rt::year_of(I)) * 360 +
                                                        (rt::month_of(F) - rt::month_of(I)) * 30 +
                                                        rt::day_of(F) - rt::day_of(I));
            } else {
                PRS.DIASBSV = F.day_number() - I.day_number();
            }
        }
        // The default is set before the absences come off, so they shorten it too. The cast drops
        // a fraction: 2.5 absence days take off 2.
        if (PRS.DIASBSV <= 0) PRS.DIASBSV = PRS.DIASLRPRM;
        PRS.DIASBSV -= static_cast<std::int32_t>(absence_days(w.ApliAUBsv, false));
        trace(" Dias Bsv " + std::to_string(PRS.DIASBSV));
    }

    // The extralegal part.
    if (!PRS.EXT_AGRUP.blank()) {
        const std::string source = upper_clip(PRS.EXT_FTE.str());
        // The periods are worked out to the window's end even when the extralegal part has an end
        // date of its own; any other source skips this call.
        if (source.empty() || source == "L" || source == "N") O_PERIODOS(w.FchFnlCns, PRS.DEBUG);
        if (PRS.EXTF_FIN.day_number() < 1) PRS.EXTF_FIN = w.FchFnlCns;
        if (PRS.EXT_DIAS < 1) PRS.EXT_DIAS = PRS.DIASLRPRM;
        trace(" Dias Ext " + std::to_string(PRS.EXT_DIAS));
        // Unlike the service-bonus part, this one accepts "S".
        PRS.EXT_DIAS -= static_cast<std::int32_t>(absence_days(w.ApliAUExt, true));
        trace(" Dias Ext - Ausencias " + std::to_string(PRS.EXT_DIAS));
    }

    PRS.F_FIN = w.FchFnlCns;
    // These are the days chosen by APlicaAu, not the ones the two parts took off for themselves.
    PRS.DIASAUSE = w.DIAS_AUSENCIA;
    trace(" Ante de O_promsal  Loc:FchFnlCns " + trace_date(w.FchFnlCns) + " Prs:DiaSlrPrm " +
          std::to_string(PRS.DIASLRPRM) + " Prs:SoloPrdNorm " + w.SoloPrdNorm);
    SALARIO_PROMEDIO = O_PROMSAL(PRS);

    // The state goes back only once O_PROMSAL has answered, since it is called with the values set
    // here. PRS is not restored and keeps this average's parameters.
    GLO.TAB_C = kept_concepts;
    GLO.ANO = kept_year;
    GLO.MES = kept_month;
    GLO.PRD = kept_period;
    VSY.restore(kept_legal_values);
}

}  // namespace documents
