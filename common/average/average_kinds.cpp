// The basic salary over the salary-change window (the average replaces it when the salary
// changed shortly before the final date), the average by its kind (extralegal extensions,
// salaries by salary changes, accumulated values) with the transport subsidy, and the
// adjustment of an average to its minimum.
#include <string>

#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

// Used for comparing settings without regard to case.
std::string up_average_kinds(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_average_kinds(double v) {
    return rt::num_text(v);
}

}  // namespace

// Counts back by O_FCHCOMERCIAL when TIPCLD is "C" and by calendar days otherwise. Window limits
// go through here so that they follow the calendar the concept is configured with.
rt::Date Promsal::days_before(rt::Date d, std::int32_t days) const {
    if (up_average_kinds(PRS.TIPCLD.str()) == "C") return O_FCHCOMERCIAL(d, days, "-");
    return d - days;
}

// Sets FCHLIMSLR, the earliest date on which the last salary change still counts as recent.
// BASICO_CHG_SLR may move it again before comparing it with FCHULTSLR.
void Promsal::VERIFICAFLIMSALARIO() {
    if (up_average_kinds(HSL.TPSALARIO.str()) != "F") {
        FCHLIMSLR = days_before(PRS.F_FIN, PRS.DIASCHGSAL);
    } else {
        // A flexible salary.
        const std::string rule =
            up_average_kinds(rt::first_chars(variable(var("Prs:ChgSalFlexible")), 11));
        // Thirty days after the last change is a limit that change cannot reach, so a flexible
        // salary is not averaged unless a rule below, or the semester rule in BASICO_CHG_SLR, sets
        // another limit.
        FCHLIMSLR = FCHULTSLR + 30;
        if (debugging())
            debug(" En VERIFICAFLIMSALARIO PARA FLEXIBLES loc:FchLimSlr " + trace_date(FCHLIMSLR) +
                  " Loc:FchUltSlr " + trace_date(FCHULTSLR));
        if (PRS.DIASCHGSAL <= 0) return;
        const rt::Date january = rt::make_date(1, 1, rt::year_of(PRS.F_FIN));
        // The limit just set is kept on purpose here: the change does not count as recent.
        if (rule.empty() || rule == "N") {
        } else if (rule == "P") {
            FCHLIMSLR = days_before(PRS.F_FIN, PRS.DIASCHGSAL);
        } else if (rule == "S") {
            FCHLIMSLR = january;
        } else if (rule == "Q") {
            FCHLIMSLR = days_before(PRS.F_FIN, PRS.DIASCHGSAL);
            // Each match lowers FCHULTSLR, so the loop ends with the earliest raise among the
            // flexible rows, if that is before the date it started from. The window tests in
            // BASICO_CHG_SLR then use that date.
            for (const HslRow& row : flexible_rows) {
                if (row.F_AUMENTO <= FCHULTSLR) FCHULTSLR = row.F_AUMENTO;
            }
            if (debugging())
                debug(" PARA FLEXIBLES loc:FchLimSlr " + trace_date(FCHLIMSLR) + " RECORDS(QHSL) " +
                      num_average_kinds(static_cast<double>(flexible_rows.size())) +
                      " rECOMPONER Loc:FchUltSlr " + trace_date(FCHULTSLR));
        } else if (rule == up_average_kinds(HSLCOD_MOTIVO.str())) {
            // A rule may also be the reason code of the salary itself. The letters N, P, S and Q
            // are tested first, so a reason code equal to one of them is handled as that rule.
            FCHLIMSLR = january;
        } else if (flexible_flag > 0) {
            FCHLIMSLR = days_before(PRS.F_FIN, PRS.DIASCHGSAL);
        }
    }
    if (debugging())
        debug(" En FIN VERIFICAFLIMSALARIO loc:FchLimSlr " + trace_date(FCHLIMSLR) +
              " Prs:DiasChgSal " + num_average_kinds(PRS.DIASCHGSAL) + " Prs:F_fin " +
              trace_date(PRS.F_FIN) + " Loc:FchUltSlr " + trace_date(FCHULTSLR) +
              " nrodesalFlexibles# " + num_average_kinds(flexible_flag) + " HSL:TPSALARIO " +
              HSL.TPSALARIO.str());
}

