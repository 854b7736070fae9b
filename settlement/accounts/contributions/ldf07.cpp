// The employee's social-security contribution of one concept on the final settlement: the
// contribution base of the settlement month (the settlement's own lines of a grouping, the
// month's payroll, vacations, absences, the affiliation's salary, the non-salary excess),
// raised to a minimum for the days worked, checked against the employee's affiliation, and
// charged at the rate of the contribution table row its size in minimum wages falls in;
// the concept whose row carries both fund rates takes the solidarity and subsistence funds.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/declared_contributions.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/rounding.h"
#include "common/salary.h"
#include "common/salary/quotient.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/ese.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/ogr.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace {

using settlement::variable;
using settlement::variable_clipped;
using settlement::variable_number;
using settlement::variable_upper;

std::string num_ldf07(double v) {
    return rt::num_text(v);
}

// The year followed by the two-digit month, the text the settlement months compare by.
std::string year_month(rt::Date d) {
    // The zero before months 1 to 9 makes text order follow calendar order: "202402" sorts before
    // "202411", while "20242" would sort after it.
    const long m = rt::month_of(d);
    return std::to_string(rt::year_of(d)) + (m < 10 ? "0" : "") + std::to_string(m);
}

// The steps pass their results to one another through these fields, so the order of calls in
// LIQUIDA matters. Fields start from their initializers because LDF07 builds a new object per
// call; the references, by contrast, point at state shared with the rest of the settlement.
struct Ldf07 {
    LdvGroup& LDV = ZELOT::MOD.LDV;
    rt::Queue<QeseEntry>& QESE = ZELOT::MOD.QESE;
    TabNEntry& TBN = GLO.TAB_N.buffer;
    bool DEBUG = false;

    // The settings read before the base.
    std::string NPAG, VAREMV, TABLA_, ESSEPR, PROYECTATOPE, PROYVARSYS, NSSINFACPRES, CPTOREINT,
        RECBASE, REVPRDANT, AGRUP_BA, AGRUP_ST, AGRUP_AC, TIPBASEANT, SUMAST, TIPCLD;
    double VLR_2 = 0, N_VAR_SYS = 0, SALEXC = 0, N_CON_PER = 0;

    double W_VALOR = 0, W_BAS_LIQ = 0, W_HORAS = 0;
    // Set to 1 when the line already holds a positive value or a manual mark; run then leaves
    // without writing anything.
    std::int32_t MANUAL = 0;
    std::string TABLA;  // four characters
    std::int32_t DIASLAB = 0;
    double BASE = 0, CTASOLIDARIDAD = 0, CTASUBSISTENCIA = 0, PORCSOLIDARIDAD = 0,
           PORSUBSISTENCIA = 0;
    double w_Base_V = 0, w_Base_VNS = 0, w_Base_T = 0, basetabla = 0, N_salarios_Min = 0,
           var_sys = 0;
    // FechaPost is 1 when the last payroll's month is later than the settlement month, which turns
    // a positive contribution negative at the end of LIQUIDA. Con is 1 when the system text chosen
    // by Ldf:N_Con_Per is not blank, and it can stop VERACUPORCOND.
    std::int32_t NEGA = 0, w_TImp = 0, FechaPost = 0, Con = 0;
    // wVlrRst holds what the month's payroll deducted and w_vlr_liq the same amount with its sign
    // changed, so taking it off is an addition. w_vlr_liqO keeps the W_VALOR found before the rate
    // was applied.
    double w_vlr_liqO = 0, w_vlr_liq = 0, wVlrRst = 0, FactRebase = 0, factor = 0;

    // The base.
    double w_Vlr = 0, Base_anterior = 0, w_HrsVac = 0, w_Dias = 0, VVac = 0, w_Base_NSal = 0,
           w_Base_NSalAnt = 0, BASESAL = 0, BASENSAL = 0, TOPENSAL = 0, BASENSALF = 0,
           bASEeVALUA = 0;
    std::string AGRUP_BASE, APLICA_NS;
    rt::Date F_INI, F_FIN, F_IMES, F_FMES, Fctlt;
    std::int32_t sigue = 0;

    // The minimum.
    double w_Bas_LiqO = 0, VlrMinAjuste = 0, w_Bas_LiqMin = 0, VlrMinimo = 0, DiastrabIng = 0,
           diasmesing = 0;
    std::int32_t sumdiafebrero = 0;
    std::string CONCEPTOO;

