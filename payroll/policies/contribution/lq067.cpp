// The contribution by table: the grouping's base of the period, what it accumulated earlier
// in the month and the vacation days of the month still ahead, projected to a month when
// asked, capped, and valued at the rate of the concept's table; what earlier periods of
// the month already took is subtracted, so the month's last period settles the month.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/salary.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/acu.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/contribution/shared.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Computes a concept's value for the employee held in EMP, from settings read through the policy
// and contribution helpers, and leaves it in GLO.W_VLR_LIQ. LIQUIDAR gathers the base and the
// month's earlier amounts; TOMARVACMES, DIAS_VAC and VACACION then settle the vacation's dates,
// days and value. Two figures run side by side: total is projected to search the table, while
// liquidation_base is what the rate is applied to. The vacation steps hand their results on
// through the fields, so they must keep that order and run after factor and CAMPO_1 are set.
struct Lq067 {
    // Settings of the concept.
    std::string AGRUP_CPT_AC, AGRUP_CPT_BA, CAMPO_2, CAMPO_1, PM2PS1, RESTVAC;
    std::uint8_t N_CON_PER = 0, N_VAR_SYS = 0, DEBUG = 0;
    std::int32_t VLR_1 = 0, VLR_2 = 0;
    double TOPEMAX = 0;
    // Working values.
    double factor = 0, base = 0, accumulated = 0, vacation_value = 0, vacation_days = 0;
    // Departure and day of return of the vacation: they start from the GLO dates, and TOMARVACMES
    // may replace them.
    rt::Date leave{}, back{};
    double total = 0, liquidation_base = 0, month_days = 0, projected_days = 0, cap = 0;

    void trace(const std::string& line) const {
        if (DEBUG) trace_line(line);
    }

    // LIQUIDAR is skipped when novelties were reported. A zero or negative result, as when earlier
    // periods took more than the month owes, posts nothing.
    void run() {
        GLO.W_VLR_LIQ = 0;
        if (policy::take_reported_values() == 0) LIQUIDAR();
        if (GLO.W_VLR_LIQ > 0) policy::post_result();
    }

