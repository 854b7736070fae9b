// The factor on a chosen base: "Tipbase" chooses the base (the monthly or period salary, a
// grouping of the period's lines, by cost centre if asked, with what a grouping accumulated
// in the month, the integral salary's basic part, or the employee's rounding differences)
// and "Operacion" divides it by the factor, multiplies it or takes a percentage; before that
// the concept may be kept to a group of employees or to an association's members (with a
// cap on the association's share), a minimum base applied, and the base split into a
// taxable and an exempt part posted under two other concepts by caps in minimum salaries.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/caches.h"
#include "common/conceptvars.h"
#include "common/employee_reads.h"
#include "common/movement.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/run_findings.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace factor_base {

namespace {

using policy::num;
using policy::up;

// Settings of one call. They start blank or 0 and are read only when a step needs them, so a field
// still blank may simply not have been reached. PORCENT and OPERACION are also working values,
// since TOPEMIN can overwrite both.
struct GrpTbc {
    double PORCENT = 0;
    rt::String<4> AGRUPBASE;
    rt::String<4> OPERACION;
    double TOPEMIN = 0;
    rt::CString<21> TIPBASE;
    rt::CString<2> NPAG;
    rt::CString<5> MNJAGRUPEMP;
    rt::CString<5> AGRUPEMP;
    rt::CString<5> FACT_PRES;
    rt::CString<5> VERGRABABLE;
    rt::CString<5> CPTEXCENTO;
    rt::CString<5> CPTGRABABLE;
    double NSALTOPE = 0;
    rt::CString<21> SALARIOSTOPE;
    rt::CString<5> TIPOTOPE;
    rt::CString<5> CPTASOCIACION;
    rt::String<4> AGRUPBASEACU;
    rt::String<4> BASECCO;
};

// One object serves one call. The steps pass results through its fields and through GLO rather
// than as return values, so their order matters: the base goes into W_VLR, TOPEMIN and
// VERIFICAGRABABLE may change it, and only then does the operation turn it into GLO.W_VLR_LIQ.
struct Lq085 : policy::Frame {
    Lq085() : policy::Frame("LQ085") {}

    GrpTbc TBC_;
    double SALARIOMES = 0;    // monthly salary (the integral salary's basic part)
    double SALARIOMES70 = 0;  // its non-salary share, for the trace
    double W_VLR = 0;         // the base
    // Working copy that VERTOPE multiplies by; the caller sets it before each call, first from
    // NSalTope and then from NSalTope2.
    double NSALTOPE = 0;      // minimum salaries of the cap being computed
    double GROUPING_BASE = 0;
    double GROUPING_HOURS = 0;
    double ACCUMULATED = 0;
    double ASSOCIATION_CAP = 0;
    double ASSOCIATION_VALUE = 0;
    double CAP = 0;
    bool failed = false;  // the cost-centre statement failed: nothing is posted

    void body() {
        GLO.W_VLR_LIQ = 0;
        W_REP = O_NOVREP(TBC.CONCEPTO.str());
        // A count above 0 takes the hours and value already in GLO and skips LIQUIDAR, so W_VLR
        // and PORCENT stay 0 and the base and rate recorded below are 0 too.
        if (W_REP > 0) {
            GLO.W_HRS_LIQ += GLO.W_HRS;
            GLO.W_VLR_LIQ += GLO.W_VLR;
        }
        GLO.MLQBASE = 0;
        GLO.MLQPRO_BASE = 0;
        if (W_REP == 0) LIQUIDAR();
        // This return comes before the pending value is added, so a failed base posts neither the
        // computed amount nor the pending one.
        if (failed) {
            GLO.W_VLR_LIQ = 0;
            return;
        }
        // Read after LIQUIDAR, so it records the base as the caps left it: 0 after a taxable and
        // exempt split, or the capped amount after an association cap.
        GLO.MLQBASE = W_VLR;
        GLO.MLQPRO_BASE = TBC_.PORCENT / 100;
        // The pending value is added to what was computed.
        if (GLO.W_VLR_P > 0) {
            // This also runs when LIQUIDAR stopped early, for example on Npag, so a pending value
            // can be posted although nothing was computed.
            GLO.W_VLR_LIQ += GLO.W_VLR_P;
            GLO.W_HRS_LIQ += GLO.W_HRS_P;
        }
        if (GLO.W_VLR_LIQ > 0) MVTLIQ();
    }