// Decides whether the salary changed inside the window and, if so, replaces SAL_PRO_LIQ with an
// average. Each early return leaves the pay as it was and HSL_LEIDO at 0; the flag becomes 1 once
// the tests have passed.
void Promsal::BASICO_CHG_SLR() {
    HSL_LEIDO = 0;  // the salary-change flag the other base reads
    if (debugging())
        debug(" INICIO BASICO Prs:DiasChgSal " + num_average_kinds(PRS.DIASCHGSAL) +
              " Prs:AjustMinBas " + AJUSTMINBAS);
    if (PRS.DIASCHGSAL <= 0) return;
    VERIFICAFLIMSALARIO();
    if (debugging()) debug(" INICIO BASICO Loc:Sal_Pro_Liq " + num_average_kinds(SAL_PRO_LIQ));
    FFinChgSlr = PRS.F_FIN;
    // The shorter of the two periods wins. With 90 days for changes and 30 for the average, the
    // window starts 30 days back and the next line brings the limit up to it; otherwise both dates
    // are the same.
    FIniChgSlr = PRS.DIASCHGSAL > PRS.DIASLRPRM ? days_before(PRS.F_FIN, PRS.DIASLRPRM) : FCHLIMSLR;
    if (FIniChgSlr > FCHLIMSLR) FCHLIMSLR = FIniChgSlr;
    std::string antiguedad =
        up_average_kinds(rt::first_chars(variable(var("Prs:VerAntgTpChgSlr")), 5));
    std::string final_ =
        up_average_kinds(rt::first_chars(variable(var("Prs:VerFinalTpChgSlr")), 5));
    const std::string regla = up_average_kinds(rt::first_chars(variable(var("Prs:TpChgSlr")), 5));
    // An unset control works as "S", the strict form. A value that is neither "S" nor "F" turns
    // the seniority test off.
    if (antiguedad.empty()) antiguedad = "S";
    if (final_.empty()) final_ = "S";
    if (debugging())
        debug(" DESPUES DE VERIFICAFLIMSALARIO loc:FchLimSlr " + trace_date(FCHLIMSLR));
    // Both rules count the limit back from the semester's end instead of the final date. If the
    // semester ends on 30 June and the final date is 15 June, "S" closes the window on the 15th
    // and "H" on the 30th. Without a semester date the earlier limit stands.
    if (regla == "S" || regla == "H") {
        const rt::Date fin_semestre =
            rt::Date::from_day_number(static_cast<std::int32_t>(number(var("Prs:FFinSem"))));
        if (fin_semestre > rt::Date{}) {
            FCHLIMSLR = days_before(fin_semestre, PRS.DIASCHGSAL);
            FFinChgSlr = fin_semestre;
            if (regla == "S" && FFinChgSlr >= PRS.F_FIN) FFinChgSlr = PRS.F_FIN;
        }
        if (debugging()) debug(" Por fin Semestre loc:FchLimSlr " + trace_date(FCHLIMSLR));
    } else if (regla == "A") {
        FchAnoFiscal = rt::make_date(1, 1, rt::year_of(PRS.F_FIN));
        // The limit may not go back beyond 1 January of the final date's year.
        if (FchAnoFiscal > FCHLIMSLR) FCHLIMSLR = FchAnoFiscal;
        if (FFinChgSlr >= PRS.F_FIN) FFinChgSlr = PRS.F_FIN;
        if (debugging()) debug(" Por AÑO FISCAL FchAnoFiscal$ " + trace_date(FchAnoFiscal));
        if (FCHULTSLR == FCHLIMSLR) return;
    }
    // Seniority.
    if (debugging()) debug(" Ver si Controla Antiguedad - Prs:VerAntgTpChgSlr " + antiguedad);
    // Under "S", a seniority date inside the window is enough to skip the average. Under "F" it
    // must also be the date of the last salary change, so a later raise is still averaged.
    if (antiguedad == "S" && EMP.F_ANTIGUEDAD >= FCHLIMSLR) return;
    if (antiguedad == "F" && EMP.F_ANTIGUEDAD >= FCHLIMSLR && EMP.F_ANTIGUEDAD == FCHULTSLR) return;
    // A window that starts and ends on the same day has nothing to average.
    if (final_ == "S" && FFinChgSlr == FCHLIMSLR) return;
    report(" DIAS CAMBIOS DE SALARIO : " + num_average_kinds(PRS.DIASCHGSAL) +
           " FECHA DEL ULTIMO SALARIO : " + trace_date(FCHULTSLR) +
           " FECHA LIMITE : " + trace_date(FCHLIMSLR));
    if (debugging())
        debug(" --DIAS CAMBIOS DE SALARIO : " + num_average_kinds(PRS.DIASCHGSAL) +
              " Prs:DiaSlrPrm " + num_average_kinds(PRS.DIASLRPRM) + " LOC:FFinChgSlr " +
              trace_date(FFinChgSlr) + " LOC:FIniChgSlr : " + trace_date(FIniChgSlr));
    // A change on the first day of the shortened window leaves one salary over the whole of it.
    if (PRS.DIASCHGSAL > PRS.DIASLRPRM && FIniChgSlr == FCHULTSLR) return;
    // The salary did not change inside the window.
    if (FCHULTSLR < FCHLIMSLR || FCHULTSLR > FFinChgSlr) return;
    HSL_LEIDO = 1;
    // These adjustments are written into PRS because HACER_PROMEDIO and the steps it calls take
    // their settings from there. They stay in PRS after the average is done.
    if (up_average_kinds(PRS.EXT_APLIC.str()) == "B" &&
        up_average_kinds(PRS.TIPO_PROM.str()) == "P")
        PRS.EXT_APLIC = "P";
    if (!PRS.AGRUP_CPT_BSV.blank() && up_average_kinds(RESPDIASBSV.str()) != "S")
        PRS.DIASBSV = PRS.DIASLRPRM;
    const std::string chg_ext =
        up_average_kinds(rt::first_chars(variable(var("Prs:ChgExtAGR")), 5));
    std::string otra;
    // The grouping is replaced even when the variable is empty. A blank EXT_AGRUP then makes
    // HACER_PROMEDIO stop early for the kinds "E" and "H".
    if (chg_ext == "S") {
        otra = rt::clip(rt::first_chars(variable(var("Prs:Ext_AgrupOtra")), 21));
        PRS.EXT_AGRUP = std::string(rt::first_chars(otra, 4));
    }
    if (debugging())
        debug("Basico con Cambio de Salario en dias(Prs:DiasChgSal) " +
              num_average_kinds(PRS.DIASCHGSAL) + " Prs:Tipo_Prom " + PRS.TIPO_PROM.str() +
              " Prs:DiaSlrPrm " + num_average_kinds(PRS.DIASLRPRM) + " Prs:Tipo_Sal " +
              PRS.TIPO_SAL.str() + " Prs:DiasBsV " + num_average_kinds(PRS.DIASBSV) +
              " Prs:ChgExtAGR " + chg_ext + " Prs:Ext_AgrupOtra " + otra);
    HACER_PROMEDIO();
    if (debugging()) debug(" FIN BASICO Loc:Sal_Pro_Liq " + num_average_kinds(SAL_PRO_LIQ));
    // SAL_BAS_MES follows the average for this salary type; for others it keeps its value.
    if (up_average_kinds(PRS.TIPO_SAL.str()) == "C") {
        SAL_BAS_MES = SAL_PRO_LIQ;
        if (debugging()) debug("Basico " + num_average_kinds(SAL_BAS_MES));
    }
}

