// The value-by-days policy: the concept's value per day (its value over the period's days,
// the value itself, the daily salary or a grouping's base over the period's days) times the
// days the employee is due (the period's days less absences, incapacities and vacation
// days), or the whole amount a grouping accumulated in the previous month; the concept's
// reported novelties instead when it has any.
#include <string>

#include "common/absences.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/daytypes.h"
#include "common/employee_reads.h"
#include "common/periods.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/vacation_ranges.h"
#include "payroll/policies/worktime/worktime.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace worktime {

// Works out the amount of one concept for the employee in EMP's buffer and posts it when it is
// positive. LQ031 runs a new Lq031, which takes the reported values first and calculates only when
// there are none. The calculation reads the concept's parameters, checks that it is due in this
// period, then goes by variable (PORVARIABLE) or by worker grouping (PORAGRUPA). Both paths add
// their result to GLO.W_VLR_LIQ, which run tests last, so GLO, EMP, TNM and VSY must already hold
// the employee's period.
bool in_worker_grouping(const std::string& grouping, const std::string& datum) {
    rt::OpenedHere ogr(OGR);
    if (employee_reads::occupation_group(EMP.EMPLEADO.str(), grouping) !=
        employee_reads::OccupationGroup::Found)
        return false;
    return OGR.DATO.clip() == rt::clip(datum);
}

namespace {

using policy::num;
using policy::read_param;
using policy::upper_clip;

// A parameter field stays zero or blank until its read_param runs, so each one is read before the
// method that uses it. wDiaInc and the day count in wTtlDia are built up by adding and rely on
// starting at zero.
struct Lq031 {
    std::uint8_t DEBUG = 0;
    rt::String<1> PM1PS1, NPAG, RESTVAC;
    std::uint8_t N_VAR_PER = 0, N_CON_PER = 0;
    rt::String<12> TPORDINARIO, TIPOSDEDIAS, RESVACTIPDIAS;
    rt::CString<11> TIPOAJUSTE, AGRUPAJUSTE, TIPOSAL, AGRUPBASICO;
    double wTtlDia = 0, wDiaAus = 0, wDiaInc = 0, wDiaVac = 0, RstDia = 0, VS = 0;

