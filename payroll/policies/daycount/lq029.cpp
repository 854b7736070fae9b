// The hours net of rest days: the holidays of the period, or its rest days of a day type,
// less the employee's absences, incapacities, vacations and a day 31, at the hourly average
// of a grouping (its value over another grouping's hours); or the concept's reported hours
// at that average. Posted through the restriction step and added to the period's Sunday
// and holiday hours.
#include <string>

#include "common/absences.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/daytypes.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/vacation_refusal.h"
#include "payroll/policies/daycount/worked_hours.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace {

std::string num_lq029(double v) {
    return rt::num_text(v);
}
std::string up_lq029(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool up_is_lq029(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}

// The concept variables; blank or 0 until read.
struct Lq029Params {
    rt::String<4> AGRUP_CPT_AC, AGRUP_CPT_AH, AGRUP_CPT_BA;
    rt::String<4> AGRUP_CPT_BH;  // not read by this policy
    rt::String<4> CAMPO_1;
    rt::String<1> PM2PS1, PM2PS2, PM2PS3, PM2PS4;
    rt::String<1> LIQDEF;
    double HRSMIN = 0;  // read; no effect on the result
    std::uint8_t DEBUG = 0;
    rt::String<1> MODREP;
    rt::String<1> DIASVAC;
    rt::String<5> RESTA31;
    std::uint8_t N_CON_PER = 0;  // not read by this policy
    rt::String<1> RESTVAC;       // read; no effect on the result
};

// One run for one employee and concept: the fields carry intermediate results between steps, while
// inputs and the final value and hours travel in the shared GLO and TBC records. Steps depend on
// order: CALC_HORAS sets the hours base that SALARIO divides by, and the RESTAR steps fill the day
// counts that CALC_HR uses.
struct Lq029 {
    Lq029Params TBC_;
    rt::Date F_FINT{};
    rt::String<1> MANEJOREP;
    double HRSDIA = 0;
    rt::Date GLOFINAL{};
    std::int32_t W_REP = 0;
    // S and H start as the total reported value and hours; CALC_HR later reuses H for the reported
    // hours left after time off.
    double S = 0, H = 0, w_Sal_Hr = 0, w_Vlr = 0, W_BASE_H = 0, Fact = 0;
    double Dias_D = 0, Dias_F = 0, wDiaAus = 0, wDiaInc = 0, wDiaVac = 0, Dia31 = 0;
    double prorated = 0, absence_hours = 0, working_hours = 0;
    std::string TipDia;
    // Tells CALC_HR which counter to pay from: Dias_F when set, Dias_D otherwise.
    bool holiday_mode = false;
    bool divisor_zero = false;  // a proration without working hours pays nothing

    // Stays false until LIQUIDA has read "Debug", so anything traced before that point through
    // debug() is dropped.
    bool debugging() const { return TBC_.DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    static std::string employee() { return EMP.EMPLEADO.str(); }

    void run() {
        // GLO.F_FINAL is shared with the helpers called below, so its value is kept here and put
        // back after LIQUIDA, whichever return LIQUIDA takes.
        GLOFINAL = GLO.F_FINAL;
        F_FINT = GLO.F_FINAL;
        // In February the last day is the period end the run recorded at its start.
        if (RUVAK::MOD.FFINTEM && rt::month_of(RUVAK::MOD.FFINTEM) == 2) {
            F_FINT = RUVAK::MOD.FFINTEM;
            GLO.F_FINAL = RUVAK::MOD.FFINTEM;
        }
        // Only the value is cleared here; GLO.W_HRS_LIQ keeps what it held until LIQUIDA assigns
        // or adds to it.
        GLO.W_VLR_LIQ = 0;
        LIQUIDA();
        GLO.F_FINAL = GLOFINAL;
    }

    void LIQUIDA() {
        // Returning here leaves the value at 0 and posts nothing. The test uses F_FINT, so run
        // must have settled the period end first.
        if (VERIFICAVAC()) return;
        W_REP = O_NOVREP(TBC.CONCEPTO.str());
        // The first pair of reported amounts replaces the result, and the second is added to it
        // below. With 10,000 in W_VLR_P and 5,000 in W_VLR, the value becomes 15,000 when W_REP is
        // positive.
        if (GLO.W_VLR_P > 0) {
            GLO.W_VLR_LIQ = GLO.W_VLR_P;
            GLO.W_HRS_LIQ = GLO.W_HRS_P;
        }
        if (W_REP > 0) {
            GLO.W_HRS_LIQ += GLO.W_HRS;
            GLO.W_VLR_LIQ += GLO.W_VLR;
        }
        S = GLO.W_VLR + GLO.W_VLR_P;
        H = GLO.W_HRS + GLO.W_HRS_P;
        // Only the low byte is kept, so 1 turns tracing on while 256 becomes 0 and leaves it off.
        TBC_.DEBUG = static_cast<std::uint8_t>(rt::to_whole(policy::number("Debug")) & 0xFF);
        TBC_.LIQDEF = policy::variable("LiqDef");
        if (debugging())
            debug(" LQ029 Empleado " + EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.str() +
                  " Reportadas " + num_lq029(W_REP) + " Valor " + num_lq029(S) + " Horas " +
                  num_lq029(H) + " LiqDef " + TBC_.LIQDEF.str());
        // Under "D" the concept is settled only when something was reported. This return and the
        // next one skip the posting at the end of the method.
        if (TBC_.LIQDEF.str() == "D" && W_REP <= 0) return;
        if (W_REP > 0 && S <= 0 && H <= 0) return;
        TBC_.DIASVAC = policy::variable("DiasVac");
        TBC_.PM2PS3 = policy::variable("Pm2Ps3");
        MANEJOREP = TBC_.PM2PS3.clip();
        TBC_.MODREP = policy::variable("ModRep");
        // A leave that starts after the period end forces mode "C" under ModRep "V", so the rest
        // days are computed only when nothing was reported.
        if (up_is_lq029(TBC_.MODREP.str(), "V") && GLO.W_VAC == 2 && GLO.F_SAL_R > F_FINT)
            MANEJOREP = "C";
        const std::string mode = up_lq029(MANEJOREP.str());
        if (debugging()) debug(" LQ029 Pm2Ps3 " + mode + " DiasVac " + TBC_.DIASVAC.str());
        // The mode decides between reported and computed amounts: "N" computes unless a value was
        // reported, "R" computes only for a report without value, and "C" or blank computes only
        // without a report. "S" and "F" price reported hours at the average, and "S" alone also
        // computes when nothing was reported.
        if (mode == "N") {
            if (S <= 0) DOMIC();
        } else if (mode == "R") {
            if (W_REP > 0 && S <= 0) DOMIC();
        } else if (mode == "C" || mode.empty()) {
            if (W_REP <= 0) DOMIC();
        } else if (mode == "S" || mode == "F") {
            if (W_REP > 0 && S <= 0 && H > 0) {
                // CALC_HORAS must come before SALARIO, which divides by its W_BASE_H. With 8
                // reported hours at an average of 5,000, the value grows by 40,000.
                CALC_HORAS();
                SALARIO();
                GLO.W_VLR_LIQ += H * w_Sal_Hr;
            } else if (W_REP <= 0 && mode == "S") {
                DOMIC();
            }
        }
        // Clears any value gathered so far, so the test below neither posts nor adds hours.
        if (divisor_zero) GLO.W_VLR_LIQ = 0;
        if (debugging())
            debug(" LQ029 FIN Valor " + num_lq029(GLO.W_VLR_LIQ) + " Horas " +
                  num_lq029(GLO.W_HRS_LIQ));
        if (GLO.W_VLR_LIQ > 0) {
            GLO.HORAS_DFS += GLO.W_HRS_LIQ;
            MVTLIQ();
        }
    }

    // True when the employee is on vacation the whole period (every range of several).
    bool VERIFICAVAC() const { return daycount_vacation::refused(F_FINT); }

    void CALC_HORAS() {
        Fact = O_FACTOR(EMP.JORNADA.str());
        // The day's hours are scaled by the factor of the employee's working time: 8 hours at a
        // factor of 0.5 give 4.
        HRSDIA = TNM.HRS_DIA * Fact;
        TBC_.AGRUP_CPT_BA = policy::variable("Agrup_Cpt_BA");
        // Without a grouping the base is 0, which makes the average in SALARIO 0 as well.
        W_BASE_H = TBC_.AGRUP_CPT_BA.blank()
                       ? 0
                       : O_BASELQ(TBC_.AGRUP_CPT_BA.clip(), employee(), 1, GLO.WSUMAJU);
        if (W_BASE_H > 0) TBC_.HRSMIN = policy::number("HrsMin");
    }

    void SALARIO() {
        TBC_.AGRUP_CPT_AC = policy::variable("Agrup_Cpt_AC");
        w_Vlr = O_BASELQ(TBC_.AGRUP_CPT_AC.clip(), employee(), 0, GLO.WSUMAJU);
        // "PromTrabajados": the average of the days worked alone, the rest days left out.
        const double divisor = rt::upper(rt::clip(policy::variable("PromTrabajados"))) == "S"
                                   ? daycount_worked::worked_hours(W_BASE_H)
                                   : W_BASE_H;
        // For example, 1,200,000 over 240 hours gives 5,000 an hour. A zero base or divisor gives
        // 0 instead of a division.
        w_Sal_Hr = W_BASE_H > 0 && divisor > 0 ? w_Vlr / divisor : 0;
        TBC_.PM2PS1 = policy::variable("Pm2Ps1");
        // Under "B" the current hourly salary is a floor: an average of 5,000 against a current
        // 5,500 is paid at 5,500. It also stands in when the average is 0.
        if (TBC_.PM2PS1.str() == "B" && GLO.W_SALH_ACT >= w_Sal_Hr) w_Sal_Hr = GLO.W_SALH_ACT;
        if (debugging())
            debug(" LQ029 Agrup_Cpt_AC " + TBC_.AGRUP_CPT_AC.str() + " Valor " + num_lq029(w_Vlr) +
                  " Agrup_Cpt_BA " + TBC_.AGRUP_CPT_BA.str() + " Horas " + num_lq029(W_BASE_H) +
                  " Salario hora " + num_lq029(w_Sal_Hr));
    }

    // Absence hours over the hours of a day.
    double absence_days(std::string_view day_type) const {
        // HRSDIA must already be set by CALC_HORAS. With 8-hour days, 16 absence hours count as 2
        // days.
        return policy::quotient(O_RSTAUS(employee(), GLO.F_INICIAL, F_FINT, day_type, " ", " "),
                                HRSDIA, "LQ029");
    }

    void DOMIC() {
        CALC_HORAS();
        TBC_.PM2PS2 = policy::variable("Pm2Ps2");
        TBC_.PM2PS4 = policy::variable("Pm2Ps4");
        holiday_mode = TBC_.PM2PS2.str() == "F";
        if (holiday_mode) {
            Dias_F = O_DIA_FD("F");
            // Runs before the test for no days, so days ahead of a leave can still be paid when
            // the period itself has none.
            VER_VAC();
            if (debugging()) debug(" LQ029 Festivos " + num_lq029(Dias_F));
            if (Dias_F <= 0) return;
            RESTARFST();
            if (Dias_F > 0) CALC_HR();
            return;
        }
        TipDia = TBC_.PM2PS2.str();
        Dias_D = O_DIA_FD(TipDia);
        VER_VAC();
        if (debugging()) debug(" LQ029 Dias " + TipDia + " " + num_lq029(Dias_D));
        if (Dias_D <= 0) return;
        // "T" prorates by hours from a grouping; any other setting takes absences and incapacities
        // off day by day.
        if (TBC_.PM2PS4.str() == "T") {
            RESTARAUS();
        } else {
            RESTARDOM();
        }
        if (Dias_D > 0) {
            CALC_HR();
            return;
        }
        TBC_.CAMPO_1 = policy::variable("Campo_1");
        const std::string p4 = TBC_.PM2PS4.str();
        if (!TBC_.CAMPO_1.blank() && wDiaInc <= 0 && (p4 == "S" || p4 == "T") && !divisor_zero) {
            // No rest day left: a line of one day's hours and no value under "Campo_1".
            GLO.W_VLR_LIQ = 0;
            GLO.W_HRS_LIQ = HRSDIA;
            // Posting takes no arguments, so the concept code is swapped in the shared record for
            // this one line and then put back. The value stays 0, which keeps LIQUIDA from posting
            // a second time.
            const std::string own = TBC.CONCEPTO.str();
            TBC.CONCEPTO = TBC_.CAMPO_1.clip();
            MVTLIQ();
            TBC.CONCEPTO = own;
        }
    }

    void RESTARFST() {
        // With 3 holidays, 1 day absent and 1 of incapacity, 1 holiday is left. Both deductions
        // stay in their fields because CALC_HR takes them off reported hours too.
        wDiaAus = absence_days("F");
        Dias_F -= wDiaAus;
        wDiaInc = O_RSTINC(employee(), GLO.F_INICIAL, F_FINT, "F");
        Dias_F -= wDiaInc;
        if (debugging())
            debug(" LQ029 Ausencias " + num_lq029(wDiaAus) + " Incapacidades " +
                  num_lq029(wDiaInc) + " Festivos " + num_lq029(Dias_F));
    }

    void RESTARAUS() {
        // Starts equal to the day count, so if no proration takes place the hours adjustment
        // further down is 0.
        prorated = Dias_D;
        TBC_.AGRUP_CPT_AH = policy::variable("Agrup_Cpt_AH");
        if (TBC_.AGRUP_CPT_AH.blank()) {
            trace_line("Falta agrupacion Base Acumulada Horas");
        } else {
            absence_hours = O_BASELQ(TBC_.AGRUP_CPT_AH.clip(), employee(), 1, GLO.WSUMAJU);
            wDiaInc = O_RSTINC(employee(), GLO.F_INICIAL, F_FINT, TipDia);
            if (absence_hours > 0 && wDiaInc > 0) {
                // As built: the rest days come off twice, once as counted and once as the
                // calendar gives them.
                working_hours = (TNM.DIAS_P - prorated - O_DIA_FD(TBC_.PM2PS2.str())) * HRSDIA;
                if (working_hours == 0) {
                    trace_line("LQ029 divisor 0 (horas laborables): no pagado EMPLEADO " +
                               EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.str());
                    // Zero days make DOMIC skip CALC_HR, and the flag blocks the "Campo_1" line
                    // and clears the value in LIQUIDA.
                    divisor_zero = true;
                    Dias_D = 0;
                    return;
                }
                // With 30 days, 4 rest days and 8-hour days, working hours are (30 - 4 - 4) * 8 =
                // 176. If the grouping gives 88 hours and there is 1 incapacity day, the result is
                // 88 / 176 * 4 + 1 = 3.
                prorated = (working_hours - absence_hours) / working_hours * prorated + wDiaInc;
                // CALC_HR reads this global again, so clearing it leaves only W_HRS_P to weigh
                // against the time off.
                if (GLO.W_HRS > 0) GLO.W_HRS = 0;
            }
        }
        // The proration changes the hours, while the day count loses only the incapacity days.
        // With 4 days prorated to 3 at 8 hours, 8 hours come off.
        GLO.W_HRS_LIQ -= (Dias_D - prorated) * HRSDIA;
        Dias_D -= wDiaInc;
        if (debugging())
            debug(" LQ029 Prorrateo horas ausencia " + num_lq029(absence_hours) + " laborables " +
                  num_lq029(working_hours) + " dias " + num_lq029(prorated) + " Dias " +
                  num_lq029(Dias_D));
    }

    void RESTARDOM() {
        wDiaAus = absence_days("D");
        Dias_D -= wDiaAus;
        wDiaInc = O_RSTINC(employee(), GLO.F_INICIAL, F_FINT, "D");
        Dias_D -= wDiaInc;
        // At most one more Sunday lost to a day without its hours.
        for (rt::Date d = GLO.F_INICIAL; d <= F_FINT; ++d) {
            // Each day is asked about on its own and the first "S" ends the search. The lost day
            // is also added to wDiaAus so that CALC_HR counts it as time off.
            if (O_SINDOM(employee(), d, d, VSY.CLASE_DIA.str(), "N", " ") == "S") {
                Dias_D -= 1;
                wDiaAus += 1;
                break;
            }
        }
        if (debugging())
            debug(" LQ029 Ausencias " + num_lq029(wDiaAus) + " Incapacidades " +
                  num_lq029(wDiaInc) + " Dias " + num_lq029(Dias_D));
    }

    void RESTA31() {
        Dia31 = 0;
        TBC_.RESTA31 = policy::variable("Resta31");
        // The test for 31 comes before the date is built, since day 31 does not exist in every
        // month.
        if (!up_is_lq029(TBC_.RESTA31.str(), "S") || O_LASTDAY(GLO.F_FINAL) != 31 ||
            TBC_.PM2PS2.blank())
            return;
        const rt::Date d31 = rt::make_date(rt::month_of(GLO.F_FINAL), 31, rt::year_of(GLO.F_FINAL));
        // Day 31 counts only when its day type is the one this concept pays.
        if (rt::clip(O_TOMTIP(d31)) == TBC_.PM2PS2.clip()) Dia31 = 1;
    }

    void CALC_HR() {
        if (GLO.W_VAC == 9) {
            wDiaVac = 0;
            for (const GloqvacEntry& e : GLO.GLOQVAC.entries()) {
                // O_RSTVAC is given no vacation range, so each range is placed in the globals
                // before its call. W_VAC returns to 9 afterwards, while the two dates stay on the
                // last range.
                GLO.F_SAL_R = e.F_SAL_R;
                GLO.F_REG_R = e.F_REG_R;
                GLO.W_VAC = e.W_VAC;
                wDiaVac += O_RSTVAC(employee(), GLO.F_INICIAL, F_FINT, TipDia);
            }
            GLO.W_VAC = 9;
        } else {
            wDiaVac = O_RSTVAC(employee(), GLO.F_INICIAL, F_FINT, TipDia);
        }
        SALARIO();
        RESTA31();
        // All the time off in hours: 2 days at 8 hours and a factor of 1 make 16.
        const double off = (wDiaVac + wDiaInc + wDiaAus + Dia31) * TNM.HRS_DIA * Fact;
        H = (GLO.W_HRS + GLO.W_HRS_P) - off;
        // Reported hours above the time off are paid net: 48 less 16 leaves 32, which at 5,000
        // adds 160,000. LIQUIDA may already have put the reported hours in W_HRS_LIQ, so only the
        // time off is subtracted there.
        if (H > 0) {
            GLO.W_VLR_LIQ += H * w_Sal_Hr;
            GLO.W_HRS_LIQ -= off;
        } else {
            // Otherwise the remaining days are paid: 3 days of 8 hours at 5,000 add 120,000 and 24
            // hours.
            const double days = holiday_mode ? Dias_F : Dias_D;
            GLO.W_VLR_LIQ += days * HRSDIA * w_Sal_Hr;
            GLO.W_HRS_LIQ += days * HRSDIA;
        }
        if (debugging())
            debug(" LQ029 Vacaciones " + num_lq029(wDiaVac) + " Dia 31 " + num_lq029(Dia31) +
                  " Horas " + num_lq029(H) + " Valor " + num_lq029(GLO.W_VLR_LIQ) +
                  " Horas pagadas " + num_lq029(GLO.W_HRS_LIQ));
    }

    // The rest days between the period end and the leave for vacation.
    void VER_VAC() {
        TBC_.DIASVAC = policy::variable("DiasVac");
        // Only a single leave in state 2 qualifies; with several ranges the state is 9 and nothing
        // is added.
        if (TBC_.DIASVAC.str() != "S" || GLO.W_VAC != 2) return;
        SUMARNOPAG();
    }

    void SUMARNOPAG() {
        const std::string type = TBC_.PM2PS2.clip();
        if (type.empty()) return;
        const long count = daycount_vacation::days_before_leave(F_FINT, type);
        // The count goes to the counter that DOMIC tests next, holidays or days of the configured
        // type.
        if (up_is_lq029(type, "F")) {
            Dias_F += static_cast<double>(count);
        } else {
            Dias_D += static_cast<double>(count);
        }
        if (debugging())
            debug(" LQ029 Dias antes de vacaciones " + num_lq029(static_cast<double>(count)));
    }

    static void MVTLIQ() { policy::post_result(); }
};

}  // namespace

void LQ029() {
    // A new object for each call starts every counter and flag at zero, so nothing carries over
    // except through the shared records.
    Lq029{}.run();
}
