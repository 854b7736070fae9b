// The hours of the period to pay as basic salary when a vacation touches the period: the
// vacation days are paid by the vacation concepts, so only the days worked around them
// count. With several vacation ranges the days are counted over one vector of dates, each
// day at most once for all the ranges.
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/daytypes.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/ruvak.h"
#include "runtime/text.h"

namespace basic_salary {

namespace {
bool pending_basic() {
    return up(GLO.BAS_PEN_V.str()) == "S";
}
}  // namespace

// Leaves the hours to pay in GLO.W_HRS. Without a vacation, or with VE_VAC at "N", they are the
// days of the period times HRSDIA; otherwise the day vector is built first and VEGLO_W_VAC then
// adds the hours of each range.
void Lq001::VE_VAC() {
    if (debugging())
        debug(" *****INICIA VE_VAC GLO:W_VAC " + rt::num_text(GLO.W_VAC) + " GLO:F_Sal_R " +
              trace_date(GLO.F_SAL_R) + " GLO:F_Reg_R " + trace_date(GLO.F_REG_R));
    // The whole period whatever the vacation.
    if (up(TBC.VE_VAC.str()) == "N") {
        VAR_SYS();
        GLO.W_HRS = HRSDIA * DIAS_T_P;
        return;
    }
    read_param(TBC.SIEMPFEB, "SiempFeb");
    if (EMP.IND_P_LIQ.clip() == "1") DIAS_T_P = TNM.DIAS_P;
    // Comes after the payroll type's days so that it prevails: outside the commercial calendar the
    // real days count, both ends included, so the 1st to the 31st is 31.
    if (up(CALENDARIO.str()) != "C") DIAS_T_P = GLO.F_FINAL - GLO.F_INICIAL + 1;
    LOCO_F_SAL_R = GLO.F_SAL_R;
    LOCO_F_REG_R = rt::Date{};
    // The return date on entry is kept apart because the loop over the ranges overwrites F_REG_R,
    // and the blanking test below still needs it.
    LOC_F_REG_R_O = GLO.F_REG_R;
    read_param(TBC.CTLFREG_R, "CtlFReg_R");
    if (up(TBC.CTLFREG_R.str()) == "S") LOCO_F_REG_R = GLO.F_REG_R;
    // No vacation.
    if (GLO.W_VAC == 0) {
        VAR_SYS();
        GLO.W_HRS = HRSDIA * DIAS_T_P;
        if (debugging())
            debug(" fin vE_VAC GLO:W_VAC 0 GLO:w_hrs " + rt::num_text(GLO.W_HRS) + " DIAS_T_P$ " +
                  rt::num_text(DIAS_T_P));
        return;
    }
    // The day vector: the dates a range leaves out, then the first range's days.
    for (std::size_t i = 0; i < kVectorDays; ++i) {
        // Both vectors are members, so days left from an earlier calculation would otherwise be
        // counted again.
        VECTORFECHA[i] = VectorDay{};
        FECHASBORRADAS[i] = rt::Date{};
    }
    const bool no_period_kind = RUVAK::MOD.TIPOPERIODO.blank();
    if (GLO.W_VAC == 9) {
        for (long n = 1; n <= GLO.GLOQVAC.records(); ++n) {
            GLO.GLOQVAC.get(n);
            const GloqvacEntry& e = GLO.GLOQVAC.buffer;
            for (std::size_t i = 0; i < kVectorDays; ++i) {
                const GloqvacDay& d = e.FECHAS[i];
                // Left out of the test: empty positions, dates before the range's leave and days
                // marked as vacation.
                if (!(d.FECHA > rt::Date{}) || d.FECHA < e.F_SAL_R || !d.VACACIONES.blank())
                    continue;
                const char* why = nullptr;
                if (e.W_VAC == 3 && d.FECHA < e.F_REG_R) {
                    why = " BLANQUEA por ESTADO 3 GLOQVAC:Fecha[VEFC#] ";
                } else if (e.W_VAC == 1 && no_period_kind && d.FECHA < e.F_REG_R) {
                    why = " BLANQUEA por ESTADO 1 GLOQVAC:Fecha[VEFC#] ";
                } else if (e.W_VAC == 2 && !no_period_kind && d.FECHA > e.F_SAL_R &&
                           d.FECHA > GLO.F_FINAL &&
                           (up(TBC.VACANTPADC.str()) != "S" || d.FECHA >= LOC_F_REG_R_O)) {
                    why = " BLANQUEA por ESTADO 2 GLOQVAC:Fecha[VEFC#] ";
                }
                if (why) {
                    // The date is noted at its own position, and the copy below compares position
                    // by position: a day is dropped only if the first range holds the same date at
                    // the same index.
                    FECHASBORRADAS[i] = d.FECHA;
                    if (debugging()) debug(why + trace_date(d.FECHA));
                }
            }
        }
    }
    if (GLO.GLOQVAC.records() > 0) {
        GLO.GLOQVAC.get(1);
        const GloqvacEntry& first = GLO.GLOQVAC.buffer;
        for (std::size_t i = 0; i < kVectorDays; ++i) {
            const GloqvacDay& d = first.FECHAS[i];
            // Also skips the empty positions, since an empty date equals an empty mark. What is
            // skipped stays blank and CONTAR_VFEC passes over it.
            if (d.FECHA == FECHASBORRADAS[i]) continue;
            VECTORFECHA[i].FECHA = d.FECHA;
            VECTORFECHA[i].NORMAL = d.NORMAL.str();
            VECTORFECHA[i].VACACIONES = d.VACACIONES.str();
            VECTORFECHA[i].WVAC = d.WVAC.str();
            VECTORFECHA[i].DINERO = d.DINERO.str();
            VECTORFECHA[i].COLA = d.COLA.str();
        }
    }
    // Zeroed once, before the ranges: W_HRS and HRSREST add up over them, and COMPLETOMES set by
    // one range affects those that follow.
    GLO.W_HRS = 0;
    COMPLETOMES = 0;
    HRSREST = 0;
    // Kept before the loop changes F_REG_R; CONTAR_VFEC compares the return of each range with it
    // to decide which hours go to HRSREST.
    GLO_F_REG_RO = GLO.F_REG_R;
    // One range, or each range in turn; the hours add up.
    if (GLO.W_VAC == 9) {
        RUVAK::MOD.W_VAC = 9;
        for (GLOQVAC_POS = 1; GLOQVAC_POS <= GLO.GLOQVAC.records(); ++GLOQVAC_POS) {
            GLO.GLOQVAC.get(GLOQVAC_POS);
            GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
            GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
            GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
            LOCO_F_REG_R = GLO.F_REG_R;
            VEGLO_W_VAC();
            // Set after the range is counted, so from the second range on it holds the return date
            // of the one before.
            GLO_F_REG_C = GLO.F_REG_R;
        }
        // The code goes back to the value saved before the loop; the leave and return dates keep
        // those of the last range.
        GLO.W_VAC = RUVAK::MOD.W_VAC;
    } else {
        VEGLO_W_VAC();
    }
    if (debugging())
        debug(" fin vE_VAC GLO:W_VAC " + rt::num_text(GLO.W_VAC) + " GLO:w_hrs " +
              rt::num_text(GLO.W_HRS));
}

// Adds to W_HRS the hours of one range, according to its code. It relies on F_SAL_R, F_REG_R and
// W_VAC already being those of that range; REGMES and SALIODESPUES start again for each.
void Lq001::VEGLO_W_VAC() {
    REGMES = 0;
    SALIODESPUES = 0;
    switch (GLO.W_VAC) {
        case 1:
            ENVACACIONES();
            if (debugging())
                debug("    EN VACACIONES LOC:HrsRest " + rt::num_text(HRSREST) + " GLO:w_hrs " +
                      rt::num_text(GLO.W_HRS));
            // The hours set aside are taken off once and then cleared. If they exceed W_HRS they
            // stay pending for a later range: 40 hours with 16 aside become 24, while 8 with 16
            // aside stay 8.
            if (HRSREST > 0 && HRSREST <= GLO.W_HRS) {
                GLO.W_HRS -= HRSREST;
                HRSREST = 0;
            }
            // Without VacPar "S" February is not looked at; a return by the period's end still
            // goes through PAGARCOLASALIDA.
            if (TBC.VACPAR.clip() != "S") {
                if (GLO.F_FINAL >= GLO.F_REG_R) PAGARCOLASALIDA();
                return;
            }
            if (pending_basic() || up(RUVAK::MOD.CPAGPERVAC.str()) == "S") {
                REVFEBRERO_PORVAC();
                GLO.W_HRS += sumHORAS;
            }
            break;
        case 2:
            VAR_SYS();
            sumHORAS = 0;
            // This case ends without counting days, though VAR_SYS has run and sumHORAS is already
            // zero.
            if (RUVAK::MOD.W_VACX == 5) break;
            VERENVIOVAC();
            if (GLO.F_SAL_R > GLO.F_FINAL) {
                SALIODESPUESPERIODO();
            } else if (GLO.F_SAL_R < GLO.F_INICIAL) {
                SALIOANTESPERIODO();
            } else {
                SALIOENPERIODO();
            }
            break;
        case 3:
            REGRESO();
            // Waits for the last range, because the earlier ones can still add to HRSREST.
            if (GLOQVAC_POS == GLO.GLOQVAC.records() && HRSREST > 0 && HRSREST <= GLO.W_HRS) {
                GLO.W_HRS -= HRSREST;
                HRSREST = 0;
            }
            break;
        case 4:
            SALE4();
            break;
        case 5:
            PAGARCOLASALIDA();
            break;
        case 7:
            VACAATRASADAS();
            break;
        default:
            break;
    }
}

// Pays the days before the leave, and only when the basic salary is pending and the leave falls
// after the period's first day and no later than its last.
void Lq001::ENVACACIONES() {
    if (!pending_basic() || !(GLO.F_INICIAL < GLO.F_SAL_R && GLO.F_SAL_R <= GLO.F_FINAL)) return;
    if (RUVAK::MOD.W_VAC == 9) {
        // With several ranges the days come from the shared vector, so those another range has
        // already counted are not paid again.
        VEFC_INI = GLO.F_INICIAL;
        VEFC_FIN = GLO.F_SAL_R;
        CONTAR_VFEC();
        return;
    }
    // The leave day itself is not paid.
    const std::int32_t days = days_before(*this, GLO.F_INICIAL, GLO.F_SAL_R);
    if (up(CALENDARIO.str()) == "C") DIAS_T_P = days;
    GLO.W_HRS += days * HRSDIA;
}

// Adds HRSDIA for each normal day of the vector between VEFC_INI and VEFC_FIN, both included and
// set by the caller. A day that is dealt with has its date erased, which keeps the ranges from
// counting it twice; a day left by continue normally stays available to a later range.
void Lq001::CONTAR_VFEC() {
    for (VEFC = 1; VEFC <= static_cast<std::int32_t>(kVectorDays); ++VEFC) {
        VectorDay& d = VECTORFECHA[static_cast<std::size_t>(VEFC - 1)];
        if (TBC.DEBUG == 2) {
            if (debugging())
                debug("    1. VEFC# " + rt::num_text(VEFC) + " " + trace_date(d.FECHA) + " " +
                      d.NORMAL.str() + d.VACACIONES.str());
        }
        if (!(d.FECHA > rt::Date{}) || d.VACACIONES.str() == "V" || d.NORMAL.str() != "N") continue;
        // A rest day after the period is not paid in advance.
        if (GLO.W_VAC == 2 && d.FECHA > GLO.F_FINAL) {
            const std::string type = O_TOMTIP(d.FECHA).substr(0, 1);
            if ((TBC.PM2PS1.str() == "D" && type == "D") ||
                (TBC.PM1PS1.str() == "F" && type == "F")) {
                // Erased before the window is tested, so the rest day is lost to the later ranges
                // too, wherever their window lies.
                d.FECHA = rt::Date{};
                continue;
            }
        }
        if (d.FECHA < VEFC_INI || d.FECHA > VEFC_FIN) continue;
        switch (GLO.W_VAC) {
            case 3:
                if (pending_basic() && d.FECHA >= LOCO_F_REG_R) {
                    GLO.W_HRS += HRSDIA;
                    // A range that returns before the date kept on entry also sets its hours aside
                    // in HRSREST, to be taken off W_HRS later by VEGLO_W_VAC.
                    if (LOCO_F_REG_R < GLO_F_REG_RO) HRSREST += HRSDIA;
                } else if (!pending_basic() && LOCO_F_REG_R <= d.FECHA && d.FECHA <= GLO_F_FINALO) {
                    // Reaching the last day marks the month as complete, and the default branch
                    // then adds no more hours for days up to that date.
                    if (d.FECHA == GLO_F_FINALO) COMPLETOMES = 1;
                    GLO.W_HRS += HRSDIA;
                    if (LOCO_F_REG_R < GLO_F_REG_RO && d.FECHA < GLO_F_REG_RO) HRSREST += HRSDIA;
                    FEBVAC = d.FECHA.day_number();
                    MNJFEBVAC();
                    if (DIASFEBVAC > 0) {
                        // February's days go into both totals, so the later deduction of HRSREST
                        // takes them back out of W_HRS.
                        GLO.W_HRS += DIASFEBVAC * HRSDIA;
                        HRSREST += DIASFEBVAC * HRSDIA;
                    }
                } else {
                    continue;
                }
                break;
            case 1:
                if (pending_basic()) {
                    GLO.W_HRS += HRSDIA;
                } else if (d.FECHA < GLO.F_INICIAL) {
                    continue;
                }
                break;
            case 5:
                if (pending_basic()) {
                    GLO.W_HRS += HRSDIA;
                } else if (d.FECHA < GLO.F_REG_R || d.FECHA > GLO.F_FINAL) {
                    continue;
                } else {
                    GLO.W_HRS += HRSDIA;
                }
                break;
            default:
                // With the month complete, days up to GLO_F_FINALO add nothing yet are erased;
                // later days still count.
                if (!(d.FECHA <= GLO_F_FINALO && COMPLETOMES == 1)) GLO.W_HRS += HRSDIA;
                break;
        }
        // Counted (or passed over for good): no later range counts it again.
        d.FECHA = rt::Date{};
    }
    if (debugging())
        debug("---- FIN CONTAR_VFEC GLO:w_hrs " + rt::num_text(GLO.W_HRS) + " LOC:HrsRest " +
              rt::num_text(HRSREST));
}

// The counterpart of CONTAR_VFEC for the days marked "V" in the same window. DDisfrutados receives
// hours, 5 days of 8 adding 40, and is not cleared here; the dates counted are erased so that a
// second call does not add them again.
void Lq001::CONTAR_VFECDISFRUTADOS() {
    for (VectorDay& d : VECTORFECHA) {
        if (d.FECHA > rt::Date{} && d.VACACIONES.str() == "V" && d.FECHA >= VEFC_INI &&
            d.FECHA <= VEFC_FIN) {
            DDisfrutados += HRSDIA;
            d.FECHA = rt::Date{};
        }
    }
}

}  // namespace basic_salary