// Leaves in SAL_BAS_MES the basic salary for the minimum: SalBasMes, or the average of the salary
// changes when the last one is on or after the limit and seniority began before it. That average
// goes through SAL_PRO_LIQ, so a caller that needs its own value there must save it, as
// AJUSTE_MINIMO does.
void Promsal::FECHA_LIMITE_SLR() {
    SAL_BAS_MES = SalBasMes;
    // Overwrites the limit and window end that BASICO_CHG_SLR may have set, going back to the
    // plain count from the final date.
    FCHLIMSLR = days_before(PRS.F_FIN, PRS.DIASCHGSAL);
    FFinChgSlr = PRS.F_FIN;
    if (debugging())
        debug(" loc:FchLimSlr " + trace_date(FCHLIMSLR) + " Prs:DiasChgSal " +
              num_average_kinds(PRS.DIASCHGSAL) + " Prs:F_fin " + trace_date(PRS.F_FIN) +
              " Loc:FchUltSlr " + trace_date(FCHULTSLR) + " emp:f_antiguedad " +
              trace_date(EMP.F_ANTIGUEDAD));
    if (EMP.F_ANTIGUEDAD >= FCHLIMSLR) return;
    const std::string line = " Dias Cambios de Salario " + num_average_kinds(PRS.DIASCHGSAL) +
                             " Fecha del ultimo Salario " + trace_date(FCHULTSLR) +
                             " Fecha Limite " + trace_date(FCHLIMSLR);
    if (DEBUGRPT != 0 || PRS.DEBUG != 0) trace_line(line);
    if (FCHULTSLR < FCHLIMSLR) return;
    report(" PROMEDIO POR SALARIOS ");
    SOLO_CAMBIOS = 1;
    PROMHSLCHG();
    SAL_BAS_MES = SAL_PRO_LIQ;
    if (debugging()) debug("Basico " + num_average_kinds(SAL_BAS_MES));
}

