// The computing step of the Sunday, holiday and piece-work policy: whether rest days are
// computed at all (payment flags, an agreement's dates, the reported novelties), the
// window of dates in which they are sought, the hours of one day and the hourly salary
// that values a rest hour, and the choice of the mode that collects and values them.
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/dtrv.h"
#include "data/tables/emp.h"
#include "data/tables/empv.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace sunday_rest {

using policy::read_param;

// Decides whether rest days are computed and prepares what the collecting modes need. LIQUIDA
// works in a fixed order: stop flags, the agreement's dates, the window, the hourly salary from
// SALARIO, the handling of reported novelties and last TIPOSDEDIAS, which picks the mode. The
// steps talk through shared members, so the order matters: the agreement step may move
// GLO.F_INICIAL, GLO.F_FINAL and the hire date in EMP, from which FchIni and FchFnl are then
// built. Reported hours without a value leave by VERREPORTADO, which values them at SALHORA and
// never reaches a mode.
void Lq030::LIQUIDA() {
    VERANT = 0;
    // MnjNpag "S" stops the run only while w_Rep is below 1; Npag "S" stops it whatever was
    // reported.
    read_param(TBC.MNJNPAG, "MnjNpag");
    read_param(TBC.NPAG, "Npag");
    read_param(TBC.ESTRUCCNV, "EstrucCNV");
    read_param(TBC.REVCNV, "RevCNV");
    read_param(TBC.CNVPREST, "CnvPrest");
    // No rest days: the result is what the reported novelties gave.
    if ((up_is(TBC.MNJNPAG.str(), "S") && w_Rep < 1) || up_is(TBC.NPAG.str(), "S")) return;
    if (!up(GLO.CONVENIO.str()).empty()) {
        // This exit raises PROCEDURERETURN, unlike the plain returns around it; TIPOSDEDIAS tests
        // the same flag after VERVAC.
        if (up_is(TBC.CNVPREST.str(), "S")) {
            PROCEDURERETURN = 1;
            return;
        }
        // An empty retirement date means no retirement, so it is excluded before the comparison;
        // otherwise it would count as earlier than every period.
        if ((EMPV.F_RETIRO > rt::Date{} && EMPV.F_RETIRO < GLO.F_INICIAL) ||
            EMPV.F_ANTIGUEDAD > GLO.F_FINAL) {
            return;
        }
        if (debugging())
            debug(" EMPV:F_RETIRO " + trace_date(EMPV.F_RETIRO) + " EMPV:F_ANTIGUEDAD " +
                  trace_date(EMPV.F_ANTIGUEDAD));
        if (!up_is(TBC.REVCNV.str(), "S")) {
            BUSCAMB_DTRV();
        } else {
            // A hire inside the period moves its start: for a period of 1 to 30 and a hire on the
            // 10th, GLO.F_INICIAL becomes the 10th. Clearing IND_P_LIQ lets the hire-date rule of
            // the window below apply.
            if (EMPV.F_ANTIGUEDAD >= GLO.F_INICIAL && EMPV.F_ANTIGUEDAD <= GLO.F_FINAL) {
                GLO.F_INICIAL = EMPV.F_ANTIGUEDAD;
                EMP.IND_P_LIQ = "";
                EMP.F_ANTIGUEDAD = EMPV.F_ANTIGUEDAD;
            }
            // Tested against the start just moved. The retirement goes to F_FINT only, so
            // GLO.F_FINAL and the window's end stay; BUSCAMB_DTRV shortens GLO.F_FINAL instead.
            if (EMPV.F_RETIRO >= GLO.F_INICIAL && EMPV.F_RETIRO <= GLO.F_FINAL) {
                F_FINT = EMPV.F_RETIRO;
            }
        }
    }
    // The variables hold whole numbers: FactorDomTrab 175 becomes 1.75 and FctHora 1000 becomes 1.
    // An FctHora of zero or less also counts as 1.
    TBC.FACTORDOMTRAB = policy::number("FactorDomTrab") / 100;
    TBC.FCTHORA = policy::number("FctHora") / 1000;
    if (!(TBC.FCTHORA > 0)) TBC.FCTHORA = 1;
    read_param(TBC.TIPOSDEDIAS, "TiposdeDias");
    read_param(TBC.RESTARALL, "RestarAll");
    read_param(TBC.DIASLAB, "DiasLab");
    read_param(TBC.DIASLABH, "DiasLabH");
    if (TBC.DIASLABH.blank()) TBC.DIASLABH = TBC.DIASLAB.str();
    // The window.
    FchIni = GLO.F_INICIAL;
    FchFnl = GLO.F_FINAL;
    // A period closed on the 30th is stretched to the end of its month: 30 January becomes 31
    // January, while 30 April stays. Only FchFnl changes; GLO.F_FINAL keeps the 30th.
    read_param(TBC.CTROLDIA31, "CtrolDia31");
    if (up_is(TBC.CTROLDIA31.str(), "S") && rt::day_of(GLO.F_FINAL) == 30) {
        FchFnl = rt::make_date(rt::month_of(GLO.F_FINAL), O_LASTDAY(GLO.F_FINAL),
                               rt::year_of(GLO.F_FINAL));
    }
    read_param(TBC.CTLFANTG, "CtlFAntg");
    // "R" takes the hire date even when it lies before the period, "N" keeps the period's start,
    // and other values only move the start forward. With a period from 1 March and a hire on 15
    // January, "R" gives 15 January and the default gives 1 March.
    if (EMP.IND_P_LIQ.blank() || rt::to_number(EMP.IND_P_LIQ.str()) == 0) {
        const std::string hire = up(TBC.CTLFANTG.str());
        if (hire == "R") {
            if (EMP.F_ANTIGUEDAD <= GLO.F_FINAL) FchIni = EMP.F_ANTIGUEDAD;
        } else if (hire != "N") {
            if (EMP.F_ANTIGUEDAD > GLO.F_INICIAL) FchIni = EMP.F_ANTIGUEDAD;
        }
    }
    // Needs the finished window and DiasLab, because mode "BD" counts the working days between
    // FchIni and FchFnl.
    SALARIO();
    // Whether rest days are computed, by the handling of reported novelties.
    read_param(TBC.MANEJOREP, "ManejoRep");
    LOC.MANEJOREP = TBC.MANEJOREP.clip();
    read_param(TBC.MODREP, "ModRep");
    read_param(TBC.DIASVAC, "DiasVac");
    // The override goes to the LOC copy, so the parameter in TBC keeps the value read.
    if (up_is(TBC.MODREP.str(), "V") && GLO.W_VAC == 2 && F_FINT < GLO.F_SAL_R) LOC.MANEJOREP = "C";
    const std::string handling = up(LOC.MANEJOREP.str());
    // "N" looks only at S and ignores w_Rep; "R" wants a reported novelty without a value; "C" and
    // "S" want none reported. "L" never computes and only values reported hours. Other values
    // compute when nothing is reported and value the reported hours otherwise.
    bool compute = false;
    if (handling == "N") {
        compute = !(S > 0);
    } else if (handling == "R") {
        compute = w_Rep > 0 && !(S > 0);
    } else if (handling == "C" || handling == "S") {
        compute = w_Rep < 1;
    } else if (handling == "L") {
        if (w_Rep > 0) VERREPORTADO();
    } else if (w_Rep < 1) {
        compute = true;
    } else {
        VERREPORTADO();
    }
    if (debugging())
        debug("Inicio liquidacion del concepto " + rt::clip(concept_code()) + " ManejoRep " +
              handling + " w_Rep# " + rt::num_text(w_Rep) + " FchIni$ " + trace_date(FchIni) +
              " FchFnl$ " + trace_date(FchFnl) + " SALHORA$ " + rt::num_text(SALHORA));
    if (!compute) return;
    read_param(TBC.CPTDOMTRAB, "CptDomTrab");
    read_param(TBC.AGRDOMTRAB, "AgrDomTrab");
    read_param(TBC.MANEJASEMANT, "ManejaSemAnt");
    read_param(TBC.DIASHABSEM, "DiashabSem");
    read_param(TBC.DIASSEM, "DiasSem");
    read_param(TBC.PROPORCIONAL, "Proporcional");
    if (TBC.DIASHABSEM < 1) TBC.DIASHABSEM = 6;
    if (TBC.DIASSEM < 1) TBC.DIASSEM = 7;
    // The configured days are the fallback: with DiashabSem 6, a period variable of 5 gives 5, and
    // one of 0 leaves 6.
    DiasBcDom = TBC.DIASHABSEM;
    read_param(TBC.N_VAR_PER, "N_Var_Per");
    if (TBC.N_VAR_PER > 0) {
        wdisSEM = LEERVRBPRD(static_cast<std::uint8_t>(TBC.N_VAR_PER & 0xFF));
        if (wdisSEM > 0) DiasBcDom = wdisSEM;
    }
    TIPOSDEDIAS();
}

