// The contribution on the contribution base of the period: the body keeps the concept's
// context, takes a reported value as it stands or computes the concept, writes the
// worksheet row, records a positive result and checks the fund's devolution; the admission
// decides whether the concept is computed for the employee at all (employee variable,
// agreement dates, no-pay mark, alias, enrolment or job-title grouping, salary type 7,
// retirement, period condition and vacation) and which contribution table it uses.
#include "payroll/policies/contribution/lq67s.h"

#include <string>

#include "common/bram.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empv.h"
#include "data/tables/emv.h"
#include "payroll/missing_contributions.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/contribution/shared.h"
#include "payroll/policies/params.h"
#include "payroll/policies/vacation_ranges.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

std::string up_lq67s(std::string_view text) {
    return rt::upper(rt::clip(text));
}

// This is the live concept buffer and not a copy. LIQUIDAR writes the chosen table into it, which
// is why run has to put the concept's own table back.
TabCEntry& entry() {
    return GLO.TAB_C.buffer;
}

}  // namespace

bool Lq67s::debugging() const {
    return TBC.DEBUG != 0;
}

// Callers test debugging() before they build the text, so a run with Debug at 0 does not pay for
// the string work.
void Lq67s::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

// A zero divisor yields 0 and a trace line that appears even without Debug. The line takes the
// concept from LOC.CONCEPTOO, so run must have saved it before this is called.
double Lq67s::ratio(double dividend, double divisor, std::string_view what) const {
    if (divisor != 0) return dividend / divisor;
    trace_line(" LQ67S Empleado " + EMP.EMPLEADO.clip() + " Concepto " + LOC.CONCEPTOO.clip() +
               " divisor en cero: " + std::string(what));
    return 0;
}

// The closing steps run whichever way the value came about. LIQUIDAR may return early at many
// points, and the worksheet row, the devolution check and the restoring of the context still
// follow.
void Lq67s::run() {
    entry().FACTOR = 0;
    GLO.W_VLR_LIQ = 0;
    LIMPIARMEFT();
    // The context the call gives back.
    LOC.TABLA = entry().TABLA.str();
    LOC.CONCEPTOO = entry().CONCEPTO.str();
    LOC.F_SAL_RO = GLO.F_SAL_R;
    read_param(TBC.GRB_INC180, "Grb_Inc180");
    // A reported value is the result as reported, a pending one first.
    W_REP = O_NOVREP(entry().CONCEPTO.str());
    // The two sources add up: a pending 100 and a reported 40 give 140. Only W_REP decides whether
    // LIQUIDAR runs, so a pending value alone does not prevent the computation.
    if (GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
    }
    if (W_REP > 0) {
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    }
    QMES.free();
    QIBC.free();
    QVAC1.free();
    if (W_REP < 1) LIQUIDAR();
    CONCEPTOMEFT = LOC.CONCEPTOO.str();
    // VALORLIQ was cleared by LIMPIARMEFT, and it must take the result before CREAR_MEFT is
    // called.
    LOC.VALORLIQ += GLO.W_VLR_LIQ;
    if (debugging())
        debug(" 5. Antes de grabar MEFt GLO:w_vlr_liq " + rt::num_text(GLO.W_VLR_LIQ) +
              " LOC:VALORLIQ " + rt::num_text(LOC.VALORLIQ));
    // Called for a zero result too, while the movement line is recorded only for a positive one.
    CREAR_MEFT();
    if (GLO.W_VLR_LIQ > 0) MVTLIQ();
    GLO.F_SAL_R = LOC.F_SAL_RO;
    // The concept code is put back before VERIFIQUEAMA and the table only after it, so that the
    // check runs under the concept's own code but still finds the table the computation chose.
    entry().CONCEPTO = LOC.CONCEPTOO.str();
    VERIFIQUEAMA();
    entry().FACTOR = 0;
    entry().TABLA = LOC.TABLA.str();
    // The fund shares a novelty left in the novelty buffer.
    TabNEntry& n = GLO.TAB_N.buffer;
    // Cleared on each call, reported or computed, so that the next user of the buffer does not
    // start from this employee's base, dates and shares.
    n.BASE = 0;
    n.FECHA_INICIO_DATE = rt::no_date;
    n.FECHA_INICIO_TIME = rt::Time{};
    n.FECHA_FINAL_DATE = rt::no_date;
    n.FECHA_FINAL_TIME = rt::Time{};
    n.PORC_F_SOLIDARIDAD = 0;
    n.PORC_F_SUBSISTENCIA = 0;
    n.PORCENTAJE = 0;
    n.SAL_INT = 0;
    n.TIPO_INCAPACIDAD = 0;
    n.VALOR_F_SOLIDARIDAD = 0;
    n.VALOR_F_SUBSISTENCIA = 0;
}

