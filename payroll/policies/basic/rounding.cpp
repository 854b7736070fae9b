// The month's rounding adjustment of the basic salary: the basic salary of a month is paid
// in pieces (the closed periods of the month, the novelties that justify hours, the current
// period), each rounded on its own, so their sum can miss the month's hours at the hourly
// salary by a few pesos. A difference of at most 10 is put on the current period's value.
#include <cmath>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace basic_salary {

namespace {

// The accumulations of the month window leave the employee's hours per day in the payroll
// type's buffer; the concepts after this one read the payroll type's own.
double accumulated(std::string_view grouping, std::uint8_t kind) {
    const double hours_per_day = TNM.HRS_DIA;
    const double v = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                              GLO.F_I, GLO.F_F, kind);
    TNM.HRS_DIA = hours_per_day;
    return v;
}

}  // namespace

void Lq001::AJUSTE_BASICO() {
    HRSJUSTB = VLRJUSTB = HRSJUSTACU = VLRJUSTACU = HRSSALACU = VLRSALACU = HRSTOTAL = VLRTOTAL = 0;
    read_param(TBC.AJUSTEBASICO, "AjusteBasico");
    read_param(TBC.AGRUP_AJUSTBAS, "Agrup_AjustBas");
    read_param(TBC.AGRUP_BAS, "Agrup_Bas");
    if (debugging())
        debug(" Ajuste_Basico " + TBC.AJUSTEBASICO.str() + " Agrup_AjustBas " +
              TBC.AGRUP_AJUSTBAS.str() + " GLO:HSLTPSALARIO " + GLO.HSLTPSALARIO.str());
    if (up(TBC.AJUSTEBASICO.str()) != "S") return;
    // A salary change or a flexible salary has no single hourly rate for the month.
    if (TBC.AGRUP_AJUSTBAS.blank() || GLO.W_F_CAMBIO > rt::Date{} ||
        GLO.HSLTPSALARIO.clip() == "F") {
        return;
    }
    // The justified novelties of the period.
    const std::string employee = EMP.EMPLEADO.str();
    HRSJUSTB = O_BASENV(TBC.AGRUP_AJUSTBAS.str(), employee, 1);
    VLRJUSTB = O_BASELQ(TBC.AGRUP_AJUSTBAS.str(), employee, 0, GLO.WSUMAJU);
    if (debugging())
        debug(" Agrupacion Novedades Agrup_AjustBas " + TBC.AGRUP_AJUSTBAS.str() +
              " Horas MLQ Nov LOC:HRSJUSTB " + rt::num_text(HRSJUSTB) +
              " Valor MLQ Nov LOC:VLRJUSTB " + rt::num_text(VLRJUSTB));
    // What the month's window already holds.
    if (!TBC.AGRUP_BAS.blank()) {
        HRSJUSTACU = accumulated(TBC.AGRUP_AJUSTBAS.str(), 1);
        VLRJUSTACU = accumulated(TBC.AGRUP_AJUSTBAS.str(), 0);
        HRSSALACU = accumulated(TBC.AGRUP_BAS.str(), 1);
        VLRSALACU = accumulated(TBC.AGRUP_BAS.str(), 0);
        HRSTOTAL = HRSJUSTB + HRSJUSTACU + HRSSALACU;
        VLRTOTAL = VLRJUSTB + VLRJUSTACU + VLRSALACU;
        if (debugging())
            debug(" Horas ACU Nov LOC:HRSJUSTACU " + rt::num_text(HRSJUSTACU) +
                  " Valor ACU LOC:VLRJUSTACU " + rt::num_text(VLRJUSTACU) +
                  " Agrupacion Basico Agrup_Bas " + TBC.AGRUP_BAS.str() +
                  " Horas ACU Basico LOC:HRSSALACU " + rt::num_text(HRSSALACU) +
                  " Valor ACU Basico LOC:VLRSALACU " + rt::num_text(VLRSALACU) +
                  " Horas Total LOC:HRSTOTAL " + rt::num_text(HRSTOTAL) +
                  " Valor Total LOC:VLRTOTAL " + rt::num_text(VLRTOTAL));
    }
    // The current period.
    if (GLO.W_HRS_LIQ > 0) HRSTOTAL += GLO.W_HRS_LIQ;
    if (GLO.W_VLR_LIQ > 0) VLRTOTAL += rt::round_to(GLO.W_VLR_LIQ, 1);
    if (TBC.DEBUG != 0) {
        // The total in days, for the trace only: a fraction of 0.99 or more is a whole day
        // more, one of 0.01 or less none.
        DIASLAB = rt::round_to(divide(HRSTOTAL, TNM.HRS_DIA, "AJUSTE_BASICO TNM:HRS_DIA"), 0.01);
        DECIMALES = rt::round_to((DIASLAB - rt::truncate(DIASLAB)) * 100, 1);
        if (DECIMALES >= 99) DIASLAB = rt::round_to(DIASLAB, 1);
        if (DECIMALES <= 1) DIASLAB = rt::truncate(DIASLAB);
        if (debugging())
            debug(" + LIQUIDADO PERIODO LOC:HRSTOTAL " + rt::num_text(HRSTOTAL) + " Valor Total " +
                  rt::num_text(VLRTOTAL) + " DIASLAB$ " + rt::num_text(DIASLAB));
    }
    if (VLRTOTAL <= 0) return;
    // Rounded to the peso, as the current period's value is above: the difference is whole.
    liquidadoTotal = rt::round_to(HRSTOTAL * GLO.W_SALH_ACT, 1);
    DifLiquidado = liquidadoTotal - VLRTOTAL;
    if (debugging())
        debug(" liquidadoTotal$ " + rt::num_text(liquidadoTotal) + " DifLiquidado$ " +
              rt::num_text(DifLiquidado));
    if (std::fabs(DifLiquidado) > 10) return;
    if (DifLiquidado != 0) GLO.W_VLR_LIQ += DifLiquidado;
    if (GLO.W_VLR_LIQ == 1) GLO.W_VLR_LIQ = 0;
    // From here the basic concept is posted even without hours.
    AJUSTEPESO = 1;
    if (debugging())
        debug(" LOC:AJUSTEPESO " + rt::num_text(AJUSTEPESO) +
              " Fin Realizo ajuste Peso GLO:w_vlr_liq " + rt::num_text(GLO.W_VLR_LIQ));
}

}  // namespace basic_salary