    void LIQUIDAR() {
        read_frame_settings();
        policy::read_param(TBC_.NPAG, "Npag");
        if (up(TBC_.NPAG) == "S") {
            if (debugging()) debug(" LQ085 No Liquidado por Npag " + TBC_.NPAG.str());
            return;
        }
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        // The setting is divided by 100 here, and the "%" operation divides by 100 once more. A
        // Factor of 1250 is held as 12.5; on a base of 1,000,000, "/" gives 80,000, "*" gives
        // 12,500,000 and "%" gives 125,000.
        TBC_.PORCENT = rt::to_number(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Factor", 1)) / 100;
        policy::read_param(TBC_.OPERACION, "Operacion");
        if (TBC_.PORCENT <= 0) return;
        policy::read_param(TBC_.TIPBASE, "Tipbase");
        policy::read_param(TBC_.MNJAGRUPEMP, "MnjAgrupEmp");
        // Eligibility is settled before the base, so an excluded employee costs no grouping query.
        // Rule "A" also reads the ASE row whose PORCENT TOPEMIN uses.
        if (!who_is_paid()) return;
        if (!choose_base()) return;
        if (debugging())
            debug(" LQ085 Base " + num(W_VLR) + " Tipbase " + TBC_.TIPBASE.str() + " Factor " +
                  num(TBC_.PORCENT) + " Base agrupacion " + num(GROUPING_BASE));
        if (W_VLR <= 0) return;
        // Both steps must come before the operation is read: TOPEMIN may replace the factor and
        // the operation, and VERIFICAGRABABLE may post the base itself and leave 0 here. An
        // operation other than the three below adds nothing.
        TOPEMIN();
        VERIFICAGRABABLE();
        const std::string operation = rt::clip(TBC_.OPERACION.str());
        if (operation == "/") {
            GLO.W_VLR_LIQ += W_VLR / TBC_.PORCENT;
        } else if (operation == "*") {
            GLO.W_VLR_LIQ += W_VLR * TBC_.PORCENT;
        } else if (operation == "%") {
            GLO.W_VLR_LIQ += W_VLR * TBC_.PORCENT / 100;
        }
        if (debugging())
            debug(" LQ085 Valor " + num(GLO.W_VLR_LIQ) + " Factor " + num(TBC_.PORCENT) + " Base " +
                  num(W_VLR) + " Operacion " + TBC_.OPERACION.str());
    }

    // The employee group or association membership the concept is kept to.
    bool who_is_paid() {
        const std::string rule = up(TBC_.MNJAGRUPEMP);
        if (rule == "S") {
            policy::read_param(TBC_.AGRUPEMP, "AgrupEmp");
            if (debugging()) debug(" LQ085 AgrupEmp " + TBC_.AGRUPEMP.str());
            if (TBC_.AGRUPEMP.blank()) {
                if (debugging())
                    debug("AgrupEmp" + TBC_.AGRUPEMP.str() +
                          " Concepto no Liquidado  por Agrupacion ");
                return false;
            }
        } else if (rule == "O") {
            rt::OpenedHere ogr(OGR);
            // Any outcome but Found excludes the employee. When a row is found, its DATO must also
            // equal the concept's, trailing padding aside.
            if (employee_reads::occupation_group(EMP.EMPLEADO.str(), TBC.AGRUP_TRAB.str()) !=
                employee_reads::OccupationGroup::Found)
                return false;
            if (OGR.DATO.clip() != TBC.DATO.clip()) return false;
        } else if (rule == "A") {
            if (TBC.ASOCIACION.blank())
                TBC.ASOCIACION = VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Asociacion", 1);
            policy::read_param(TBC_.CPTASOCIACION, "CptAsociacion");
            // Without a concept of its own for the association, membership is looked up under the
            // concept being settled.
            if (TBC_.CPTASOCIACION.blank()) TBC_.CPTASOCIACION = TBC.CONCEPTO.str();
            rt::OpenedHere ase(ASE);
            ASE.clear();
            ASE.EMPLEADO = EMP.EMPLEADO.str();
            ASE.CONCEPTO = TBC_.CPTASOCIACION.str();
            ASE.ASOCIACION = TBC.ASOCIACION.str();
            // The key needs employee, concept and association together, so membership under
            // another concept or association does not count.
            if (!ASE.get(ASE.ASELLAVE)) return false;
        }
        return true;
    }

    // The base by "Tipbase"; false when the concept stops.
    bool choose_base() {
        const std::string kind = up(TBC_.TIPBASE);
        // Hourly salary times the hours of a month: 10,000 an hour and 240 hours give 2,400,000.
        // PERIODO uses the period's days instead, so 8 hours and 15 days give 1,200,000.
        const double monthly = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
        if (kind == "SALARIO") {
            W_VLR = monthly;
        } else if (kind == "PERIODO") {
            W_VLR = GLO.W_SALH_ACT * TNM.HRS_DIA * TNM.DIAS_P;
        } else if (kind == "AMBOS") {
            // A blank AgrupBase does not stop this case: VER_BASLQ leaves the grouping at 0 and
            // the base is the monthly salary alone.
            policy::read_param(TBC_.AGRUPBASE, "AgrupBase");
            VER_BASLQ();
            W_VLR = monthly + GROUPING_BASE;
        } else if (kind == "DEDUSALARIO") {
            // The grouping is only a condition here. Its sum must be above 0 for the concept to go
            // on, but the base is the salary from SALARIOINTEGRAL and the sum is not added to it.
            policy::read_param(TBC_.AGRUPBASE, "AgrupBase");
            if (TBC_.AGRUPBASE.blank()) return false;
            VER_BASLQ();
            if (GROUPING_BASE <= 0) return false;
            SALARIOINTEGRAL();
            W_VLR = SALARIOMES;
        } else if (kind == "REDONDEODEVEN") {
            W_VLR = GLO.QCUED.buffer.REDONDEO;
        } else if (kind == "REDONDEODEDUC") {
            W_VLR = GLO.QPOCI.buffer.REDONDEO;
        } else {
            // Every other Tipbase lands here, a blank one included, and needs a grouping to go on.
            policy::read_param(TBC_.AGRUPBASE, "AgrupBase");
            if (TBC_.AGRUPBASE.blank()) return false;
            VER_BASLQ();
            SUMAR_ACU();
            W_VLR = GROUPING_BASE + ACCUMULATED;
        }
        // Needed for the cases that add to the grouping: after a failed query AMBOS would
        // otherwise go on with the salary alone.
        return !failed;
    }

    void VER_BASLQ() {
        GROUPING_BASE = 0;
        policy::read_param(TBC_.BASECCO, "BaseCCO");
        if (debugging()) debug(" VER_BASLQ BaseCCO " + TBC_.BASECCO.str());
        if (TBC_.AGRUPBASE.blank()) return;
        if (up(TBC_.BASECCO) != "S") {
            GROUPING_BASE = O_BASELQ(TBC_.AGRUPBASE.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        } else {
            by_cost_centre();
        }
        if (debugging()) debug(" FIN Ver_baslq W_baselq$ " + num(GROUPING_BASE));
    }

    // Only the lines whose cost centre is the one the grouping names for their concept.
    void by_cost_centre() {
        // Builds one summed column in which each line is weighted by its CAD percentage, added
        // when the sign is "+" and subtracted otherwise. A line of 1,000 at 100 with "+" and one
        // of 400 at 50 with another sign give 1,000 - 200 = 800.
        const auto signed_sum = [](const char* column) {
            return std::string(" SUM(CASE WHEN CAD.SIGNO = ") + FNSQLFMT("+") + " THEN " + column +
                   " * CAD.PORCENT / 100 ELSE 0 - " + column + " * CAD.PORCENT / 100 END)";
        };
        const std::string FILTRADO =
            " SELECT" + signed_sum("MLQ.VALOR") + "," + signed_sum("MLQ.HORAS") +
            " FROM MLQ, CAD  WHERE  MLQ.CONCEPTO = CAD.CONCEPTO AND MLQ.CCOSTO = CAD.CAMPO2 AND "
            "MLQ.ANO = " +
            FNSQLFMT(GLO.ANO.str()) + " AND MLQ.MES = " + FNSQLFMT(GLO.MES.str()) +
            " AND MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.str()) +
            " AND MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
            " AND (MLQ.ESTADO = " + FNSQLFMT(" ") + " OR MLQ.ESTADO = " + FNSQLFMT("2") +
            ") AND CAD.AGRUPACION = " + FNSQLFMT(TBC_.AGRUPBASE.str());
        if (debugging()) debug(" BUSCA MLQ POR CCOSTO " + FILTRADO);
        rt::OpenedHere wdum(WDUM);
        bool ok = WDUM.send_sql(FILTRADO);
        if (ok) {
            // Sums without a GROUP BY come back as a single row, so the values are assigned rather
            // than accumulated.
            while (WDUM.next()) {
                GROUPING_BASE = rt::to_number(WDUM.C1.str());
                GROUPING_HOURS = rt::to_number(WDUM.C2.str());
            }
            // The loop ending does not show by itself that the read succeeded, so that is asked
            // separately.
            ok = !policy::read_failed();
        }
        if (ok) return;
        // The base cannot be known: the concept is not computed, and the office is told.
        trace_line(" ERROR " + rt::error_text() + " FILEERROR " + rt::driver_message() + "  " +
                   FILTRADO);
        O_CREAMG("Concepto " + TBC.CONCEPTO.clip() + " sin base por centro de costo");
        RUVAK::report_run_failure(
            "el concepto no se liquidó: no se pudo leer su base por centro de costo: " +
            rt::error_text());
        GROUPING_BASE = 0;
        // A base of 0 alone would look like a grouping with no lines. The flag tells the two apart
        // and makes body() clear the value.
        failed = true;
    }

    void SUMAR_ACU() {
        ACCUMULATED = 0;
        policy::read_param(TBC_.AGRUPBASEACU, "AgrupBaseACU");
        if (TBC_.AGRUPBASEACU.blank()) return;
        ACCUMULATED = O_SALPRO(TBC_.AGRUPBASEACU.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                               EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
        if (debugging()) debug(" VALOR PAGADO " + num(ACCUMULATED));
    }

    void SALARIOINTEGRAL() {
        // Set for every employee before the checks below. Any early return therefore leaves the
        // full monthly salary, which DEDUSALARIO and VERIFICAGRABABLE then use.
        SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
        SALARIOMES70 = SALARIOMES * GLO.HSLPORCDESAL / 100;
        if (rt::clip(EMP.REL_LABORAL.str()) != rt::clip(VSY.REL_SALIN.str())) return;
        policy::read_param(TBC_.FACT_PRES, "FACT_PRES");
        const std::string treatment = up(TBC_.FACT_PRES);
        if (treatment != "S" && treatment != "D") return;
        double factor = VSY.PORC_SAL_INT;
        // The employee's own factor, when above 0, takes precedence over the general one.
        if (EMP.FACT_PREST > 0) factor = EMP.FACT_PREST;
        if (factor <= 0) return;
        // "S" takes the factor off the total, "D" treats it as added on top of the basic part.
        // With 10,000,000 and a factor of 30, "S" gives 7,000,000 and "D" gives about 7,692,308.
        if (treatment == "S") {
            SALARIOMES = (1 - factor / 100) * SALARIOMES;
        } else {
            SALARIOMES = SALARIOMES / (factor / 100 + 1);
        }
        // Computed again because SALARIOMES has just been reduced; here the share comes from
        // HSLPLUS, not from HSLPORCDESAL.
        SALARIOMES70 = SALARIOMES * GLO.HSLPLUS / 100;
        if (debugging())
            debug(" SALARIOINTEGRAL Salario mes " + num(SALARIOMES) + " No salarial " +
                  num(SALARIOMES70) + " Factor " + num(factor));
    }

    void TOPEMIN() {
        policy::read_param(TBC_.TOPEMIN, "TopeMin");
        if (TBC_.TOPEMIN <= 0) return;
        policy::read_param(TBC_.TIPOTOPE, "TipoTope");
        if (up(TBC_.TIPOTOPE) != "A") {
            // TOPEINDICADO: a base up to the minimum pays nothing.
            if (TBC_.TOPEMIN >= W_VLR) W_VLR = 0;
        } else {
            // With TopeMin 50, a base of 2,000,000 and an ASE percentage of 2, the cap is
            // 1,000,000 / 200 = 5,000. A factor of 0.01 would give 20,000, so 5,000 is kept.
            ASSOCIATION_CAP =
                policy::quotient(TBC_.TOPEMIN / 100 * W_VLR, ASE.PORCENT * 100, "LQ085 TOPEMIN");
            ASSOCIATION_VALUE = std::min(W_VLR * TBC_.PORCENT, ASSOCIATION_CAP);
            // The amount is now final, so factor 1 and "*" carry it unchanged through the
            // operation in LIQUIDAR. The base and rate that body() records become this amount and
            // 0.01.
            W_VLR = ASSOCIATION_VALUE;
            TBC_.PORCENT = 1;
            TBC_.OPERACION = "*";
        }
        if (debugging())
            debug(" TopeMin " + num(TBC_.TOPEMIN) + " TipoTope " + TBC_.TIPOTOPE.str() + " Tope " +
                  num(ASSOCIATION_CAP) + " ASE:PORCENT " + num(ASE.PORCENT) + " Valor " +
                  num(W_VLR));
    }

    // A blank or unknown SalariosTope gives a cap of 0. As a first cap, 0 is not above the salary,
    // so the whole base goes to the taxable concept.
    double VERTOPE() {
        CAP = 0;
        policy::read_param(TBC_.SALARIOSTOPE, "SalariosTope");
        if (TBC_.SALARIOSTOPE.blank()) return CAP;
        const std::string which = up(TBC_.SALARIOSTOPE);
        if (which == "CONVENCIONAL") {
            CAP = NSALTOPE * VSY.SAL_MIN_CONV;
        } else if (which == "LEGAL") {
            CAP = NSALTOPE * VSY.SAL_MIN_LEGA;
        } else if (which == "EMPRESA") {
            CAP = NSALTOPE * VSY.SAL_MIN_EMPR;
        }
        if (debugging()) debug("Tope Minimo por SalariosTope  " + num(CAP) + " " + num(NSALTOPE));
        return CAP;
    }

    void VERIFICAGRABABLE() {
        policy::read_param(TBC_.VERGRABABLE, "VerGrabable");
        const std::string check = up(TBC_.VERGRABABLE);
        if (check.empty() || check == "N") return;
        SALARIOINTEGRAL();
        policy::read_param(TBC_.CPTEXCENTO, "CptExcento");
        policy::read_param(TBC_.CPTGRABABLE, "CptGrabable");
        TBC_.NSALTOPE = policy::number("NSalTope");
        // A missing or negative multiple counts as one minimum salary.
        if (TBC_.NSALTOPE <= 0) TBC_.NSALTOPE = 1;
        NSALTOPE = TBC_.NSALTOPE;
        const double first_cap = VERTOPE();
        // Kept because VERLIQ overwrites TBC.CONCEPTO with the code of each part; it is put back
        // at the end so that later steps see the concept itself.
        const std::string concept_code = TBC.CONCEPTO.str();
        // The first cap is compared with the monthly salary, the second with the base. With a
        // minimum of 1,000,000, NSalTope 4 and NSalTope2 2, a salary of 3,000,000 is under the
        // first cap, and a base of 2,500,000 splits into 500,000 taxable and 2,000,000 exempt.
        if (first_cap > SALARIOMES) {
            // VERIFICAOTROTOPE: below the first cap the base is exempt up to the second.
            TBC_.NSALTOPE = policy::number("NSalTope2");
            if (TBC_.NSALTOPE <= 0) TBC_.NSALTOPE = 1;
            NSALTOPE = TBC_.NSALTOPE;
            const double second_cap = VERTOPE();
            if (second_cap > W_VLR) {
                VERLIQ(TBC_.CPTEXCENTO.str(), W_VLR);
            } else {
                VERLIQ(TBC_.CPTGRABABLE.str(), W_VLR - second_cap);
                VERLIQ(TBC_.CPTEXCENTO.str(), second_cap);
            }
        } else {
            VERLIQ(TBC_.CPTGRABABLE.str(), W_VLR);
        }
        // The base went out in its parts: the concept itself posts nothing more.
        GLO.W_VLR_LIQ = 0;
        // With the base at 0 the operation in LIQUIDAR adds 0, so the amount already posted in
        // parts is not posted again. A pending value can still be added in body().
        W_VLR = 0;
        if (debugging())
            debug(" VERIFICAGRABABLE Concepto " + TBC.CONCEPTO.str() + " Valor " +
                  num(GLO.W_VLR_LIQ));
        TBC.CONCEPTO = concept_code;
    }

    void VERLIQ(const std::string& concept_code, double value) {
        TBC.CONCEPTO = concept_code;
        GLO.W_VLR_LIQ = value;
        // A part with no concept code or no positive value is not posted. When the base equals the
        // second cap, the taxable part is 0 and only the exempt one goes out.
        if (!rt::clip(concept_code).empty() && GLO.W_VLR_LIQ > 0) MVTLIQ();
    }
};

}  // namespace

}  // namespace factor_base

// A new object for each call, so no base, cap or failure flag carries over from the previous
// concept; results leave through GLO and the posted movements.
void LQ085() {
    factor_base::Lq085 call;
    call.body();
}