void Lq67s::LIMPIARMEFT() {
    // A list of pointers lets one loop clear the amounts. A new amount in LOC that has to start
    // from zero on each call must be added here.
    for (double* v : {&LOC.IBCPRD,      &LOC.IBCACU,      &LOC.DESANT,       &LOC.VLR_AUSER,
                      &LOC.DIAS_AUSER,  &LOC.SAL_ANT,     &LOC.DIAS_ANT,     &LOC.VLR_VACANT,
                      &LOC.DIAS_VACANT, &LOC.VLR_VACMES,  &LOC.DIAS_VACMES,  &LOC.VALOR_VST,
                      &LOC.LEY1393,     &LOC.IBCPROY,     &LOC.SALPROY,      &LOC.VALORLIQ,
                      &LOC.VLR_VACSIG,  &LOC.DIAS_VACSIG, &LOC.DIAS_SAL_SIG, &LOC.VLR_SAL_SIG,
                      &LOC.SALPROYSIG,  &LOC.VLR_VACANTS, &LOC.DIAS_VACANTS, &LOC.DIAS_INC_SIG})
        *v = 0;
}

// The tests run in order, and each refusal is a plain return that leaves the result as it was.
// period_base, the last step, is reached only when all of them have passed. The parameters are
// read up front because the tests and the later steps share them through TBC.
void Lq67s::LIQUIDAR() {
    if (debugging())
        debug(" --Inicia Liquidar TBC:Concepto " + entry().CONCEPTO.clip() + " " +
              LOC.CONCEPTOO.clip() + " GLO:w_Vac " + rt::num_text(GLO.W_VAC) + " GLO:w_vlr_liq " +
              rt::num_text(GLO.W_VLR_LIQ) + " GLO:w_vlr_p " + rt::num_text(GLO.W_VLR_P));
    read_param(TBC.DEBUG, "Debug");
    read_param(TBC.NPAG, "Npag");
    read_param(TBC.REVSALTIP7, "RevSalTip7");
    read_param(TBC.PAGSALTIP7, "PagSalTip7");
    read_param(TBC.TABLAFNDPEN, "TablaFndPen");
    read_param(TBC.PAGAVACDIA31, "PagaVacDia31");
    read_param(TBC.COMING, "ComIng");
    read_param(TBC.AGRUP_CPT_VC, "Agrup_Cpt_VC");
    read_param(TBC.SUMA1, "Suma1");
    read_param(TBC.PROYSALPRICPR, "ProySalPriCPR");
    read_param(TBC.MNJFEB, "MnjFeb");
    read_param(TBC.STAL100, "STal100");
    read_param(TBC.AGRUP_CPT_VTS, "Agrup_cpt_VTS");
    read_param(TBC.AGRUP_CPT_BNS, "Agrup_Cpt_BNS");
    read_param(TBC.AGRUP_CPT_INC, "Agrup_cpt_Inc");
    read_param(TBC.AGRAPE, "AgrApeIBC");
    read_param(TBC.AGRUP_CPT_ORD, "Agrup_Cpt_ORD");
    read_param(TBC.BSCVAC_VECT, "BscVac_vect");
    read_param(TBC.CONTINUARSINNOM, "ContinuarSinNom");
    read_param(TBC.F_CORTE, "F_Corte");
    read_param(TBC.HRSDIACORTE, "HrsDiaCorte");
    read_param(TBC.REDBASE, "RedBase");
    read_param(TBC.AGRUP_CPT_SLN, "Agrup_cpt_SLN");
    read_param(TBC.REVISAVACIND, "RevisaVacInd");
    read_param(TBC.LIQCONTINUIDAD, "LiqContinuidad");
    read_param(TBC.REV31INE, "Rev31INE");
    read_param(TBC.TOPEPROPDIAS, "TopePropDias");
    read_param(TBC.APLICALEY2381, "AplicaLey2381");
    read_param(TBC.TABLALEY2381, "TablaLey2381");
    read_param(TBC.PERIODOLEY2381, "PeriodoLey2381");
    LOC.DIA31 = 0;
    // A blank parameter counts as "S", so the salary type 7 check is on unless the concept turns
    // it off.
    if (TBC.REVSALTIP7.blank()) TBC.REVSALTIP7 = "S";
    read_param(TBC.VAC31, "VAC:DIA31");
    read_param(TBC.VAREMV, "VarEMV");
    // The start period gets its default only when the law is switched on and no period was given.
    // This has to happen before TABLA_LEY2381 is called.
    if (TBC.PERIODOLEY2381.blank() && TBC.APLICALEY2381.clip() == "S") {
        TBC.PERIODOLEY2381 = "202507";
        if (debugging()) debug(" Nuevo PeriodoLey2381 " + TBC.PERIODOLEY2381.clip());
    }
    // The employee variable that must hold "S".
    if (!up_lq67s(TBC.VAREMV.str()).empty()) {
        rt::OpenedHere emv(EMV);
        EMV.clear();
        EMV.EMPLEADO = EMP.EMPLEADO.clip();
        EMV.VARIABLE_ = TBC.VAREMV.clip();
        // An employee without the variable is refused just like one whose variable holds something
        // else. The key is the employee together with the variable's name.
        if (!EMV.get(EMV.EMVLLAVE)) return;
        TBC.DATOEMV = rt::sub(EMV.DATO.str(), 1, 5);
        if (debugging())
            debug(" Variable " + TBC.VAREMV.clip() + " liquida por control de Variable " +
                  TBC.DATOEMV.clip());
        // The comparison is exact and keeps the case: "s" or "SI" refuses the concept.
        if (TBC.DATOEMV.clip() != "S") return;
    }
    if (TBC.VAC31.blank()) TBC.VAC31 = rt::sub(GLO.VAC31.str(), 1, 1);
    // Under a collective agreement the period follows the agreement's dates.
    if (!up_lq67s(GLO.CONVENIO.str()).empty()) {
        // The indicator starts as "1" and is blanked when one of the agreement's dates falls
        // inside the period, both ends included. For a period of 1 to 30, a start on 10 moves
        // F_INICIAL to 10. The retirement test then uses the moved start, so a retirement on 20
        // leaves 10 to 20 with the seniority date on 10.
        EMP.IND_P_LIQ = "1";
        if (GLO.F_INICIAL <= EMPV.F_ANTIGUEDAD && EMPV.F_ANTIGUEDAD <= GLO.F_FINAL) {
            GLO.F_INICIAL = EMPV.F_ANTIGUEDAD;
            EMP.IND_P_LIQ = "";
            EMP.F_ANTIGUEDAD = EMPV.F_ANTIGUEDAD;
        }
        if (GLO.F_INICIAL <= EMPV.F_RETIRO && EMPV.F_RETIRO <= GLO.F_FINAL) {
            EMP.IND_P_LIQ = "";
            EMP.F_ANTIGUEDAD = GLO.F_INICIAL;
            GLO.F_FINAL = EMPV.F_RETIRO;
        }
    }
    if (debugging())
        debug(" INICIA LIQUIDAR GLO:w_vlr_liq " + rt::num_text(GLO.W_VLR_LIQ) +
              " Tbc:TablaFndPen " + TBC.TABLAFNDPEN.clip() + " EMP:REL_LABORAL " +
              EMP.REL_LABORAL.clip() + " Npag " + TBC.NPAG.clip());
    if (TBC.NPAG.clip() == "S") {
        if (debugging()) debug(" Concepto no Liquidado  por " + TBC.NPAG.clip());
        return;
    }
    // An alias employee only when the run lets the alias be computed.
    if (!EMP.IDEMPLEADOOR.blank()) {
        read_param(TBC.PAGALIAS, "PagAlias");
        // Only "N" holds an alias back, and even then state "R" in the alias queue lets it
        // through. A blank PagAlias computes the concept.
        if (up_lq67s(TBC.PAGALIAS.str()) == "N" && RUVAK::MOD.QALIAS.buffer.ESTADOO.clip() != "R")
            return;
    }
    // The enrolment of the concept's entity and service, or the job-title grouping.
    enrolment = QeseEntry{};
    read_param(TBC.ESSEPR, "EssEpr");
    // EssEpr chooses the route: filled, the employee needs a matching enrolment; blank,
    // affiliated() decides.
    if (!TBC.ESSEPR.blank()) {
        TBC.ESSSRV = VARCPTGEN(entry().CONCEPTO.str(), "No", "No", "EssSrv", 1);
        read_param(TBC.REVVARSER, "RevVarSer");
        if (TBC.ESSSRV.blank()) return;
        read_param(TBC.TPPLT, "TpPlt");
        // MATRICULA only ever sets this to 1, so it must be cleared before the call.
        encont = 0;
        MATRICULA();
        if (encont == 0) {
            // No affiliation to the service at all, with any entity: the office must hear
            // of it; one to another entity belongs to another concept.
            bool any = false;
            const std::string wanted = up_lq67s(TBC.ESSSRV.str());
            for (const QeseEntry& e : RUVAK::MOD.QESE.entries()) {
                const std::string service = up_lq67s(e.SERVICIO.str());
                // ESSSRV may name several services, hence the search inside it. The blank test is
                // needed because an empty string is found in any text, and one enrolment without a
                // service would then hide the missing affiliation.
                any = any || (!service.empty() && wanted.find(service) != std::string::npos);
            }
            if (!any) {
                RUVAK::report_missing_contribution(
                    entry().CONCEPTO.str(),
                    "aporte no liquidado: el empleado no tiene afiliación (ESE) al servicio " +
                        TBC.ESSSRV.clip());
            }
            if (debugging())
                debug(" No liquidado por falta de Matricula Qese:emp_ss " +
                      RUVAK::MOD.QESE.buffer.EMP_SS.clip() + " QESE:SERVICO " +
                      RUVAK::MOD.QESE.buffer.SERVICIO.clip());
            return;
        }
    } else if (!affiliated()) {
        return;
    } else if (const std::string service =
                   up_lq67s(VARCPTGEN(entry().CONCEPTO.str(), "No", "No", "EssSrv", 1));
               !service.empty()) {
        // Computed by the grouping, the contribution still needs an entity to be declared.
        bool any = false;
        // Unlike the branch above, a missing affiliation is only reported here; the concept goes
        // on to be computed.
        for (const QeseEntry& e : RUVAK::MOD.QESE.entries()) {
            const std::string own = up_lq67s(e.SERVICIO.str());
            any = any || (!own.empty() && service.find(own) != std::string::npos);
        }
        if (!any) {
            RUVAK::report_missing_contribution(entry().CONCEPTO.str(),
                                               "aporte liquidado sin entidad: el empleado no tiene "
                                               "afiliación (ESE) al servicio " +
                                                   service);
        }
    }
    // Salary type 7 of the enrolment found (none in the job-title branch).
    const std::string check7 = up_lq67s(TBC.REVSALTIP7.str());
    const std::string pay7 = up_lq67s(TBC.PAGSALTIP7.str());
    // Type 7 is refused when PagSalTip7 is "N" or blank; any other value there lets it be
    // computed.
    if ((check7 == "S" || check7.empty()) &&
        rt::to_whole(rt::to_number(enrolment.SAL_FIJO.str())) == 7 &&
        (pay7 == "N" || pay7.empty())) {
        if (debugging()) debug(" No liquidado por Tener matricula con salario tipo 7 ");
        return;
    }
    read_param(TBC.N_CON_PER, "N_Con_Per");
    read_param(TBC.RESTVAC, "RestVac");
    read_param(TBC.FORZVCONPER, "ForzVConPer");
    read_param(TBC.RSTDIASVAC, "RstDiasVac");
    read_param(TBC.MNJVACMSGTE, "MnjVACmsgte");
    read_param(TBC.SINLIQRET, "SINLIQRET");
    read_param(TBC.CTROL31, "Ctrol31");
    // Depends on the enrolment that MATRICULA copied. Without SINLIQRET at "S", a state of "R"
    // does not stop the concept.
    if (up_lq67s(TBC.SINLIQRET.str()) == "S" && up_lq67s(enrolment.ESTADO.str()) == "R") {
        if (debugging()) debug("No liquidado por estar Retirado");
        return;
    }
    VERCONDICIONADOR();
    if (exit_ == 1) {
        if (debugging())
            debug("No Liquidado por Condicionador N_Con_Per " + rt::num_text(TBC.N_CON_PER));
        return;
    }
    // The contribution table: the pension law's, the concept's "TABLASS" (or the special
    // pension table by a worker variable), then the seniority limit's.
    read_param(TBC.TABLASS, "TABLASS");
    TBC.VALORADICIBC = 0;
    // The order of the table steps decides which one prevails: a filled TABLASS writes
    // entry().TABLA after this call, and VERANTIG_ comes after both.
    TABLA_LEY2381();
    if (!TBC.TABLASS.blank()) {
        entry().TABLA = TBC.TABLASS.clip();
        read_param(TBC.VAREMP, "VarEmp");
        read_param(TBC.VAREMPADIC, "VarEmpAdic");
        if (!TBC.VAREMP.blank()) {
            // The number of the worker variable is cut to its low eight bits: 12 stays 12, but 300
            // would become 44.
            const auto n =
                static_cast<std::uint8_t>(rt::to_whole(rt::to_number(TBC.VAREMP.str())) & 0xFF);
            TBC.VALORVAREMP = rt::num_text(LEERVRBTRB(n));
            // Compared as text, so the value must be one that num_text writes exactly as 2.67. If
            // TablaPenEsp is blank, the table from TABLASS stays.
            if (TBC.VALORVAREMP.clip() == "2.67") {
                read_param(TBC.TABLAPENESP, "TablaPenEsp");
                if (!TBC.TABLAPENESP.blank()) entry().TABLA = TBC.TABLAPENESP.clip();
            }
        }
        // VarEmpAdic is read only when TABLASS is filled, so without that table the additional
        // value keeps the 0 set above.
        const long long additional = rt::to_whole(rt::to_number(TBC.VAREMPADIC.str()));
        if (additional > 0)
            TBC.VALORADICIBC = LEERVRBTRB(static_cast<std::uint8_t>(additional & 0xFF));
    }
    VERANTIG_();
    period_base();
}

