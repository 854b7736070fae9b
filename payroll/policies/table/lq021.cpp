// A percentage of a grouping's base read from a bracket table (TIM of the concept's table
// class) by the employee's monthly value, built by one of five averaging modes ("Pm1Ps1"
// P, M, N, C, F); a worker variable for vacation days, a union surcharge, the integral
// salary's reduction and a cap by a system variable may apply. Only for the members of the
// concept's worker grouping with its datum; posted through the restriction step.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/employee_reads.h"
#include "common/incometax.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace table_rate {

namespace {

using policy::num;
using policy::quotient;
using policy::up;

// Turns a grouping's base into a monthly value, finds the bracket for it and pays the bracket's
// rate on the base. O_LIQUIDAR drives the run: eligibility, parameters, monthly_value, the
// additions to the base, O_TABIMP for the bracket, cap, and the final formula. The members of
// Lq021 carry the figures between these steps, and the order decides which later changes reach the
// bracket and which reach only the pay.
struct GrpTbc {
    rt::String<4> AGRUP_CPT_AC;
    rt::String<4> AGRUP_CPT_AH;
    rt::String<4> AGRUP_CPT_BA;
    rt::String<4> AGRUP_CPT_BH;
    std::uint8_t N_VAR_SYS = 0;
    std::uint8_t N_VAR_TRAB = 0;
    rt::String<1> PM1PS1, PM1PS2, PM1PS3;
    std::int32_t VLR_1 = 0;
    std::int32_t VLR_2 = 0;
};

// The union's surcharge.
struct GrpCrs {
    double POR_EXCESO = 0;
    rt::String<1> REL_SINDICAL;
};

// A computed bound of a range, cut to a whole day.
rt::Date day_of(double d) {
    // The fraction is dropped, since periods are stepped back in days that may be fractional.
    return rt::Date::from_day_number(static_cast<std::int32_t>(rt::to_whole(d)));
}

struct Lq021 : policy::Frame {
    Lq021() : policy::Frame("LQ021") {}

    GrpTbc TBC_;
    GrpCrs CRS_;
    // B is the running base, M the monthly value that selects the bracket, and C the part of B
    // that is paid, reduced and capped separately. In mode "P" B holds hours instead of money. M
    // starts at zero, which is what an unknown mode letter leaves.
    double B = 0, A = 0, R = 0, H = 0, M = 0, C = 0, D = 0, Hb = 0, F = 0;
    std::int32_t K = 0;

    // An hours argument of 0 asks for the grouping's value, 1 for its hours.
    double base(const rt::String<4>& g, std::uint8_t hours) const {
        return O_BASELQ(g.clip(), EMP.EMPLEADO.str(), hours, GLO.WSUMAJU);
    }
    double sum(const rt::String<4>& g, double from, double to, std::uint8_t hours) const {
        return O_SALPRO(g.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                        day_of(from), day_of(to), hours);
    }
    double per_month_hours() const {
        return quotient(TNM.HORS_POR_MES, TNM.HRS_DIA, "LQ021 horas por dia");
    }

