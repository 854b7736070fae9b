// The basic salary from the concept's reported novelties: a reported value is paid as it
// was reported, reported hours without value at the hourly salary (split at a salary
// change inside the period), less the vacation days, the absences by day type and the
// groupings to subtract; or the whole concept is handed to the hour-valued policy.
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/daytypes.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace basic_salary {

template <typename Step>
void Lq001::for_each_vacation(Step step) {
    if (GLO.W_VAC != 9) {
        step();
        return;
    }
    const std::uint8_t state = GLO.W_VAC;
    for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
        GLO.GLOQVAC.get(i);
        GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
        GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
        GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
        step();
    }
    // The leave and return dates keep those of the last range.
    GLO.W_VAC = state;
}

void Lq001::VALORESREPORTADOS() {
    GLO.W_HRS_BAS = 0;
    w_HrsR = 0;
    for_each_vacation([this] { VACVALORESREPORTADOS(); });
    if (debugging())
        debug(" Valoresreportados w_rep# " + rt::num_text(W_REP) + " Pm1Ps2 " + TBC.PM1PS2.str());
    const std::string answer = up(TBC.RESPNOVREP.str());
    if (answer == "S") TBC.PM1PS2 = "C";
    // Only the pending value is recorded.
    if (answer == "I") return;
    if (TBC.PM1PS2.str() == "C") {
        // The hour-valued policy values and records the reported hours.
        GLO.TAB_C.buffer.FACTOR = 1.0;
        LQ002();
        end();
    }
    w_HrsR = 0;
    if (TBC.PM1PS2.str() == "R") {
        RESTA_BAS();
        SALIRPORVAC = 0;
        PASARPORVAC = 0;
        wDiaVac = 0;
        for_each_vacation([this] { VACRESTBAC(); });
        if (GLO.W_VAC != 9 && SALIRPORVAC == 1) end();
        w_HrsR = wDiaVac * HRSDIA;
        if (debugging())
            debug("    --despues de Vacaciones w_HrsR$ " + rt::num_text(w_HrsR) + " wDiaVac$ " +
                  rt::num_text(wDiaVac));
    }
    GLO.W_HRS_BAS += w_HrsR;
    WHRSAUS = 0;
    RESTARPORPM1PS2I();
    if (!TBC.AGRUP_RST.blank()) AGRUP_RST();
    GLO.W_VLR_LIQ = GLO.W_VLR;
    VERDOM();
    if (GLO.W_F_CAMBIO > rt::Date{}) {
        CONTROLF_CAMBIO();
        GLO.W_HRS_LIQ = GLO.W_HRS_BASA + GLO.W_HRS_BASD - HRSBASANT - HRSBASACT;
        GLO.W_HRS_BASA = GLO.W_HRS_BASA - HRSBASANT;
        GLO.W_HRS_BASD = GLO.W_HRS_BASD - HRSBASACT;
        // Hours reported without value, each part at its salary.
        if (GLO.W_VLR_LIQ <= 0) {
            GLO.W_VLR_LIQ = GLO.W_HRS_BASD * GLO.W_SALH_ACT + GLO.W_HRS_BASA * GLO.W_SALH_ANT;
        }
    } else {
        GLO.W_HRS_LIQ = GLO.W_HRS - GLO.W_HRS_BAS;
        if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * GLO.W_SALH_ACT;
    }
    if (debugging())
        debug(" despues de Restar GLO:w_vlr_liq " + rt::num_text(GLO.W_VLR_LIQ) +
              " GLO:w_hrs_liq " + rt::num_text(GLO.W_HRS_LIQ) + " GLO:W_HRS_BAS " +
              rt::num_text(GLO.W_HRS_BAS));
}

void Lq001::VACVALORESREPORTADOS() {
    if (GLO.W_VAC == 1 && TBC.RESPNOVREPR.clip() == "S" && W_REP > 0) TBC.PM1PS2 = "C";
}

void Lq001::VACRESTBAC() {
    if (GLO.W_VAC == 2 && GLO.F_SAL_R < GLO.F_INICIAL) {
        SALIRPORVAC = 1;
        return;
    }
    wDiaVac += O_RSTVAC(EMP.EMPLEADO.str(), GLO.F_INICIAL, GLO.F_FINAL, VSY.CLASE_DIA.str());
}

void Lq001::RESTARPORPM1PS2I() {
    if (up(TBC.PM1PS2.str()) != "I") return;
    read_param(TBC.HCPRESTAR, "HcpRestar");
    if (!TBC.HCPRESTAR.blank()) return;
    if (GLO.W_F_CAMBIO > rt::Date{}) {
        RSTVACCONCAMBIO();
    } else {
        RSTVACSINCAMBIO();
    }
    RESTAR_();
}

