// The base-type policy: one concept variable, "TpBase", chooses which base the concept is
// computed from; around that choice the course is always the same. Reported and pending
// values are taken over, ignored or posted; unless reported novelties stand in for the
// computation, the gates decide whether the concept is computed for the employee, the base
// type gives its base, a minimum and a leader percentage may change it, and the operation
// combines it into the concept's value; then a grouping may be subtracted and the result
// is posted.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/employee_reads.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/structure.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/nom.h"
#include "data/tables/ogr.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/lent.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}
bool up_is(std::string_view text, std::string_view value) {
    return rt::upper_equals(rt::clip_view(text), value);
}

std::string num(double v) {
    return rt::num_text(v);
}

std::string employee() {
    return EMP.EMPLEADO.str();
}

double payroll_base(const std::string& grouping, std::uint8_t hours) {
    return O_BASELQ(grouping, employee(), hours, GLO.WSUMAJU);
}

double accumulated(const std::string& grouping, rt::Date from, rt::Date to, std::uint8_t hours) {
    return O_SALPRO(grouping, employee(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to, hours);
}

double month_total(const std::string& grouping, std::uint8_t hours) {
    return payroll_base(grouping, hours) + accumulated(grouping, GLO.F_I, GLO.F_F, hours);
}

rt::Date first_of_month(rt::Date d) {
    return rt::make_date(rt::month_of(d), 1, rt::year_of(d));
}

bool fetch_employee_variable(std::string_view name) {
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO.str();
    EMV.VARIABLE_ = rt::clip(name);
    if (EMV.get(EMV.EMVLLAVE)) return true;
    EMV.clear();
    return false;
}

bool read_failed() {
    return rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable;
}

void Lq090::end() {
    throw EndOfProcedure{};
}

bool Lq090::debugging() const {
    return TBC.DEBUG != 0;
}

void Lq090::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

std::string Lq090::concept_code() const {
    return GLO.TAB_C.buffer.CONCEPTO.str();
}

double Lq090::divide(double a, double b, std::string_view routine) const {
    if (b != 0) return a / b;
    trace_line("LQ090 " + std::string(routine) + " division por cero Empleado " +
               EMP.EMPLEADO.clip() + " Concepto " + concept_code());
    return 0;
}

void Lq090::run() {
    GLO.W_HRS_LIQ = 0;
    GLO.W_VLR_LIQ = 0;
    GLO.MLQBASE = 0;
    read_param(TBC.DEBUG, "Debug");
    if (debugging())
        debug(" Inicio Liquidacion del Concepto " + concept_code() + " Politica LQ090");
    W_REP = O_NOVREP(concept_code());
    INICIA_PROC_LIQ();
}

void Lq090::INICIA_PROC_LIQ() {
    // What becomes of the reported and pending values.
    read_param(TBC.RESPETARNVN, "RespetarNVN");
    const std::string respect = up(TBC.RESPETARNVN.str());
    if (respect == "S") {
        // The reported novelties stand in for the computation.
    } else if (respect == "L") {
        W_REP = 0;
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    } else if (respect == "P") {
        W_REP = 0;
        GLO.W_VLR_P = 0;
        GLO.W_HRS_P = 0;
    } else if (respect == "I") {
        // The pending values are a line of their own, posted at once and marked.
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        O_MVTLIQ();
        GLO.W_VLR_P = 0;
        GLO.W_HRS_P = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.W_VLR_LIQ = 0;
        GLO.TBW = rt::fit_fixed("E", 12) + rt::sub(GLO.TBW.str(), 13, 18);
        GLO.TAB_N.buffer.N_PRESTAMO = "E";
    } else if (respect == "E") {
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        W_REP = 0;
        GLO.W_VLR_P = 0;
        GLO.W_HRS_P = 0;
    } else if (respect == "V") {
        W_REP = 0;
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
        if (GLO.W_HRS <= 0) end();
    } else {
        W_REP = 0;
    }
    read_param(TBC.VLRINFORMADO, "VlrInformado");
    read_param(TBC.PROCNEG, "ProcNeg");
    // Pending values replace the reported values taken above.
    if (GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
    }
    if (W_REP > 0) {
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    } else {
        LIQUIDAR();
    }
    RESTAR();
    if (up_is(TBC.PROCNEG.str(), "S")) {
        if (GLO.W_VLR_LIQ != 0) MVTLIQ();
    } else if (GLO.W_VLR_LIQ > 0) {
        MVTLIQ();
    }
}

void Lq090::LIQUIDAR() {
    // The no-pay flag, on an exact upper-case "S".
    read_param(TBC.NPAG, "Npag");
    if (TBC.NPAG.str() == "S") {
        if (debugging()) debug(" Concepto no Liquidado  por " + TBC.NPAG.str());
        return;
    }
    // The days of a listed structure index.
    PROYECTO();
    if (up_is(TBC.REVDTRV.str(), "S") && HORASLAB == 0) return;
    // The period condition.
    read_param(TBC.N_CON_PER, "N_Con_Per");
    read_param(TBC.RESTVAC, "RestVac");
    VERCONDICIONADOR();
    if (CONDICION == 1) {
        if (debugging()) debug(" No Liquidado por Condicionador " + num(TBC.N_CON_PER));
        return;
    }
    // The employee's grouping.
    read_param(TBC.MNJAGRUPEMP, "MnjAgrupEmp");
    const std::string grouping_rule = up(TBC.MNJAGRUPEMP.str());
    if (grouping_rule == "S") {
        read_param(TBC.AGRUPEMP, "AgrupEmp");
        if (debugging()) debug(" Tbc:AgrupEmp " + TBC.AGRUPEMP.str());
        if (TBC.AGRUPEMP.blank()) {
            if (debugging()) debug(" Concepto no Liquidado  por Agrupacion " + TBC.AGRUPEMP.str());
            return;
        }
    } else if (grouping_rule == "O") {
        // The employee's row of the concept's grouping: its datum must be the concept's.
        rt::OpenedHere ogr(OGR);
        const employee_reads::OccupationGroup found =
            employee_reads::occupation_group(EMP.EMPLEADO.str(), GLO.TAB_C.buffer.AGRUP_TRAB.str());
        if (found == employee_reads::OccupationGroup::Failed) {
            coded_stop(" ");
            return;
        }
        if (found == employee_reads::OccupationGroup::None) return;
        if (!(OGR.DATO.clip() == GLO.TAB_C.buffer.DATO.clip())) return;
    }
    // 5, 6. The base grouping and the base type.
    TBC.AGRUP_CPT_AC = rt::clip(VARCPTGEN(concept_code(), "No", "No", "Agrup_Cpt_AC", 1));
    read_param(TBC.TPBASE, "TpBase");
    if (debugging())
        debug(" ****Agrup_Cpt_AC " + TBC.AGRUP_CPT_AC.str() + " TpBase " + TBC.TPBASE.str());
    const std::string code = up(TBC.TPBASE.str());
    if (code != "NET" && code != "TIMP" && code != "RETR" && code != "FOMR" && code != "P180" &&
        TBC.AGRUP_CPT_AC.blank())
        return;
    // 7, 8. Divisor and percentage, never zero.
    read_param(TBC.DIVISOR, "Divisor");
    if (TBC.DIVISOR <= 0) TBC.DIVISOR = 100;
    TBC.PORCENTAJE = policy::number("Porcentaje") / TBC.DIVISOR;
    if (TBC.PORCENTAJE <= 0) TBC.PORCENTAJE = 1;
    read_param(TBC.OPERACION, "Operacion");
    read_param(TBC.TPTOPE, "TpTope");
    read_param(TBC.F_FINACU, "F_FinAcu");
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    if (TBC.TIPCLD.blank()) TBC.TIPCLD = NOM.CALENDARIO.str();
    if (debugging())
        debug(" *******Inicia con TpBase " + TBC.TPBASE.str() + " Agrup_Cpt_AC " +
              TBC.AGRUP_CPT_AC.str() + " Divisor " + num(TBC.DIVISOR) + " Porcentaje " +
              num(TBC.PORCENTAJE) + " F_FINACU " + trace_date(TBC.F_FINACU));
    // The base type, then the common end.
    if (base_of_type()) common_end();
}

bool Lq090::base_of_type() {
    const std::string code = up(TBC.TPBASE.str());
    if (code.empty()) return DEFAULT_BASE();
    const BaseTypeRoutine routine = find_base_type(code);
    if (routine == nullptr) {
        // A code that names no base type computes nothing: a mistyped code must not pay
        // the grouping as if it were the default.
        trace_line("LQ090 Tipo de base " + code + " no existe Empleado " + EMP.EMPLEADO.clip() +
                   " Concepto " + concept_code());
        W_VLR = 0;
        return true;
    }
    return (this->*routine)();
}

void Lq090::common_end() {
    if (debugging()) debug(" **Base de Pago " + num(W_VLR) + " base horas " + num(W_HRS));
    TOPEMIN();
    REVPOROFI();
    if (W_VLR <= 0) return;
    const double p = TBC.PORCENTAJE;
    const std::string operation = up(TBC.OPERACION.str());
    if (operation == "/") {
        GLO.W_VLR_LIQ += W_VLR / p;
    } else if (operation == "*") {
        GLO.W_VLR_LIQ += W_VLR * p;
    } else if (operation == "%") {
        GLO.W_VLR_LIQ += W_VLR * p / 100;
    } else if (operation == "F") {
        GLO.W_VLR_LIQ = GLO.W_VLR_LIQ * W_VLR;
    } else {
        GLO.W_VLR_LIQ += W_VLR;
    }
    if (W_HRS > 0) GLO.W_HRS_LIQ += W_HRS;
    if (debugging())
        debug(" glo:w_Vlr_Liq " + num(GLO.W_VLR_LIQ) + " glo:w_HRS_liq " + num(GLO.W_HRS_LIQ) +
              " operacion " + TBC.OPERACION.str() + " porcentaje " + num(TBC.PORCENTAJE));
}

void Lq090::VERCONDICIONADOR() {
    CONDICION = 0;
    // A concept the concept loop gave another policy is not conditioned by the period.
    if (RUVAK::MOD.SINN_CON_PER == 0) return;
    if (O_CONPER(TBC.N_CON_PER)) return;
    const std::string restvac = up(TBC.RESTVAC.str());
    if (restvac.empty() || restvac == "N") {
        CONDICION = 1;
        return;
    }
    if (GLO.W_VAC != 9) {
        DIFVAC = 0;
        VERVACACIONES();
        if (DIFVAC == 1) CONDICION = 1;
        return;
    }
    const std::uint8_t saved = GLO.W_VAC;
    VACOK = 0;
    for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
        GLO.GLOQVAC.get(i);
        GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
        GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
        GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
        DIFVAC = 0;
        VERVACACIONES();
        if (DIFVAC == 0) ++VACOK;
    }
    GLO.W_VAC = saved;
    if (VACOK == 0) CONDICION = 1;
}

