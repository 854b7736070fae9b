// The contribution whose rate depends on the whole month's base: the rate is looked up on
// the period's base, the month's earlier periods, the vacation value and the days still
// to come at the hourly salary; the contribution is charged on the base without those days,
// capped by a system variable and net of what the concept charged earlier in the month. A
// result that is not positive is a devolution, moved to a second concept or reported.
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/caches.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/nom.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/contribution/shared.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

using policy::read_param;

// Holds one calculation from start to finish. LIQUIDAR gathers this period's base, VER_ATRAS
// brings in the month so far and subtracts what was charged, BUSCARVACMES and the projection
// complete the month, and TOPE_MAX limits it before the rate lookup. The steps communicate through
// these members and GLO.W_VLR_LIQ, so their order matters. Two bases run side by side: total
// includes projected pay and picks the rate, while liquidation_base leaves it out and is what gets
// charged.
struct Lq67t {
    struct {
        std::uint8_t DEBUG = 0;
        rt::String<1> NPAG;
        rt::String<1> TPPLT;
        rt::String<2> ESSEPR;
        rt::String<2> ESSSRV;
        std::uint8_t N_CON_PER = 0;
        rt::String<1> RESTVAC;
        rt::String<4> AGRUPBASV, AGRUPBASH, AGRUPVST;
        rt::String<4> CAMPO_2;
        std::uint8_t N_VAR_SYS = 0;
        double VLR_1 = 0, VLR_2 = 0;
        // "N" ignores vacations, "P" and "M" take the days from the VAC records, and any other
        // value, blank included, takes hours from the Agrup_Cpt_VC grouping.
        rt::String<1> INDVAC;
        rt::String<4> RSTDIAS;
        std::int32_t DIASMES = 0;
        rt::String<4> BUSCAMES;
        rt::String<4> AGRUP_CPT_AC, AGRUP_CPT_VC;
        rt::String<1> VERDEVOL;
    } TBC_;
    // End of the date range that earlier() reads; LIQUIDAR must set it before VER_ATRAS runs.
    rt::Date FFINACU;
    // Work values of the call.
    double base = 0, basic_hours = 0, earlier_base = 0, vacation_hours = 0;
    double vacation_days = 0, next_month_days = 0, vacation_value = 0;
    double basic_days = 0, projected_days = 0, projected_value = 0;
    double total = 0, liquidation_base = 0, maximum = 0, maximum_per_day = 0;
    double month_days = 0;
    rt::Date leave, back;
    bool moved = false;

    // A reference to the shared concept buffer, not a copy, so the type and concept LIQUIDAR
    // writes for a devolution are in place when O_MVTLIQ runs.
    static TabCEntry& entry() { return GLO.TAB_C.buffer; }
    std::string employee() const { return EMP.EMPLEADO.str(); }

