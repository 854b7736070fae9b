// The Sunday, holiday and piece-work policy: the paid rest days attached to worked time.
// The frame decides whether the concept is paid at all (period condition, vacation, basic
// hours), takes the reported novelties, lets the mode compute the rest days, subtracts a
// grouping's hours after computing, prorates, and records the result.
#include <memory>
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace sunday_rest {

using policy::read_param;

std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}
bool up_is(std::string_view text, std::string_view value) {
    return rt::upper_equals(rt::clip_view(text), value);
}

bool Lq030::debugging() const {
    return TBC.DEBUG != 0;
}

void Lq030::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

std::string Lq030::concept_code() const {
    return GLO.TAB_C.buffer.CONCEPTO.str();
}

double Lq030::divide(double n, double d, std::string_view what) const {
    if (d != 0) return n / d;
    trace_line("LQ030 " + std::string(what) + " 0 EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
               " Concepto " + rt::clip(concept_code()) + ": cociente 0");
    return 0;
}

void Lq030::run() {
    read_param(TBC.DEBUG, "Debug");
    read_param(TBC.FECTIEMPO, "FecTiempo");
    read_param(TBC.TIPCLD, "TipCld");
    read_param(TBC.DESCHORASAPE, "DescHorasApe");
    TBC.GRABAVALORDEDDOM = up(policy::variable("GrabaValorDedDom"));
    TBC.TIPOCPTDEDDOM = up(policy::variable("TipoCptDedDom"));
    DOMPER = 0;
    if (TBC.TIPCLD.blank()) TBC.TIPCLD = NOM.CALENDARIO.str();
    F_INIT = GLO.F_INICIAL;
    F_FINT = GLO.F_FINAL;
    // In February the period ends where the calendar puts it.
    if (rt::month_of(RUVAK::MOD.FFINTEM) == 2) F_FINT = RUVAK::MOD.FFINTEM;
    if (up_is(TBC.FECTIEMPO.str(), "S")) BUSCAR_FECHATIEMPO();
    PROCESO_LIQUIDA();
}

void Lq030::BUSCAR_FECHATIEMPO() {
    rt::OpenedHere cpr(CPR);
    if (CPR.ANO.clip() != GLO.ANO.clip() || CPR.MES.clip() != GLO.MES.clip() ||
        CPR.PERIODO.clip() != GLO.PRD.clip()) {
        fetch_current_period();
    }
    FI_NOR = CPR.FCH_INI_TUR.day_number();
    FF_NOR = CPR.FCH_FIN_TUR.day_number();
    GLO.F_INICIAL = CPR.FCH_INI_TUR;
    GLO.F_FINAL = CPR.FCH_FIN_TUR;
    if (debugging())
        debug(" BUSCAR_FECHATIEMPO GLO:F_Inicial " + trace_date(GLO.F_INICIAL) + " GLO:F_Final " +
              trace_date(GLO.F_FINAL));
}

void Lq030::PROCESO_LIQUIDA() {
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    GLO.W_VLR_P = 0;
    GLO.W_HRS_P = 0;
    DOMPRD = 0;
    // Vacation: the pay condition, then a window wholly on vacation.
    read_param(TBC.RESTVAC, "RestVac");
    VERCONDICIONADOR_VAC();
    if (exit == 1) {
        if (debugging()) debug("No Liquidado por vACACIONES Glo:W_VAC " + rt::num_text(GLO.W_VAC));
        return;
    }
    VERIFICAVAC();
    if (VACTOTAL == 1) return;
    // The reported novelties and the pending ones start the result.
    w_Rep = policy::take_reported_values();
    S = GLO.W_VLR + GLO.W_VLR_P;
    H = GLO.W_HRS + GLO.W_HRS_P;
    read_param(TBC.N_CON_PER, "N_Con_Per");
    read_param(TBC.MANEJCONPER, "ManejConPer");
    if (up_is(TBC.MANEJCONPER.str(), "S")) {
        VERCONDICIONADOR();
        if (exit == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + rt::num_text(TBC.N_CON_PER));
            return;
        }
    }
    VALIDAR_BAS();
    if (exit == 1) return;
    LIQUIDA();
    if (debugging())
        debug("Despues de Liquidar   GLO:W_VLR_LIQ " + rt::num_text(GLO.W_VLR_LIQ) +
              " GLO:W_HRS_LIQ " + rt::num_text(GLO.W_HRS_LIQ));
    if (PROCEDURERETURN == 1) return;
    RESTARALFINAL_();
    PROPORCIONAL();
    NOVEDAD_();
    if (PROCEDURERETURN == 1) return;
    if (debugging())
        debug("antes de MvtLiq_ de Glo:w_Hrs_Liq  " + rt::num_text(GLO.W_HRS_LIQ) +
              " Glo:w_Vlr_Liq " + rt::num_text(GLO.W_VLR_LIQ));
    MVTLIQ_();
    if (debugging())
        debug("Despues de MvtLiq_ de Glo:w_Hrs_Liq  " + rt::num_text(GLO.W_HRS_LIQ) +
              " Glo:w_Vlr_Liq " + rt::num_text(GLO.W_VLR_LIQ));
    if (HRSNOLIQ > 0) GRABARCPT();
}

void Lq030::VERCONDICIONADOR() {
    if (!O_CONPER(TBC.N_CON_PER)) exit = 1;
}

