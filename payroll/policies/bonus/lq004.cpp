// The bonus by union relation or by system days, for employees without an integral salary:
// days of the daily salary (basic, average or the higher) prorated by the days of service
// between a reference and a cut-off date ("Pm1Ps2" "S"), or the payroll class's
// service-bonus days at the basic daily salary or a grouping's average, prorated by a
// system variable of days; either may be re-settled against what the concept accumulated.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/average.h"
#include "common/caches.h"
#include "common/commercial_dates.h"
#include "common/employee_reads.h"
#include "common/movement.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/acu.h"
#include "data/tables/ctb.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace union_bonus {

namespace {

using policy::num;
using policy::up;

// Settings shared by both routes. LIQUIDAR fills them, except VLR_1 and VLR_2, which PRIMANM reads
// because only the system-days route uses them.
struct GrpXbc {
    std::uint8_t N_VAR_SYS = 0;
    rt::String<4> AGRUP_CPT_AC;
    rt::String<4> CAMPO_2;
    rt::Date F_1{}, F_2{};
    std::uint8_t N_VAR_PER = 0;
    // PM1PS1 holds one mode at a time: "R" re-settles, "P" adds the current period's salary to the
    // accumulated total, "T" pays half a month's hours. PM1PS2 picks the route, and PM1PS3 "C"
    // switches day_count to 30-day months.
    rt::String<1> PM1PS1, PM1PS2, PM1PS3;
    // Least days of service for the system-days route; a D equal to it still qualifies.
    std::int32_t VLR_1 = 0;
    // Days before F_2 by which the last salary change must already have happened for the basic
    // salary to be used.
    std::int32_t VLR_2 = 0;
};

// Settings of the union route alone, read in PRIMARS once the employee's union relation has
// matched.
struct GrpCrs {
    rt::String<1> REL_SINDICAL;
    std::int32_t DIAS_CHG_SAL = 0;
    std::int32_t DIAS_MINIMOS = 0;
    double DIAS_PAG = 0;
    // Service runs from F_REFERENCIA to F_TOP_PAG, while the average salary is taken from
    // F_REFERENCIA to F_TOP_ACM. A later seniority date replaces F_REFERENCIA in both.
    rt::Date F_REFERENCIA{}, F_TOP_ACM{}, F_TOP_PAG{};
    // "B" takes the basic salary unless it changed recently, "M" the higher of basic and average,
    // and any other value the average.
    rt::String<1> TIPO_SAL;
};

struct Lq004 : policy::Frame {
    Lq004() : policy::Frame("LQ004") {}

    GrpXbc XBC_;
    GrpCrs CRS_;
    double S = 0;  // daily salary
    double D = 0;  // days of service