    // GLO.W_VLR_LIQ may already hold a pending value on entry, so the steps add to it and subtract
    // from it instead of assigning. A return before the earlier amounts are subtracted leaves that
    // value for run() to post.
    void LIQUIDAR() {
        // Read before the other settings, because trace() writes nothing until it is set.
        DEBUG = contribution::byte("Debug");
        if (!contribution::affiliated()) return;
        N_CON_PER = contribution::byte("N_Con_Per");
        RESTVAC = policy::variable("RestVac").substr(0, 1);
        if (!contribution::pay_condition(N_CON_PER, RESTVAC)) {
            trace("No Liquidado por Condicionador " + rt::num_text(N_CON_PER));
            return;
        }
        factor = O_FACTOR(EMP.JORNADA.str());
        trace(" Factor " + rt::num_text(factor));
        AGRUP_CPT_BA = policy::variable("Agrup_Cpt_BA").substr(0, 4);
        base = O_BASELQ(AGRUP_CPT_BA, EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        trace(" Base " + rt::num_text(base));
        // Without a base in this period nothing is settled, even when earlier periods of the month
        // had one.
        if (base <= 0) return;
        CAMPO_2 = policy::variable("Campo_2").substr(0, 4);
        CAMPO_1 = policy::variable("Campo_1").substr(0, 4);
        N_VAR_SYS = contribution::byte("n_var_sys");
        PM2PS1 = policy::switch_value("Pm2Ps1").substr(0, 1);
        VLR_1 = contribution::whole("Vlr_1");
        VLR_2 = contribution::whole("Vlr_2");
        TOPEMAX = policy::number("TopeMax");

        accumulated = 0;
        // True when the period starts after the month does. The base grouping gives the
        // accumulated base, and Agrup_Cpt_AC the amounts already taken. Example: 40,000 taken
        // earlier puts GLO.W_VLR_LIQ at -40,000, so a month's contribution of 100,000 posts
        // 60,000.
        if (GLO.F_I < GLO.F_INICIAL) {
            AGRUP_CPT_AC = policy::variable("Agrup_Cpt_AC").substr(0, 4);
            accumulated = O_SALPRO(AGRUP_CPT_BA, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                   EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_INICIAL, 0);
            trace(" Valor Acumulado " + rt::num_text(accumulated));
            GLO.W_VLR_LIQ -= O_SALPRO(AGRUP_CPT_AC, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                      EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_INICIAL, 0);
            trace(" Valor Liquidado Anterior " + rt::num_text(GLO.W_VLR_LIQ));
        }

        vacation_value = 0;
        vacation_days = 0;
        leave = GLO.F_SAL_R;
        back = GLO.F_REG_R;
        // The vacation table is consulted only when GLO gives a departure or a return date. A
        // failed read in either step ends the computation.
        if (leave || back) {
            if (!TOMARVACMES()) return;
            if (!DIAS_VAC()) return;
        }
        trace(" Valor vacaciones " + rt::num_text(vacation_value) + " Dias Vac " +
              rt::num_text(vacation_days));

        total = base + accumulated + vacation_value;
        trace(" Base " + rt::num_text(total));
        if (rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN)) {
            // VLR_1 is the percentage left out of an integral salary: with 30, a total of
            // 10,000,000 becomes 7,000,000.
            total = total * (1 - VLR_1 / 100.0);
            trace(" Base por Salario Integral " + rt::num_text(total));
        }
        // Kept before the projection: the monthly figure chooses the band, but the amount is
        // charged on what was really earned.
        liquidation_base = total;
        trace(" Base de Liquidacion " + rt::num_text(liquidation_base));

        month_days = GLO.F_F - GLO.F_I + 1;
        trace(" Dias Mes " + rt::num_text(month_days));
        // Days from the start of the month to the end of this period, plus the vacation days
        // DIAS_VAC left after removing those inside the period. In a month of 30 days, a period
        // ending on day 15 with 5 such days gives 20.
        projected_days = (GLO.F_FINAL - GLO.F_I) + 1 + vacation_days;
        if (projected_days > month_days) projected_days = month_days;
        trace(" Dias mes " + rt::num_text(projected_days) + " entre el " + trace_date(GLO.F_FINAL) +
              " y el " + trace_date(GLO.F_I) + " + 1 + dias vac " + rt::num_text(vacation_days));

        // The projection and the prorated cap divide by the period's hours: with none set
        // up the base stays as it is, so a contribution is never computed on a quotient of 0.
        const double period_hours = projected_days * TNM.HRS_DIA;
        if (PM2PS1 == "P") {
            if (period_hours > 0 && TNM.HORS_POR_MES > 0) {
                // Example: 1,000,000 over 15 days of 8 hours is 120 hours; with 240 hours per
                // month it projects to 2,000,000.
                total = total / period_hours * TNM.HORS_POR_MES;
                trace(" Base proyectada " + rt::num_text(total));
            } else {
                trace_line(" LQ067 Empleado " + EMP.EMPLEADO.clip() + " Concepto " +
                           TBC.CONCEPTO.clip() + " sin horas del periodo: base sin proyectar");
            }
        }

        if (N_VAR_SYS > 0 && LEERVRBSYS(N_VAR_SYS) > 0) {
            cap = LEERVRBSYS(N_VAR_SYS);
            // TopeMax replaces the system variable's cap but does not switch capping on: without a
            // positive system variable this block is skipped.
            if (TOPEMAX > 0) cap = TOPEMAX;
            trace("Tope Maximo " + rt::num_text(cap));
            // Scales a monthly cap to the projected days and the employee's factor. With factor 1,
            // 15 days of 8 hours and 240 hours per month, 2,400,000 becomes 1,200,000. Without
            // monthly hours the cap stays monthly.
            const auto prorated = [&](double monthly) {
                if (TNM.HORS_POR_MES <= 0) return monthly;
                return factor * projected_days * TNM.HRS_DIA * (monthly / TNM.HORS_POR_MES);
            };
            // An unprojected total is not a monthly figure, so the cap is prorated before the
            // comparison. A projected total is compared with the monthly cap, and prorating waits
            // until the cap is known to apply.
            if (PM2PS1 != "P") {
                cap = prorated(cap);
                trace("Tope Maximo Proyectado " + rt::num_text(cap));
            }
            if (cap < total) {
                if (PM2PS1 == "P") {
                    cap = prorated(cap);
                    trace("Tope Maximo Proyectado " + rt::num_text(cap));
                }
                total = cap;
                liquidation_base = cap;
                trace("Base Total " + rt::num_text(total) + " Base Liquidacion " +
                      rt::num_text(liquidation_base));
            }
        }

        const std::uint8_t found = O_TABIMP(TBC.TABLA.str(), total);
        trace(" Tabla " + TBC.TABLA.str() + " Base Busqueda " + rt::num_text(total));
        // Without a band no amount is added and the refund step is skipped; GLO.W_VLR_LIQ keeps
        // the earlier amounts subtracted above.
        if (!found) return;
        // VLR_2 is a divisor in the next step, so zero or a negative setting becomes 100.
        if (VLR_2 <= 0) VLR_2 = 100;
        GLO.W_VLR_LIQ += TIM.VAR_IMP_01 / VLR_2 * liquidation_base / 100;
        trace(" Valor Liquidado " + rt::num_text(GLO.W_VLR_LIQ) + " Base de Liquidacion " +
              rt::num_text(liquidation_base) + " % " + rt::num_text(TIM.VAR_IMP_01));
        contribution::refund(CAMPO_2);
    }

