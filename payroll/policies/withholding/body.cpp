// The monthly withholding on labour income: the body reads the concept's settings, takes a
// reported value as it stands, decides whether the employee is computed (procedure, alias,
// period condition, vacation) and runs the normal process; then it rounds, adds a pending
// value, posts a positive result, writes the worksheet row and posts what the computation
// queued for the end of the call.
#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/prf.h"
#include "payroll/policies.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/vacation_ranges.h"
#include "payroll/policies/withholding/lq074.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace withholding {

using basic_salary::read_param;

std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}
bool up_is(std::string_view text, std::string_view value) {
    return rt::upper_equals(rt::clip_view(text), value);
}

namespace {

// A variable whose absence the concept is told of (when the company asks for it).
template <std::size_t N>
void read_reported(rt::String<N>& field, std::string_view key) {
    field = rt::clip(VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "No", "No", key, 1));
}

}  // namespace

bool Lq074::debugging() const {
    return TBC.DEBUG != 0;
}

void Lq074::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

std::string Lq074::concept_code() const {
    return GLO.TAB_C.buffer.CONCEPTO.str();
}

double Lq074::hours(double value) const {
    return second() ? rt::truncate(value) : value;
}

double Lq074::ratio(double dividend, double divisor, std::string_view what) const {
    if (divisor != 0) return dividend / divisor;
    trace_line(std::string(second() ? " LQ74A" : " LQ074") + " Empleado " + EMP.EMPLEADO.clip() +
               " Concepto " + TBC.CONCEPTOORG.clip() + " divisor en cero: " + std::string(what));
    return 0;
}

void Lq074::summary(std::string_view description, double value, std::string_view grouping) {
    QRRU.buffer.NOMBRE = EMP.EMPLEADO.clip() + "," + EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip() +
                         "," + std::string(description) + "," + rt::num_text(value) + "," +
                         rt::clip(grouping);
    QRRU.add();
}

void Lq074::summary_title_and_reported() {
    if (TBC.RESUMENCPT != 0) {
        QRRU.buffer.NOMBRE = "                  Resumen de Retencion ";
        QRRU.add();
        QRRU.buffer.NOMBRE = " EMP:EMPLEADO,Nombres,Descripcion,Valor,Agrupacion";
        QRRU.add();
        QRRU.buffer.NOMBRE =
            EMP.EMPLEADO.clip() + "," + EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        QRRU.add();
    }
    // A reported value is the result as reported.
    w_rep = O_NOVREP(concept_code());
    if (w_rep != 0) {
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    }
}

void Lq074::post_pending_and_result() {
    // A pending value is added.
    if (GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ += GLO.W_VLR_P;
        GLO.W_HRS_LIQ += GLO.W_HRS_P;
    }
    // Only a positive result is posted and summarised.
    if (GLO.W_VLR_LIQ > 0) {
        MVTLIQ();
        if (TBC.RESUMENCPT != 0) {
            QRRU.buffer.NOMBRE = " ";
            QRRU.add();
            for (const QrruEntry& e : QRRU.entries()) trace_line(e.NOMBRE.str());
        }
    }
}

void Lq074::run() {
    GLO.W_VLR_LIQ = 0;
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    TBC.CONCEPTOORG = concept_code();
    read_param(TBC.DEBUG, "Debug");
    LOC.REDONDEO =
        LEERVSV("Liq:Redondeo", 0, "Reondeo por Defecto en la liquidacion", "Alfanumerica", "");
    read_param(TBC.RESUMENCPT, "ResumenCpt");
    read_param(TBC.LIQBASEALIAS, "LiqBaseAlias");
    read_param(TBC.SOLOPROC1, "SoloProc1");
    read_param(TBC.TIPOBASE, "TipoBase");
    read_param(TBC.MEFTRETMES, "MeftRetMes");
    read_param(TBC.APLICARESANT, "AplicaResAnt");
    read_param(TBC.DEPRESANT, "DepResAnt");
    read_param(TBC.DEPAPLITOPF, "DepApliTopF");
    read_param(TBC.PROYEXENTO, "ProyExento");
    read_param(TBC.MNJAPORVOLNEG, "MnjAporVolNeg");
    read_param(TBC.PROYECPERADC, "ProyecPerAdc");
    read_param(TBC.MNJTOPEEXEPRIM, "MnjTopeExePrim");
    read_param(TBC.GRABCPTFIN, "GrabCptFin");
    read_param(TBC.APLFACTORTOP, "AplFactorTop");
    TBC.GRABPORCMEFT = up(policy::variable("GrabPorcMeft"));
    if (debugging())
        debug("   ENTRO A LIQUIDAR LQ074 PARA EMPLEADO " + EMP.EMPLEADO.clip() + " Concepto " +
              TBC.CONCEPTOORG.clip());
    summary_title_and_reported();
    // The table class: the run's when the parameters name none.
    if (PRF.CLASE_TIMP.blank() && !RUVAK::MOD.PRFCLASE_TIMP.blank())
        PRF.CLASE_TIMP = rt::fit_at_most(RUVAK::MOD.PRFCLASE_TIMP.str(), 2);
    LOC.CLASE_TIMP = PRF.CLASE_TIMP.str();
    if (w_rep < 1) LIQUIDAR();
    if (noliquidar == 1) GLO.W_VLR_LIQ = 0;
    if (up_is(GLO.TAB_C.buffer.REDONDEO.str(), "M") && TBC.MEFTRETMES.clip() == "N") {
        GLO.W_VLR_LIQ = rt::round_to(GLO.W_VLR_LIQ, 1000);
        LOC.RETENCION = GLO.W_VLR_LIQ;
    }
    PRF.CLASE_TIMP = LOC.CLASE_TIMP.clip();
    post_pending_and_result();
    // The worksheet row's concept.
    CONCEPTOMEFT = TBC.CONCEPTOORG.str();
    if (EMP.PROCEDIMTO.clip() == "1") {
        read_param(TBC.CPTOPROC1, "CptoProc1");
        if (!TBC.CPTOPROC1.blank()) CONCEPTOMEFT = TBC.CPTOPROC1.clip();
    }
    // The worksheet and the queued concepts use the concept's "REDONDEO"; then the entry
    // gets its own code back.
    const std::string own_rounding = GLO.TAB_C.buffer.REDONDEO.str();
    CREAR_MEFT();
    if (TBC.GRABCPTFIN.clip() == "S" || grossup_on != 0) MVTLIQ_QGRAB();
    GLO.TAB_C.buffer.REDONDEO = own_rounding;
}

