// The engine's check against the self-assessment: what the previous month deducted for the
// solidarity fund beyond what its self-assessment declared is refunded; and the days a
// vacation over the end of February adds under a 30-day calendar.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/declared_contributions.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/nom.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

std::string up_lq67s_checks(std::string_view text) {
    return rt::upper(rt::clip(text));
}

}  // namespace

// Compares two totals for the previous month and books the difference under the refund concept.
// The movement is written from the shared entry and GLO.W_VLR_LIQ, so these are borrowed for the
// call and put back afterwards.
void Lq67s::VERIFIQUEAMA() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    if (debugging())
        debug(" --Inicia VERIFIQUEAMA TBC:Concepto " + entry.CONCEPTO.clip() + " LOC:CONCEPTOO " +
              LOC.CONCEPTOO.clip() + " GLO:w_Vac " + rt::num_text(GLO.W_VAC) + " IndFondo " +
              TBC.INDFONDO.clip());
    // O_IBCAMA hands its answer back through this field. Clearing it first means that, if nothing
    // is filled in, the declared amount is 0 and the whole deduction counts as excess.
    GLO.AMAFONDO_SOLI = 0;
    if (up_lq67s_checks(TBC.INDFONDO.str()) != "S") return;
    read_param(TBC.NCONPERFND, "NConPerFnd");
    if (!O_CONPER(TBC.NCONPERFND)) return;
    read_param(TBC.CPTREINTEGRO, "CptReintegro");
    // A refund needs both a concept to book it under and a group of concepts to add up as
    // deducted; without either one nothing is done.
    if (TBC.CPTREINTEGRO.blank()) return;
    TBC.AGRUPREINTEGRO = VARCPTGEN(entry.CONCEPTO.str(), "Ag", "Ag", "AgrupReintegro");
    if (TBC.AGRUPREINTEGRO.blank()) return;
    // The previous month, from its first day to the day before the period's month.
    long y = rt::year_of(GLO.F_I);
    long m = rt::month_of(GLO.F_I) - 1;
    // January steps back a year: a period in January 2024 looks at December 2023.
    if (m < 1) {
        y -= 1;
        m = 12;
    }
    const rt::Date first = rt::make_date(m, 1, y);
    const rt::Date last = GLO.F_I - 1;
    const double deducted = O_SALPRO(TBC.AGRUPREINTEGRO.str(), EMP.EMPLEADO.str(),
                                     EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), first, last, 0);
    // The enrolment and affiliation as the engine's earlier routines left them.
    const QeseEntry& e = RUVAK::MOD.QESE.buffer;
    O_IBCAMA(EMP.DOCTO_IDENT.str(), e.EMP_SS.str(), ESE.SUCURSAL.str(), e.SERVICIO.str(), first,
             first, "", "D", TBC.DEBUG);
    const double declared = GLO.AMAFONDO_SOLI;
    if (debugging())
        debug("inicia Devolucion  Valor Descontado " + rt::num_text(deducted) +
              " Valor Autoliquidacion " + rt::num_text(declared) + " del  " + trace_date(first) +
              " al " + trace_date(last) + " VlrFond$ " + rt::num_text(declared));
    // Only an excess is refunded: 50,000 deducted against 40,000 declared gives 10,000, while
    // equal amounts or a larger declaration end here.
    if (declared >= deducted) return;
    LOC.TBCTIPO = entry.TIPO.str();
    LOC.CONCEPTO = entry.CONCEPTO.str();
    // The contribution accumulated so far steps aside for the refund.
    ValorLiqo = GLO.W_VLR_LIQ;
    GLO.W_VLR_LIQ = deducted - declared;
    entry.CONCEPTO = TBC.CPTREINTEGRO.clip();
    entry.TIPO = "1";
    if (debugging())
        debug("Devolucion  Valor Descontado " + rt::num_text(deducted) + " Valor Autoliquidacion " +
              rt::num_text(declared) + " GLO:w_vlr_liq " + rt::num_text(GLO.W_VLR_LIQ) +
              " TBC:Concepto " + entry.CONCEPTO.clip() + " del  " + trace_date(first) + " al " +
              trace_date(last));
    if (GLO.W_VLR_LIQ > 0) {
        if (debugging())
            debug(" 4. Antes de grabar MLQ GLO:w_vlr_liq " + rt::num_text(GLO.W_VLR_LIQ) +
                  " LOC:VALORLIQ " + rt::num_text(LOC.VALORLIQ));
        O_MVTLIQ_();
    }
    // Without these three restores, the concept's later slices would be computed under the refund
    // concept and would add to the refund's amount.
    GLO.W_VLR_LIQ = ValorLiqo;
    entry.CONCEPTO = LOC.CONCEPTO.str();
    entry.TIPO = LOC.TBCTIPO.str();
}

// Sets sumdia to the days February lacks to reach 30, when the vacation runs past its end. Each
// test that fails leaves it at 0.
void Lq67s::FEBRERO() {
    sumdia = 0;
    if (debugging())
        debug(" MnjFeb " + TBC.MNJFEB.clip() + " GLO:F_Sal_R " + trace_date(GLO.F_SAL_R) +
              " GLO:F_Reg_R " + trace_date(GLO.F_REG_R) + " CALENDARIO " + NOM.CALENDARIO.clip() +
              " GLO:MES " + GLO.MES.clip());
    if (TBC.MNJFEB.clip() != "S") return;
    if (up_lq67s_checks(NOM.CALENDARIO.str()) != "C") return;
    // The month is compared as two-character text, so "03" and later leave.
    if (GLO.MES.clip() > "02") return;
    Mes = static_cast<std::int32_t>(rt::month_of(GLO.F_SAL_R));
    const long last_month = rt::month_of(GLO.F_REG_R);
    if (debugging()) debug("-- Mes# " + rt::num_text(Mes) + " MesfIN# " + rt::num_text(last_month));
    // The vacation has to start in January or February and end in February or later.
    if (Mes > 2 || last_month < 2) return;
    const long y = rt::year_of(GLO.F_SAL_R);
    // The last day is asked for by year, so leap years are covered.
    DayF = O_LASTDAY(rt::make_date(2, 1, y));
    const rt::Date end_of_february = rt::make_date(2, static_cast<long>(DayF), y);
    if (debugging())
        debug(" FechaFeb$ " + trace_date(end_of_february) + " DayF$ " + rt::num_text(DayF));
    // Ending on the last day of February or earlier adds nothing; the return date must lie beyond
    // it.
    if (end_of_february >= GLO.F_REG_R) return;
    // A February of 28 days gives 2 and one of 29 gives 1: from 20 February to 10 March 2023,
    // sumdia is 2.
    sumdia = static_cast<std::int32_t>(30 - DayF);
    if (debugging())
        debug("-- Rutina Febrero FechaFeb$ " + trace_date(end_of_february) + " GLO:F_Sal_R " +
              trace_date(GLO.F_SAL_R) + " GLO:F_Reg_R " + trace_date(GLO.F_REG_R) + " sumdia# " +
              rt::num_text(sumdia));
}

}  // namespace contribution
