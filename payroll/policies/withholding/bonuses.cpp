// The income classes beside the ordinary income (over-remuneration, extralegal income and
// the legal bonuses) gathered over the period, the aliases and the month's earlier periods;
// the taxable base of procedure 1 projected to a month; and procedure 1's withholding on the
// legal bonuses, apart from the ordinary income, at their own table rate once their exempt
// part is off.
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/text.h"

namespace withholding {

double Lq074::class_income(std::string_view grouping, std::string_view description) {
    sige = 0;
    if (rt::clip(grouping).empty()) return 0;
    double earlier = 0;
    const double amount = grouping_of_month(rt::clip(grouping), earlier);
    sige = (wIndMns != 0 || up_is(TBC.BUSCAMES.str(), "S")) ? 1 : 0;
    if (debugging())
        debug(" --" + std::string(rt::clip(description)) + " " + rt::clip(grouping) + " " +
              rt::num_text(amount) + " anteriores " + rt::num_text(earlier));
    // A period that counts alone gives no summary line.
    if (sige == 1 && TBC.RESUMENCPT != 0) summary(description, amount, rt::clip(grouping));
    return amount;
}

void Lq074::CALCULASOBRERE() {
    wVlrSbr += class_income(GRPPRF.GRV_SBR.str(), " Sobreremuneraciones ");
}

void Lq074::CALCULAEXTRALEGALES() {
    wVlrExtralegales += class_income(GRPPRF.GRV_EXT.str(), " Extralegales ");
}

void Lq074::PRIMASLEGALES() {
    wVlrPrm += class_income(GRPPRF.GRV_LEG.str(), " Legales ");
}

void Lq074::PROYECTABASEGRV() {
    if (EMP.PROCEDIMTO.clip() != "1") return;
    if (TBC.PM1PS3.clip() == "T" && TNM.DIAS_P < 30)
        wBseGrv = ratio(wBseGrv, wHrsMes, "horas del mes") * wHrsTtl;
    if (wFinMes == 0 && TBC.PM1PS1.clip() == "P" && TNM.DIAS_P < 30)
        wBseGrv = ratio(wBseGrv, wHrsMes, "horas del mes") * TNM.HORS_POR_MES;
    if (debugging())
        debug(" --ProyectaBaseGRV EMP:Procedimto " + EMP.PROCEDIMTO.clip() + " wBseGrv$ " +
              rt::num_text(wBseGrv));
}

void Lq074::VERPRIMAS() {
    if (wVlrPrm <= 0) return;
    if (debugging()) debug(" --VERPRIMAS wVlrPrm$ " + rt::num_text(wVlrPrm));
    xPorcExcento = LOC.PORCMAXSAL;
    if (xPorcExcento <= 0) xPorcExcento = 0.25;
    if (EMP.PROCEDIMTO.clip() == "1") {
        // The taxed part of the bonuses, by how their exempt part is capped.
        // The second policy has no cap of the bonuses' exempt part.
        const std::string how = second() ? "" : TBC.MNJTOPEEXEPRIM.clip();
        if (how == "S" || how == "T") {
            wVlrPrmExc = wVlrPrm - wVlrPrm * xPorcExcento;
            if (wVlrPrmExc <= 0) wVlrPrmExc = 0;
            TOPE_EXT_PRIMA();
            wBaseconvertir = wVlrPrm - wVlrPrmExc;
        } else if (how == "X") {
            wVlrPrmExc = wVlrPrm - wVlrPrm * xPorcExcento;
            w_Base_V = wVlrPrm;
            MANTOPEMAXEXC();
            wBaseconvertir = wVlrPrm - wVlrPrmExc;
        } else {
            wBaseconvertir = wVlrPrm * xPorcExcento;
        }
        WbasePrim = wBaseconvertir;
        CONVERTIRAUVT();
    }
    // No table row for the bonuses (procedure 2 never has one here).
    if (w_TImp <= 0) return;
    w_vlr_liqUVT = WbasePrim * (LOC.RFTE_ACT / 100) / TBC.VLR_2;
    if (up_is(TBC.TIPOIMP.str(), "V")) {
        w_vlr_liq = w_vlr_liqUVT;
        PROYECTA_();
        w_vlr_liqUVT = w_vlr_liq;
    }
    // The bonuses' withholding brought to the period; the ordinary withholding already in
    // the result was brought there by the table routine and is not prorated twice.
    const std::string prorate = up(TBC.PROYECTARRET.str());
    if (second() ? prorate == "ME"
                 : prorate == "ME" || prorate == "MT" || (prorate == "P1" && wFinMes == 0))
        w_vlr_liqUVT = ratio(w_vlr_liqUVT, TNM.HORS_POR_MES, "horas por mes") * wHrsMes;
    GLO.W_VLR_LIQ += w_vlr_liqUVT;
    if (debugging())
        debug("   w_vlr_liqUVT$ " + rt::num_text(w_vlr_liqUVT) + "   Base de Legales " +
              rt::num_text(WbasePrim) + " % " + rt::num_text(LOC.RFTE_ACT));
    // Bonuses that withhold nothing leave the line's base and rate to the ordinary income.
    if (w_vlr_liqUVT <= 0) return;
    // The line's base and rate: a percentage, as the table routine leaves it.
    GLO.MLQBASE = w_Base_V;
    GLO.MLQPRO_BASE = LOC.RFTE_ACT;
}

void Lq074::TOPE_EXT_PRIMA() {
    const std::string how = up(TBC.MNJTOPEEXEPRIM.str());
    if (debugging()) debug(" --TOPE_EXT_PRIMA INICIA CALCULO DEL EXCENTO PRIMA DE SERVICIO " + how);
    if (how == "S") {
        TBC.TOPEEXCPRIM = policy::number("TopeExcPrim");
        if (TBC.TOPEEXCPRIM <= 0) TBC.TOPEEXCPRIM = law().exempt_year / 12;
        TBC.TOPEEXCPRIM *= TBC.VLRUVT;
        if (wVlrPrmExc > TBC.TOPEEXCPRIM) wVlrPrmExc = TBC.TOPEEXCPRIM;
        if (debugging())
            debug("   FIN TOPE_EXT_PRIMA POR S wVlrPrmExc$ " + rt::num_text(wVlrPrmExc));
    } else if (how == "T") {
        TBC.SOLOPRIMA = policy::variable("SoloPrima");
        w_Base_V = wVlrPrm;
        MANTOPEMAXEXC();
        wVlrPrmExc = SlrExc;
    }
}

}  // namespace withholding