void Lq074::LIQUIDAR() {
    read_param(TBC.PROYECTARRET, "ProyectarRet");
    read_reported(GRPPRF.CPT_RFT, "Cpt_Rft");
    read_param(TBC.MNJANTICIPOS, "MnjAnticipos");
    read_reported(GRPPRF.CPT_RFTANT, "Cpt_RftAnt");
    read_param(TBC.CAMPO_2, "Campo_2");
    wHrsPgd = 0;
    wIndMns = 0;
    // An employee without a procedure is not computed.
    const std::string procedure = EMP.PROCEDIMTO.clip();
    if (procedure.empty()) {
        if (debugging())
            debug("   Empleado sin Procedimiento " + procedure + " EMP:Porc_Rfte " +
                  rt::num_text(EMP.PORC_RFTE) + " - Revise ");
        return;
    }
    if (TBC.SOLOPROC1.clip() == "S" && procedure != "1") {
        if (debugging())
            debug("   Empleado de Procedimiento " + procedure +
                  " no se puede liquidar porque esta la variable SoloProc1 " +
                  TBC.SOLOPROC1.clip());
        return;
    }
    // Procedure 2 without a percentage computes, but records nothing of its own.
    noliquidar = 0;
    if (procedure == "2" && EMP.PORC_RFTE <= 0) {
        noliquidar = 1;
        if (debugging()) debug("   Empleado de Procedimiento 2 sin porcentaje ");
    }
    if (!admitted_as_alias_and_by_condition()) return;
    // Under a gross-up the passes would record again what each records: all is set aside
    // and posted once, after the last pass.
    grossup_on = grossup_applies() ? 1 : 0;
    PROCESONORMAL();
    SIGUEPROCESONOR();
}

bool Lq074::admitted_as_alias_and_by_condition() {
    // An alias employee only when asked or when the run lets it be computed.
    if (!EMP.IDEMPLEADOOR.blank()) {
        read_param(TBC.PAGALIAS, "PagAlias");
        if (!up_is(TBC.PAGALIAS.str(), "S") && RUVAK::MOD.QALIAS.buffer.ESTADOO.clip() != "R")
            return false;
    }
    read_param(TBC.N_CON_PER, "N_Con_Per");
    read_param(TBC.RESTVAC, "RestVac");
    read_param(TBC.TIPOIMP, "TipoImp");
    VERCONDICIONADOR();
    if (exit_ == 1) {
        debug(std::string(second() ? "" : "   ") + "No Liquidado por Condicionador " +
              rt::num_text(TBC.N_CON_PER));
        return false;
    }
    conper = TBC.N_CON_PER > 0 ? 1 : 0;
    return true;
}

void Lq074::VERCONDICIONADOR() {
    exit_ = 0;
    if (O_CONPER(TBC.N_CON_PER)) return;
    const std::string restriction = up(TBC.RESTVAC.str());
    if (restriction.empty() || restriction == "N") {
        exit_ = 1;
        return;
    }
    SALIRPORVAC = 0;
    if (GLO.W_VAC == 9) {
        const long fitting = policy::count_fitting_vacation_ranges([&] {
            SALIRPORVAC = 0;
            VERVACACIONES();
            return SALIRPORVAC != 1;
        });
        if (fitting == 0) exit_ = 1;
        return;
    }
    VERVACACIONES();
    if (SALIRPORVAC == 1) exit_ = 1;
}

void Lq074::VERVACACIONES() {
    const std::string restriction = up(TBC.RESTVAC.str());
    int required = -1;
    if (restriction == "I") required = 2;  // leaves on vacation within the period
    if (restriction == "E") required = 1;  // on vacation over the whole period
    if (required < 0) return;
    if (GLO.W_VAC != required) SALIRPORVAC = 1;
}

}  // namespace withholding

void LQ074() {
    withholding::Lq074{}.run();
}