    bool debugging() const { return DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    std::string code() const { return GLO.TAB_C.buffer.CONCEPTO.str(); }

    void run() {
        if (policy::take_reported_values() == 0) LIQUIDAR();
        if (debugging())
            debug(" LQ031 Concepto " + code() + " glo:w_vlr_liq " + num(GLO.W_VLR_LIQ) +
                  " glo:w_hrs_liq " + num(GLO.W_HRS_LIQ));
        // A zero or negative total is not posted, which covers an employee whose days off exceed
        // the period's days.
        if (GLO.W_VLR_LIQ > 0) policy::post_result();
    }

    void LIQUIDAR() {
        read_param(DEBUG, "debug");
        read_param(NPAG, "Npag");
        if (NPAG.str() == "S") {
            if (debugging()) debug(" Concepto no Liquidado  por " + NPAG.str());
            return;
        }
        read_param(RESTVAC, "RestVac");
        read_param(N_CON_PER, "N_Con_Per");
        if (!VERCONDICIONADOR()) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        // One day is taken off by default. Only the "X" mode of PORAGRUPA keeps it; the other
        // modes set it back to 0.
        RstDia = 1;
        read_param(PM1PS1, "Pm1Ps1");
        read_param(N_VAR_PER, "N_Var_Per");
        read_param(TIPOSDEDIAS, "TiposdeDias");
        // Each character of this text is one day type whose incapacities are deducted; blank falls
        // back to the general day class.
        if (TIPOSDEDIAS.blank()) TIPOSDEDIAS = VSY.CLASE_DIA.str();
        read_param(RESVACTIPDIAS, "ResVacTipDias");
        read_param(TPORDINARIO, "TpOrdinario");
        if (upper_clip(PM1PS1.str()) == "V") {
            PORVARIABLE();
        } else {
            PORAGRUPA();
        }
    }

    // True when the concept is paid in this period: its condition holds, or the vacation
    // rule lets it through ("I": only an employee on vacation the whole period).
    bool VERCONDICIONADOR() const {
        if (O_CONPER(N_CON_PER)) return true;
        const std::string rule = upper_clip(RESTVAC.str());
        if (rule.empty() || rule == "N") return false;
        auto fits = [&rule] { return !(rule == "I" && GLO.W_VAC != 1); };
        // With W_VAC at 9 the answer depends on the vacation ranges: calling fits directly would
        // refuse rule "I", because 9 is not 1.
        if (GLO.W_VAC != 9) return fits();
        return policy::count_fitting_vacation_ranges(fits) > 0;
    }

    void PORAGRUPA() {
        const TabCEntry& entry = GLO.TAB_C.buffer;
        const std::string grouping = entry.AGRUP_TRAB.clip();
        // The mode reverses the grouping's meaning. With "X" VALOR is already a value per day and
        // members of the grouping are left out; otherwise VALOR is spread over the period's days
        // and only members are paid.
        const bool fixed_per_day = PM1PS1.str() == "X";
        if (!fixed_per_day) {
            RstDia = 0;
            if (grouping.empty()) {
                // Written whether or not DEBUG is on, since without a grouping the concept cannot
                // be paid in this mode.
                trace_line("Indique agrupacion de empleados " + code() + " No liquidado");
                return;
            }
            if (!in_worker_grouping(grouping, entry.DATO.str())) return;
        } else if (!grouping.empty() && in_worker_grouping(grouping, entry.DATO.str())) {
            return;
        }
        const std::string employee = EMP.EMPLEADO.str();
        // Absences and incapacities are counted whether or not the employee has novelties in
        // the period: they are kept apart from the novelties, and an employee with none
        // would otherwise be paid the days off.
        wDiaAus = O_BSCAUS();
        for (const char type : rt::clip(TIPOSDEDIAS.str())) {
            if (type == ' ') continue;
            wDiaInc += O_RSTINC(employee, GLO.F_INICIAL, GLO.F_FINAL, std::string(1, type));
        }
        // Hired during the period: the days before the hire replace the absences.
        if (GLO.F_INICIAL < EMP.F_INGRESO)
            wDiaAus = static_cast<double>(EMP.F_INGRESO - GLO.F_INICIAL);
        wDiaVac = policy::vacation_days(employee, GLO.F_INICIAL, GLO.F_FINAL, VSY.CLASE_DIA.str());
        if (!RESVACTIPDIAS.blank()) {
            // The count by type replaces the general one above, so it restarts from zero;
            // otherwise those vacation days would be deducted twice.
            wDiaVac = 0;
            for (const char type : rt::clip(RESVACTIPDIAS.str())) {
                if (type == ' ') continue;
                wDiaVac += policy::vacation_days(employee, GLO.F_INICIAL, GLO.F_FINAL,
                                                 std::string(1, type));
            }
            if (debugging())
                debug(" Dias Vacaciones por tipo  " + RESVACTIPDIAS.str() + " " + num(wDiaVac));
        }
        // Must come before VS is set, because wTtlDia is the divisor.
        HALLARORD();
        if (fixed_per_day) {
            VS = entry.VALOR;
        } else if (wTtlDia == 0) {
            // A period without ordinary days has no value per day: nothing is paid.
            VS = policy::quotient(entry.VALOR, wTtlDia, "LQ031 PORAGRUPA");
            return;
        } else {
            VS = entry.VALOR / wTtlDia;
        }
        // Example: VALOR 300000 over 30 days gives 10000 a day; 2 days of absence and 3 of
        // incapacity leave 25 days, 250000. The result is not held at zero, so it can go negative.
        const double days = wTtlDia - wDiaAus - wDiaInc - wDiaVac - RstDia;
        if (debugging())
            debug(" Dias periodo " + num(wTtlDia) + " ausencias " + num(wDiaAus) +
                  " incapacidades " + num(wDiaInc) + " vacaciones " + num(wDiaVac) + " restar " +
                  num(RstDia) + " valor dia " + num(VS) + " TBC:Valor " + num(entry.VALOR));
        GLO.W_VLR_LIQ += VS * days;
    }

    void HALLARORD() {
        const std::string rule = upper_clip(TPORDINARIO.str());
        if (rule == "P") {
            wTtlDia = TNM.DIAS_P;
        } else if (rule == "V") {
            // Set first because BUSCARDIASEBVAR leaves wTtlDia alone when no variable is
            // configured; the check after it covers a variable that gives zero or less.
            wTtlDia = TNM.DIAS_P;
            BUSCARDIASEBVAR();
            if (wTtlDia <= 0) wTtlDia = TNM.DIAS_P;
        } else {
            // The ordinary working days of the period.
            const std::string ordinary = VSY.CLASE_DIA.clip();
            // Both ends count: a period from the 1st to the 15th tests 15 dates.
            for (rt::Date d = GLO.F_INICIAL; d <= GLO.F_FINAL; d = d + 1)
                if (rt::clip(O_TOMTIP(d)) == ordinary) ++wTtlDia;
        }
    }

    void BUSCARDIASEBVAR() {
        if (N_VAR_PER != 0) wTtlDia = LEERVRBPRD(N_VAR_PER);
    }

    void PORVARIABLE() {
        read_param(TIPOAJUSTE, "TipoAjuste");
        if (upper_clip(TIPOAJUSTE.str()) == "A") {
            BUSCARACUM();
        } else {
            CALCULADO();
        }
    }

    void CALCULADO() {
        read_param(TIPOSAL, "TipoSal");
        if (upper_clip(TIPOSAL.str()) == "B") {
            // Hourly salary times hours per day: 5000 by 8 gives 40000, and 3 days from the
            // variable then pay 120000.
            VS = GLO.W_SALH_ACT * TNM.HRS_DIA;
        } else {
            BASEMLQ();
        }
        // HALLARORD is not called on this path, so wTtlDia is still 0 here and a concept without a
        // variable adds nothing.
        BUSCARDIASEBVAR();
        if (debugging()) debug(" Valor dia " + num(VS) + " dias " + num(wTtlDia));
        GLO.W_VLR_LIQ += VS * wTtlDia;
    }

    void BASEMLQ() {
        read_param(AGRUPBASICO, "AgrupBasico");
        // VS stays 0 without a grouping, so CALCULADO adds nothing.
        if (AGRUPBASICO.blank()) return;
        const double base = O_BASELQ(AGRUPBASICO.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        // The divisor is the payroll type's days, not the variable's: a base of 1500000 over 30
        // days gives 50000 a day.
        VS = policy::quotient(base, TNM.DIAS_P, "LQ031 BASEMLQ");
        if (debugging()) debug(" Base " + num(base) + " AgrupBasico " + AGRUPBASICO.str());
    }

    void BUSCARACUM() {
        read_param(AGRUPAJUSTE, "AgrupAjuste");
        if (AGRUPAJUSTE.blank()) return;
        long month = rt::month_of(GLO.F_INICIAL) - 1;
        long year = rt::year_of(GLO.F_INICIAL);
        // A period starting in January 2024 looks at December 2023.
        if (month == 0) {
            month = 12;
            --year;
        }
        const rt::Date from = rt::make_date(month, 1, year);
        // The range ends on the 30th except in February, which has no such day and ends on its
        // last one.
        const rt::Date to =
            month == 2 ? rt::make_date(2, O_LASTDAY(from), year) : rt::make_date(month, 30, year);
        const double amount = O_SALPRO(AGRUPAJUSTE.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                       EMP.CLASE_NOM.str(), from, to, 0);
        if (debugging())
            debug(" Acumulado " + AGRUPAJUSTE.str() + " del " + trace_date(from) + " al " +
                  trace_date(to) + " " + num(amount));
        // The accumulated amount is added whole; no day count applies to it.
        GLO.W_VLR_LIQ += amount;
    }
};

}  // namespace
}  // namespace worktime

void LQ031() {
    worktime::Lq031 procedure;
    procedure.run();
}