// Computes SAL_PRO_LIQ from zero by the kind in TIPO_PROM: "E" for extralegal extensions, "H" for
// salary changes, anything else for accumulated values. Paths that reach the end also get the
// subsidy, the vacation proration and the minimum.
void Promsal::HACER_PROMEDIO() {
    AJUSMIN = rt::clip(rt::first_chars(variable(var("AjusMin")), 1));
    const std::string prorratea =
        up_average_kinds(rt::first_chars(variable(var("Prs:ProrrateaVac")), 5));
    SAL_PRO_LIQ = 0;
    // The two flags record what this average already contains, so that the subsidy and the
    // extralegal payments are not added twice. They have to be cleared together with the result.
    subsidio_en_promedio = false;
    extralegales_en_promedio = false;
    if (debugging())
        debug(" HACER PROMEDIO, Tipo_Prom " + PRS.TIPO_PROM.str() + " AjusMin " + AJUSMIN +
              " Prs:ProrrateaVac " + prorratea);
    const std::string kind = up_average_kinds(PRS.TIPO_PROM.str());
    const bool applied_to_average = up_average_kinds(PRS.EXT_APLIC.str()) == "P";
    auto subsidy_only = [&](const char* which) {
        if (debugging())
            debug(std::string("Inicio Suma Subsidio POR ") + which + " Transporte al Promedio " +
                  num_average_kinds(SAL_PRO_LIQ) + " VlrSub (Prs:VlrSub)  " +
                  num_average_kinds(PRS.VLRSUB) + " Prs:PrommasSub " + PROMMASSUB);
        PROM_MAS_SUB();
    };
    if (kind == "E") {
        report(" PROMEDIO POR EXTRALEGALES - AGRUPACION DE CONCEPTOS " + PRS.EXT_AGRUP.str() +
               " TIPO APLICACION EXTRALEGALES " + PRS.EXT_APLIC.str());
        // Without a grouping the average stays at zero, with no subsidy or minimum.
        if (PRS.EXT_AGRUP.blank()) return;
        PROMEDIO = "PROMEDIO EXTENSIONES";
        // When the extensions do not apply to the average, the subsidy alone is considered, and
        // the proration and the minimum below are skipped.
        if (!applied_to_average) {
            subsidy_only("E");
            return;
        }
        EXTRALEGALES();
    } else if (kind == "H") {
        report(" PROMEDIO POR SALARIOS ");
        if (debugging()) debug(" ANTES DE CAMBIO SALARIO Ext_Agrup " + PRS.EXT_AGRUP.str());
        // The salaries are averaged over the window that ends on the final date; only the
        // basic step sets that end, and an average asked for directly would otherwise
        // count its days from no date at all.
        if (!FFinChgSlr) FFinChgSlr = PRS.F_FIN;
        PROMHSLCHG();
        if (debugging())
            debug(" DESPUES DE CAMBIO SALARIO Ext_Agrup " + PRS.EXT_AGRUP.str() +
                  " Prs:Ext_APliC " + PRS.EXT_APLIC.str());
        // Without a grouping the average ends as PROMHSLCHG left it; the closing steps below do
        // not run.
        if (PRS.EXT_AGRUP.blank()) return;
        if (!applied_to_average) {
            subsidy_only("H");
            return;
        }
        // PROMHSLCHG may have included them already, which the flag cleared above tells.
        if (!extralegales_en_promedio) EXTRALEGALES();
    } else {
        PROMEDIO = "PROMEDIO ACUMULADOS";
        report(" PROMEDIO POR ACUMULADOS ");
        SALARIO_VARIABLE_ACU();
    }
    if (debugging())
        debug("Inicio Suma Subsidio Transporte al Promedio " + num_average_kinds(SAL_PRO_LIQ) +
              " VlrSub (Prs:VlrSub)  " + num_average_kinds(PRS.VLRSUB) + " Prs:PrommasSub " +
              PROMMASSUB);
    // The minimum comes last so that it is compared with the average complete with subsidy and
    // proration.
    PROM_MAS_SUB();
    if (prorratea == "S") PRORRATEA_VAC();
    AJUSTE_MINIMO();
}

