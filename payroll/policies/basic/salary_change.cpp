// A salary change inside the period: the hours before the change are paid at the previous
// hourly salary, the hours from the change at the new one. The hours to subtract are split
// between the two parts first; the split of the hours to pay depends on the vacation code.
#include <string>

#include "common/bram.h"
#include "common/daytypes.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace basic_salary {

// Works in two stages: first it splits the hours to subtract into W_HRS_BASA (before the change)
// and W_HRS_BASD (from it), then VERCAMBIOSVACACIONES values the hours to pay with them. With code
// 0 and no W_HRS_BAS the first stage is skipped and both parts keep what they held.
void Lq001::VERIFICA_CAMBI_SAL() {
    // The hours to subtract, before and from the change.
    if (GLO.W_HRS_BAS > 0 || GLO.W_VAC != 0) {
        Finicambisal = GLO.F_INICIAL;
        // A seniority date inside the period moves the start forward, so the days before it weigh
        // on neither part.
        if (EMP.F_ANTIGUEDAD > Finicambisal) Finicambisal = EMP.F_ANTIGUEDAD;
        W_DA = GLO.W_F_CAMBIO - Finicambisal;
        // The change day belongs to the new salary, hence the + 1 here and none in W_DA. In a
        // period from the 1st to the 30th with the change on the 11th, W_DA is 10, W_DD 20 and WP
        // 30.
        W_DD = GLO.F_FINAL - GLO.W_F_CAMBIO + 1;
        WP = GLO.F_FINAL - Finicambisal + 1;
        const std::string rest_types = TBC.PM1PS1.clip() + TBC.PM2PS1.clip();
        // RESTAROTRORD adds to DiaRst and moves FchIni, so both are set anew before each of the
        // two calls. DiaRst holds hours, not days.
        DiaRst = 0;
        FchIni = Finicambisal;
        FchRstFin = GLO.W_F_CAMBIO - 1;
        TIPOSDEDIAS = rest_types;
        RESTAROTRORD();
        DiaRstAnt = DiaRst;
        DiaRst = 0;
        FchIni = GLO.W_F_CAMBIO;
        FchRstFin = GLO_F_FINALO;
        // With a leave inside the period and the return after its end, the rest days are counted
        // only up to the day before the leave.
        if (GLO.W_VAC == 2 && GLO.F_SAL_R >= GLO.F_INICIAL && GLO.F_SAL_R <= GLO.F_FINAL &&
            GLO.F_REG_R > GLO.F_FINAL) {
            FchRstFin = GLO.F_SAL_R - 1;
        }
        TIPOSDEDIAS = rest_types;
        RESTAROTRORD();
        DiaRstAct = DiaRst;
        // With LIQCAMSAL "S" the two parts stay as they were before this method; only the rest
        // hours have been worked out.
        if (TBC.LIQCAMSAL.clip() != "S") {
            GLO.W_HRS_BASD = DiaRstAct + HRSBASACT;
            GLO.W_HRS_BASA = DiaRstAnt + HRSBASANT;
            // Unless PM1PS2 is "I", the sums just set are replaced: each part takes its rest hours
            // whole plus a share, by days, of what W_HRS_BAS holds beyond them. Without rest
            // hours, 24 hours over 10 and 20 days give 24 * 10 / 30 = 8 before the change and 16
            // from it.
            if (TBC.PM1PS2.str() != "I") {
                // A period without days (a seniority date after its end) has nothing to
                // prorate: each part keeps only its own rest days.
                if (WP <= 0) {
                    trace_line("LQ001 VERIFICA_CAMBI_SAL dias del periodo " + rt::num_text(WP) +
                               " EMP:EMPLEADO " + EMP.EMPLEADO.clip() + " Concepto " +
                               concept_code() + ": sin prorrateo de horas a restar");
                }
                GLO.W_HRS_BASA =
                    DiaRstAnt + rt::safe_divide((GLO.W_HRS_BAS - DiaRstAnt) * W_DA, WP);
                GLO.W_HRS_BASD =
                    DiaRstAct + rt::safe_divide((GLO.W_HRS_BAS - DiaRstAct) * W_DD, WP);
                // DiaRst still holds the rest hours from the change, so this makes it the total of
                // both parts.
                DiaRst = DiaRst + DiaRstAnt;
            }
        }
        if (debugging())
            debug(" Con Basico a Restar GLO:w_hrs_bas " + rt::num_text(GLO.W_HRS_BAS) +
                  " GLO:W_HRS_BASA " + rt::num_text(GLO.W_HRS_BASA) + " GLO:W_HRS_BASD " +
                  rt::num_text(GLO.W_HRS_BASD) + " W_DA$ " + rt::num_text(W_DA) + " W_DD$ " +
                  rt::num_text(W_DD) + " WP$ " + rt::num_text(WP));
    }
    // By vacation code, once per range.
    if (GLO.W_VAC == 9) {
        // The module keeps the 9 while GLO.W_VAC takes the code of each range in turn, which the
        // switch in VERCAMBIOSVACACIONES needs.
        RUVAK::MOD.W_VAC = 9;
        for (GLOQVAC_POS = 1; GLOQVAC_POS <= GLO.GLOQVAC.records(); ++GLOQVAC_POS) {
            GLO.GLOQVAC.get(GLOQVAC_POS);
            GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
            GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
            GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
            VERCAMBIOSVACACIONES();
        }
        // Only the code is put back; the leave and return dates stay those of the last range.
        GLO.W_VAC = 9;
    } else {
        VERCAMBIOSVACACIONES();
    }
}