    // The employee's vacation of the month, when the vacation table has one: the last
    // enjoyed vacation that touches the month gives the dates.
    bool TOMARVACMES() {
        rt::OpenedHere vac(VAC);
        const std::string statement =
            "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
            " ORDER BY VAC.ANO,VAC.CNS";
        if (!VAC.send_sql(statement)) {
            short_stop();
            return false;
        }
        while (VAC.next()) {
            // The date tests keep vacations that overlap F_I to F_F. Rows come by year and
            // sequence and a later match overwrites an earlier one; with no match the GLO dates
            // stay.
            if (rt::clip(VAC.ESTADO.str()) == "1" && VAC.F_REG_R >= GLO.F_I &&
                VAC.F_SAL_R <= GLO.F_F) {
                leave = VAC.F_SAL_R;
                back = VAC.F_REG_R;
            }
        }
        return true;
    }

    // Cuts the vacation to the month, counts its days, has VACACION value them, then removes those
    // inside the current period. False means a failed read; a vacation outside the month returns
    // true with days and value at 0.
    bool DIAS_VAC() {
        if (back < GLO.F_I || leave > GLO.F_F) return true;
        rt::Date start = leave;
        // back is the day of return, so the last vacation day is the one before. A return on F_I
        // itself passes the test above, yet the plain calendar count gives 0 days.
        rt::Date end = back - 1;
        trace(" Fecha Salida  " + trace_date(leave) + " Fecha Regreso " + trace_date(back) +
              " menos 1");
        if (end > GLO.F_F) {
            end = GLO.F_F;
            trace(" Cambio Fecha Final  " + trace_date(end) + " x fecha final periodo ");
        }
        if (start < GLO.F_I) {
            start = GLO.F_I;
            trace(" Cambio Fecha Inicial  " + trace_date(start));
        }
        trace(" Fecha Inicial Periodo " + trace_date(GLO.F_I) + " Fecha Final Periodo   " +
              trace_date(GLO.F_F));
        const bool commercial =
            rt::upper(NOM.CALENDARIO.clip()) == "C" || rt::upper(VSY.S_SYS_11.clip()) == "C";
        if (commercial)
            vacation_days = static_cast<double>(commercial_days_between(end, start, false) + 1);
        else
            vacation_days = (end - start) + 1;
        trace(" Dias vacaciones " + rt::num_text(vacation_days) + " del  " + trace_date(start) +
              " Al " + trace_date(end) + " + 1");
        if (vacation_days > 0) {
            // Must come before the subtractions: the value covers the vacation days counted in the
            // month, while the reduced count goes on to projected_days.
            if (!VACACION()) return false;
            // Days already inside this period are counted by projected_days, so they come out
            // here. Example: period 1 to 15, leave on 11, return on 21: 10 vacation days less 5
            // leaves 5.
            if (GLO.F_INICIAL <= leave && leave <= GLO.F_FINAL) {
                const double n = (GLO.F_FINAL - leave) + 1;
                vacation_days -= n;
                trace("Dias a restar Por Salida " + rt::num_text(n) + " Fecha Final  " +
                      trace_date(GLO.F_FINAL) + " Fecha Salida " + trace_date(leave));
            }
            // The same for a vacation that ends in this period: with a period starting on 1 and a
            // return on 6, 5 days come out.
            if (GLO.F_INICIAL <= back && back <= GLO.F_FINAL) {
                const double n = back - GLO.F_INICIAL;
                vacation_days -= n;
                trace("Dias a restar Por Regreso " + rt::num_text(n) + " Fecha Regreso  " +
                      trace_date(back) + " Fecha Inicial  " + trace_date(GLO.F_INICIAL));
            }
        }
        // A vacation wholly inside the period is subtracted twice: leave on 5 and return on 10, in
        // a period 1 to 15, gives 5 - 11 - 9 = -15, cut to 0.
        if (vacation_days <= 0) vacation_days = 0;
        return true;
    }

