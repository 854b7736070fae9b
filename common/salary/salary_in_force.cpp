// The salary row in force of the employee, and the salary change inside the period being
// computed.
#include <cstdint>
#include <string>

#include "common/bram.h"
#include "common/currency.h"
#include "common/salary.h"
#include "common/salary/quotient.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

std::string salary_history_sql(std::string_view employee) {
    return " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(employee) +
           " ORDER BY  HSL.F_AUMENTO ";
}

std::uint8_t O_CNSHSL() {
    if (EMP.EMPLEADO.blank()) return 0;
    rt::OpenedHere hsl(HSL);
    rt::OpenedHere emp(EMP);

    HSL.clear();
    HSL.CNSHSL = EMP.CNSHSL;
    if (HSL.get(HSL.HSLLLAVE0)) return 0;

    // The pointer is broken: the row dated on the last change is the one in force, and the
    // employee keeps pointing at it from now on.
    HSL.clear();
    HSL.EMPLEADO = EMP.EMPLEADO.clip();
    HSL.F_AUMENTO = EMP.F_ULT_SALAR;
    if (HSL.get(HSL.HSLLLAVE)) {
        EMP.CNSHSL = HSL.CNSHSL;
        return EMP.put() ? 0 : 1;
    }

    HSL.clear();
    trace_line("Error en Historia salarial Empleado " + EMP.EMPLEADO.clip() + " " +
               rt::format_date(EMP.F_ULT_SALAR, "@D6.") +
               " Revise la historia salarial HSL EMP:CNSHSL " + rt::num_text(EMP.CNSHSL));
    return 2;
}

namespace {

struct ChgSal {
    rt::Date FROM, TO;
    // The row before the last change, as the period was paid with it.
    double SALARIO = 0;
    double SALHORA = 0;
    double FACTOR = 0;
    std::int32_t CNSHSL = 0;

    double hourly(double salary) const {
        return salary::guarded_quotient(salary, TNM.DIAS_P * TNM.HRS_DIA, "O_CHGSAL",
                                        EMP.EMPLEADO.str(), "TNM:DIAS_P x TNM:HRS_DIA");
    }

    // A row paid by teaching subjects ("D" per hour, "M" per month) is worth the subjects
    // of its load in the concept's grouping, when the load gives any value at all.
    void ASIGNATURA() {
        std::string type = rt::upper(rt::clip(HSL.TPSALARIO.str()));
        if (type != "D" && type != "M") return;
        double debug = rt::to_number(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Debug"));
        rt::CString<5> AGRUPA = VARCPTGEN(TBC.CONCEPTO.str(), "No", "No",
                                          type == "D" ? "Prs:AgrupEMPMD" : "Prs:AgrupEMPMM");
        double h =
            O_SALEMPM(EMP.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str(), AGRUPA.str());
        if (h <= 0) return;
        if (debug != 0) {
            trace_line(" Ver O_Chgsal ASIGNATURA HSL:TPSALARIO " + HSL.TPSALARIO.str() +
                       " LOC:AGRUPA " + AGRUPA.str());
            trace_line("    SALARIO HORA " + rt::num_text(h) + " HSL:CNSEMD " + HSL.CNSEMD.str() +
                       " HSL:TPSALARIO " + HSL.TPSALARIO.str() + " AGRUPACION " + AGRUPA.str());
        }
        SALARIO = h * TNM.HRS_DIA * TNM.DIAS_P;
        SALHORA = hourly(SALARIO);
        if (debug != 0) {
            trace_line("    FIN ASIGNATURA SALARIO PERIODO " + rt::num_text(SALARIO) +
                       " TNM:HRS_DIA " + rt::num_text(TNM.HRS_DIA) + " TNM:DIAS_P " +
                       rt::num_text(TNM.DIAS_P));
        }
    }

    // The last row dated strictly before the last change; of rows of one date the one
    // read last wins.
    void SALARIO_ANTERIOR() {
        const std::string statement = salary_history_sql(EMP.EMPLEADO.str());
        if (!HSL.send_sql(statement)) coded_stop(" ");
        while (HSL.next()) {
            if (HSL.F_AUMENTO >= EMP.F_ULT_SALAR) break;
            SALARIO = HSL.SALARIO;
            SALHORA = hourly(HSL.SALARIO);
            FACTOR = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
            CNSHSL = HSL.CNSHSL;
            ASIGNATURA();
        }
    }

    rt::Date run() {
        GLO.HSLFCTANT = 0;
        GLO.W_SALH_ANT = 0;
        GLO.W_F_CAMBIO = rt::no_date;
        if (FROM <= rt::no_date) {
            trace_line("*ERROR En o_chgsal F_ini viene en cero CAMBIO DE SALARIO NO REVISADO");
            return rt::no_date;
        }
        if (TO <= rt::no_date) {
            trace_line("*ERROR En o_chgsal F_Fin viene en cero CAMBIO DE SALARIO NO REVISADO");
            return rt::no_date;
        }
        // An employee not settled by periods has every change since the seniority date
        // reviewed.
        if (rt::to_number(EMP.IND_P_LIQ.str()) == 0) FROM = EMP.F_ANTIGUEDAD;
        // A change on the first day of the period, or before it, is no change inside it.
        if (EMP.F_ULT_SALAR <= FROM) return rt::no_date;

        rt::OpenedHere hsl(HSL);
        SALARIO_ANTERIOR();
        if (EMP.F_ULT_SALAR <= TO) {
            // The change falls inside the period: the days before it are paid with the
            // salary before it.
            if (SALARIO != 0) {
                GLO.W_F_CAMBIO = EMP.F_ULT_SALAR;
                GLO.W_SALH_ANT = SALHORA;
                GLO.HSLFCTANT = FACTOR;
            }
        } else if (SALARIO != 0) {
            // The change comes after the period (a period computed again after the raise):
            // the whole period is paid with the salary before it.
            GLO.W_SALA_ACT = SALARIO;
            GLO.W_SALH_ACT = SALHORA;
            GLO.HSLFCT = FACTOR;
            if (CNSHSL > 0) EMP.CNSHSL = CNSHSL;
        }
        return GLO.W_F_CAMBIO;
    }
};

}  // namespace

rt::Date O_CHGSAL(rt::Date from, rt::Date to) {
    ChgSal c;
    c.FROM = from;
    c.TO = to;
    return c.run();
}