    void O_LIQUIDAR() {
        {
            // OGR stays open only for this block, because the record found by the lookup is still
            // needed to compare DATO.
            rt::OpenedHere ogr(OGR);
            if (employee_reads::occupation_group(EMP.EMPLEADO.str(), TBC.AGRUP_TRAB.str()) !=
                employee_reads::OccupationGroup::Found)
                return;
            if (!rt::equal_text(OGR.DATO.str(), TBC.DATO.str())) return;
        }
        read_frame_settings();
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        policy::read_param(TBC_.PM1PS1, "Pm1Ps1");
        policy::read_param(TBC_.AGRUP_CPT_BA, "Agrup_Cpt_BA");
        A = 0;
        B = base(TBC_.AGRUP_CPT_BA, 0);
        if (TBC_.PM1PS1.blank()) {
            trace_line("Debe indicar P,M,N,C en parametro 1 del concepto " + TBC.CONCEPTO.clip());
            return;
        }
        policy::read_param(TBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
        policy::read_param(TBC_.AGRUP_CPT_AH, "Agrup_Cpt_AH");
        policy::read_param(TBC_.AGRUP_CPT_BH, "Agrup_Cpt_BH");
        policy::read_param(TBC_.N_VAR_SYS, "N_Var_Sys");
        policy::read_param(TBC_.N_VAR_TRAB, "N_Var_Trab");
        policy::read_param(TBC_.PM1PS2, "Pm1Ps2");
        policy::read_param(TBC_.PM1PS3, "Pm1Ps3");
        policy::read_param(TBC_.VLR_1, "Vlr_1");
        policy::read_param(TBC_.VLR_2, "Vlr_2");
        const std::string mode = up(TBC_.PM1PS1);
        // Runs before the vacation and union additions, so those raise the base but not the
        // monthly value that picks the bracket.
        monthly_value(mode);
        F = O_FACTOR(EMP.JORNADA.str());
        M *= F;
        // Adds a daily share of the worker variable per vacation day: 480 over 240 monthly hours
        // is 2, and 15 days add 30. Without a variable number only a trace is written and the run
        // goes on.
        if (up(TBC_.PM1PS3) == "V" && GLO.DIAS_VR > 0) {
            if (TBC_.N_VAR_TRAB == 0) {
                trace_line("Se requiere # de Variable de Trabajador");
            } else {
                B += quotient(LEERVRBTRB(TBC_.N_VAR_TRAB), TNM.HORS_POR_MES, "LQ021 vacaciones") *
                     GLO.DIAS_VR;
            }
        }
        if (up(TBC_.PM1PS2) == "R") {
            policy::read_param(CRS_.REL_SINDICAL, "Rel_Sindical");
            if (rt::equal_text(EMP.REL_SINDICAL.str(), CRS_.REL_SINDICAL.str())) {
                CRS_.POR_EXCESO = rt::round_to(policy::number("Por_Exceso"), 0.01);
                // A surcharge of 5 multiplies the base by 1.05.
                B *= 1 + CRS_.POR_EXCESO / 100;
            }
        }
        if (debugging())
            debug(" LQ021 Modo " + mode + " Base " + num(B) + " Adicional " + num(A) + " Mensual " +
                  num(M) + " Factor " + num(F));
        if (B <= 0) return;
        C = B;
        // With a reduction of 30 both figures keep 70 percent. B is left alone; mode "P" pays from
        // B, so there the reduction arrives through M.
        if (rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str())) {
            M *= 1 - VSY.PORC_SAL_INT / 100;
            C *= 1 - VSY.PORC_SAL_INT / 100;
        }
        // Leaves the bracket in TIM, whose rate is read below, so M must be final here. A result
        // of 0 ends the run with nothing paid.
        if (O_TABIMP(TBC.TABLA.str(), M) == 0) return;
        cap(mode);
        if (TBC_.VLR_2 <= 0) TBC_.VLR_2 = 100;
        if (mode == "P") {
            if (TBC_.AGRUP_CPT_AC.blank()) return;
            // For M of 2,000,000, a rate of 400 and Vlr_2 of 100, M becomes 80,000 for the month.
            // With 2 periods of 15 days that is 2,666.67 a day, and 120 base hours of 8 a day are
            // 15 days, so 40,000 is paid.
            M = M * TIM.VAR_IMP_01 / (TBC_.VLR_2 * 100.0);
            O_PERACT();
            M = quotient(M, GLO.PRDACT * TNM.DIAS_P, "LQ021 periodos del mes");
            GLO.W_VLR_LIQ += quotient(B, TNM.HRS_DIA, "LQ021 horas por dia") * M;
        } else {
            // A rate of 400 with Vlr_2 at its default of 100 is 4 percent: a C of 1,000,000 pays
            // 40,000.
            GLO.W_VLR_LIQ += TIM.VAR_IMP_01 / TBC_.VLR_2 * C / 100;
        }
        if (debugging())
            debug(" LQ021 Tarifa " + num(TIM.VAR_IMP_01) + " Vlr_2 " + num(TBC_.VLR_2) +
                  " Base pagada " + num(C) + " Valor " + num(GLO.W_VLR_LIQ));
    }