// Chooses how the hours are split from the code of the current range. The branches assign
// W_VLR_LIQ instead of adding to it, and a code without a branch, such as 1, leaves the hours and
// values untouched.
void Lq001::VERCAMBIOSVACACIONES() {
    switch (GLO.W_VAC) {
        case 0:
            CAMB_NORM();
            break;
        case 2:
            // Only a leave after the period's end with BAS_PEN_V at "S" is paid as a normal
            // period; the other leaves go through CAMB_ANT, which divides the hours already in
            // W_HRS.
            if (GLO.F_SAL_R <= GLO.F_FINAL || up(GLO.BAS_PEN_V.str()) != "S") {
                CAMB_ANT();
            } else {
                CAMB_NORM();
            }
            break;
        case 3:
        case 5:
            // Back before the change: the old salary runs from the return day to the day before
            // the change. Returning on the 6th with a change on the 11th at 8 hours a day gives 40
            // hours, less W_HRS_BASA. W_HRS_LIQ is not rewritten here.
            if (GLO.F_REG_R < GLO.W_F_CAMBIO) {
                GLO.W_HRS_A = (GLO.W_F_CAMBIO - GLO.F_REG_R) * HRSDIA - GLO.W_HRS_BASA;
                GLO.W_HRS_D = (GLO.F_FINAL - GLO.W_F_CAMBIO + 1) * HRSDIA - GLO.W_HRS_BASD;
                GLO.W_VLR_A = GLO.W_HRS_A * GLO.W_SALH_ANT;
                GLO.W_VLR_D = GLO.W_HRS_D * GLO.W_SALH_ACT;
                GLO.W_VLR_LIQ = GLO.W_VLR_A + GLO.W_VLR_D;
            } else {
                // Back on or after the change, no worked day falls under the old salary, so the
                // hours already in W_HRS_LIQ are all paid at the new one.
                GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * GLO.W_SALH_ACT;
            }
            break;
        case 4:
            CAMB_ANT();
            break;
        default:
            break;
    }
    if (debugging())
        debug(" GLO:w_vlr_liq " + rt::num_text(GLO.W_VLR_LIQ) + " Fecha Cambio Salario " +
              trace_date(GLO.W_F_CAMBIO) + " GLO:w_Vlr_A " + rt::num_text(GLO.W_VLR_A) +
              " GLO:w_Vlr_D " + rt::num_text(GLO.W_VLR_D) + " GLO:w_Hrs_A " +
              rt::num_text(GLO.W_HRS_A) + " GLO:w_Hrs_D " + rt::num_text(GLO.W_HRS_D));
}

