// What goes on top of the average, or cuts it, once its salary part is known: the basic
// salary projected concept by concept up to each concept's own date, the transport subsidy
// of the year (lost by a salary above its cap in minimum wages), the cap of the average in
// minimum wages, and the extralegal payments applied to the basic salary.
#include <string>

#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/params.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

std::string up_projection_caps(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_projection_caps(double v) {
    return rt::num_text(v);
}
// Reads a variable of the concept passed in, whereas number() is tied to the concept being
// computed in TBC. Proyecta_CPT needs this because each member of the grouping carries its own
// days, divisor and end date.
double concept_number(std::string_view concept_code, std::string_view key) {
    return rt::to_number(rt::clip(VARCPTGEN(concept_code, "No", "No", key)));
}

}  // namespace

// Each concept of the grouping adds the daily basic pay, times the days from seniority to its own
// end date, times its days over its divisor. With SLRBSCPRD 1,500,000 and DIAS_P 30 a day is worth
// 50,000; 180 days at 15/360 make 7.5 days, so the concept adds 375,000.
void Promsal::Proyecta_CPT() {
    if (rt::clip(PRS.AGRUP_CPT_PRY.str()).empty()) return;
    BasePry = 0;
    const std::string statement =
        "SELECT CAD.AGRUPACION,CAD.CONCEPTO FROM CAD  WHERE  CAD.AGRUPACION = " +
        FNSQLFMT(PRS.AGRUP_CPT_PRY) + " AND " + " CAD.CONCEPTO > " + FNSQLFMT(" ") +
        " ORDER BY CAD.CONCEPTO";
    // A reader of its own: CAD's buffer belongs to the grouping sums of the caller.
    CadTable members;
    rt::OpenedHere open(members);
    if (!members.send_sql(statement)) {
        rechazada(" ERROR CAD " + std::to_string(rt::error_code()) + " " + rt::driver_message() +
                      " " + statement,
                  "la proyección");
        // BasePry is already 0 here, but SAL_PRO_LIQ keeps the average built so far.
        return;
    }
    const bool commercial = rt::clip(PRS.TIPCLD.str()) == "C";
    while (members.next()) {
        if (members.CONCEPTO.clip().empty()) continue;
        if (!members.get(members.CADLLAVE)) continue;
        const std::string code = members.CONCEPTO.clip();
        const double dias_pry = concept_number(code, "Pry:DiasPry");
        const double divisor = concept_number(code, "Pry:diaspryDiv");
        const rt::Date fin_sem = rt::Date::from_day_number(
            static_cast<std::int32_t>(concept_number(code, "Pry:FinSem")));
        // An end date before the seniority date would give a window with no days. The divisor is
        // tested here because the division by it below does not go through divide().
        if (fin_sem < EMP.F_ANTIGUEDAD || divisor <= 0) continue;
        // The window is held in members, not locals, so after the loop F_FIN_w, f_ini and Diastrab
        // describe the last concept projected.
        F_FIN_w = fin_sem;
        f_ini = EMP.F_ANTIGUEDAD;
        // Both ends count, hence the + 1: by real calendar, a concept ending on the seniority date
        // itself has 1 day.
        Diastrab =
            commercial ? commercial_days_between(F_FIN_w, f_ini, false) + 1 : F_FIN_w - f_ini + 1;
        const double base_cpt =
            divide(SLRBSCPRD, TNM.DIAS_P, "dias del periodo") * Diastrab * dias_pry / divisor;
        BasePry += base_cpt;
        if (debugging())
            debug(" Proyecta_CPT concepto " + code + " Pry:FinSem " + trace_date(fin_sem) +
                  " Diastrab$ " + num_projection_caps(Diastrab) + " Pry:DiasPry " +
                  num_projection_caps(dias_pry) + " Pry:diaspryDiv " +
                  num_projection_caps(divisor) + " base " + num_projection_caps(base_cpt));
    }
    // The sum joins the average once, after the loop; BasePry keeps the total of all the concepts
    // projected.
    SAL_PRO_LIQ += BasePry;
    if (debugging())
        debug("Salario Promedio + Proyeccion por Concepto " + num_projection_caps(SAL_PRO_LIQ) +
              " BasePry$ " + num_projection_caps(BasePry) + " VlrAcu$ " +
              num_projection_caps(VlrAcu));
}