    // The monthly value that selects the bracket; a letter outside the five leaves it 0.
    void monthly_value(const std::string& mode) {
        if (mode == "P") {
            if (TBC_.AGRUP_CPT_AC.blank()) return;
            // Replaces the money base with hours, which the final formula turns into days.
            B = base(TBC_.AGRUP_CPT_BH, 1);
            // Runs first because the two sums below take their range from GLO.F_I and GLO.F_F.
            O_PERANT();
            R = O_SALPRO(TBC_.AGRUP_CPT_AC.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                         EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
            H = O_SALPRO(TBC_.AGRUP_CPT_AH.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                         EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 1);
            // A value of 1,600,000 over 160 hours is 10,000 an hour, times 30 days of 8 hours
            // gives 2,400,000. Without hours the current hourly salary stands in, which also
            // avoids a division by zero.
            M = H > 0 ? R / H * 30 * TNM.HRS_DIA : GLO.W_SALH_ACT * 30 * TNM.HRS_DIA;
        } else if (mode == "M") {
            // A base of 1,200,000 over 15 days of 8 hours is 10,000 an hour and 2,400,000 for 240
            // monthly hours. The additional grouping is added afterwards, unscaled, to both M and
            // B.
            M = quotient(B, TNM.DIAS_P * TNM.HRS_DIA, "LQ021 horas del periodo") * TNM.HORS_POR_MES;
            if (!TBC_.AGRUP_CPT_AC.blank()) {
                A = base(TBC_.AGRUP_CPT_AC, 0);
                M += A;
                B += A;
            }
        } else if (mode == "N") {
            R = 0;
            if (TBC_.VLR_1 > 0)
                R = sum(TBC_.AGRUP_CPT_BA, GLO.F_INICIAL.day_number() - TNM.DIAS_P * TBC_.VLR_1,
                        GLO.F_FINAL.day_number() - TNM.DIAS_P, 0);
            // With Vlr_1 of 1 and periods of 15 days, the base covers this period and the previous
            // one, so D is 30. A joint base of 2,400,000 gives 80,000 a day and, at 30 days a
            // month, an M of 2,400,000. B keeps the earlier sum, so it is paid on as well.
            D = (1 + TBC_.VLR_1) * TNM.DIAS_P;
            B += R;
            M = per_month_hours() * quotient(B, D, "LQ021 dias promediados");
        } else if (mode == "C") {
            Hb = base(TBC_.AGRUP_CPT_BH, 1);
            // Without hours M stays zero.
            if (Hb > 0) M = B / Hb * TNM.HORS_POR_MES;
        } else if (mode == "F") {
            // The earlier periods that complete a month.
            K = static_cast<std::int32_t>(rt::round_to(
                    quotient(TNM.HORS_POR_MES, TNM.HRS_DIA * TNM.DIAS_P, "LQ021 periodos del mes"),
                    1)) -
                1;
            // K comes from the length of the period: 240 monthly hours over 15 days of 8 hours
            // make 2 periods, so K is 1 and one earlier period is added.
            R = sum(TBC_.AGRUP_CPT_BA, GLO.F_INICIAL.day_number() - TNM.DIAS_P * K,
                    GLO.F_FINAL.day_number() - TNM.DIAS_P, 0);
            D = (K + 1) * TNM.DIAS_P;
            B += R;
            M = per_month_hours() * quotient(B, D, "LQ021 dias promediados");
        }
    }

    // A system variable below the monthly value caps the paid base; M itself stays.
    void cap(const std::string& mode) {
        if (TBC_.N_VAR_SYS == 0) return;
        const double S = LEERVRBSYS(TBC_.N_VAR_SYS);
        // Past this test M is above S and S above zero, so the division by M below is sound.
        if (S <= 0 || S >= M) return;
        if (mode == "M") {
            // The monthly cap is brought to the period: 2,400,000 over 240 hours, times 8 hours
            // and 15 days, gives 1,200,000.
            C = S / TNM.HORS_POR_MES * TNM.HRS_DIA * TNM.DIAS_P;
            if (GLO.W_VAC == 2 && S < C) C = S;
        } else {
            // Scales the base by the ratio of cap to monthly value: C of 1,000,000 with M of
            // 4,000,000 and S of 3,000,000 gives 750,000.
            C = C / M * S;
        }
    }

  protected:
    void compute() override { O_LIQUIDAR(); }
};

}  // namespace

}  // namespace table_rate

void LQ021() {
    // A new object for each call starts the accumulated figures at zero.
    table_rate::Lq021 call;
    call.run();
}