    bool debugging() const { return TBC_.DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    // Clears the shared value first because VER_ATRAS and LIQUIDAR add to it. A nonzero answer
    // from take_reported_values skips the calculation, and a value of zero or less is not posted.
    void run() {
        GLO.W_VLR_LIQ = 0;
        if (policy::take_reported_values() == 0) LIQUIDAR();
        if (GLO.W_VLR_LIQ > 0) MVTLIQ();
    }

    // Calendar days from `from` to `to`, both included, or 30-day months when the payroll
    // class or the year's system settings count commercially.
    static double days_in(rt::Date from, rt::Date to) {
        const bool commercial = policy::upper_clip(NOM.CALENDARIO.str()) == "C" ||
                                policy::upper_clip(VSY.S_SYS_11.str()) == "C";
        // The end date goes first in this call, and the added 1 makes both ends count, as in the
        // calendar branch: the 10th to the 12th is 3 days.
        if (commercial) return commercial_days_between(to, from, false) + 1;
        return (to - from) + 1;
    }

    void LIQUIDAR() {
        read_param(TBC_.DEBUG, "Debug");
        read_param(TBC_.NPAG, "Npag");
        if (TBC_.NPAG.str() == "S") {
            if (debugging()) debug(" Concepto no Liquidado  por " + TBC_.NPAG.clip());
            return;
        }
        if (!enrolled()) return;
        read_param(TBC_.N_CON_PER, "N_Con_Per");
        read_param(TBC_.RESTVAC, "RestVac");
        if (!VERCONDICIONADOR()) {
            if (debugging())
                debug("No Liquidado por Condicionador " + rt::num_text(TBC_.N_CON_PER));
            return;
        }
        read_param(TBC_.AGRUPBASV, "AgrupBasV");
        read_param(TBC_.AGRUPBASH, "AgrupBasH");
        read_param(TBC_.AGRUPVST, "AgrupVST");
        base = O_BASELQ(TBC_.AGRUPBASV.clip(), employee(), 0, GLO.WSUMAJU) +
               O_BASELQ(TBC_.AGRUPVST.clip(), employee(), 0, GLO.WSUMAJU);
        basic_hours = O_BASELQ(TBC_.AGRUPBASH.clip(), employee(), 1, GLO.WSUMAJU);
        if (debugging())
            debug(" Base periodo " + rt::num_text(base) + " Horas basicas " +
                  rt::num_text(basic_hours));
        // Returns before VER_ATRAS, so a period without a base of its own yields neither a charge
        // nor a devolution.
        if (base <= 0) {
            if (debugging()) debug("No liquidado por no Existe base Tbc:AgrupBasico,Tbc:AgrupVST");
            return;
        }
        read_param(TBC_.CAMPO_2, "Campo_2");
        read_param(TBC_.N_VAR_SYS, "N_Var_Sys");
        read_param(TBC_.VLR_1, "Vlr_1");
        read_param(TBC_.VLR_2, "Vlr_2");
        read_param(TBC_.INDVAC, "IndVac");
        read_param(TBC_.RSTDIAS, "RstDias");
        read_param(TBC_.DIASMES, "DiasMes");

        // The month's days from the first day of the month or the later seniority date.
        rt::Date start = GLO.F_I;
        // Someone whose seniority starts on the 11th of a 30-day month gets 30 - 11 + 1 = 20 days;
        // a positive DiasMes replaces that count whatever the start.
        if (EMP.F_ANTIGUEDAD > start) start = EMP.F_ANTIGUEDAD;
        month_days = TBC_.DIASMES > 0 ? TBC_.DIASMES : (GLO.F_F - start) + 1;
        if (debugging())
            debug(" Fecha Inicial Mes " + trace_date(GLO.F_I) + " Fecha Final Mes " +
                  trace_date(GLO.F_F) + " Inicio " + trace_date(start) + " Dias Mes " +
                  rt::num_text(month_days));

        FFINACU = GLO.F_INICIAL;
        // A period starting after the month's first day has earlier periods to bring in, with
        // F_INICIAL passed as the end of the range. Otherwise BuscaMes "S" still searches, up to
        // F_FINAL.
        if (GLO.F_I < GLO.F_INICIAL) {
            VER_ATRAS();
        } else {
            read_param(TBC_.BUSCAMES, "BuscaMes");
            if (TBC_.BUSCAMES.clip() == "S") {
                FFINACU = GLO.F_FINAL;
                VER_ATRAS();
            }
        }

        // Must follow VER_ATRAS, which adds the earlier hours: 120 hours at 8 a day are 15 days.
        basic_days = policy::quotient(basic_hours, TNM.HRS_DIA, "LQ67T");
        BUSCARVACMES();
        // RESTAR can take off more days than it was given, so the count is floored here before it
        // is valued.
        if (vacation_days < 0) vacation_days = 0;
        vacation_value = vacation_days * GLO.W_SALH_ACT * TNM.HRS_DIA;
        // The rest of the month is assumed to be paid at the hourly salary: 30 days less 15 basic
        // and 5 of vacation leave 10. The floor keeps hours beyond the month from lowering the
        // total.
        projected_days = std::max(0.0, month_days - basic_days - vacation_days);
        projected_value = projected_days * GLO.W_SALH_ACT * TNM.HRS_DIA;
        if (debugging())
            debug(" Dias basicos " + rt::num_text(basic_days) + " Dias vacaciones " +
                  rt::num_text(vacation_days) + " Valor vacaciones " +
                  rt::num_text(vacation_value) + " Dias proyectados " +
                  rt::num_text(projected_days) + " Valor proyectado " +
                  rt::num_text(projected_value));

        total = base + earlier_base + vacation_value;
        if (debugging()) debug(" Base Total " + rt::num_text(total));
        if (rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN)) {
            // Vlr_1 is the percentage left out for this labour relation: 30 keeps 70% of the base,
            // and 0 keeps it all.
            total = total * (1 - TBC_.VLR_1 / 100);
            if (debugging()) debug(" Base por Salario Integral " + rt::num_text(total));
        }
        // Saved before the projection is added, so days still to come influence the rate and the
        // cap but are not charged.
        liquidation_base = total;
        total += projected_value;
        if (debugging())
            debug(" Base de Liquidacion " + rt::num_text(liquidation_base) + " Base proyectada " +
                  rt::num_text(total));
        TOPE_MAX();

        const std::uint8_t found = O_TABIMP(entry().TABLA.str(), total);
        read_param(TBC_.VERDEVOL, "VerDevol");
        double factor = TIM.VAR_IMP_01;
        if (!found) {
            if (debugging()) debug("No liquidado por Factor de Tabla de Impuestos no encontrado ");
            // With VerDevol "S" a missing table row counts as a factor of 0, so whatever was
            // charged earlier in the month comes out as a devolution; otherwise the calculation
            // ends here without one.
            if (TBC_.VERDEVOL.str() != "S") return;
            factor = 0;
        }
        if (TBC_.VLR_2 <= 0) TBC_.VLR_2 = 100;
        // Added, not assigned, because W_VLR_LIQ already holds the earlier charges as a negative.
        // With factor 400, divisor 100 and base 1,000,000 the charge is 400 / 100 * 1,000,000 /
        // 100 = 40,000; if 45,000 was charged before, the result is -5,000.
        GLO.W_VLR_LIQ += factor / TBC_.VLR_2 * liquidation_base / 100;
        if (debugging())
            debug(" Valor Liquidado " + rt::num_text(GLO.W_VLR_LIQ) + " Base " +
                  rt::num_text(liquidation_base) + " Factor " + rt::num_text(factor) + " Divisor " +
                  rt::num_text(TBC_.VLR_2));

        moved = false;
        if (GLO.W_VLR_LIQ > 0) return;
        if (debugging()) debug("Valor a Devolver  " + rt::num_text(GLO.W_VLR_LIQ));
        if (!TBC_.CAMPO_2.blank()) {
            // The sign is turned so that run() sees a positive value and posts it under the other
            // concept: -5,000 becomes 5,000. A result of exactly 0 also changes the buffer but is
            // not posted.
            GLO.W_VLR_LIQ = -GLO.W_VLR_LIQ;
            entry().TIPO = "1";
            entry().CONCEPTO = TBC_.CAMPO_2.str();
            moved = true;
            if (debugging())
                debug("Valor a Devolver  " + rt::num_text(GLO.W_VLR_LIQ) + " Por el concepto " +
                      TBC_.CAMPO_2.clip());
            return;
        }
        // Without a second concept the value stays at zero or less, so run() posts nothing and
        // this message is the only outcome.
        O_CREAMG("Devolucion Seguridad Social " + rt::format_number(GLO.W_VLR_LIQ, "@N-12"));
    }