void Lq090::VERVACACIONES() {
    const std::string restvac = up(TBC.RESTVAC.str());
    if (restvac == "I" && GLO.W_VAC != 2) DIFVAC = 1;
    if (restvac == "E" && GLO.W_VAC != 1) DIFVAC = 1;
}

void Lq090::TOPEMIN() {
    read_param(TBC.TOPEMIN, "TopeMin");
    if (TBC.TOPEMIN <= 0) return;
    if (debugging())
        debug("TopeMin " + num(TBC.TOPEMIN) + " w_vlr$ " + num(W_VLR) + " TpTope " +
              TBC.TPTOPE.str());
    // A threshold: a base that does not pass the minimum pays nothing.
    if (!up_is(TBC.TPTOPE.str(), "M")) {
        if (TBC.TOPEMIN >= W_VLR) W_VLR = 0;
        return;
    }
    // A floor: what the base lacks to reach the minimum is paid.
    if (W_VLR >= TBC.TOPEMIN) {
        W_VLR = 0;
        return;
    }
    read_param(TBC.AGRUPBASICO, "AgrupBasico");
    W_HRSBASICO = 0;
    if (!TBC.AGRUPBASICO.blank()) {
        W_HRSBASICO = O_BASELQ(TBC.AGRUPBASICO.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
        if (debugging())
            debug(" AgrupBasico " + TBC.AGRUPBASICO.str() + " w_HrsBasico$ " + num(W_HRSBASICO));
        if (W_HRSBASICO <= 0) {
            W_VLR = 0;
            return;
        }
    }
    if (W_VLR <= 0) return;
    PROYECTETOPEMIN();
    DIASPROYECT();
    W_VLR = TBC.TOPEMIN - W_VLR;
}

void Lq090::PROYECTETOPEMIN() {
    read_param(TBC.AGRUPHRSPAG, "AgrupHrsPag");
    if (debugging())
        debug("AgrupHrsPag " + TBC.AGRUPHRSPAG.str() + " w_vlr$ " + num(W_VLR) + " AgrupBasico " +
              TBC.AGRUPBASICO.str());
    if (TBC.AGRUPHRSPAG.blank()) return;
    W_HRSPAGDASA = 0;
    W_HRSPAGDAS = O_BASELQ(TBC.AGRUPHRSPAG.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    read_param(TBC.SUMEHRSPAGANT, "SumeHrsPagant");
    if (!up_is(TBC.SUMEHRSPAGANT.str(), "N")) {
        W_HRSPAGDASA = O_SALPRO(TBC.AGRUPHRSPAG.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_FINAL, 1);
    }
    if (debugging())
        debug(" HORAS ACTUAL " + num(W_HRSPAGDAS) + " w_HrsPagdasA$ " + num(W_HRSPAGDASA) +
              " AgrupHrsPag " + TBC.AGRUPHRSPAG.str() + " F Inicial " + trace_date(GLO.F_I) +
              " F Final " + trace_date(GLO.F_FINAL) + " w_HrsBasico$ " + num(W_HRSBASICO) +
              " HRSVAC$ " + num(HRSVAC));
    W_HRSPAGDAS = W_HRSPAGDAS + W_HRSPAGDASA + HRSVAC;
    HORASPRD = TNM.HORS_POR_MES;
    if (debugging())
        debug(" HORAS TOTALES " + num(W_HRSPAGDAS) + " HorasPrd$ " + num(HORASPRD) + " HRSVAC$ " +
              num(HRSVAC) + " Tbc:TopeMin " + num(TBC.TOPEMIN));
    if (W_HRSPAGDAS > 0 && W_HRSPAGDAS < HORASPRD) {
        TBC.TOPEMIN = TBC.TOPEMIN / HORASPRD * W_HRSPAGDAS;
        if (debugging()) debug("TopeMin Proyectado " + num(TBC.TOPEMIN));
    }
}

void Lq090::DIASPROYECT() {
    HORASPRD = 0;
    read_param(TBC.DIASLAB, "DiasLab");
    if (TBC.DIASLAB.blank()) return;
    W_HRSPAGDAS = O_DIASLBNET(GLO.F_I, GLO.F_F, TBC.DIASLAB.clip(), TBC.DEBUG) * TNM.HRS_DIA;
    if (W_HRSPAGDAS <= 0) return;
    HORASPRD = TNM.HORS_POR_MES;
    if (HORASPRD == 0) {
        // A payroll type without hours per month cannot prorate the minimum: the base
        // type posts nothing rather than an infinite minimum.
        TBC.TOPEMIN = divide(TBC.TOPEMIN, HORASPRD, "DIASPROYECT");
        W_VLR = 0;
        return;
    }
    TBC.TOPEMIN = TBC.TOPEMIN / HORASPRD * W_HRSPAGDAS;
    if (debugging())
        debug("TopeMin Proyectado " + num(TBC.TOPEMIN) + " HorasPrd$ " + num(HORASPRD) +
              " w_HrsPagdas$ " + num(W_HRSPAGDAS));
}

void Lq090::REVPOROFI() {
    read_param(TBC.REVPOROFI, "RevPorOfi");
    if (debugging())
        debug(" RevPorOfi " + TBC.REVPOROFI.str() + " w_Vlr$ " + num(W_VLR) + " operacion " +
              TBC.OPERACION.str() + " porcentaje " + num(TBC.PORCENTAJE));
    if (TBC.REVPOROFI.clip() != "S") return;
    FUENTE_DESC = O_TRAEDST_DTX("EMP", EMP.OFICIO.str(), "Oficio");
    OFICIO = FUENTE_DESC == 1 ? DTS.DESCRIPCION.str() : DTX.DESCRIPCION.str();
    if (up(OFICIO.str()).find("LIDER") == std::string::npos) return;
    TBC.OTROPORCENTAJE = policy::number("OtroPorcentaje") / TBC.DIVISOR;
    if (TBC.OTROPORCENTAJE <= 0) return;
    TBC.PORCENTAJE = TBC.OTROPORCENTAJE;
    if (debugging()) debug(" Nuevo Porcentaje " + num(TBC.PORCENTAJE));
}

}  // namespace base_type

void LQ090() {
    const policy::Lent<base_type::Lq090> procedure;
    try {
        procedure->run();
    } catch (const base_type::EndOfProcedure&) {
        // A routine ended the procedure: nothing more is recorded for the concept.
    }
}