    // The vacation days valued at the vacation pay's hourly rate: this period's line of the
    // vacation concept, or else its last accumulated value.
    bool VACACION() {
        double value = 0, hours = 0;
        {
            rt::OpenedHere mlq(MLQ);
            const std::string statement =
                "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " +
                " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
                " MLQ.ANO = " + FNSQLFMT(GLO.ANO) + " AND " + " MLQ.MES = " + FNSQLFMT(GLO.MES) +
                " AND " + " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
                " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
                " MLQ.CONCEPTO = " + FNSQLFMT(CAMPO_1);
            if (!MLQ.send_sql(statement)) {
                short_stop();
                return false;
            }
            if (MLQ.next()) {
                value = MLQ.VALOR;
                hours = MLQ.HORAS;
            }
        }
        // The accumulated table is read only when the period's line gave neither value nor hours.
        // Its rows come in date order and the loop runs to the end, so the latest one stays.
        if (value == 0 && hours == 0) {
            rt::OpenedHere acu(ACU);
            const std::string statement =
                "SELECT * FROM ACU  WHERE  ACU.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
                " ACU.CONCEPTO = " + FNSQLFMT(CAMPO_1) + " ORDER BY ACU.ANO,ACU.MES,ACU.PERIODO";
            if (!ACU.send_sql(statement)) {
                short_stop();
                return false;
            }
            while (ACU.next()) {
                value = ACU.VALOR;
                hours = ACU.HORAS;
            }
        }
        // Example: 800,000 for 80 hours is 10,000 an hour; at 8 hours a day, 5 days and factor 1
        // give 400,000. Without hours the value stays at the 0 LIQUIDAR set.
        if (hours > 0) vacation_value = value / hours * TNM.HRS_DIA * vacation_days * factor;
        return true;
    }
};

}  // namespace

// A new object for each call, so no setting or working value carries over from another employee or
// concept.
void LQ067() {
    Lq067{}.run();
}