    // The employee's enrolment in the concept's entity and service, or, without an entity,
    // the employee's row of the concept's job-title grouping with its expected datum.
    bool enrolled() {
        read_param(TBC_.TPPLT, "TpPlt");
        read_param(TBC_.ESSEPR, "EssEpr");
        if (TBC_.ESSEPR.blank()) return contribution::affiliated();
        TBC_.ESSSRV = VARCPTGEN(entry().CONCEPTO.str(), "No", "No", "EssSrv", 1);
        if (TBC_.ESSSRV.blank()) return false;
        rt::OpenedHere ese(ESE);
        const std::string statement =
            "SELECT * FROM ESE  WHERE ESE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
            "ESE.SERVICIO = " + FNSQLFMT(TBC_.ESSSRV) + " ORDER BY ESE.EMP_SS,ESE.SUCURSAL";
        if (!ESE.send_sql(statement)) {
            full_sql_stop(statement);
            return false;
        }
        while (ESE.next()) {
            if (TBC_.TPPLT.str() == "U" || rt::equal_text(ESE.EMP_SS, TBC_.ESSEPR)) return true;
        }
        // The loop ends the same way after the last row and on a failed read, so a failure has to
        // be told apart before the employee is taken as not enrolled.
        if (policy::read_failed()) {
            full_sql_stop(statement);
            return false;
        }
        if (debugging()) debug("No liquidado por falta de Matricula");
        return false;
    }