// Adds the transport subsidy at most once per average. PRS.VLRSUB is read after TOPESUBISIO, which
// needs Valsubtope set first. When the subsidy is not positive the flag stays false, so a later
// call may still add it.
void Promsal::PROM_MAS_SUB() {
    if (up_average_kinds(PROMMASSUB) != "S") return;
    if (subsidio_en_promedio) {
        if (debugging())
            debug(" Subsidio Transporte ya sumado al promedio " + num_average_kinds(SAL_PRO_LIQ));
        return;
    }
    Valsubtope = SAL_PRO_LIQ;
    TOPESUBISIO();
    if (PRS.VLRSUB > 0) {
        SAL_PRO_LIQ += PRS.VLRSUB;
        subsidio_en_promedio = true;
        if (debugging()) debug("Promedio + Subsidio Transporte " + num_average_kinds(SAL_PRO_LIQ));
    }
}

void Promsal::AJUSTE_MINIMO() {
    AJUSMIN = rt::clip(rt::first_chars(variable(var("AjusMin")), 1));
    const std::string ajust_min =
        up_average_kinds(rt::first_chars(variable(var("Prs:AjustMin")), 5));
    // AjusMin takes precedence, and the first letter of Prs:AjustMin stands in when it is empty.
    // Unless the outcome is "S", the average is left alone.
    if (AJUSMIN.empty()) AJUSMIN = ajust_min.substr(0, 1);
    if (debugging())
        debug(" --INICIA AJUSTE AL MINIMO AjusMin " + AJUSMIN + " Prs:AjustMin " + ajust_min);
    if (rt::upper(AJUSMIN) != "S") return;
    const std::string kind = up_average_kinds(rt::first_chars(variable(var("Prs:TipMin")), 6));
    if (debugging()) debug(" ajuste ak minimo po Prs:TipMin " + kind);
    if (kind == "VAR") {
        MINIMO = number(var("Prs:vlrMinimo"));
        if (debugging())
            debug(" Prs:TipMin " + kind + " Prs:vlrMinimo " + num_average_kinds(MINIMO));
    } else if (kind == "VARAX") {
        const double minimo = number(var("Prs:vlrMinimo"));
        const double subsidio = number(var("Prs:vlrMinimoSub"));
        // The factor reduces the minimum but not the subsidy: 1000 * 0.5 + 100 = 600.
        MINIMO = minimo * FCTJOR + subsidio;
        if (debugging())
            debug(" Prs:TipMin " + kind + " Prs:vlrMinimo " + num_average_kinds(minimo) +
                  " subsidio " + num_average_kinds(subsidio) + " Factor " +
                  num_average_kinds(FCTJOR));
    } else if (kind == "BAUX") {
        // The basic salary it looks for may be an average of the salary changes, and that
        // average adjusts itself to the minimum under "Prs:AjustMinBas": that adjustment
        // would look for the basic salary again, without end. While the basic salary is
        // being looked for, the adjustment inside it does not run.
        if (buscando_basico) return;
        // The average is set aside because looking for the basic salary can overwrite SAL_PRO_LIQ;
        // it is put back before the comparison.
        const double kept = SAL_PRO_LIQ;
        SAL_PRO_LIQ = 0;
        if (debugging())
            debug(" PROMEDIO ANTES DE BUSCAR CAMBIOS DE SALARIO  " + num_average_kinds(kept));
        buscando_basico = true;
        FECHA_LIMITE_SLR();
        buscando_basico = false;
        // The salary found replaces SalBasMes for later readers too, not just for this comparison.
        SalBasMes = SAL_BAS_MES;
        SAL_PRO_LIQ = kept;
        if (debugging())
            debug(" PROMEDIO DESPUES BUSCAR CAMBIOS DE SALARIO " + num_average_kinds(SAL_PRO_LIQ) +
                  " BASICO " + num_average_kinds(SalBasMes));
        // The subsidy is worked out here on the basic salary, not on the average, before it
        // becomes part of the minimum.
        Valsubtope = SalBasMes;
        TOPESUBISIO();
        MINIMO = SalBasMes + PRS.VLRSUB;
        if (debugging())
            debug(" MINIMO " + num_average_kinds(MINIMO) + " BASICO " +
                  num_average_kinds(SalBasMes) + " SUBSIDIO " + num_average_kinds(PRS.VLRSUB));
    } else if (kind == "BAS") {
        MINIMO = SalBasMes;
    } else if (!SALARIO_MINIMO()) {
        // A year without a legal minimum has nothing to raise the average to.
        return;
    }
    report(" CONTROL DEL SALARIO MINIMO, SALARIO PROMEDIO " + num_average_kinds(SAL_PRO_LIQ) +
           " MINIMO " + num_average_kinds(MINIMO));
    // An average equal to the minimum counts as below it.
    if (MINIMO >= SAL_PRO_LIQ) {
        SAL_PRO_LIQ = MINIMO;
        // The minimum takes the place of the whole average, so a subsidy added earlier is gone and
        // the flag must say so. With TipMin "BAS", an average of 900 against a minimum of 1000
        // becomes 1000.
        subsidio_en_promedio = false;
        if (debugging())
            debug(" Ajusta Loc:Sal_Pro_Liq " + num_average_kinds(SAL_PRO_LIQ) + " al LOC:MINIMO " +
                  num_average_kinds(MINIMO));
        // Tests Prs:AjustMin itself: when the adjustment was asked for through AjusMin alone, the
        // result stays at the minimum.
        if (ajust_min == "S") PROM_MAS_SUB();
    }
    if (debugging())
        debug("FINAL AJUSTE MINIMO Loc:Sal_Pro_Liq " + num_average_kinds(SAL_PRO_LIQ) +
              " LOC:MINIMO " + num_average_kinds(MINIMO) + " Prs:TipMin " + kind);
}

}  // namespace salary_average