    // The affiliation.
    std::int32_t encont = 0;
    std::string ANODEF, MESDEF, ESSSRV;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }
    double divide(double n, double d, std::string_view what) const {
        return salary::guarded_quotient(n, d, "LDF07", EMP.EMPLEADO.str(), what);
    }
    bool ret_incl() const { return rt::clip(VLD.F_RET_INCL.str()) == "S"; }
    // With the inclusive mark the last day is the one before F_RETIRO: a date of 16 May gives 15
    // May. Without the mark it is F_RETIRO itself.
    rt::Date last_day() const { return ret_incl() ? LQE.F_RETIRO - 1 : LQE.F_RETIRO; }
    bool integral() const {
        // A blank REL_SALIN makes nobody integral; without that test it would match employees
        // whose REL_LABORAL is blank too.
        return !VSY.REL_SALIN.blank() && rt::clip(EMP.REL_LABORAL.str()) == VSY.REL_SALIN.clip();
    }
    // With SALEXC at 30 this is 0.7. It depends on gather_base having replaced a SALEXC of zero or
    // less by VSY.PORC_SAL_INT.
    double excluded_share() const { return 1 - SALEXC / 100; }
    bool resettlement() const { return rt::to_number(LQE.INDRELIQ.str()) == 1; }
    // A percentage, which callers divide by 100 again: VAR_IMP_01 of 400 over VLR_2 of 100 is 4.
    // It is usable only after rate_and_value, which looks up the table row and replaces a VLR_2 of
    // zero or less by 100.
    double rate() const { return TIM.VAR_IMP_01 / VLR_2; }
    // The callers here pass kind 0 for amounts and 1 for the hours VEC_VAC turns into days.
    double payroll_sum(std::string_view grouping, rt::Date from, rt::Date to, std::uint8_t kind) {
        return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from,
                        to, kind);
    }
    double settlement_sum(std::string_view grouping) {
        // BASELQD leaves its total in the shared LDV group, so the figure has to be taken before
        // another call replaces it.
        BASELQD(TBC.CONCEPTO.str(), grouping);
        return LDV.VLRLQD;
    }

    void run() {
        DEBUG = settlement::debug_on();
        debug("Politica Ldf07 para el concepto " + TBC.CONCEPTO.str() + " Ldf:Debug " +
              variable_clipped("Ldf:Debug", 20));
        W_BAS_LIQ = 0;
        W_VALOR = LQD.VALOR;
        W_HORAS = 0;
        // Cleared here because BASENOSALAR fills it only when Liq:Aplica_NS is "S"; otherwise a
        // factor from earlier work would remain.
        TBC.FACTOR = 0;
        LIMPIARMEFT();
        LIQUIDA();
        if (MANUAL == 1) return;
        // Zero and negative results are not written. A negative one reaches the settlement only if
        // LIQUIDA has turned it positive under the Ldf:CptoReint concept.
        if (W_VALOR > 0) GRABARLQD(TBC.CONCEPTO.str(), 0, 0, W_VALOR, W_BAS_LIQ, "");
        // The fund figures stay in the shared buffer until after GRABARLQD and are cleared only
        // then, so that a later concept does not start with them.
        TBN.PORC_F_SOLIDARIDAD = 0;
        TBN.PORC_F_SUBSISTENCIA = 0;
        TBN.VALOR_F_SOLIDARIDAD = 0;
        TBN.VALOR_F_SUBSISTENCIA = 0;
    }

    // The period's working values that nothing reads afterwards start at zero on their own.
    void LIMPIARMEFT() {}

    void LIQUIDA() {
        MANUAL = 0;
        NPAG = variable_clipped("Ldf:Npag", 20);
        if (NPAG == "S") {
            if (debugging()) debug("No va a liquidar el concepto " + TBC.CONCEPTO.str());
            return;
        }
        // Past this test W_VALOR is zero or negative, so the returns below that come before
        // rate_and_value leave run with nothing to write.
        if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
            MANUAL = 1;
            return;
        }
        read_settings();
        if (!worker_variable_allows()) return;
        TABLA = rt::clip(rt::sub(TBC.TABLA.str(), 1, 4));
        // Ldf:Tabla wins over the concept's own table. TABLA_LEY2381 may still replace the result,
        // but only when a table was already known here.
        if (!TABLA_.empty()) TABLA = TABLA_;
        if (TABLA.empty()) {
            settlement::trace(" No Liquidado TBC:Concepto " + TBC.CONCEPTO.str() +
                              " Por Tabla de Impuestos No Indicada Ldf07");
            settlement::trace(
                " Revise Registro del Concepto en el Campo Tabla o la Variable Ldf:Tabla" +
                variable("Ldf:Tabla", 4));
            return;
        }
        // Ldf:EssEpr decides which check applies. The affiliation check also leaves QESE.buffer on
        // the matched row, which BASEAUSENTISMO_IBC, VEC_VAC and BASE_ESE read later.
        if (ESSEPR.empty()) {
            if (!grouping_allows()) return;
        } else if (!affiliation_allows()) {
            return;
        }
        Con = 0;
        if (N_CON_PER > 0 &&
            !rt::clip(LEERCNDPRD(static_cast<std::uint8_t>(settlement::to_long(N_CON_PER))))
                 .empty()) {
            Con = 1;
        }
        // Needed before gather_base, since VEC_VAC uses the factor to value a vacation day when no
        // earlier base is found.
        factor = O_FACTOR(EMP.JORNADA.str());
        if (!gather_base()) return;
        W_BAS_LIQ = w_Base_V;
        // The minimum is held against w_Base_V alone, carried in W_BAS_LIQ; w_Base_VNS joins only
        // further down and so does not count towards reaching it.
        CONTROLMINIMO();
        w_Base_V = W_BAS_LIQ;
        EVALUA_BASES();
        if (sigue == 0) return;
        w_Base_T = w_Base_V;
        // An integral salary contributes on its salary part only.
        if (integral() && NSSINFACPRES != "S") {
            // The three bases shrink together so that the cap's proportion still holds: at a
            // SALEXC of 30, a base of 10,000,000 becomes 7,000,000 in all three.
            w_Base_T *= excluded_share();
            w_Base_V *= excluded_share();
            W_BAS_LIQ *= excluded_share();
        }
        // Has to come before cap_and_table_base, which prorates the cap by the DIASLAB set here,
        // and after w_Base_T is final for the salary part, since that is what gets projected.
        PROYBASE();
        // Only the base used to find the table row changes sign. W_BAS_LIQ, to which the rate is
        // applied, stays negative and so gives a negative contribution.
        if (!CPTOREINT.empty() && w_Base_V < 0) w_Base_V = -w_Base_V;
        w_Base_V += w_Base_VNS;
        W_BAS_LIQ += w_Base_VNS;
        // Decides whether the part from the ST grouping counts when the total is compared with the
        // cap; it is in the contribution base either way.
        if (SUMAST == "S") w_Base_T += w_Base_VNS;
        if (debugging())
            debug(" Bases w_Base_V$ " + num_ldf07(w_Base_V) + " w_Base_VNS$ " +
                  num_ldf07(w_Base_VNS) + " w_Base_T$ " + num_ldf07(w_Base_T) + " W_BAS_LIQ$ " +
                  num_ldf07(W_BAS_LIQ));
        cap_and_table_base();
        if (!rate_and_value()) return;
        // Must follow rate_and_value, because a row with both fund rates replaces the W_VALOR
        // computed there.
        FONDO_SOL();
        TBN.PORCENTAJE = rate();
        REPARTEMINIMO();
        // A resettlement hands the deducted amount and the new value to O_VALORRELIQ and stops
        // here, so the deduction, rounding and change of sign below do not apply to it.
        if (resettlement()) {
            W_VALOR = O_VALORRELIQ(wVlrRst, W_VALOR, DEBUG ? 1 : 0);
            return;
        }
        // What the month's payroll already deducted comes off.
        W_VALOR += w_vlr_liq;
        // Rounding comes after the deduction, so it is the difference that is rounded: 80,000 due
        // less 50,000 already deducted rounds the 30,000.
        if (rt::upper(TBC.REDONDEO.clip()) == "A") W_VALOR = O_REDONDEO(W_VALOR, "2");
        // A payroll later than the settlement month makes a positive value negative. The next step
        // makes it positive again under the Ldf:CptoReint concept; with that setting blank the
        // value stays negative and run does not write it.
        if (FechaPost > 0 && W_VALOR > 0) W_VALOR = -W_VALOR;
        if (W_VALOR < 0 && !CPTOREINT.empty()) {
            W_VALOR = -W_VALOR;
            // The concept is not put back here, because run reads TBC.CONCEPTO afterwards to write
            // the line.
            TBC.CONCEPTO = CPTOREINT;
        }
        FactRebase = rate() / 100;
        // Rebuilds the base from the final value so that the two agree on the written line: 30,000
        // at 4 percent gives 750,000.
        if (RECBASE == "S" && FactRebase > 0) W_BAS_LIQ = W_VALOR / FactRebase;
        if (debugging())
            debug(" Valor final " + TBC.CONCEPTO.str() + " W_VALOR " + num_ldf07(W_VALOR) +
                  " W_BAS_LIQ$ " + num_ldf07(W_BAS_LIQ) + " w_vlr_liq$ " + num_ldf07(w_vlr_liq));
    }

    // Settings read with variable_upper accept either case. Those read with variable_clipped, such
    // as Ldf:RecBase and Ldf:SumaST, are compared as stored and need a capital "S".
    void read_settings() {
        VAREMV = variable_clipped("Ldf:VarEMV", 35);
        TABLA_ = variable_clipped("Ldf:Tabla", 4);
        ESSEPR = variable_clipped("Ldf:EssEpr", 2);
        VLR_2 = variable_number("Ldf:Vlr_2");
        N_VAR_SYS = variable_number("Ldf:N_Var_Sys");
        PROYECTATOPE = variable_upper("Ldf:ProyectaTope", 20);
        PROYVARSYS = variable_upper("Ldf:ProyVarsys", 20);
        SALEXC = variable_number("Ldf:SalExc");
        NSSINFACPRES = variable_upper("Ldf:NSSinFacPres", 5);
        CPTOREINT = variable_clipped("Ldf:CptoReint", 4);
        RECBASE = variable_clipped("Ldf:RecBase", 20);
        REVPRDANT = variable_upper("Ldf:RevPrdAnt", 20);
        N_CON_PER = variable_number("Ldf:N_Con_Per");
        AGRUP_BA = variable_clipped("Ldf:Agrup_Cpt_BA", 4);
        AGRUP_ST = variable_clipped("Ldf:Agrup_Cpt_ST", 4);
        AGRUP_AC = variable_clipped("Ldf:Agrup_Cpt_AC", 4);
        TIPBASEANT = variable_upper("Ldf:TipBaseAnt", 20);
        SUMAST = variable_clipped("Ldf:SumaST", 20);
        // Ldf:ProyectaTope at "N" overrides Ldf:ProyVarsys, and the cap is then used for a full
        // month whatever the days worked.
        if (PROYECTATOPE == "N") PROYVARSYS = "N";
        if (debugging())
            debug(" Ldf:Tabla " + TABLA_ + " Ldf:EssEpr " + ESSEPR + " Ldf:Vlr_2 " +
                  num_ldf07(VLR_2) + " Ldf:N_Var_Sys " + num_ldf07(N_VAR_SYS) + " Ldf:ProyVarsys " +
                  PROYVARSYS + " Ldf:NSSinFacPres " + NSSINFACPRES + " Ldf:CptoReint " + CPTOREINT +
                  " Ldf:RevPrdAnt " + REVPRDANT + " Ldf:Agrup_Cpt_BA " + AGRUP_BA);
    }

    bool worker_variable_allows() {
        // With no variable configured everyone passes. Once one is named, an employee without that
        // row is refused just like one whose datum is not "S".
        if (VAREMV.empty()) return true;
        rt::OpenedHere emv(EMV);
        EMV.clear();
        EMV.EMPLEADO = EMP.EMPLEADO.str();
        EMV.VARIABLE_ = VAREMV;
        const bool found = EMV.get(EMV.EMVLLAVE);
        if (debugging())
            debug(" Ldf:VarEMV " + VAREMV + " encontrada " + (found ? "S" : "N") + " EMV:DATO " +
                  (found ? EMV.DATO.clip() : std::string()));
        return found && EMV.DATO.clip() == "S";
    }

    // Without an entity to check, the employee's grouping row must carry the concept's datum.
    bool grouping_allows() {
        rt::OpenedHere ogr(OGR);
        const std::string sql =
            " SELECT * FROM OGR  WHERE  OGR.OFICIO = " + FNSQLFMT(EMP.EMPLEADO) +
            " AND OGR.AGRUPACION = " + FNSQLFMT(TBC.AGRUP_TRAB) + " ORDER BY OGR.DATO";
        if (!OGR.send_sql(sql)) {
            rt::stop(rt::num_text(rt::error_code()) + " OGR " + rt::driver_message());
            return false;
        }
        // Only the first row in DATO order is compared. No row means not allowed, even when the
        // concept's datum is blank.
        const bool found = OGR.next();
        const bool allowed = found && OGR.DATO.clip() == TBC.DATO.clip();
        if (debugging())
            debug(" Agrupacion " + TBC.AGRUP_TRAB.str() + " encontrada " + (found ? "S" : "N") +
                  " OGR:DATO " + OGR.DATO.clip() + " TBC:DATO " + TBC.DATO.str());
        OGR.clear();
        return allowed;
    }

    // ---- The affiliation ---------------------------------------------------------------

    bool affiliation_allows() {
        // The service must be known before MATRICULA runs, because it is matched there against the
        // employee's affiliation rows.
        ESSSRV = rt::clip(
            rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Ldf:EssSrv", 1), 2));
        if (ESSSRV.empty()) {
            if (debugging()) debug(" Empresa de Seguridad Social No Definida Ldf:EssSrv U");
            return false;
        }
        encont = 0;
        MATRICULA();
        if (encont == 0) {
            if (debugging()) debug(" Empleado NO matriculado en Seguridad Social ");
            return false;
        }
        // Must follow MATRICULA: it reads MNJACAI from the affiliation row that search left in
        // QESE.buffer.
        TABLA_LEY2381();
        std::string review = variable_upper("Ldf:RevSalTip7", 5);
        const std::string pay = variable_upper("Ldf:PagSalTip7", 5);
        // A blank Ldf:RevSalTip7 counts as "S", so by default a salary of type 7 stops the
        // concept. It goes ahead if the review is set to something else, or if Ldf:PagSalTip7
        // holds a value other than "N".
        if (review.empty()) review = "S";
        if (review == "S" && rt::to_number(QESE.buffer.SAL_FIJO.str()) == 7 &&
            (pay == "N" || pay.empty())) {
            if (debugging()) debug(" No liquidado por Tener matricula con salario tipo 7 ");
            return false;
        }
        return true;
    }

    // Rows are read from 1 upwards and the search stops at the first match, leaving it in
    // QESE.buffer for the later steps. With Ldf:TpPlt at "U" the service alone has to match,
    // whatever the entity.
    void MATRICULA() {
        const std::string service = rt::upper(ESSSRV);
        const std::string entity = rt::upper(ESSEPR);
        const bool any_entity = variable_upper("Ldf:TpPlt", 1) == "U";
        for (long i = 1; i <= QESE.records(); ++i) {
            QESE.get(i);
            if (rt::upper(QESE.buffer.SERVICIO.clip()) != service) continue;
            if (!any_entity && rt::upper(QESE.buffer.EMP_SS.clip()) != entity) continue;
            encont = 1;
            settlement::trace(" 3. EMP:EMPLEADO " + EMP.EMPLEADO.str() + " QESE:SERVICIO " +
                              QESE.buffer.SERVICIO.str() + " QESE:MNJACAI " +
                              QESE.buffer.MNJACAI.str() + " Ldf:EssSrv " + ESSSRV + " encont#" +
                              rt::num_text(encont));
            return;
        }
    }

    void TABLA_LEY2381() {
        F_FMES = last_day();
        ANODEF = std::to_string(rt::year_of(F_FMES));
        // Cutting off the year leaves the two-digit month: "202507" gives "07".
        MESDEF = year_month(F_FMES).substr(ANODEF.size());
        const std::string applies = variable_clipped("Ldf:AplicaLey2381", 5);
        const std::string table = variable_clipped("Ldf:TablaLey2381", 5);
        std::string from = variable_clipped("Ldf:PeriodoLey2381", 6);
        if (debugging())
            debug(" TABLA_LEY2381 Ldf:AplicaLey2381 " + applies + " Ldf:TablaLey2381 " + table +
                  " Ldf:PeriodoLey2381 " + from + " QESE:MNJACAI " + QESE.buffer.MNJACAI.str() +
                  " GLO:ANO & GLO:MES " + GLO.ANO.str() + GLO.MES.str() + " Mes " + ANODEF +
                  MESDEF + " LOC:TABLA " + TABLA + " LOC:F_FMES " + trace_date(F_FMES) +
                  " Servicio " + QESE.buffer.SERVICIO.str());
        // Upper-case "S" only: the setting is compared as stored.
        if (applies != "S" || table.empty() || QESE.buffer.MNJACAI.clip() != "1") return;
        if (from.empty()) {
            from = "202507";
            if (debugging()) debug(" Nuevo Ldf:PeriodoLey2381 " + from);
        }
        // Both sides are year and month as six digits, so comparing text compares dates. With the
        // default start, a last day in June 2025 ("202506") keeps the table and one in July
        // changes it.
        if (ANODEF + MESDEF >= from) {
            TABLA = rt::clip(rt::sub(table, 1, 4));
            if (debugging())
                debug(" NUEVA LOC:TABLA " + TABLA + " Mes " + ANODEF + MESDEF +
                      " Ldf:PeriodoLey2381 " + from + " QESE:MNJACAI " + QESE.buffer.MNJACAI.str());
        }
    }

    // ---- The base ----------------------------------------------------------------------

    bool gather_base() {
        // The order matters: the settlement's own lines set the base, the next steps add to it,
        // BASE_ESE may replace it, and BASENOSALAR measures the non-salary excess against what
        // results. Returns false when there is nothing to contribute on.
        w_Base_V = AGRUP_BA.empty() ? 0 : settlement_sum(AGRUP_BA);
        BASEAUSENTISMO_IBC();
        w_Base_VNS = AGRUP_ST.empty() ? 0 : settlement_sum(AGRUP_ST);
        const std::string kind = variable_upper("Ldf:Pm1Ps1", 1);
        if (kind == "C") {
            VERACUPORCOND();
        } else if (kind == "A") {
            VERPORACUMULADOS();
        }
        // Has to be settled before VER_PRDANT and BASENOSALAR, which reach excluded_share through
        // the vacation and non-salary steps.
        if (SALEXC <= 0) SALEXC = VSY.PORC_SAL_INT;
        VER_PRDANT();
        BASE_ESE();
        BASENOSALAR();
        EVALUA_BASES();
        if (debugging())
            debug(" Base reunida w_Base_V$ " + num_ldf07(w_Base_V) + " w_Base_VNS$ " +
                  num_ldf07(w_Base_VNS) + " Base_anterior$ " + num_ldf07(Base_anterior) +
                  " w_vlr_liq$ " + num_ldf07(w_vlr_liq) + " sigue# " + rt::num_text(sigue));
        return sigue != 0;
    }

    void BASEAUSENTISMO_IBC() {
        if (variable_upper("Ldf:Val_APE_IBC", 20) != "S") return;
        const double v =
            O_AUSENIBC(EMP.EMPLEADO.str(), GLO.F_I, GLO.F_F, QESE.buffer.SERVICIO.clip());
        w_Base_V += v;
        if (debugging()) debug(" BASEAUSENTISMO_IBC " + num_ldf07(v));
    }

    void VERACUPORCOND() {
        // The system condition blocks this step only when the month's payroll is not being
        // reviewed; with Ldf:RevPrdAnt at "S" it is ignored.
        if (REVPRDANT != "S" && Con > 0) return;
        // The setting counts payroll periods, turned into days by TNM.DIAS_P: 2 periods of 15 days
        // start 30 days before the last payroll date. At zero the range is that date alone.
        const double periods = variable_number("Ldf:Vlr_1");
        const rt::Date first =
            LQE.F_ULP - static_cast<std::int32_t>(rt::to_whole(periods * TNM.DIAS_P));
        w_Vlr = payroll_sum(AGRUP_BA, first, LQE.F_ULP, 0);
        w_Base_V += w_Vlr;
        if (debugging())
            debug(" VERACUPORCOND del " + trace_date(first) + " al " + trace_date(LQE.F_ULP) + " " +
                  num_ldf07(w_Vlr));
    }

    void VERPORACUMULADOS() {
        const double days = variable_number("Ldf:DiasAcu");
        if (days <= 0) return;
        const rt::Date first = LQE.F_ULP - static_cast<std::int32_t>(rt::to_whole(days));
        w_Base_V += payroll_sum(AGRUP_BA, first, LQE.F_ULP, 0);
        w_Base_VNS += payroll_sum(AGRUP_ST, first, LQE.F_ULP, 0);
    }

    void VER_PRDANT() {
        FechaPost = 0;
        wVlrRst = 0;
        w_vlr_liq = 0;
        // The days to be settled start after the last payroll, but not before EMP.F_ANTIGUEDAD.
        // CONTROLMINIMO counts the days for the minimum from F_INI to F_FIN, so it depends on this
        // method having run.
        F_INI = LQE.F_ULP + 1;
        // Kept so that CONTROLMINIMO can tell whether the employee joined after the last payroll,
        // even when F_INI is moved below.
        Fctlt = LQE.F_ULP;
        if (EMP.F_ANTIGUEDAD > F_INI) F_INI = EMP.F_ANTIGUEDAD;
        F_FIN = last_day();
        // The last payroll paid a month after the settlement month.
        if (year_month(LQE.F_ULP) > year_month(F_FIN)) FechaPost = 1;
        // Without the review, w_vlr_liq and Base_anterior stay at zero: nothing is taken off for
        // the month's payroll and its base is not added.
        if (REVPRDANT != "S") return;
        O_PERIODOS(LQE.F_RETIRO, DEBUG ? 1 : 0, 2);
        // The payroll type and class go into GLO before O_PRDACT, and GLO.F_I is read after it.
        // The payroll sums below are bounded by GLO.F_I and GLO.F_F.
        GLO.TIPO_NOM = EMP.TIPO_NOM.str();
        GLO.CLASE_NOM = EMP.CLASE_NOM.str();
        O_PRDACT();
        F_INI = GLO.F_I;
        if (EMP.F_ANTIGUEDAD > F_INI) F_INI = EMP.F_ANTIGUEDAD;
        // With "M" the earlier bases come from MLQ under groupings of their own, and vacations are
        // not valued separately. Otherwise the payroll is summed under the same groupings as the
        // settlement and VEC_VAC adds the vacation days.
        if (TIPBASEANT == "M") {
            AGRUP_BASE = variable_clipped("Ldf:AgrupBaseAnt", 20);
            BASE_ANTERIOR();
            w_Base_V += w_Vlr;
            const std::string st = variable_clipped("Ldf:AgrupBaseAnt_ST", 20);
            if (!st.empty()) {
                AGRUP_BASE = st;
                BASE_ANTERIOR();
                w_Base_VNS += w_Vlr;
            }
        } else {
            AGRUP_BASE = AGRUP_BA;
            BASE_ANTERIOR();
            w_Base_V += w_Vlr;
            VEC_VAC();
            w_Base_V += w_Vlr;
            if (FechaPost == 0 && !AGRUP_ST.empty()) {
                AGRUP_BASE = AGRUP_ST;
                BASE_ANTERIOR();
                w_Base_VNS += w_Vlr;
            }
            if (FechaPost == 1) {
                const std::string st = variable_clipped("Ldf:AgrupBaseAnt_ST", 4);
                // When the last payroll is later than the settlement month, this part is replaced
                // rather than added to: it becomes the settlement's own lines of the grouping, or
                // zero if none is set.
                w_Base_VNS = st.empty() ? 0 : settlement_sum(st);
            }
        }
        // This is the whole w_Base_V gathered so far, settlement lines included. It serves only to
        // decide in EVALUA_BASES whether to go on.
        Base_anterior = w_Base_V;
        if (debugging())
            debug(" VER_PRDANT GLO:F_I " + trace_date(GLO.F_I) + " GLO:F_F " + trace_date(GLO.F_F) +
                  " FechaPost# " + rt::num_text(FechaPost) + " Base_anterior$ " +
                  num_ldf07(Base_anterior));
        // Leaving here keeps w_vlr_liq at zero, so with a later payroll the full contribution is
        // computed with no deduction against it.
        if (FechaPost == 1) return;
        wVlrRst = AGRUP_AC.empty() ? 0 : payroll_sum(AGRUP_AC, GLO.F_I, GLO.F_F, 0);
        w_vlr_liq -= wVlrRst;
        if (debugging()) debug(" VER_PRDANT deducido en el mes " + num_ldf07(wVlrRst));
    }

    // The result is left in w_Vlr, which the next call overwrites, so the caller must add it to a
    // base at once. A blank grouping gives zero.
    void BASE_ANTERIOR() {
        w_Vlr = 0;
        if (AGRUP_BASE.empty()) return;
        if (TIPBASEANT == "M") {
            BASE_MLQ();
        } else {
            w_Vlr = payroll_sum(AGRUP_BASE, GLO.F_I, GLO.F_F, 0);
        }
    }

    void BASE_MLQ() {
        const std::string pegar = rt::clip(GLO.DRIVERPEGAR.str());
        // Each row counts by its CAD percentage, added for '+' and subtracted for any other sign:
        // 1,000 at 50 with '+' and 200 at 100 with '-' give 300. The period has only a lower
        // bound, GLO.ANO with GLO.MES, and GLO.DRIVERPEGAR supplies the database's operator for
        // joining texts, "||" if blank.
        const std::string sql =
            "SELECT SUM(CASE WHEN CAD.SIGNO = '+' THEN MLQ.BASE * CAD.PORCENT / 100 ELSE "
            "-MLQ.BASE * CAD.PORCENT / 100 END) FROM MLQ, CAD  WHERE  MLQ.CONCEPTO = CAD.CONCEPTO"
            " AND MLQ.EMPLEADO = " +
            FNSQLFMT(EMP.EMPLEADO) + " AND MLQ.ESTADO = " + FNSQLFMT(" ") +
            " AND CAD.AGRUPACION = " + FNSQLFMT(AGRUP_BASE) + " AND MLQ.ANO " +
            (pegar.empty() ? std::string("||") : pegar) +
            " MLQ.MES >= " + FNSQLFMT(rt::clip(GLO.ANO.str()) + rt::clip(GLO.MES.str()));
        if (debugging()) debug(" BUSCA_BASE FILTRADO MLQ BUSCAR DEVENGADOS " + sql);
        rt::OpenedHere wdum(WDUM);
        if (!WDUM.send_sql(sql)) {
            rt::set_clipboard(sql);
            rt::stop(rt::clip(sql) + " " + rt::error_text() + " BASE VACACIONES MLQ " +
                     rt::driver_message());
            return;
        }
        while (WDUM.next()) w_Vlr = rt::to_number(WDUM.C1.str());
        // Reading stops both at the end of the rows and on an error; only the first gives
        // kNoRecordAvailable, so any other code is reported.
        if (rt::error_code() != rt::kNoRecordAvailable) {
            rt::set_clipboard(sql);
            rt::stop(rt::clip(sql) + " " + rt::error_text() + " BASE VACACIONES MLQ " +
                     rt::driver_message());
        }
    }

    void VEC_VAC() {
        w_Vlr = 0;
        const std::string group = variable_clipped("Ldf:AgrupVAC", 20);
        if (group.empty()) return;
        // Hours, not money: 40 hours with 8 per day become 5 days below. No vacation hours leave
        // w_Vlr at zero.
        w_HrsVac = payroll_sum(group, GLO.F_I, GLO.F_F, 1);
        if (w_HrsVac <= 0) return;
        // The month before the month of the payroll's first day.
        long month = rt::month_of(GLO.F_I) - 1, year = rt::year_of(GLO.F_I);
        // January goes back to December of the year before; a payroll starting in January 2025
        // looks for the base of 2024-12.
        if (month == 0) {
            month = 12;
            --year;
        }
        const rt::Date first = rt::make_date(month, 1, year);
        w_Dias = divide(w_HrsVac, TNM.HRS_DIA, "TNM:HRS_DIA");
        rt::OpenedHere ese(ESE);
        const std::string sql =
            " SELECT * FROM ESE  WHERE  ESE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
            " AND ESE.SERVICIO = " + FNSQLFMT(QESE.buffer.SERVICIO.clip());
        if (!ESE.send_sql(sql)) {
            rt::stop(rt::num_text(rt::error_code()) + " ESE " + rt::driver_message());
            return;
        }
        // Only the first affiliation row of the service is used, for its branch and its SAL_INT
        // mark. With no row the vacation adds nothing.
        if (!ESE.next()) return;
        VVac = O_IBCAMA(EMP.DOCTO_IDENT.clip(), QESE.buffer.EMP_SS.clip(), ESE.SUCURSAL.str(),
                        QESE.buffer.SERVICIO.clip(), first, first, {}, "D", DEBUG ? 1 : 0);
        if (VVac <= 0) {
            settlement::trace(" NO SE ENCONTRO EL IBC PARA  empleado " + EMP.EMPLEADO.str() +
                              " Periodo " + year_month(first) + " al " + year_month(first) +
                              " servicio " + QESE.buffer.SERVICIO.str());
            // With no earlier base, a day is worth its hours at GLO.W_SALH_ACT times the factor: 8
            // hours at 10,000 and a factor of 1 give 80,000.
            VVac = TNM.HRS_DIA * GLO.W_SALH_ACT * factor;
            settlement::trace("       PARA empleado " + EMP.EMPLEADO.str() +
                              " se Valorizan al Basico VVac$ " + num_ldf07(VVac));
        }
        // For an integral salary the day's value is raised to its full amount, because the
        // reduction to the salary part is applied to the whole base later: 70,000 at a share of
        // 0.7 becomes 100,000, which that step brings back to 70,000.
        if (variable_upper("Ldf:RecomponeDiasVac", 20) != "N" && ESE.SAL_INT.clip() == "S") {
            VVac = divide(VVac, excluded_share(), "1 - Ldf:SalExc / 100");
        }
        w_Vlr = VVac * w_Dias;
        if (debugging())
            debug(" VEC_VAC horas " + num_ldf07(w_HrsVac) + " dias " + num_ldf07(w_Dias) +
                  " VVac$ " + num_ldf07(VVac) + " valor " + num_ldf07(w_Vlr));
    }

    void BASE_ESE() {
        // This replaces whatever w_Base_V had gathered instead of adding to it, and leaves
        // w_Base_VNS and the amount already deducted as they are.
        if (variable_upper("Ldf:Salfijo", 20) == "E") w_Base_V = QESE.buffer.SAL_REP;
    }

    void BASENOSALAR() {
        const std::string group = variable_clipped("Ldf:Agrup_Cpt_NS", 4);
        double share = variable_number("Ldf:PorcNS", 10000);
        // The share is a fraction of the total, not a percentage; zero or less falls back to 0.4.
        if (share <= 0) share = 0.4;
        BASESAL = w_Base_V + w_Base_VNS;
        if (group.empty()) return;
        if (integral() && (NSSINFACPRES == "S" || NSSINFACPRES == "I")) {
            w_Base_V = excluded_share() * w_Base_V;
            BASESAL = w_Base_V;
        }
        w_Base_NSal = settlement_sum(group);
        // With no period start in GLO there is no payroll range to sum, and only the settlement's
        // own lines count.
        if (GLO.F_I.day_number() > 0) w_Base_NSalAnt = payroll_sum(group, GLO.F_I, GLO.F_F, 0);
        BASENSAL = w_Base_NSal + w_Base_NSalAnt;
        if (BASENSAL <= 0) return;
        BASESAL += BASENSAL;
        // The limit is taken on salary and non-salary together. A salary of 6,000,000 with
        // 5,000,000 non-salary and a share of 0.4 has a limit of 4,400,000, so 600,000 enters the
        // base.
        TOPENSAL = BASESAL * share;
        BASENSALF = BASENSAL - TOPENSAL;
        if (NSSINFACPRES == "I" && integral()) {
            // Under "I" LIQUIDA later multiplies the whole base by the excluded share. Dividing
            // first lets the excess come through intact: 700 becomes 1,000 here and 700 again
            // there.
            BASENSALF = divide(BASENSALF, excluded_share(), "1 - Ldf:SalExc / 100");
        }
        // Non-salary payments under the limit must not lower the base: 6,000,000 with 2,000,000
        // has a limit of 3,200,000, and the negative difference counts as zero.
        if (BASENSALF < 0) BASENSALF = 0;
        w_Base_V += BASENSALF;
        APLICA_NS =
            rt::fit_at_most(LEERVSV("Liq:Aplica_NS", 0, "Aplicar Parte No Salarial A Quelmaris",
                                    "Alfanumerica", ""),
                            5);
        if (rt::upper(rt::clip(APLICA_NS)) == "S") TBC.FACTOR = BASENSALF;
        if (debugging())
            debug(" BASENOSALAR no salarial " + num_ldf07(BASENSAL) + " tope " +
                  num_ldf07(TOPENSAL) + " exceso " + num_ldf07(BASENSALF) + " Liq:Aplica_NS " +
                  APLICA_NS);
    }

    void EVALUA_BASES() {
        // Absolute values are used because w_vlr_liq is negative when something was deducted, and
        // it could otherwise cancel against the earlier base.
        bASEeVALUA = std::fabs(w_vlr_liq) + std::fabs(Base_anterior);
        sigue = 1;
        // Negative bases go on; only two zero bases stop the concept. Ldf:EvaluaAnterior at "S"
        // still lets it through if the month had an earlier base or deduction, so that the
        // deduction can be set against a zero base.
        if (w_Base_V == 0 && w_Base_VNS == 0) {
            sigue = 0;
            if (variable_upper("Ldf:EvaluaAnterior", 20) == "S" && bASEeVALUA > 0) sigue = 1;
        }
    }

    void PROYBASE() {
        F_IMES = REVPRDANT == "S" ? GLO.F_I : LQE.F_ULP + 1;
        if (EMP.F_ANTIGUEDAD > F_IMES) F_IMES = EMP.F_ANTIGUEDAD;
        F_FMES = last_day();
        // Both ends count, so the 1st to the 15th is 15 days, and a 31-day month is held to 30.
        // This is done before the setting is tested because the cap needs DIASLAB even without a
        // projection.
        DIASLAB = std::min<std::int32_t>(30, F_FMES - F_IMES + 1);
        if (variable_upper("Ldf:ProyBase", 20) != "S") return;
        // No days worked in the month leave nothing to project from.
        const double hours = DIASLAB > 0 ? DIASLAB * TNM.HRS_DIA : 0.0;
        // 1,000,000 over 15 days of 8 hours, with 240 hours in the month, projects to 2,000,000.
        // Only w_Base_V changes: it helps find the table row, while the rate is still applied to
        // the unprojected W_BAS_LIQ.
        w_Base_V = divide(w_Base_T, hours, "LOC:DIASLAB x TNM:HRS_DIA") * TNM.HORS_POR_MES;
        if (debugging())
            debug(" PROYBASE LOC:DIASLAB " + rt::num_text(DIASLAB) + " w_Base_V$ " +
                  num_ldf07(w_Base_V));
    }

    // ---- The minimum -------------------------------------------------------------------

    double prorated(double minimum, double days) const {
        // A minimum of 1,200,000 with 240 hours in the month, 8 per day and 15 days gives 600,000.
        return divide(minimum, TNM.HORS_POR_MES, "TNM:HORS_POR_MES") * TNM.HRS_DIA * days;
    }

    double CALCULADIASING(rt::Date from, rt::Date to) {
        // "J" counts calendar days with both ends included. Other types count commercial days,
        // adjusted at the end of February.
        if (TIPCLD == "J") return static_cast<double>(to - from + 1);
        const double n = commercial_dates_in(from, to);
        MANEJOFEBRERO(to);
        return n + sumdiafebrero;
    }

    void MANEJOFEBRERO(rt::Date to) {
        sumdiafebrero = 0;
        // Only type "C" with a period ending on the last day of February is filled up to a 30-day
        // month: 2 days are added on the 28th of a common year and 1 on the 29th of a leap year.
        if (rt::month_of(to) != 2 || rt::upper(TIPCLD) != "C") return;
        const long last = O_LASTDAY(to);
        if (rt::day_of(to) == last) sumdiafebrero = static_cast<std::int32_t>(30 - last);
    }

    // A base below the minimum prorated for its days is raised to it; the raise is what
    // was added.
    void plain_raise(double minimum) {
        // A base that already reaches the full monthly minimum is left alone, even if the days
        // counted would prorate to more than that.
        if (W_BAS_LIQ >= minimum) return;
        const double floor = prorated(minimum, DiastrabIng);
        if (W_BAS_LIQ >= floor) return;
        // The base before the raise is kept because REPARTEMINIMO may charge the two parts to
        // different concepts: 500,000 raised to 600,000 keeps 500,000 here and 100,000 in
        // VlrMinAjuste.
        w_Bas_LiqO = W_BAS_LIQ;
        W_BAS_LIQ = floor;
        VlrMinAjuste = W_BAS_LIQ - w_Bas_LiqO;
    }

    void CONTROLMINIMO() {
        // Zeroed before the early returns, since REPARTEMINIMO takes a VlrMinAjuste above zero as
        // proof that a raise took place.
        w_Bas_LiqO = 0;
        VlrMinAjuste = 0;
        const std::string kind = variable_upper("Ldf:CtlMinimo", 5);
        if (kind.empty()) return;
        double minimum = 0;
        if (kind == "VSY") minimum = VSY.SAL_MIN_LEGA;
        if (kind == "VAR") minimum = variable_number("Ldf:VlrMinimo", 100);
        // A kind other than "VSY" or "VAR" leaves the minimum at zero and ends here without
        // raising the base.
        if (minimum <= 0) return;
        TIPCLD = variable_clipped("Ldf:TipCld", 5);
        if (TIPCLD.empty()) TIPCLD = rt::clip(rt::sub(NOM.CALENDARIO.str(), 1, 1));
        if (TIPCLD.empty()) TIPCLD = "C";
        DiastrabIng = CALCULADIASING(F_INI, F_FIN);
        diasmesing = divide(TNM.HORS_POR_MES, TNM.HRS_DIA, "TNM:HRS_DIA");
        // This chooses how someone who joined after the last payroll is treated: "S" gives no
        // raise, "J" prorates from the joining date, and other values apply the plain raise to
        // everyone.
        const std::string hired = variable_upper("Ldf:CtlMinimoIngr", 5);
        const bool hired_after = Fctlt < EMP.F_ANTIGUEDAD;
        if (hired == "S") {
            if (!hired_after) plain_raise(minimum);
        } else if (hired == "J") {
            if (W_BAS_LIQ >= minimum) return;
            if (hired_after) {
                DiastrabIng = CALCULADIASING(EMP.F_ANTIGUEDAD, F_FIN);
                w_Bas_LiqMin = prorated(minimum, DiastrabIng);
                if (W_BAS_LIQ > w_Bas_LiqMin) return;
                w_Bas_LiqO = W_BAS_LIQ;
                W_BAS_LIQ = w_Bas_LiqMin;
                VlrMinAjuste = W_BAS_LIQ - w_Bas_LiqO;
            } else {
                // Above a full month of days, 30 with 240 hours at 8 per day, this case makes no
                // raise.
                if (DiastrabIng > diasmesing) return;
                // The base is turned into its monthly equivalent before comparing: 500,000 in 15
                // days is 1,000,000 a month. Against a minimum of 1,200,000 the base rises to
                // 600,000, and the monthly shortfall of 200,000 prorates to the same 100,000 of
                // raise.
                VlrMinimo =
                    divide(W_BAS_LIQ, DiastrabIng * TNM.HRS_DIA, "DiastrabIng$ x TNM:HRS_DIA") *
                    TNM.HORS_POR_MES;
                if (VlrMinimo >= minimum) return;
                w_Bas_LiqO = W_BAS_LIQ;
                W_BAS_LIQ = prorated(minimum, DiastrabIng);
                VlrMinAjuste = prorated(minimum - VlrMinimo, DiastrabIng);
            }
        } else {
            plain_raise(minimum);
        }
        if (debugging())
            debug(" CONTROLMINIMO minimo " + num_ldf07(minimum) + " dias " +
                  num_ldf07(DiastrabIng) + " del " + trace_date(F_INI) + " al " +
                  trace_date(F_FIN) + " w_Bas_LiqO$ " + num_ldf07(w_Bas_LiqO) + " W_BAS_LIQ$ " +
                  num_ldf07(W_BAS_LIQ) + " VlrMinAjuste$ " + num_ldf07(VlrMinAjuste));
    }

    void REPARTEMINIMO() {
        const std::string second = variable_clipped("Ldf:ReparteMinimoCPT", 5);
        // Splitting needs all three: an actual raise, the setting at "S" and a second concept.
        // Otherwise the contribution stays whole on its own concept.
        if (VlrMinAjuste <= 0 || variable_upper("Ldf:ReparteMinimo", 5) != "S" || second.empty())
            return;
        CONCEPTOO = TBC.CONCEPTO.str();
        // The first line carries the base before the raise and the second the raise alone: at 4
        // percent, 500,000 gives 20,000 and a raise of 100,000 gives 4,000.
        W_VALOR = w_vlr_liqO + rate() * w_Bas_LiqO / 100;
        GLO.W_VLR_LIQ = W_VALOR;
        if (integral() && NSSINFACPRES != "S") {
            // w_Bas_LiqO was saved before LIQUIDA reduced the integral salary, so the reduction
            // has to be made here.
            W_VALOR = w_vlr_liqO + rate() * (excluded_share() * w_Bas_LiqO) / 100;
        }
        // The amount already deducted by the payroll comes off the first concept only; the raise
        // is charged in full to the second.
        W_VALOR += w_vlr_liq;
        if (W_VALOR > 0) GRABARLQD(TBC.CONCEPTO.str(), 0, 0, W_VALOR, w_Bas_LiqO, "");
        TBC.CONCEPTO = second;
        W_VALOR = rate() * VlrMinAjuste / 100;
        if (W_VALOR > 0) GRABARLQD(second, 0, 0, W_VALOR, VlrMinAjuste, "");
        if (debugging())
            debug(" REPARTEMINIMO " + CONCEPTOO + " base " + num_ldf07(w_Bas_LiqO) + " " + second +
                  " ajuste " + num_ldf07(VlrMinAjuste) + " valor " + num_ldf07(W_VALOR));
        // Both lines are already written. Zeroing the value and the deduction keeps the rest of
        // LIQUIDA and run from writing or deducting them a second time, and the concept goes back
        // to the original one.
        W_VALOR = 0;
        w_vlr_liqO = 0;
        W_BAS_LIQ = 0;
        w_vlr_liq = 0;
        TBC.CONCEPTO = CONCEPTOO;
    }

    // ---- The cap, the rate and the funds ------------------------------------------------

    void cap_and_table_base() {
        basetabla = w_Base_V;
        // Without a positive number of days the cap is taken for a full 30-day month.
        if (DIASLAB <= 0) DIASLAB = 30;
        N_salarios_Min = N_VAR_SYS > 0
                             ? LEERVRBSYS(static_cast<std::uint8_t>(settlement::to_long(N_VAR_SYS)))
                             : 0;
        if (N_salarios_Min > 0) {
            var_sys = N_salarios_Min * VSY.SAL_MIN_LEGA;
            // 25 minimum wages of 1,200,000 are a cap of 30,000,000 for the month, or 15,000,000
            // for 15 days.
            if (PROYVARSYS != "N") var_sys = var_sys / 30 * DIASLAB;
            // The base scaled down in the proportion the cap bears to the total base.
            if (var_sys > 0 && var_sys < w_Base_T) {
                // When both bases are 40,000,000 and the cap is 30,000,000, the result is the cap
                // itself. If W_BAS_LIQ differs from the total, it shrinks in the same ratio. The
                // test above guarantees a divisor greater than zero.
                W_BAS_LIQ = W_BAS_LIQ / w_Base_T * var_sys;
                // The table row is now chosen by the capped base, no longer by the projected
                // w_Base_V.
                basetabla = W_BAS_LIQ;
            }
        }
        // The table is entered by number of minimum wages: 4,800,000 over 1,200,000 is 4. If the
        // minimum wage is not loaded the amount itself is used.
        if (VSY.SAL_MIN_LEGA > 0) basetabla = basetabla / VSY.SAL_MIN_LEGA;
        NEGA = 0;
        // The row is looked up by size, so a negative base finds the same rate as its positive
        // counterpart; W_BAS_LIQ keeps its sign for the calculation.
        if (W_BAS_LIQ < 0) {
            NEGA = 1;
            basetabla = std::fabs(basetabla);
        }
        if (debugging())
            debug(" Tope N_salarios_Min$ " + num_ldf07(N_salarios_Min) + " var_sys$ " +
                  num_ldf07(var_sys) + " LOC:DIASLAB " + rt::num_text(DIASLAB) + " W_BAS_LIQ$ " +
                  num_ldf07(W_BAS_LIQ) + " basetabla$ " + num_ldf07(basetabla));
    }

    bool rate_and_value() {
        w_TImp = O_TABIMP(TABLA, basetabla);
        if (w_TImp <= 0) {
            if (debugging())
                debug(" No liquidado " + TBC.CONCEPTO.str() + " sin fila en la tabla " + TABLA +
                      " para la base " + num_ldf07(basetabla));
            // Having no row normally ends the concept. It goes on when the payroll already
            // deducted something, so that w_vlr_liq still reaches the final value.
            if (!(REVPRDANT == "S" && w_vlr_liq < 0)) return false;
        }
        // Must come before the first call to rate(), which divides by VLR_2.
        if (VLR_2 <= 0) VLR_2 = 100;
        w_vlr_liqO = W_VALOR;
        // An integral salary's base was reduced once already: the rate applies to it as it is.
        W_VALOR = rate() * W_BAS_LIQ / 100;
        // A resettlement leaves out the value the line started with, since O_VALORRELIQ does its
        // own comparison with what was deducted.
        if (!resettlement()) W_VALOR += w_vlr_liqO;
        debug(" Tabla " + TABLA + " tasa " + num_ldf07(rate()) + " W_VALOR " + num_ldf07(W_VALOR));
        return true;
    }

    void FONDO_SOL() {
        // Starting from zero means a row without both fund rates also puts zeros in the shared
        // buffer before the line is written.
        CTASOLIDARIDAD = 0;
        CTASUBSISTENCIA = 0;
        PORCSOLIDARIDAD = 0;
        PORSUBSISTENCIA = 0;
        FNDCUENTA();
        TBN.PORC_F_SOLIDARIDAD = PORCSOLIDARIDAD;
        TBN.PORC_F_SUBSISTENCIA = PORSUBSISTENCIA;
        TBN.VALOR_F_SOLIDARIDAD = CTASOLIDARIDAD;
        TBN.VALOR_F_SUBSISTENCIA = CTASUBSISTENCIA;
    }

    void FNDCUENTA() {
        // Both rates must be positive; a row with only one of them keeps the ordinary contribution
        // from rate_and_value.
        if (!(TIM.VAR_IMP_02 > 0 && TIM.VAR_IMP_03 > 0)) return;
        // A millionth off first, so that an exact half rounds down.
        BASE = rt::round_to(W_BAS_LIQ - 0.000001, 1000);
        const double step = rt::upper(TBC.REDONDEO.clip()) == "U" ? 1 : 100;
        // Each fund is rounded on its own, to the unit with "U" and otherwise to the hundred: 0.5
        // percent of 4,801,000 is 24,005, which becomes 24,000.
        CTASOLIDARIDAD = rt::round_to(TIM.VAR_IMP_02 / VLR_2 * BASE / 100 - 0.000001, step);
        CTASUBSISTENCIA = rt::round_to(TIM.VAR_IMP_03 / VLR_2 * BASE / 100 - 0.000001, step);
        PORCSOLIDARIDAD = TIM.VAR_IMP_02 / VLR_2;
        PORSUBSISTENCIA = TIM.VAR_IMP_03 / VLR_2;
        // Replaces the contribution already computed instead of adding to it. Summing the rounded
        // parts makes the line's value equal the two fund amounts stored beside it.
        W_VALOR = CTASOLIDARIDAD + CTASUBSISTENCIA;
        if (debugging())
            debug(" FNDCUENTA base " + num_ldf07(BASE) + " solidaridad " +
                  num_ldf07(CTASOLIDARIDAD) + " subsistencia " + num_ldf07(CTASUBSISTENCIA));
    }
};

}  // namespace

void LDF07() {
    Ldf07{}.run();
}