// The answer is left in exit_, where 1 refuses the concept. A period condition that holds admits
// it at once. Otherwise it needs a vacation, ForzVConPer at "S" and a RestVac rule that the
// vacation satisfies.
void Lq67s::VERCONDICIONADOR() {
    exit_ = 0;
    o_ConPer = O_CONPER(TBC.N_CON_PER) ? 1 : 0;
    if (debugging())
        debug(" Inicia vercondicionador N_Con_Per " + rt::num_text(TBC.N_CON_PER) + " o_ConPer# " +
              rt::num_text(o_ConPer));
    if (o_ConPer != 0) return;
    sigueconper = (GLO.W_VAC != 0 && up_lq67s(TBC.FORZVCONPER.str()) == "S") ? 1 : 0;
    if (debugging())
        debug(" sigueconper# " + rt::num_text(sigueconper) + " " + TBC.RESTVAC.clip() + " " +
              rt::num_text(GLO.W_VAC) + " " + TBC.FORZVCONPER.clip());
    if (sigueconper != 1) {
        exit_ = 1;
        return;
    }
    const std::string rule = up_lq67s(TBC.RESTVAC.str());
    // Forcing alone is not enough: with RestVac blank or "N" the concept is still refused outside
    // its period condition.
    if (rule.empty() || rule == "N") {
        exit_ = 1;
        return;
    }
    SALIRPORVAC = 0;
    if (GLO.W_VAC == 9) {
        // For W_VAC 9 the rule is tried range by range, and one that fits is enough. SALIRPORVAC
        // is cleared inside the callback because VERVACACIONES only raises it, and one rejected
        // range would otherwise reject all those after it.
        admitted_ranges = static_cast<std::int32_t>(policy::count_fitting_vacation_ranges([&] {
            SALIRPORVAC = 0;
            VERVACACIONES();
            return SALIRPORVAC != 1;
        }));
        if (admitted_ranges == 0) exit_ = 1;
        return;
    }
    VERVACACIONES();
    if (SALIRPORVAC == 1) exit_ = 1;
}