void Lq001::RSTVACCONCAMBIO() {
    DIASVACANT = 0;
    DIASVACACT = 0;
    for_each_vacation([this] { DIASVAC_CAMBIO(); });
    DIAVACANT = DIASVACANT;
    DIAVACACT = DIASVACACT;
    HRSBASANT += DIAVACANT * HRSDIA;
    HRSBASACT += DIAVACACT * HRSDIA;
    if (debugging())
        debug(" DIASVACACT# " + rt::num_text(DIASVACACT) + " DIASVACANT# " +
              rt::num_text(DIASVACANT));
}

void Lq001::DIASVAC_CAMBIO() {
    const std::string employee = EMP.EMPLEADO.str();
    const rt::Date change = GLO.W_F_CAMBIO;
    const std::string extra = TBC.PM1PS3.clip();
    for (const std::string& type : {VSY.CLASE_DIA.str(), extra}) {
        if (rt::clip(type).empty()) continue;
        DIASVACANT += O_RSTVAC(employee, GLO.F_INICIAL, change - 1, type);
        DIASVACACT += O_RSTVAC(employee, change, GLO.F_FINAL, type);
    }
}

void Lq001::RSTVACSINCAMBIO() {
    wDiaVac = 0;
    for_each_vacation([this] { DIASVAC_SINCAMBIO(); });
    w_HrsR = wDiaVac * HRSDIA;
    GLO.W_HRS_BAS += w_HrsR;
    if (debugging())
        debug("    --despues de Vacaciones w_HrsR$ " + rt::num_text(w_HrsR) + " wDiaVac$ " +
              rt::num_text(wDiaVac));
}

void Lq001::DIASVAC_SINCAMBIO() {
    const std::string employee = EMP.EMPLEADO.str();
    const std::string extra = TBC.PM1PS3.clip();
    for (const std::string& type : {VSY.CLASE_DIA.str(), extra}) {
        if (rt::clip(type).empty()) continue;
        wDiaVac += O_RSTVAC(employee, GLO.F_INICIAL, GLO.F_FINAL, type);
    }
}

void Lq001::CONTROLF_CAMBIO() {
    if (TBC.CTRFCAMBIO.clip() != "S" || GLO.W_HRS_BASA > 0) return;
    GLO.W_HRS_BASA = 0;
    W_DA = GLO.W_F_CAMBIO - GLO.F_INICIAL;
    // The hours of the rest days of the listed types before the change.
    DiaRst = 0;
    TIPOSDEDIAS = TBC.PM1PS1.clip() + TBC.PM2PS1.clip();
    FchIni = GLO.F_INICIAL;
    FchRstFin = GLO.W_F_CAMBIO - 1;
    RESTAROTRORD();
    if (debugging())
        debug("Horas a Restar " + rt::num_text(DiaRst) +
              " en ControlF_cambio DIAS ANTERIORES Fecha Cambio Salario " + rt::num_text(W_DA));
    // The working days before the change, in hours at the factor in force before it, move
    // from the hours after the change to the hours before it.
    double days = W_DA - divide(DiaRst, HRSDIA, "CONTROLF_CAMBIO HRSDIA$");
    if (days < 0) days = 0;
    const double hours = days * HRSDIA;
    GLO.W_HRS_BASD -= hours;
    GLO.W_HRS_BASA = hours * RUVAK::MOD.FACTOR_ANT;
}

void Lq001::VERDOM() {
    read_param(TBC.VERDOMINGO, "VerDomingo");
    read_param(TBC.DIASLABDOM, "diasLabDom");
    if (TBC.DIASLABDOM.blank()) TBC.DIASLABDOM = "NDT";
    read_param(TBC.TIPDIADOM, "TipDiaDom");
    if (TBC.TIPDIADOM.blank()) TBC.TIPDIADOM = "D";
    // The rest-day control of the reported values has no range of its own and nothing it
    // counts reaches the value or the hours: it only shows its settings in the trace.
    if (up(TBC.VERDOMINGO.str()) == "S") {
        if (debugging())
            debug(" VERDOM VerDomingo " + TBC.VERDOMINGO.str() + " diasLabDom " +
                  TBC.DIASLABDOM.str() + " TipDiaDom " + TBC.TIPDIADOM.str() +
                  ": sin efecto en los valores reportados");
    }
}

}  // namespace basic_salary