// Gets the hours of each part from the dates, net of the hours to subtract, and then values them.
// CAMBIO_ takes W_HRS_BASA and W_HRS_BASD off their own parts; the other branch takes the
// undivided W_HRS_BAS off the total.
void Lq001::CAMB_NORM() {
    // An employee in the first payroll counts from the seniority date.
    Finicambisal = GLO.F_INICIAL;
    // An IND_P_LIQ of zero takes the seniority date even when it is earlier than the period's
    // start.
    if (EMP.F_ANTIGUEDAD > Finicambisal || rt::to_number(EMP.IND_P_LIQ.str()) == 0) {
        Finicambisal = EMP.F_ANTIGUEDAD;
    }
    if (debugging())
        debug(" Liquidacion Fecha Cambio Salario " + trace_date(GLO.W_F_CAMBIO) +
              " Finicambisal$ " + trace_date(Finicambisal) + " GLO:w_hrs_bas " +
              rt::num_text(GLO.W_HRS_BAS));
    if (TBC.PM1PS2.str() == "I" || GLO.W_HRS_BAS <= 0) {
        // Hours by days.
        CAMBIO_();
    } else {
        // The hours to subtract come off one part.
        GLO.W_HRS_D = (GLO.F_FINAL - GLO.W_F_CAMBIO + 1) * HRSDIA;
        GLO.W_HRS_A = (GLO.W_F_CAMBIO - Finicambisal) * TNM.HRS_DIA * RUVAK::MOD.FACTOR_ANT;
        HorastotalesChg = GLO.W_HRS_A + GLO.W_HRS_D;
        restar = 0;
        // The subtraction covers everything, so nothing is paid. W_HRS_BAS is above zero in this
        // branch, so the zeroed parts cannot pass the two tests below.
        if (HorastotalesChg <= GLO.W_HRS_BAS) {
            GLO.W_HRS_A = 0;
            GLO.W_HRS_D = 0;
            restar = 1;
        }
        // The part before the change is tried first. With 80 hours before, 160 after and 24 to
        // subtract, 56 and 160 remain; with only 16 before, they stay and the later part drops to
        // 136.
        if (GLO.W_HRS_A >= GLO.W_HRS_BAS) {
            GLO.W_HRS_A = GLO.W_HRS_A - GLO.W_HRS_BAS;
            restar = 1;
        } else if (GLO.W_HRS_D >= GLO.W_HRS_BAS) {
            GLO.W_HRS_D = GLO.W_HRS_D - GLO.W_HRS_BAS;
            restar = 1;
        }
        // Neither part can absorb the subtraction alone, so the earlier one is used up and the
        // rest comes off the later one: 40 and 40 less 60 leave 0 and 20.
        if (restar == 0) {
            GLO.W_HRS_A = 0;
            GLO.W_HRS_D = HorastotalesChg - GLO.W_HRS_BAS;
        }
        if (GLO.W_HRS_D <= 0) GLO.W_HRS_D = 0;
        if (debugging())
            debug(" Despues de Con Basico a Restar GLO:w_hrs_bas " + rt::num_text(GLO.W_HRS_BAS) +
                  " GLO:w_hrs_A " + rt::num_text(GLO.W_HRS_A) + " GLO:w_hrs_D " +
                  rt::num_text(GLO.W_HRS_D));
    }
    // Values.
    GLO.W_VLR_A = GLO.W_HRS_A * GLO.W_SALH_ANT;
    GLO.W_VLR_D = GLO.W_HRS_D * GLO.W_SALH_ACT;
    GLO.W_VLR_LIQ = GLO.W_VLR_A + GLO.W_VLR_D;
    // The hours are set again from the two parts so that they agree with the value.
    GLO.W_HRS_LIQ = GLO.W_HRS_A + GLO.W_HRS_D;
}

// Counts each part by days and takes its own hours to subtract off it. The change date is shifted
// only in the copy GLOw_F_Cambio; Finicambisal itself may move.
void Lq001::CAMBIO_() {
    GLOw_F_Cambio = GLO.W_F_CAMBIO;
    // Only the last day of the month that holds the start is tested for a 31st.
    DayF = O_LASTDAY(Finicambisal);
    Fechafinf = rt::make_date(rt::month_of(Finicambisal), DayF, rt::year_of(Finicambisal));
    // A 31st is not counted in a commercial calendar, on the side that holds it.
    if (up(CALENDARIO.str()) == "C" && DayF > 30) {
        if (Finicambisal <= Fechafinf && Fechafinf <= GLO.W_F_CAMBIO) {
            Finicambisal = Finicambisal + 1;
            if (debugging())
                debug(" Por cambio dia 31 se movios Finicambisal$ " + trace_date(Finicambisal) +
                      " Fechafinf$ " + trace_date(Fechafinf));
        } else if (GLO.W_F_CAMBIO <= Fechafinf && Fechafinf <= GLO.F_FINAL) {
            // Moving the copy takes one day off the later part: with the change on the 21st and
            // the period ending on the 31st, 31 - 22 + 1 leaves 10 days instead of 11.
            GLOw_F_Cambio = GLOw_F_Cambio + 1;
            if (debugging())
                debug(" Por cambio dia 31 se movio GLOw_F_Cambio$ " + trace_date(GLOw_F_Cambio) +
                      " Fechafinf$ " + trace_date(Fechafinf));
        }
    }
    // Before the change: the payroll type's day hours and the earlier factor.
    GLO.W_HRS_A =
        (GLO.W_F_CAMBIO - Finicambisal) * TNM.HRS_DIA * RUVAK::MOD.FACTOR_ANT - GLO.W_HRS_BASA;
    // What exceeds this part is dropped, not carried over to the other one.
    if (GLO.W_HRS_A <= 0) GLO.W_HRS_A = 0;
    // From the change.
    GLO.W_HRS_D = (GLO.F_FINAL - GLOw_F_Cambio + 1) * HRSDIA - GLO.W_HRS_BASD;
    if (GLO.W_HRS_D <= 0) GLO.W_HRS_D = 0;
    if (debugging())
        debug(" 2-. Antes Fecha Cambio Salario GLO:w_hrs_A " + rt::num_text(GLO.W_HRS_A) +
              " 3-. despues Fecha Cambio Salario GLO:w_hrs_D " + rt::num_text(GLO.W_HRS_D));
}