// SALHORA starts as the current hourly salary and only modes "P" and "BD" replace it. An early
// return therefore leaves what was set so far: the current salary in "P", zero in "BD".
void Lq030::SALARIO() {
    FCTJOR = O_FACTOR(EMP.JORNADA.str());
    LOC.HRSDIA = TNM.HRS_DIA * FCTJOR;
    SALHORA = GLO.W_SALH_ACT;
    W_BASE_H = 0;
    const std::string employee = EMP.EMPLEADO.str();
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    if (!TBC.AGRUP_CPT_BH.blank()) {
        W_BASE_H = O_BASELQ(TBC.AGRUP_CPT_BH.str(), employee, 1, GLO.WSUMAJU);
    }
    read_param(TBC.HRSMIN, "HrsMin");
    // Too few base hours keep the current salary. With no base hours at all the minimum is not
    // applied, and "BD" can still go on, since it does not divide by W_BASE_H.
    if (TBC.HRSMIN > 0 && W_BASE_H > 0 && TBC.HRSMIN > W_BASE_H) return;
    read_param(TBC.PROMEDIO, "Promedio");
    const std::string mode = up(TBC.PROMEDIO.str());
    if (mode == "P") {
        read_param(TBC.AJUSTA_BAS, "Ajusta_BAS");
        if (!(W_BASE_H > 0)) return;
        read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
        VLRAGR = O_BASELQ(TBC.AGRUP_CPT_BA.str(), employee, 0, GLO.WSUMAJU);
        SALHORA = VLRAGR / W_BASE_H;
        // Makes the current salary a floor: an average of 9.5 against a current 10 gives 10.
        if (up_is(TBC.AJUSTA_BAS.str(), "S") && GLO.W_SALH_ACT >= SALHORA) SALHORA = GLO.W_SALH_ACT;
        if (debugging())
            debug("Agrup_CPT_BA  " + TBC.AGRUP_CPT_BA.str() + " " + rt::num_text(VLRAGR) +
                  " Salario Promedio " + rt::num_text(SALHORA));
    } else if (mode == "BD") {
        // From here a missing grouping, missing day types or a window without working hours values
        // the rest hours at zero.
        SALHORA = 0;
        read_param(TBC.AGRUP_CPT_BA, "Agrup_Cpt_BA");
        if (TBC.AGRUP_CPT_BA.blank()) return;
        VLRAGR = O_BASELQ(TBC.AGRUP_CPT_BA.str(), employee, 0, GLO.WSUMAJU);
        if (TBC.DIASLAB.blank()) return;
        LOC.DIASLAB = TBC.DIASLAB.clip();
        // With 26 working days of 8 hours the divisor is 208, so a base of 2,080,000 gives 10,000
        // an hour. HRSDIA already carries the employee's working-day factor.
        HrsLab_F = O_DIASLBNET(FchIni, FchFnl, LOC.DIASLAB.clip(), TBC.DEBUG) * LOC.HRSDIA;
        HrsLab = rt::round_to(HrsLab_F, 0.01);
        // Tested after rounding, so a count that rounds to 0.00 cannot become the divisor.
        if (!(HrsLab > 0)) return;
        SALHORA = VLRAGR / HrsLab;
        if (debugging())
            debug("Agrup_CPT_BA  " + TBC.AGRUP_CPT_BA.str() + " " + rt::num_text(VLRAGR) +
                  " Salario Promedio " + rt::num_text(SALHORA));
    }
}