// Rule "I" admits only W_VAC 2 and rule "E" only W_VAC 1. Any other rule that gets this far admits
// the vacation, since nothing raises the mark.
void Lq67s::VERVACACIONES() {
    const std::string rule = up_lq67s(TBC.RESTVAC.str());
    if (rule == "I" && GLO.W_VAC != 2) SALIRPORVAC = 1;
    if (rule == "E" && GLO.W_VAC != 1) SALIRPORVAC = 1;
}

// Takes the first enrolment that fits, so the order of the queue decides between several.
// Positions start at 1 and get() loads the record into the queue's buffer. After a search without
// success encont stays 0 and enrolment stays blank.
void Lq67s::MATRICULA() {
    if (debugging()) debug(" --Inicia Matricula TBC:Concepto " + entry().CONCEPTO.clip());
    const std::string services = up_lq67s(TBC.ESSSRV.str());
    const std::string entity = up_lq67s(TBC.ESSEPR.str());
    // With RevVarSer at "S" ESSSRV is read as a list that has to contain the enrolment's service;
    // otherwise the two must be equal.
    const bool listed = TBC.REVVARSER.clip() == "S";
    const bool any_entity = up_lq67s(TBC.TPPLT.str()) == "U";
    auto& enrolments = RUVAK::MOD.QESE;
    for (long i = 1; i <= enrolments.records(); ++i) {
        if (!enrolments.get(i)) continue;
        const std::string service = up_lq67s(enrolments.buffer.SERVICIO.str());
        // In a list a blank service names none of the list's services.
        const bool service_matches =
            listed ? (!service.empty() && services.find(service) != std::string::npos)
                   : service == services;
        if (!service_matches) continue;
        if (!any_entity && up_lq67s(enrolments.buffer.EMP_SS.str()) != entity) continue;
        encont = 1;
        // Copied out of the queue's buffer because LIQUIDAR later tests this enrolment's salary
        // type and state.
        enrolment = enrolments.buffer;
        break;
    }
    if (debugging())
        debug(" --FIN Matricula TBC:Concepto " + entry().CONCEPTO.clip() + " encont# " +
              rt::num_text(encont));
}

}  // namespace contribution

// Also called by LQ67C, for a concept whose novelties name no cost centre.
void LQ67S() {
    // Default-initialised: every member has its own initialiser, and `Lq67s{}` would
    // zero-fill the whole object before constructing it.
    contribution::Lq67s call;
    call.run();
}
