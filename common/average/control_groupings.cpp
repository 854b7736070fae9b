// The control value of the variable salary: what the employee earned, between a limit date
// and the end of the control window, in each control grouping that shows a positive value
// over the wider window.
#include <string>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/texts.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace salary_average {

namespace {
// Replaces the main grouping's sum with the total of several control groupings. AGRUPACIONES_CTL
// has O_BUSCAGR expand the configured text into the shared queue GLO.QTX, then tests each entry
// over fctl_ini to Fctl_FIN and adds its value over fctl_Lini to Fctl_FIN into w_Vlr. It relies on
// CONTROL_DIAS_BSV for the control dates and on a w_Vlr already at zero. What it leaves in
// agrupaciones_ctl tells sumabasAgr whether to use that total.
std::string up_control_groupings(std::string_view s) {
    return rt::upper(rt::clip(s));
}
template <class T>
std::string num_control_groupings(T v) {
    return rt::num_text(v);
}
}  // namespace

void Promsal::AGRUPACIONES_CTL() {
    agrupaciones_ctl = rt::fit_at_most(variable(var("Prs:AgrupacionesCtl")), 41);
    if (rt::clip(agrupaciones_ctl).empty()) return;
    // The queue is shared, so entries of an earlier user must go before it is filled and counted.
    GLO.QTX.free();
    GLO.QTX.buffer = QtxEntry{};
    FUNCION = "(" + rt::clip(agrupaciones_ctl) + ")";
    report(" FUNCION DE AGRUPACIONES " + FUNCION.clip());
    ARGUMENTO = O_BUSCAGR(FUNCION.clip(), 99);
    if (GLO.QTX.records() == 0) {
        // Blanking the text makes sumabasAgr sum its own grouping; left filled, it would take the
        // 0 in w_Vlr as the result.
        agrupaciones_ctl = "";
        return;
    }
    auto days = static_cast<std::int32_t>(rt::truncate(number(var("Prs:DiasLimiteCtl"))));
    // The limit falls back to the control window's length after truncation, so 0.9 days counts as
    // missing.
    if (days < 1) days = dias_bsv_ctl;
    const bool commercial = up_control_groupings(PRS.TIPCLD.str()) == "C";
    fctl_Lini = commercial ? O_FCHCOMERCIAL(Fctl_FIN, days, "-") : Fctl_FIN - days;
    if (fctl_ini <= rt::Date{}) fctl_ini = fctl_Lini;
    if (debugging())
        debug("fctl_Lini$ " + trace_date(fctl_Lini) + " Fctl_FIN$ " + trace_date(Fctl_FIN) +
              " Prs:TipCld " + PRS.TIPCLD.clip() + " Prs:DiasLimiteCtl " +
              num_control_groupings(days) + " emp:f_antiguedad " + trace_date(EMP.F_ANTIGUEDAD) +
              " fctl_ini$ " + trace_date(fctl_ini));
    // Only the limit window is held to the seniority date; the test window keeps its earlier
    // start.
    if (fctl_Lini < EMP.F_ANTIGUEDAD) fctl_Lini = EMP.F_ANTIGUEDAD;
    const long total = GLO.QTX.records();
    if (debugging())
        debug("Fecha Limite fctl_Lini$ " + trace_date(fctl_Lini) + " Fecha Final Ctl Fctl_FIN$ " +
              trace_date(Fctl_FIN) + " Prs:TipCld " + PRS.TIPCLD.clip() + " Prs:DiasLimiteCtl " +
              num_control_groupings(days) + " Prs:AgrupacionesCtl " + rt::clip(agrupaciones_ctl) +
              " Total Agrupaciones" + num_control_groupings(total));
    report(" FECHA LIMITE: " + trace_date(fctl_Lini) + " FECHA FINAL: " + trace_date(Fctl_FIN) +
           " TIPO CALENDARIO: " + PRS.TIPCLD.clip() + " DIAS LIMITE: " +
           num_control_groupings(days) + " AGRUPACIONES CONTROL: " + rt::clip(agrupaciones_ctl) +
           " TOTAL AGRUPACIONES: " + num_control_groupings(total));
    // A grouping counts when it shows a positive value over the wider window; what it
    // brings is its value over the limit window.
    for (long i = 1; i <= total; ++i) {
        if (!GLO.QTX.get(i)) break;
        const std::string grouping = GLO.QTX.buffer.TEXTO.clip();
        if (grouping.empty()) continue;
        w_VlrCtl = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                            fctl_ini, Fctl_FIN, 0);
        // A grouping with 500 in the test window and 200 in the limit window adds 200; one with 0
        // in the first adds nothing. If none passes, w_Vlr stays 0 while agrupaciones_ctl stays
        // filled, so the main grouping is not summed instead.
        if (!(w_VlrCtl > 0)) continue;
        w_VlrCtl = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                            fctl_Lini, Fctl_FIN, 0);
        // The second value is added whatever its sign, as only the first was tested.
        w_Vlr += w_VlrCtl;
        if (debugging())
            debug("Fecha Limite " + trace_date(fctl_Lini) + " Fecha Final Ctl " +
                  trace_date(Fctl_FIN) + " Prs:TipCld " + PRS.TIPCLD.clip() +
                  " Prs:DiasLimiteCtl " + num_control_groupings(days) + " w_VlrCtl$ " +
                  num_control_groupings(w_VlrCtl) + " Total " + num_control_groupings(w_Vlr) +
                  " Agrupacion " + grouping);
        report(" VALOR BASE AGRUPACION " + num_control_groupings(w_VlrCtl) + " VALOR TOTAL " +
               num_control_groupings(w_Vlr) + " DEL " + trace_date(fctl_Lini) + " AL " +
               trace_date(Fctl_FIN) + " AGRUPACION DE CONCEPTO " + grouping);
    }
    CONTROL = w_Vlr;
    GLO.QTX.free();
}

}  // namespace salary_average
