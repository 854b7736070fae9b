// The second stage of the month's contribution base, in its fixed order: the base to
// liquidate, the days the month counts (with the month's real days), the projection of a
// partial month, the entry control and the additions of the other bases, the monthly salary
// of the salary cap and the cap's currency; then the monthly distribution of the vacation
// base, the cap revision with the contribution, and the refund review.
#include <string>

#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

std::string up_lq67s_second_stage(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_second_stage(double v) {
    return rt::num_text(v);
}

TabCEntry& entry_lq67s_second_stage() {
    return GLO.TAB_C.buffer;
}

}  // namespace

// Two bases are built from here on: w_Base_T, which is projected and receives the additions, and
// w_Bas_Liq, the amount to liquidate. They start equal and part ways, so a step moved across
// another can change one base without the other. wDiaMes is likewise rewritten by several rules in
// turn, the later ones overriding the earlier.
void Lq67s::CONTINUA_2_LIQ() {
    const bool integral = rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str());
    // An integral salary's amounts count for their salary share.
    const auto salary_share = [&](double amount) {
        // With VLR_1 at 30, an integral salary of 10,000,000 counts as 7,000,000; other employees
        // keep the full amount.
        return integral ? amount * (1 - TBC.VLR_1 / 100) : amount;
    };
    // A base of some days projected to the payroll type's month.
    const auto to_month = [&](double base, double days) {
        // A base of 1,000,000 earned in 10 days of 8 hours, in a month of 240 hours, becomes
        // 1,000,000 / 80 * 240 = 3,000,000. The uses below come after a check that wDiaMes is
        // positive.
        return ratio(base, days * TNM.HRS_DIA, "dias por horas del dia") * TNM.HORS_POR_MES;
    };
    const std::string vacation_mode = up_lq67s_second_stage(TBC.INDVAC.str());
    const std::string by_month = up_lq67s_second_stage(TBC.BSCVAC_VECT.str());
    w_Bas_Liq = w_Base_T;
    // A vacation begun before the month: its days in the month and the earlier periods' base.
    if (W_DIASANT > 0) {
        if (IndDiasAnt == 1.0) {
            // The vacation value is spread over its days and the days before the month are left
            // out: 900,000 for 9 days is 100,000 a day, and with W_DIASANT at 4 the remaining 5
            // days give 500,000. Zero vacation days give a zero day value instead of a division by
            // zero.
            xwvalor = w_diasvac > 0 ? VVac / w_diasvac : 0;
            xvalosum = (w_diasvac - W_DIASANT) * xwvalor;
            sumabase = salary_share(w_Base_V);
            w_Bas_Liq = sumabase + xvalosum;
            if (debugging())
                debug(" Por W_DIASANT$ " + num_lq67s_second_stage(W_DIASANT) + " w_Bas_Liq$ " +
                      num_lq67s_second_stage(w_Bas_Liq) + " w_Base_V$ " +
                      num_lq67s_second_stage(w_Base_V) + " xwvalor$ " +
                      num_lq67s_second_stage(xwvalor) + " xvalosum$ " +
                      num_lq67s_second_stage(xvalosum) + " VVac$ " + num_lq67s_second_stage(VVac) +
                      " w_diasvac$ " + num_lq67s_second_stage(w_diasvac) + " sumabase$ " +
                      num_lq67s_second_stage(sumabase));
        }
        // Independent of IndDiasAnt: the earlier base is added either to the sum just rebuilt or
        // to the plain copy of w_Base_T.
        if (w_Vlr > 0) {
            sumabaseant = salary_share(w_Vlr);
            w_Bas_Liq += sumabaseant;
            if (debugging())
                debug(" Por Base anterior y W_DIASANT$ " + num_lq67s_second_stage(W_DIASANT) +
                      " w_Bas_Liq$ " + num_lq67s_second_stage(w_Bas_Liq) + " w_Vlr$ " +
                      num_lq67s_second_stage(w_Vlr) + " sumabaseant$ " +
                      num_lq67s_second_stage(sumabaseant));
        }
    }
    if (debugging())
        debug(" ***1 w_Base_T$ " + num_lq67s_second_stage(w_Base_T) + " W_BasSalAnt$ " +
              num_lq67s_second_stage(W_BasSalAnt) + " LOC:VLR_VACMT " +
              num_lq67s_second_stage(LOC.VLR_VACMT) + " BscVac_vect " + by_month);
    // W_BasSalAnt is the salary of the days before the leave that CARGAR_CPR worked out. w_Bas_Liq
    // was copied earlier and does not take this sum here.
    if (by_month == "C") w_Base_T = w_Base_T + W_BasSalAnt + LOC.VLR_VACMT;
    if (debugging()) debug(" ***2 w_Base_T$ " + num_lq67s_second_stage(w_Base_T));
    // The days of the month, and those the month counts.
    MANEJOFEBRERO();
    // Both ends count, so the 1st to the 31st is 31 days, cut to 30 under calendar "C".
    diasMes = static_cast<double>(GLO.F_F - GLO.F_I + 1 + sumdia);
    if (NOM.CALENDARIO.str() == "C" && diasMes >= 31) diasMes = 30;
    if (debugging()) debug(" lIMITA POR cOMERCIAL diasMes$ " + num_lq67s_second_stage(diasMes));
    wDiaMes = static_cast<double>(GLO.F_FINAL - GLO.F_I + 1) + w_Dias;
    // An employee who joined on the 11th of a period ending on the 30th counts 20 days plus
    // w_Dias, unless COMING is "S". sumdia is added afterwards so that both counts receive it.
    if (up_lq67s_second_stage(TBC.COMING.str()) != "S" && EMP.F_ANTIGUEDAD > GLO.F_I)
        wDiaMes = static_cast<double>(GLO.F_FINAL - EMP.F_ANTIGUEDAD + 1) + w_Dias;
    wDiaMes += sumdia;
    if (debugging())
        debug(" wDiaMes$ " + num_lq67s_second_stage(wDiaMes) + " ComIng " + TBC.COMING.clip() +
              " w_Dias$ " + num_lq67s_second_stage(w_Dias));
    if (vacation_mode == "H" || vacation_mode == "HC") {
        if (w_Dias > 0) wDiaMes = w_Dias;
    } else if (vacation_mode == "HP" || vacation_mode == "HA" || vacation_mode == "HM") {
        if (w_Dias > 0) wDiaMes = diasMes + w_Dias;
    } else if (vacation_mode == "V") {
        // Mode "V" takes the vacation out of the days and of the amount together. w_Dias is
        // zeroed, so the later tests for vacation days fail as well.
        wDiaMes = static_cast<double>(GLO.F_FINAL - GLO.F_I + 1);
        w_Dias = 0;
        w_Bas_Liq = w_Base_T - VVac;
    } else if (vacation_mode == "AMA_M") {
        if (w_Dias > 0) w_diasvac = w_Dias;
        // The call below leaves its day count in w_Dias, so the vacation days are kept aside here.
        // They are put back unless SUMDIASVAC is "N", in which case the new count stays.
        const double saved = w_Dias;
        TOMAHRSBASEMLQ();
        const std::string sum_days = TBC.SUMDIASVAC.clip();
        // Under "N" a count of zero is accepted as the month's days; otherwise zero leaves the
        // count made above.
        if ((sum_days == "N" && w_Dias >= 0) || (sum_days != "N" && w_Dias > 0)) wDiaMes = w_Dias;
        if (sum_days == "S") wDiaMes += w_diasvac;
        // Taken before W_DIASVA and W_DLABANT are added, so the caps can later use the days
        // without them.
        wDiaMesReal = wDiaMes;
        if (sum_days == "N")
            wDiaMes = wDiaMes + W_DIASVA + W_DLABANT;
        else
            w_Dias = saved;
        if (debugging())
            debug(" Por AMA_M wDiaMes$ " + num_lq67s_second_stage(wDiaMes) + " Tbc:SumDiasVac " +
                  sum_days);
    } else if (diasMes < wDiaMes) {
        wDiaMes = diasMes;
    }
    // A fixed number of days from the concept replaces whatever the modes gave, yet the rules that
    // follow may still replace it.
    if (TBC.DIAS_PROY > 0) wDiaMes = TBC.DIAS_PROY;
    // In a vacation run these modes count a whole month: 240 hours at 8 a day are 30 days.
    if (GLO.W_VAC != 0 && (vacation_mode == "M" || vacation_mode == "N"))
        wDiaMes = ratio(TNM.HORS_POR_MES, TNM.HRS_DIA, "horas por dia");
    // Replaces the month plus vacation days set for "HA" above, and a fixed DIAS_PROY too, by the
    // vacation days alone.
    if (vacation_mode == "HA" && w_Dias > 0) wDiaMes = w_Dias;
    if (vacation_mode == "VA" && LOC.DIA31 == 1) wDiaMes += 1;
    read_param(TBC.TPPROYECTA, "TpProyecta");
    const std::string projection = up_lq67s_second_stage(TBC.TPPROYECTA.str());
    if (debugging())
        debug(" Dias Mes para Proyeccion wDiaMes$ " + num_lq67s_second_stage(wDiaMes) +
              " TpProyecta " + projection);
    // Keeps the real days apart from wDiaMes, which the leave and the projection rules go on
    // changing; the cap step below reads this copy.
    wDiaMesRealT = wDiaMesReal;
    if (by_month == "A" && wDiaMes < 30) wDiaMes = 30;
    VENCIMIN = 0;
    const bool projects = TBC.PM2PS1.str() == "P";
    // A partial month projected to a whole one, unless the employee entered during it.
    const auto project_unless_entered = [&] {
        // CONTROL_ING decides through CTOLIN: with anything but 0 the base stays unprojected.
        CONTROL_ING();
        if (CTOLIN == 0) {
            w_base_proy = to_month(w_base_proy, wDiaMes);
            w_Base_T = w_base_proy;
        }
        if (debugging())
            debug(" C-.Fin Proyecccin w_base_proy$ " + num_lq67s_second_stage(w_base_proy) +
                  " CTOLIN# " + num_lq67s_second_stage(CTOLIN));
    };
    if (projects) {
        w_base_proy = w_Base_T;
        // With no days to divide by, only "BF" still projects, through its own routine; the other
        // projections are skipped.
        if (wDiaMes <= 0) {
            if (projection == "BF") PROYECTA_BASICO_FALT();
        } else if (projection == "B") {
            PROYECTA_HEON();
        } else if (projection == "BF") {
            PROYECTA_BASICO_FALT();
        } else if (projection != "PF") {
            project_unless_entered();
        }
        read_param(TBC.RECALBASLIQ, "RecalBasliq");
        if (up_lq67s_second_stage(TBC.RECALBASLIQ.str()) == "S" && vacation_mode == "HA" &&
            w_Dias > 0)
            w_Bas_Liq = w_Base_T;
        if (debugging()) debug(" Base Proyectada w_Base_T$ " + num_lq67s_second_stage(w_Base_T));
    }
    // Both bases are recorded before the leave, the entry control and the additions of other bases
    // can alter w_Base_T.
    LOC.BASE_TAB = w_Base_T;
    LOC.BASE_LIQ = w_Bas_Liq;
    // The month up to the vacation leave.
    if (up_lq67s_second_stage(TBC.MNJDIASVAC.str()) == "S" && w_Dias > 0 &&
        GLO.F_I <= GLO.F_SAL_R) {
        // The leave day is included: a period from the 1st and a leave on the 11th give 11 days
        // plus w_Dias. The new wDiaMes also serves the steps after this one.
        wDiaMes = w_Dias + static_cast<double>(GLO.F_SAL_R - GLO.F_I + 1);
        if (wDiaMes > 0) w_Base_T = to_month(w_Base_T, wDiaMes);
        if (debugging())
            debug("Dias Mes Por MnjDiasVac en S wDiaMes$ " + num_lq67s_second_stage(wDiaMes));
    }
    CTLINGRESO();
    if (debugging())
        debug(" despues de control de ingreso w_Base_T$ " + num_lq67s_second_stage(w_Base_T));
    // When no mode set real days, the month's count stands in, so the caps have a figure to work
    // with.
    if (wDiaMesReal <= 0) wDiaMesReal = wDiaMes;
    if (wDiaMesRealT <= 0) wDiaMesRealT = wDiaMes;
    BASESINTOPE();
    OTRABASE();
    if (debugging())
        debug(" despues de base sin tope w_Base_T$ " + num_lq67s_second_stage(w_Base_T));
    // "PF" is projected here and not earlier, so that what BASESINTOPE and OTRABASE did to the
    // base is projected with it. BASENOSALAR follows, and its effect is not scaled.
    if (projects) {
        w_base_proy = w_Base_T;
        if (wDiaMes > 0 && projection == "PF") project_unless_entered();
    }
    BASENOSALAR();
    if (debugging()) debug(" despues de BASENOSALAR w_Base_T$ " + num_lq67s_second_stage(w_Base_T));
    // The monthly salary of the salary cap, and the cap's currency.
    SalarioMes = salary_share(GLO.W_SALH_ACT * TNM.HORS_POR_MES * Fact);
    // POR_TABLAIMPUESTOS chooses its base by TopeadoSal, so a mark left from an earlier
    // calculation would apply a cap that does not belong to this one.
    Wsaltopeado = 0;
    TopeadoSal = 0;
    TBC.TOPEOTRAMONEDA =
        static_cast<std::uint8_t>(rt::to_whole(policy::number("TopeOtraMoneda")) & 0xFF);
    read_param(TBC.TOPEMND_PATRON, "TopeMND_PATRON");
    read_param(TBC.TOPEMND_PAGO, "TopeMND_PAGO");
    if (debugging())
        debug(" Antes de Ver TopeMax  w_Base_T$ " + num_lq67s_second_stage(w_Base_T) +
              " Tbc:TopeMax " + num_lq67s_second_stage(TBC.TOPEMAX) + " SalarioMes$ " +
              num_lq67s_second_stage(SalarioMes));
    // Set before the call because DISTRIBUYE_QMES answers through this flag; any value but 1 ends
    // the stage without cap revision or refund review.
    CONTINUAREVTAB = 1;
    DISTRIBUYE_QMES();
    if (debugging())
        debug(" CONTINUAREVTAB# " + num_lq67s_second_stage(CONTINUAREVTAB) + " w_Base_T$ " +
              num_lq67s_second_stage(w_Base_T) + " w_Bas_Liq$ " +
              num_lq67s_second_stage(w_Bas_Liq) + " BscVac_vect " + by_month);
    if (CONTINUAREVTAB != 1) return;
    // Preset to 1 for REVISA_TOPE. If it comes back different, the table gave no factor and the
    // refund review is skipped.
    Contabla = 1;
    if (debugging()) debug(" ANTES wDiaMes$ " + num_lq67s_second_stage(wDiaMes));
    // Exactly "S": the month counts its real days for the caps.
    if (TBC.TOPEPROPDIAS.str() == "S" && wDiaMesRealT > 0) {
        wDiaMes = wDiaMesRealT;
        if (debugging()) debug(" DESPUES wDiaMes$ " + num_lq67s_second_stage(wDiaMes));
    }
    REVISA_TOPE();
    if (Contabla == 1) {
        REVISA_DEV();
    } else {
        if (debugging())
            debug("No REVISA DEVOLUCION por Factor de Tabla de Impuestos " +
                  entry_lq67s_second_stage().TABLA.clip() + " no encontrado Contabla# " +
                  num_lq67s_second_stage(Contabla));
    }
}

}  // namespace contribution