void Lq030::VALIDAR_BAS() {
    read_param(TBC.VALIDAAGRBAS, "ValidaAgrBAS");
    if (!up_is(TBC.VALIDAAGRBAS.str(), "S") || GLO.W_VAC == 0) return;
    read_param(TBC.AGRBAS, "AgrBAS");
    if (TBC.AGRBAS.blank()) return;
    W_BASE_H = O_BASELQ(TBC.AGRBAS.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    if (W_BASE_H <= 0) {
        exit = 1;
        if (debugging())
            debug("Validar_bas No Liquidado por NO HAY BASICO ValidaAgrBAS " +
                  TBC.VALIDAAGRBAS.str());
    }
}

void Lq030::RESTARALFINAL_() {
    VLRGUARD = 0;
    HRSGUARD = 0;
    read_param(TBC.AGRUP_RSTA, "Agrup_Rsta");
    if (TBC.AGRUP_RSTA.blank()) return;
    read_param(TBC.RESTAQUE, "RestaQue");
    read_param(TBC.TIPORESTA, "TipoResta");
    const std::string employee = EMP.EMPLEADO.str();
    const std::string grouping = TBC.AGRUP_RSTA.str();
    HRSRESTA = O_BASELQ(grouping, employee, 1, GLO.WSUMAJU);
    const std::string what = up(TBC.RESTAQUE.str());
    if (what == "V") {
        HRSRESTA = O_BASELQ(grouping, employee, 0, GLO.WSUMAJU);
    } else if (what == "A") {
        HRSRESTA += O_BASELQ(grouping, employee, 0, GLO.WSUMAJU);
    }
    if (HRSRESTA <= 0) return;
    HRSNOPAG = GLO.W_HRS_LIQ;
    const std::string how = up(TBC.TIPORESTA.str());
    bool unpaid = false;
    if (how == "T") {
        unpaid = true;
    } else if (how == "P") {
        HRSNOPAG = HRSRESTA;
        GLO.W_HRS_LIQ = std::max(0.0, GLO.W_HRS_LIQ - HRSRESTA);
        HRSGUARD = GLO.W_HRS_LIQ;
        GLO.W_VLR_LIQ = HRSGUARD * SALHORA;
        VLRGUARD = GLO.W_VLR_LIQ;
    } else if (how == "C") {
        VLRNOPAG = O_BASELQ(grouping, employee, 0, GLO.WSUMAJU);
        GLO.W_VLR_LIQ = std::max(0.0, GLO.W_VLR_LIQ - VLRNOPAG);
        VLRGUARD = GLO.W_VLR_LIQ;
        HRSNOPAG = HRSRESTA;
        GLO.W_HRS_LIQ = std::max(0.0, GLO.W_HRS_LIQ - HRSRESTA);
        HRSGUARD = GLO.W_HRS_LIQ;
    } else {
        VERNOVEDADCPTCOND();
        if (VLRCOND > 0) return;
        unpaid = true;
    }
    if (unpaid) {
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
    }
    if (debugging())
        debug(" RESTARALFINAL_ Agrup_Rsta " + grouping + " HRSRESTA$ " + rt::num_text(HRSRESTA) +
              " HRSNOPAG$ " + rt::num_text(HRSNOPAG) + " TipoResta " + how);
    read_param(TBC.CPTNOPAG, "CptNoPag");
    if (TBC.CPTNOPAG.blank() || HRSNOPAG <= 0) return;
    // The unpaid hours under their own concept, with no value: recorded as hours, which the
    // posting of a positive value alone would never do.
    LOC.CONCEPTO = concept_code();
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = HRSNOPAG;
    GLO.TAB_C.buffer.CONCEPTO = TBC.CPTNOPAG.str();
    MVTLIQ();
    GLO.W_VLR_LIQ = VLRGUARD;
    GLO.W_HRS_LIQ = HRSGUARD;
    GLO.TAB_C.buffer.CONCEPTO = LOC.CONCEPTO.str();
}

void Lq030::VERNOVEDADCPTCOND() {
    VLRCOND = 0;
    read_param(TBC.CPTCOND, "CptCond");
    if (TBC.CPTCOND.blank()) return;
    const std::string code = TBC.CPTCOND.clip();
    for (const TabNEntry& n : GLO.TAB_N.entries()) {
        if (rt::clip(n.CONCEPTO.str()) != code) continue;
        VLRCOND = std::abs(n.HORAS) + std::abs(n.VALOR);
        return;
    }
}

namespace {

// However the call ends, the rest days of the call are gone and the period is as the
// policy found it (in February, as the calendar ends it).
class ExitGuard {
  public:
    explicit ExitGuard(const Lq030& p) : p_(p) {}
    ~ExitGuard() {
        RUVAK::MOD.QDIAS.free();
        GLO.F_INICIAL = p_.F_INIT;
        GLO.F_FINAL = p_.F_FINT;
    }
    ExitGuard(const ExitGuard&) = delete;
    ExitGuard& operator=(const ExitGuard&) = delete;

  private:
    const Lq030& p_;
};

}  // namespace

}  // namespace sunday_rest

void LQ030() {
    auto procedure = std::make_unique<sunday_rest::Lq030>();
    // The dates as found, for an end before the procedure has kept them.
    procedure->F_INIT = GLO.F_INICIAL;
    procedure->F_FINT = GLO.F_FINAL;
    sunday_rest::ExitGuard guard(*procedure);
    try {
        procedure->run();
    } catch (const sunday_rest::Stopped&) {
        // A failed statement was reported; nothing more is computed for the concept.
    }
}