    // Both routes add to GLO.W_VLR_LIQ, so the re-settlement comes last, when the computed amount
    // is complete.
    void LIQUIDAR() {
        read_frame_settings();
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        if (rt::clip(LEERCNDPRD(N_CON_PER)).empty()) return;
        if (rt::clip(EMP.REL_LABORAL.str()) == rt::clip(VSY.REL_SALIN.str())) return;
        policy::read_param(XBC_.N_VAR_SYS, "N_Var_Sys");
        if (XBC_.N_VAR_SYS == 0) return;
        policy::read_param(XBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
        policy::read_param(XBC_.CAMPO_2, "Campo_2");
        policy::read_param(XBC_.F_1, "F_1");
        policy::read_param(XBC_.F_2, "F_2");
        policy::read_param(XBC_.N_VAR_PER, "N_Var_Per");
        policy::read_param(XBC_.PM1PS1, "Pm1Ps1");
        policy::read_param(XBC_.PM1PS2, "Pm1Ps2");
        policy::read_param(XBC_.PM1PS3, "Pm1Ps3");
        if (up(XBC_.PM1PS2) == "S") {
            // Only this route demands a positive system variable, because SAL_PROM divides by it.
            // PRIMARS reads the variable itself and divides by it only when it exceeds the days of
            // service.
            PRIMARS();
        } else if (LEERVRBSYS(XBC_.N_VAR_SYS) > 0) {
            PRIMANM();
        } else {
            show_notice("Revise variable del sistema ", "", rt::Icon::Exclamation,
                        "Revise variable del sistema");
        }
        if (up(XBC_.PM1PS1) == "R") resettle();
        if (debugging()) debug(" LQ004 Valor " + num(GLO.W_VLR_LIQ));
    }

    // The re-settlement: what the concept accumulated between "F_1" and "F_2" is taken off.
    void resettle() {
        const double computed = GLO.W_VLR_LIQ;
        // Cleared before the lookup, so a failed read or a concept with nothing accumulated leaves
        // no value to pay.
        GLO.W_VLR_LIQ = 0;
        double paid = 0;
        if (!UBICA_PRIM(paid) || paid <= 0) return;
        const double difference = computed - paid;
        if (debugging())
            debug(" UBICA_PRIM Calculado " + num(computed) + " Acumulado " + num(paid) +
                  " Diferencia " + num(difference));
        // With 500 computed, 300 accumulated pays 200, while 650 accumulated leaves an excess of
        // 150 to deduct.
        if (difference >= 0) {
            GLO.W_VLR_LIQ = difference;
            return;
        }
        // Paid more than is due: the excess is deducted under "Campo_2", never paid.
        if (XBC_.CAMPO_2.blank()) return;
        // MVTLIQ takes no arguments and works from the globals, so the concept and its type are
        // swapped for the call and put back afterwards. The value then returns to 0, so the
        // deduction is not left standing under the original concept.
        const std::string concept_code = TBC.CONCEPTO.str(), kind = TBC.TIPO.str();
        TBC.CONCEPTO = XBC_.CAMPO_2.str();
        TBC.TIPO = "2";
        GLO.W_VLR_LIQ = -difference;
        MVTLIQ();
        TBC.CONCEPTO = concept_code;
        TBC.TIPO = kind;
        GLO.W_VLR_LIQ = 0;
    }

    // Days from one date to another; in 30-day months the count runs to day 30 of the end's
    // month.
    double day_count(rt::Date from, rt::Date to) const {
        if (up(XBC_.PM1PS3) == "C") return commercial_days_to_month_end(from, to);
        // Both ends count: 1 to 30 June is 30 days.
        return to - from + 1;
    }

    // Gives the total for the AGRUP_CPT_AC grouping; SAL_PRM and SAL_PROM do the dividing, each by
    // its own number of days.
    double accumulated(rt::Date from, rt::Date to) const {
        return O_SALPRO(XBC_.AGRUP_CPT_AC.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                        EMP.CLASE_NOM.str(), from, to, 0);
    }

    void PRIMARS() {
        policy::read_param(CRS_.REL_SINDICAL, "Rel_Sindical");
        if (rt::clip(EMP.REL_SINDICAL.str()) != CRS_.REL_SINDICAL.clip()) {
            O_CREAMG("Sin Relacion Sindical Bonificacion no Generada");
            return;
        }
        policy::read_param(CRS_.DIAS_CHG_SAL, "Dias_Chg_Sal");
        policy::read_param(CRS_.DIAS_MINIMOS, "Dias_Minimos");
        CRS_.DIAS_PAG = policy::number("Dias_Pag");
        policy::read_param(CRS_.F_REFERENCIA, "F_Referencia");
        policy::read_param(CRS_.F_TOP_ACM, "F_Top_Acm");
        policy::read_param(CRS_.F_TOP_PAG, "F_Top_Pag");
        policy::read_param(CRS_.TIPO_SAL, "Tipo_Sal");
        D = day_count(std::max(CRS_.F_REFERENCIA, EMP.F_ANTIGUEDAD), CRS_.F_TOP_PAG);
        {
            rt::OpenedHere ctb(CTB);
            CTB.clear();
            CTB.TP_CONTR = EMP.TP_CONTR.str();
            // An unknown contract type leaves a cleared record, so FIJO is blank and the minimum
            // days apply.
            if (!CTB.get(CTB.CTBLLAVE)) CTB.clear();
            if (up(CTB.FIJO) != "S" && CRS_.DIAS_MINIMOS > D) {
                if (debugging())
                    debug(" PRIMARS Dias " + num(D) + " menos de Dias_Minimos " +
                          num(CRS_.DIAS_MINIMOS));
                return;
            }
        }
        if (up(CRS_.TIPO_SAL) == "B") {
            const double since_change =
                day_count(std::max(EMP.F_ULT_SALAR, EMP.F_ANTIGUEDAD), CRS_.F_TOP_PAG);
            // With DIAS_CHG_SAL at 90, a salary changed 60 days before the cut-off uses the
            // average; at 90 days or more the basic salary stands.
            S = CRS_.DIAS_CHG_SAL > since_change ? SAL_PRM() : SAL_BAS();
        } else {
            S = SAL_PRM();
            if (up(CRS_.TIPO_SAL) == "M") S = std::max(S, SAL_BAS());
        }
        const double N = LEERVRBSYS(XBC_.N_VAR_SYS);
        // Prorates only while service is shorter than N: with S 100, DIAS_PAG 15 and N 180, 90
        // days pay 750 and 180 or more pay the full 1500.
        if (N > D) {
            GLO.W_VLR_LIQ += S * CRS_.DIAS_PAG * D / N;
        } else {
            GLO.W_VLR_LIQ += S * CRS_.DIAS_PAG;
        }
        if (debugging())
            debug(" PRIMARS Dias " + num(D) + " Salario dia " + num(S) + " Dias_Pag " +
                  num(CRS_.DIAS_PAG) + " Dias sistema " + num(N) + " Valor " + num(GLO.W_VLR_LIQ));
    }

    // The hourly salary times the hours of a day, plus a thirtieth of the period variable when
    // N_VAR_PER is set and the occupation group is found: 10 an hour for 8 hours with a variable
    // of 90 gives 83.
    double SAL_BAS() const {
        double extra = 0;
        rt::OpenedHere ogr(OGR);
        if (employee_reads::occupation_group(EMP.EMPLEADO.str(), TBC.AGRUP_TRAB.str()) ==
                employee_reads::OccupationGroup::Found &&
            XBC_.N_VAR_PER != 0)
            extra = LEERVRBPRD(XBC_.N_VAR_PER) / 30.0;
        return GLO.W_SALH_ACT * TNM.HRS_DIA + extra;
    }

    double SAL_PRM() const {
        const rt::Date start = std::max(CRS_.F_REFERENCIA, EMP.F_ANTIGUEDAD);
        // Total and divisor must cover the same window, so both use this start and F_TOP_ACM.
        const double divisor = day_count(start, CRS_.F_TOP_ACM);
        double total = accumulated(start, CRS_.F_TOP_ACM);
        // "P" adds the current period at the basic salary, but only on top of an existing
        // accumulation; a zero total stays zero.
        if (total > 0 && up(XBC_.PM1PS1) == "P") {
            const double days =
                day_count(std::max(GLO.F_INICIAL, EMP.F_ANTIGUEDAD), CRS_.F_TOP_ACM);
            total += GLO.W_SALH_ACT * TNM.HRS_DIA * days;
        }
        // A window that ends before it starts has no days to divide by.
        return divisor > 0 ? total / divisor : policy::quotient(total, 0, "LQ004 SAL_PRM");
    }

    void PRIMANM() {
        policy::read_param(XBC_.VLR_1, "Vlr_1");
        policy::read_param(XBC_.VLR_2, "Vlr_2");
        // Seniority must begin before the period, so someone who joins on its first day gets
        // nothing by this route.
        if (EMP.F_ANTIGUEDAD < GLO.F_INICIAL && GLO.DIAS_P_SERV > 0) O_VEPRIM();
    }

    void O_VEPRIM() {
        // A plain difference that leaves out one end, unlike day_count: 1 to 30 June gives 29.
        D = XBC_.F_2 - EMP.F_ANTIGUEDAD;
        if (XBC_.VLR_1 > D) return;
        const std::string kind = up(GLO.TIPO_P_SERV);
        if (kind == "B") {
            // With F_2 on 30 June and VLR_2 at 90, the last change must be earlier than 1 April; a
            // change on that day or later goes to SAL_PROM.
            if (XBC_.F_2 - XBC_.VLR_2 > EMP.F_ULT_SALAR) {
                S = SAL_BAS();
                const double N = LEERVRBSYS(XBC_.N_VAR_SYS);
                // "T" ignores DIAS_P_SERV and the extra from SAL_BAS: 10 an hour with 240 hours a
                // month gives 1200, and 90 days of service against N 180 halve it to 600.
                const double A = up(XBC_.PM1PS1) == "T" ? GLO.W_SALH_ACT * TNM.HORS_POR_MES / 2
                                                        : S * GLO.DIAS_P_SERV;
                GLO.W_VLR_LIQ += N > D ? A * D / N : A;
                if (debugging())
                    debug(" O_VEPRIM Dias " + num(D) + " Salario dia " + num(S) + " Valor " +
                          num(GLO.W_VLR_LIQ));
                return;
            }
            SAL_PROM();
        } else if (kind == "P") {
            SAL_PROM();
        }
    }

    void SAL_PROM() {
        const rt::Date start = std::max(XBC_.F_1, EMP.F_ANTIGUEDAD);
        double total = accumulated(start, XBC_.F_2);
        // The period counts from its first day without checking seniority, since PRIMANM has
        // already required an earlier date.
        if (total > 0 && up(XBC_.PM1PS1) == "P")
            total += GLO.W_SALH_ACT * TNM.HRS_DIA * (XBC_.F_2 - GLO.F_INICIAL + 1);
        const double N = LEERVRBSYS(XBC_.N_VAR_SYS);
        // Divides by the system variable, not by the days of service: a total of 3600 over 180 is
        // 20 a day, and 15 service days pay 300.
        GLO.W_VLR_LIQ += policy::quotient(total, N, "LQ004 SAL_PROM") * GLO.DIAS_P_SERV;
        if (debugging())
            debug(" SAL_PROM Total " + num(total) + " Dias sistema " + num(N) + " Valor " +
                  num(GLO.W_VLR_LIQ));
    }

    // The concept's accumulations dated between "F_1" and "F_2"; false when the statement
    // failed (the run stops).
    bool UBICA_PRIM(double& sum) const {
        const std::string statement =
            "SELECT * FROM ACU  WHERE  ACU.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
            " ACU.CONCEPTO = " + FNSQLFMT(TBC.CONCEPTO.str()) +
            " ORDER BY ACU.ANO,ACU.MES,ACU.PERIODO";
        rt::OpenedHere acu(ACU);
        if (!ACU.send_sql(statement)) {
            short_stop();
            return false;
        }
        while (ACU.next()) {
            // The query brings the concept's whole history for the employee; the window is applied
            // here, with both end dates included.
            if (ACU.F_P >= XBC_.F_1 && ACU.F_P <= XBC_.F_2) sum += ACU.VALOR;
        }
        // The loop also ends when a read fails, so this check keeps a partial sum from being taken
        // as the full amount paid.
        if (policy::read_failed()) {
            short_stop();
            return false;
        }
        return true;
    }

  protected:
    void compute() override { LIQUIDAR(); }
};

}  // namespace

}  // namespace union_bonus

void LQ004() {
    // A new object for each call starts the settings, S and D from their defaults, so nothing
    // carries over from the previous run.
    union_bonus::Lq004 call;
    call.run();
}