    // The period condition, or else the vacation rule "RestVac" ("I": only a vacation over
    // the whole period; any other letter computes; blank or "N" does not).
    bool VERCONDICIONADOR() const {
        policy::Frame frame("LQ67T");
        frame.N_CON_PER = TBC_.N_CON_PER;
        frame.RESTVAC = TBC_.RESTVAC.clip();
        frame.VERCONDICIONADOR();
        return frame.EXIT != 1;
    }

    double earlier(const rt::String<4>& grouping, std::uint8_t kind) const {
        return O_SALPRO(grouping.clip(), employee(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                        GLO.F_I, FFINACU, kind);
    }

    // The month's earlier periods: their base and hours, less what the concept charged.
    void VER_ATRAS() {
        earlier_base = earlier(TBC_.AGRUPBASV, 0) + earlier(TBC_.AGRUPVST, 0);
        basic_hours += earlier(TBC_.AGRUPBASH, 1);
        read_param(TBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
        const double charged = earlier(TBC_.AGRUP_CPT_AC, 0);
        GLO.W_VLR_LIQ -= charged;
        if (debugging())
            debug(" Periodos anteriores del " + trace_date(GLO.F_I) + " al " + trace_date(FFINACU) +
                  " Base " + rt::num_text(earlier_base) + " Horas basicas " +
                  rt::num_text(basic_hours) + " Descontado " + rt::num_text(charged));
        const std::string mode = policy::up(TBC_.INDVAC);
        // "N" leaves vacations out, and "P" and "M" value the month's vacation days through
        // BUSCARVACMES, so adding the earlier vacation hours here as well would count them twice.
        if (mode == "N" || mode == "P" || mode == "M") return;
        read_param(TBC_.AGRUP_CPT_VC, "Agrup_Cpt_VC");
        if (TBC_.AGRUP_CPT_VC.blank()) return;
        const double hours = earlier(TBC_.AGRUP_CPT_VC, 1);
        if (hours > 0) earlier_base += hours * GLO.W_SALH_ACT;
    }

    void BUSCARVACMES() {
        const std::string mode = policy::up(TBC_.INDVAC);
        if (mode == "N") return;
        if (mode == "P" || mode == "M") {
            // Starting dates, kept when TOMARVACMES finds no record that touches the month.
            leave = GLO.F_SAL_R;
            back = GLO.F_REG_R;
            if (!TOMARVACMES()) return;
            POR_PER();
            return;
        }
        read_param(TBC_.AGRUP_CPT_VC, "Agrup_Cpt_VC");
        if (!TBC_.AGRUP_CPT_VC.blank()) {
            vacation_hours = O_BASELQ(TBC_.AGRUP_CPT_VC.clip(), employee(), 1, GLO.WSUMAJU);
            if (vacation_hours > 0)
                vacation_days = policy::quotient(vacation_hours, TNM.HRS_DIA, "LQ67T");
        }
        // The vacation days that run on into the next month.
        next_month_days = std::max(0.0, days_in(GLO.F_F + 1, GLO.F_REG_R));
        if (debugging())
            debug(" Horas vacaciones " + rt::num_text(vacation_hours) +
                  " Dias vacaciones mes sgte " + rt::num_text(next_month_days));
    }

    // The vacation records touching the month: the earliest leave and the last return.
    bool TOMARVACMES() {
        rt::OpenedHere vac(VAC);
        const std::string statement =
            "SELECT * FROM VAC  WHERE VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
            " ORDER BY VAC.ANO,VAC.CNS";
        if (!VAC.send_sql(statement)) {
            full_sql_stop(statement);
            return false;
        }
        std::int32_t earliest = 999999;
        bool taken = false;
        rt::Date last_back;
        while (VAC.next()) {
            if (!(rt::clip(VAC.ESTADO.str()) > "1") || VAC.F_REG_R < GLO.F_I ||
                VAC.F_SAL_R > GLO.F_F)
                continue;
            earliest = std::min(earliest, VAC.F_SAL_R.day_number());
            // Overwritten by each accepted record, so it ends as the return date of the last one
            // in ANO, CNS order.
            last_back = VAC.F_REG_R;
            taken = true;
        }
        if (policy::read_failed()) {
            full_sql_stop(statement);
            return false;
        }
        if (taken) {
            leave = rt::Date::from_day_number(earliest);
            back = last_back;
        }
        if (debugging())
            debug(" Fecha Salida " + trace_date(leave) + " Fecha Regreso " + trace_date(back));
        return true;
    }

    // The vacation days inside the month, less those of the payroll period when asked.
    void POR_PER() {
        if (back < GLO.F_I || leave > GLO.F_F) return;
        const rt::Date first = std::max(leave, GLO.F_I);
        // The return date itself is not a vacation day: leaving on 25 May and returning on 6 June
        // gives 1 to 5 June, 5 days of June.
        const rt::Date last = std::min(back - 1, GLO.F_F);
        vacation_days = days_in(first, last);
        if (vacation_days > 0 && policy::up(TBC_.RSTDIAS) == "S") RESTAR();
    }

    // Works on the ends of the vacation that fall in the current period. In a period from the 16th
    // to the 30th, leaving on the 10th and returning on the 21st makes 11 days in the month; 21 -
    // 16 = 5 come off and 6 stay.
    void RESTAR() {
        if (GLO.F_INICIAL <= leave && leave <= GLO.F_FINAL)
            vacation_days -= (GLO.F_FINAL - leave) + 1;
        if (GLO.F_INICIAL <= back && back <= GLO.F_FINAL) vacation_days -= back - GLO.F_INICIAL;
    }

    // The month's maximum base from a system variable, widened by the vacation days of the
    // next month; above it the base without projection is held to the maximum less the
    // projected days.
    void TOPE_MAX() {
        if (TBC_.N_VAR_SYS == 0 || LEERVRBSYS(TBC_.N_VAR_SYS) <= 0) return;
        maximum = LEERVRBSYS(TBC_.N_VAR_SYS);
        // A maximum of 3,000,000 over 30 days is 100,000 a day, and 5 days in the next month raise
        // it to 3,500,000. A total of 4,000,000 exceeds that, so 10 projected days bring the
        // maximum down to 2,500,000, and a liquidation_base of 2,800,000 is held to it.
        maximum_per_day = policy::quotient(maximum, month_days, "LQ67T");
        maximum += maximum_per_day * next_month_days;
        if (debugging()) debug(" Tope Maximo " + rt::num_text(maximum));
        if (!(maximum < total)) return;
        maximum -= maximum_per_day * projected_days;
        if (debugging()) debug(" Tope Maximo sin proyeccion " + rt::num_text(maximum));
        if (!(maximum < liquidation_base)) return;
        // The total drops too, so the rate is then looked up on the capped base.
        total = maximum;
        liquidation_base = maximum;
    }

    // A devolution moved to another concept is recorded without the restriction step.
    void MVTLIQ() {
        if (!moved && GLO.W_VAC != 0 && !rt::clip(entry().POL_RESTRIC.str()).empty()) {
            // "1" lets the posting go ahead; if RCALL leaves any other value, the line is dropped.
            GLO.STRING = "1";
            RCALL();
            if (GLO.STRING.str() != "1") return;
        }
        O_MVTLIQ();
    }
};

}  // namespace

void LQ67T() {
    // Each call gets a new object, so no work value carries over from the previous one.
    Lq67t{}.run();
}