void Lq030::VERREPORTADO() {
    if (w_Rep <= 0) return;
    // The first mark stands for a value, the second for hours, so "01" means hours without value.
    const std::string marks = std::string(S > 0 ? "1" : "0") + (H > 0 ? "1" : "0");
    // Only hours reported without value are valued here.
    if (marks != "01") return;
    // Must precede the valuation because it lowers H: 16 reported hours less 4 to subtract leave
    // 12, and both the value and the hours posted use 12.
    RESTARREP();
    GLO.W_VLR_LIQ = H * SALHORA;
    GLO.W_HRS_LIQ = H;
}

void Lq030::RESTARREP() {
    read_param(TBC.AGRRESTARREP, "AgrRestarRep");
    if (TBC.AGRRESTARREP.blank()) return;
    HRSREP = O_BASELQ(TBC.AGRRESTARREP.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    // Never goes below zero; subtracting more than was reported posts zero hours and zero value.
    if (HRSREP > 0) H = std::max(0.0, H - HRSREP);
}

void Lq030::BUSCAMB_DTRV() {
    if (TBC.ESTRUCCNV.blank()) return;
    LOC.FILTRADO = "SELECT * FROM DTRV WHERE DTRV.ENTIDAD = " + FNSQLFMT("EMP") + " AND " +
                   "DTRV.CODIGOENTIDAD = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
                   "DTRV.INDICE = " + FNSQLFMT(TBC.ESTRUCCNV.str()) + " " + "ORDER BY DTRV.FCAMBIO";
    if (debugging()) debug(" FILTRADO DTRV " + LOC.FILTRADO);
    rt::OpenedHere dtrv(DTRV);
    if (!DTRV.send_sql(LOC.FILTRADO)) {
        coded_stop(" ");
        return;
    }
    const std::string agreement = up(GLO.CONVENIO.str());
    // The break relies on the query's order by FCAMBIO. FVIGENCIA follows no order, so an expired
    // row is only skipped. GLO.F_INICIAL and GLO.F_FINAL are read again on each pass, so a match
    // that moves them also narrows the test of later rows.
    while (DTRV.next()) {
        if (DTRV.FVIGENCIA < GLO.F_INICIAL) continue;
        if (DTRV.FCAMBIO > GLO.F_FINAL) break;
        if (up(DTRV.DATOINDICEA.str()) != agreement && up(DTRV.DATOINDICE.str()) != agreement)
            continue;
        if (EMPV.F_ANTIGUEDAD >= GLO.F_INICIAL && EMPV.F_ANTIGUEDAD <= GLO.F_FINAL) {
            GLO.F_INICIAL = EMPV.F_ANTIGUEDAD;
            EMP.IND_P_LIQ = "";
            EMP.F_ANTIGUEDAD = EMPV.F_ANTIGUEDAD;
            TBC.ESTRUCCNV = "";
            VERANT = 1;
        }
        // If hire and retirement both fall in the period, the block above has already moved
        // GLO.F_INICIAL, so the hire date written here is still the real one.
        if (EMPV.F_RETIRO >= GLO.F_INICIAL && EMPV.F_RETIRO <= GLO.F_FINAL) {
            EMP.IND_P_LIQ = "";
            EMP.F_ANTIGUEDAD = GLO.F_INICIAL;
            GLO.F_FINAL = EMPV.F_RETIRO;
            TBC.ESTRUCCNV = "";
        }
    }
}

void Lq030::TIPOSDEDIAS() {
    // Emptied first, so days collected by an earlier run do not mix with this one's.
    QLAB.free();
    QDIA.free();
    RUVAK::MOD.QDIAS.free();
    VERVAC();
    if (PROCEDURERETURN == 1) return;
    // Runs before the mode is chosen, so the modes start with the final FchFnl.
    REV_RETIRO();
    read_param(TBC.CONTROLSEMLAB, "ControlSemLab");
    read_param(TBC.AGRUPLABOR, "AgrupLabor");
    read_param(TBC.REVFEST, "RevFest");
    const std::string mode = up(TBC.CONTROLSEMLAB.str());
    if (mode == "S") {
        BUSCAR_DOMINGOS();
        CONTROL_LABOR();
        PROCEDURERETURN = 1;
    } else if (mode == "F") {
        BUSCAR_FESTIVOS();
        PROCEDURERETURN = 1;
    } else {
        CONTROL_NORMAL();
    }
}

void Lq030::REV_RETIRO() {
    read_param(TBC.REV_RETIRO, "Rev_Retiro");
    if (up_is(TBC.REV_RETIRO.str(), "S") && up_is(EMP.ESTADO.str(), "R") &&
        EMP.F_RETIRO > rt::Date{}) {
        // Replaces the window's end without comparing the two dates. SALARIO has already run, so
        // the "BD" hours were counted with the former end.
        FchFnl = EMP.F_RETIRO;
    }
}

}  // namespace sunday_rest