// Sets PRS.VLRSUB to the subsidy of the year, or to 0 when the salary in Valsubtope is over the
// cap. The caller must fill Valsubtope first: ComparaSubtope puts the average there, Proyecta_DIAS
// the projected monthly salary. The switch is VLRSUB_RECIBIDO, the value at entry, because
// PRS.VLRSUB is overwritten here and a second run in the same call would otherwise see its own
// result.
void Promsal::TOPESUBISIO() {
    if (VLRSUB_RECIBIDO <= 0) {
        if (debugging())
            debug(" No Indico Valor del subsidio transporte en la politica o se controlo ");
        return;
    }
    // The subsidy belongs to the year in which the period ends, not to the year of the run.
    const std::string year = std::to_string(rt::year_of(PRS.F_FIN));
    subsidio_transp = rt::to_number(LEERESSO_P(year, "SUBTRANSP"));
    if (subsidio_transp <= 0) {
        trace_line(
            "Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO YEAR(PRS:F_FIN) " +
            year);
        return;
    }
    // The factor is a percentage: 50 pays half the subsidy. Zero or a negative number means the
    // whole subsidy, not none.
    double factor = number(var("Prs:FactorSUB")) / 100;
    if (factor <= 0) factor = 1;
    PRS.VLRSUB = subsidio_transp * factor;
    const std::string ap_jorn = up_projection_caps(variable(var("Prs:ApJornTopSub")));
    MNJAGRUPEMP = variable(var("MnjAgrupEmp"));
    AGRUPEMP = variable(var("AgrupEmp"));
    Valsubtope = rt::round_to(Valsubtope, 1);
    report("     TOPE SUBSIDIO  : " + num_projection_caps(PRS.VLRSUB) +
           " SALARIO : " + num_projection_caps(Valsubtope) +
           " VALOR DEL SUBSIDIO : " + num_projection_caps(subsidio_transp));
    if (up_projection_caps(MNJAGRUPEMP.str()) == "S" && up_projection_caps(AGRUPEMP.str()) != "S") {
        if (debugging()) debug(" No suma Subsidio por Agrupacion ");
        return;
    }
    // The cap comes from one of two places. With "I" it is the concept's own variable, in
    // hundredths, so 200 is 2 minimum wages; otherwise it is the system variable that
    // PRS.VAR_TOPSUB points to. When neither gives a positive cap, the subsidy set above stands
    // uncapped.
    if (up_projection_caps(variable(var("Prs:Tp_salMin"))) == "I") {
        N_salarios_Min = number(var("Prs:N_salarios_Min")) / 100;
        if (N_salarios_Min <= 0) return;
    } else {
        if (PRS.VAR_TOPSUB == 0) return;
        N_salarios_Min = LEERVRBSYS(PRS.VAR_TOPSUB);
    }
    VlrTop = N_salarios_Min * VSY.SAL_MIN_LEGA;
    if (VlrTop <= 0) return;
    // A part-time salary is compared with a cap reduced in the same proportion: 2 minimum wages of
    // 1,000,000, at FCTJOR 0.5 and hslfactor 1, give a cap of 1,000,000 instead of 2,000,000.
    if (ap_jorn == "S") VlrTop = VlrTop * FCTJOR * hslfactor;
    // Only a salary above the cap loses the subsidy; one equal to it keeps it.
    if (VlrTop < Valsubtope) PRS.VLRSUB = 0;
    if (debugging())
        debug(" TOPESUBISIO Valsubtope$ " + num_projection_caps(Valsubtope) + " VlrTop$ " +
              num_projection_caps(VlrTop) + " N_salarios_Min$ " +
              num_projection_caps(N_salarios_Min) + " Prs:VlrSub " +
              num_projection_caps(PRS.VLRSUB));
    report(" VALOR DEL SUBSIDIO DESPUES DEL TOPE " + num_projection_caps(PRS.VLRSUB));
}

void Promsal::ComparaSubtope() {
    // Taken before the subsidy is added, so the subsidy does not count against its own cap.
    Valsubtope = SAL_PRO_LIQ;
    TOPESUBISIO();
    if (PRS.VLRSUB > 0) {
        SAL_PRO_LIQ += PRS.VLRSUB;
        subsidio_en_promedio = true;
    }
    if (debugging())
        debug(
            " FIN ComparaSubtope Salario Basico(Loc:Sal_Pro_Liq) + Subsidio "
            "Transporte(Prs:VlrSub) " +
            num_projection_caps(SAL_PRO_LIQ) + " Loc:subsidio_transp " +
            num_projection_caps(subsidio_transp) + " YEAR(PRS:F_FIN) " +
            std::to_string(rt::year_of(PRS.F_FIN)));
}

// Leaves the cap in TOPESAL as a multiple of the legal minimum wage: "10" with a wage of 1,000,000
// gives 10,000,000. It cuts nothing itself; COMBINAR and TOPE_MAX apply the cap, and both read 0
// as no cap.
void Promsal::TOPE_() {
    TOPESAL = 0;
    const std::string topsal = rt::clip(rt::first_chars(variable(var("Prs:TopSal")), 3));
    if (debugging()) debug("   INICIA TOPE_ Prs:TopSal " + topsal);
    if (topsal.empty()) return;
    TOPESAL = VSY.SAL_MIN_LEGA * rt::to_number(topsal);
    if (debugging()) debug("   LOC:TOPESAL " + num_projection_caps(TOPESAL));
}

void Promsal::TOPE_MAX() {
    const std::string mnj = rt::clip(variable(var("Prs:MnjTopSal")));
    if (debugging()) debug("   INICIA TOPE_MAX Prs:MnjTopSal " + mnj);
    if (mnj != "S") return;
    // Recomputes TOPESAL, which is harmless to the "T" and "X" kinds because EXCESO calls this
    // after COMBINAR has used their cap.
    TOPE_();
    if (TOPESAL > 0 && TOPESAL < SAL_PRO_LIQ) SAL_PRO_LIQ = 0;
    if (debugging())
        debug("   FIN TOPE_MAX Prs:MnjTopSal " + mnj + " Loc:Sal_Pro_Liq " +
              num_projection_caps(SAL_PRO_LIQ));
}

// Covers the basic salary only. For the "C" and "V" kinds TIPO_DE_SALARIO calls EXTRALEGALES
// itself, when EXT_APLIC names the same letter.
void Promsal::DIAS_EXTRALEGALES() {
    if (!rt::clip(PRS.EXT_AGRUP.str()).empty() && rt::clip(PRS.EXT_APLIC.str()) == "B")
        EXTRALEGALES();
}

}  // namespace salary_average