// Divides the hours already counted in W_HRS between the two salaries, according to whether the
// leave comes before the change and whether the return does too.
void Lq001::CAMB_ANT() {
    if (debugging()) debug(" Inicia Cambio_ant GLO:w_F_Cambio " + trace_date(GLO.W_F_CAMBIO));
    // Taken before W_HRS_LIQ is rewritten below: the counted hours that are not to be paid.
    W_HRSvAC = GLO.W_HRS - GLO.W_HRS_LIQ;
    if (W_HRSvAC <= 0) W_HRSvAC = 0;
    if (GLO.F_SAL_R < GLO.W_F_CAMBIO) {
        // The leave before the change.
        if (GLO.W_F_CAMBIO < GLO.F_REG_R) {
            // The change falls in the vacation: every paid hour at the new salary.
            GLO.W_HRS_LIQ = GLO.W_HRS - GLO.W_HRS_BAS;
            GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * GLO.W_SALH_ACT;
            if (debugging()) debug(" FIN Cambio_ant GLO:w_F_Cambio " + trace_date(GLO.W_F_CAMBIO));
            return;
        }
        GLO.W_HRS_A = 0;
        // Back by the change date: the later part is filled first and capped at W_HRS. With 160
        // hours and 15 days of 8, 120 go to the new salary and 40 to the old; with 25 days all 160
        // go to the new. W_DD is ready because VERIFICA_CAMBI_SAL computes it whenever the
        // vacation code is not 0.
        GLO.W_HRS_D = W_DD * HRSDIA;
        if (GLO.W_HRS_D > GLO.W_HRS) {
            GLO.W_HRS_D = GLO.W_HRS;
        } else {
            GLO.W_HRS_A = GLO.W_HRS - GLO.W_HRS_D;
        }
    } else {
        // The change on or before the leave.
        GLO.W_HRS_D = 0;
        GLO.W_HRS_A = (GLO.W_F_CAMBIO - GLO.F_INICIAL) * HRSDIA - GLO.W_HRS_BASA;
        if (GLO.W_HRS_A <= 0) GLO.W_HRS_A = 0;
        if (GLO.W_HRS_A > GLO.W_HRS) {
            GLO.W_HRS_A = GLO.W_HRS - W_HRSvAC;
        } else {
            // The later part is what remains: with W_HRS 120, W_HRS_LIQ 112 and 80 hours before
            // the change, 120 - 80 - 8 = 32, and both parts add up to the 112.
            GLO.W_HRS_D = GLO.W_HRS - GLO.W_HRS_A - W_HRSvAC;
        }
    }
    GLO.W_VLR_A = GLO.W_HRS_A * GLO.W_SALH_ANT;
    GLO.W_VLR_D = GLO.W_HRS_D * GLO.W_SALH_ACT;
    GLO.W_VLR_LIQ = GLO.W_VLR_A + GLO.W_VLR_D;
    if (debugging())
        debug(" FIN Cambio_ant GLO:w_F_Cambio " + trace_date(GLO.W_F_CAMBIO) + " GLO:w_Vlr_A " +
              rt::num_text(GLO.W_VLR_A) + " GLO:w_Vlr_D " + rt::num_text(GLO.W_VLR_D));
}

// Adds HRSDIA to DiaRst for each day from FchIni to FchRstFin, both included, whose type is among
// the letters of TIPOSDEDIAS. With "DF", one D day and one F day at 8 hours add 16. FchIni is used
// up by the loop, and a range that ends before it starts adds nothing.
void Lq001::RESTAROTRORD() {
    const std::string types = TIPOSDEDIAS.clip();
    for (; FchIni <= FchRstFin; ++FchIni) {
        // Without types nothing is added, but FchIni still advances past the end.
        if (types.empty()) continue;
        const std::string type = O_TOMTIP(FchIni).substr(0, 1);
        for (char letter : types) {
            // The search does not stop at the first match, so a letter listed twice adds the day's
            // hours twice.
            if (type == std::string(1, letter)) DiaRst += HRSDIA;
        }
    }
}

}  // namespace basic_salary
