// The payroll period a final settlement falls in: by the retirement date in the period
// calendar, with the follow-up searches for the next normal period and for a closed
// period, or by the employee's novelties that hold the date.
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/nvn.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

// Reads the first VLD row into its buffer, which run() needs before it looks at VLD.F_RET_INCL. A
// table without rows counts as success with a cleared buffer, so the settings then read as blank;
// false is returned only when the statement or the read fails for another reason.
bool load_settlement_settings() {
    if (!VLD.send_sql("SELECT * FROM VLD")) return false;
    if (!VLD.next()) {
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
        VLD.clear();
    }
    return true;
}

namespace {

// Switches are compared clipped and upper-cased.
std::string up_settlement_period(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string digits(std::string_view number_text, const char* picture) {
    return rt::format_number(rt::to_number(number_text), picture);
}
// A period in period order, as one text: year of four digits, month of two, period of
// four; blanks count as zero.
std::string period_order(std::string_view year, std::string_view month, std::string_view period) {
    // The fixed widths make a plain text comparison follow calendar order: 2026, 3, 9 gives
    // "2026030009", which sorts before "2026030010" for period 10, whereas the bare texts "9" and
    // "10" would sort the other way round.
    return digits(year, "@N04") + digits(month, "@N02") + digits(period, "@N04");
}

struct SettlementPeriodPeriodKey {
    std::string TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO;
};

// The keys of the rows a statement sent through CPR returns; each row is fetched in full
// afterwards.
std::vector<SettlementPeriodPeriodKey> period_keys() {
    // The keys are copied out before any row is handled, because fetch_period fills the same CPR
    // buffer that this loop reads from.
    std::vector<SettlementPeriodPeriodKey> keys;
    while (CPR.next()) {
        keys.push_back({CPR.TIPO_NOM.str(), CPR.CLASE_NOM.str(), CPR.ANO.str(), CPR.MES.str(),
                        CPR.PERIODO.str()});
    }
    return keys;
}
bool fetch_period(const SettlementPeriodPeriodKey& k) {
    return fetch_period_row(k.TIPO_NOM, k.CLASE_NOM, k.ANO, k.MES, k.PERIODO);
}

// The novelty numbers a statement sent through NVN returns.
std::vector<std::int32_t> novelty_ids() {
    // Only the numbers are kept, since fetch_novelty clears and refills the NVN buffer that the
    // running statement also uses.
    std::vector<std::int32_t> ids;
    while (NVN.next()) ids.push_back(NVN.CNSNVN);
    return ids;
}
bool fetch_novelty(std::int32_t id) {
    NVN.clear();
    NVN.CNSNVN = id;
    return NVN.get(NVN.NVNLLAVE0);
}

// State of one search, built anew for each call. The steps depend on their order: LEER_PARAMETROS
// reads the switches, FECHAS turns them into D and BOUND, and the searches use both. Results go to
// GLO through SET_PERIOD. The EMP, LQE, NOM and TBC buffers are read as they stand at the call.
struct Periodos {
    rt::Date FECHA;
    // 0 traces nothing, any other value traces the main steps, and exactly 2 adds a line for each
    // row examined.
    std::uint8_t DEBUG = 0;
    // Chooses the rows: 0 open periods (blank state), 1 periods in state "1", 2 periods in any
    // state, 3 the search through the employee's novelties.
    std::uint8_t TIPO = 0;

    // Starts as FECHA, may move one day back in run(), and may then be replaced or shortened in
    // FECHAS, so it is final only after that step.
    rt::Date D;  // the reference date
    double FNVNFLIQ = 0;
    std::string P;  // the period-kind selector of the payroll
    std::string BUSPRDSIG, BUSPRIABI, TIPCLD, PRDCERRADOF;
    double MESBUSPRD = 0;
    long ANO_INI = 0, MES_INI = 0;
    // Six digits, such as "202511"; the fixed width is what lets the statements compare it as
    // text.
    std::string BOUND;  // year and month from which periods are read
    // Set by SET_PERIOD from whichever search found a row, special periods included, so it says
    // less than FOUND.
    bool MATCHED = false;
    std::string MATCH_KIND;  // the kind of the period found
    // True only when BUSC_PRD ended on a normal period. The follow-up searches do not update it,
    // and run() tests it before each of them.
    bool FOUND = false;
    long OTROS = 0;  // qualifying novelties of another period

    void trace(const std::string& line) const {
        if (DEBUG != 0) trace_line(line);
    }
    void detail(const std::string& line) const {
        if (DEBUG == 2) trace_line(line);
    }
    std::string kind_text() const { return rt::num_text(TIPO); }
    std::string current() const { return GLO.ANO + " " + GLO.MES + " " + GLO.PRD; }

    // ---- Settings ----------------------------------------------------------------------
    void LEER_PARAMETROS() {
        FNVNFLIQ = rt::to_number(LEERVSV("Vld:FnvnfLiq", 0,
                                         "Toma fecha del periodo de la fecha de liquidacion",
                                         "Numerica", "0"));
        // The setting's name carries the payroll type and class, so each payroll can have its own
        // selector; kind_condition treats the default "N" as normal periods only.
        P = LEERVSV("O_PrdAct" + rt::clip(GLO.TIPO_NOM.str()) + rt::clip(GLO.CLASE_NOM.str()), 0,
                    "Buscar periodos actual por nomina", "Alfanumerica", "N");
        auto var = [](const char* name) { return VARCPTGEN(TBC.CONCEPTO, "No", "No", name); };
        BUSPRDSIG = up_settlement_period(var("Ldf:BusPrdSig"));
        BUSPRIABI = up_settlement_period(var("Ldf:BusPriAbi"));
        TIPCLD = up_settlement_period(var("Ldf:TipCld"));
        PRDCERRADOF = up_settlement_period(var("Ldf:PrdCerradoF"));
        MESBUSPRD = rt::to_number(var("Ldf:MesBusPrd"));
        // The payroll's own calendar applies only when the concept variable is blank. FECHAS
        // depends on this value to decide whether a 31st becomes a 30th.
        if (TIPCLD.empty()) TIPCLD = up_settlement_period(NOM.CALENDARIO);
    }

    // The reference date and the month the search starts from.
    void FECHAS() {
        // A settlement date replaces D entirely, including the day that run() may have taken off.
        // Without one, the retirement date stays even when the setting is 1.
        if (FNVNFLIQ == 1 && LQE.F_LIQ) D = LQE.F_LIQ;
        // Commercial months have no 31st.
        if (TIPCLD == "C" && rt::day_of(D) > 30)
            D = rt::make_date(rt::month_of(D), 30, rt::year_of(D));

        // Read as year in positions 1 to 4 and month in 5 and 6. A part that is blank or zero is
        // taken from D instead, each on its own.
        const std::string acum = LQE.PER_PRO_ACUM.str();
        ANO_INI = static_cast<long>(rt::to_number(rt::sub(acum, 1, 4)));
        if (!(ANO_INI > 0)) ANO_INI = rt::year_of(D);
        MES_INI = static_cast<long>(rt::to_number(rt::sub(acum, 5, 2)));
        if (!(MES_INI > 0)) MES_INI = rt::month_of(D);
        // Values below 1, blank included, mean two months back; fractions are cut off, so 3.7
        // reaches back three.
        const long back = MESBUSPRD < 1 ? 2 : static_cast<long>(MESBUSPRD);
        MES_INI -= back;
        // Zero also belongs to the year before: February less two months gives 0, which must
        // become December and not month 0 of the same year.
        if (MES_INI <= 0) {
            // One year back at most: a longer reach starts at the beginning of that year.
            ANO_INI -= 1;
            // January 2026 less two months gives -1, so 12 - 1 = 11 and the search starts at
            // 202511. With 14 months back the value is -13, then 12 - 13 = -1, which the next line
            // raises to 0: the bound becomes 202500, ahead of every month of 2025.
            MES_INI = 12 - (-MES_INI);
            if (MES_INI < 0) MES_INI = 0;
        }
        BOUND = rt::format_number(static_cast<double>(ANO_INI), "@N04") +
                rt::format_number(static_cast<double>(MES_INI), "@N02");
    }

    // ---- Statements ----------------------------------------------------------------------
    std::string by_employee_payroll() const {
        // Returns only the key columns, and its text ends inside the WHERE clause, so the
        // conditions added to it must each begin with AND.
        return "SELECT CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO FROM CPR  WHERE "
               "CPR.TIPO_NOM = " +
               FNSQLFMT(EMP.TIPO_NOM) + " AND " + "CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM);
    }
    std::string state_condition() const {
        if (TIPO == 1) return " AND " + std::string("CPR.ESTADO = ") + FNSQLFMT("1");
        // No condition at all, so open and closed periods both qualify.
        if (TIPO == 2) return {};
        return " AND " + std::string("CPR.ESTADO = ") + FNSQLFMT(" ");
    }
    std::string from_bound() const {
        // GLO.DRIVERPEGAR stands between the year and month columns so that they are compared with
        // BOUND as one value. The ascending order matters to the callers: BUSC_PRD relies on it
        // for its first or last match, and BUSC_PRD_SIGUIENTE for the nearest later period.
        return " AND " + std::string(" CPR.ANO ") + rt::clip(GLO.DRIVERPEGAR.str()) +
               " CPR.MES >= " + FNSQLFMT(BOUND) + " " + " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    }
    static std::string normal_kind() {
        return " AND " + std::string("CPR.TIPOPERIODO = ") + FNSQLFMT(" ");
    }
    bool special_selector() const {
        const std::string p = up_settlement_period(P);
        return p == "V" || p == "F";
    }
    // Selector "V" or "F" asks for periods of kind "F", "T" for any kind, and anything else for
    // blank, normal ones. kind_matches repeats these cases on the fetched row, so a change here
    // has to be made there too.
    std::string kind_condition() const {
        if (special_selector()) return " AND " + std::string("CPR.TIPOPERIODO = ") + FNSQLFMT("F");
        if (up_settlement_period(P) == "T") return {};
        return normal_kind();
    }
    // The kind of the fetched row, tested again as the statement did.
    bool kind_matches() const {
        if (special_selector()) return up_settlement_period(CPR.TIPOPERIODO) == "F";
        if (up_settlement_period(P) == "T") return true;
        return CPR.TIPOPERIODO.blank();
    }
    // Both ends count: a period from the 1st to the 15th holds the 15th, and the 16th falls in the
    // next.
    bool holds_date() const { return CPR.F_INI <= D && D <= CPR.F_FIN; }

    // The period in the CPR buffer becomes the current one.
    void SET_PERIOD() {
        GLO.ANO = CPR.ANO.clip();
        GLO.MES = CPR.MES.clip();
        GLO.PRD = CPR.PERIODO.clip();
        GLO.F_INICIAL = CPR.F_INI;
        GLO.F_FINAL = CPR.F_FIN;
        GLO.F_CIERRE = CPR.F_CIERRE_DATE;
        GLO.MES_CONTABLE = CPR.MES_CONTABLE.str();
        // The payroll type and class are filled only when blank, so values already in GLO survive,
        // unlike the year, month, period and dates, which each match overwrites.
        if (GLO.TIPO_NOM.blank()) GLO.TIPO_NOM = EMP.TIPO_NOM.str();
        if (GLO.CLASE_NOM.blank()) GLO.CLASE_NOM = EMP.CLASE_NOM.str();
        MATCHED = true;
        // Empty for a normal period; BUSC_PRD uses it to tell a normal match from a special one.
        MATCH_KIND = up_settlement_period(CPR.TIPOPERIODO);
    }
    std::string match_line(const char* what) const {
        return std::string(what) + current() + " " + EMP.TIPO_NOM.clip() + " " +
               EMP.CLASE_NOM.clip() + " Fecha de Retiro " + trace_date(D) + " ESTADO " +
               CPR.ESTADO.clip() + " In:tipo " + kind_text() + " CPR:TIPOPERIODO " +
               CPR.TIPOPERIODO.clip();
    }

    // ---- The period search -----------------------------------------------------------------
    void BUSC_PRD() {
        const std::string statement =
            by_employee_payroll() + state_condition() + kind_condition() + from_bound();
        trace(" FILTRADO CPR " + statement);
        if (!CPR.send_sql(statement)) {
            write_stop(rt::error_text() + " " + rt::driver_message() + " " + rt::clip(statement));
            return;
        }
        // With this switch the date plays no part: the first row with a blank state is taken, even
        // if D lies outside it.
        const bool first_open = BUSPRIABI == "S";
        for (const SettlementPeriodPeriodKey& k : period_keys()) {
            if (!fetch_period(k)) continue;
            if (!kind_matches()) continue;
            detail(" --Ldf:BusPriAbi " + BUSPRIABI + " " + CPR.ANO.clip() + " " + CPR.MES.clip() +
                   " " + CPR.PERIODO.clip() + " ESTADO " + CPR.ESTADO.clip() + " FchRet$ " +
                   trace_date(D) + " cpr:f_ini " + trace_date(CPR.F_INI) + " cpr:f_fin " +
                   trace_date(CPR.F_FIN));
            const bool match = first_open ? CPR.ESTADO.blank() : holds_date();
            if (!match) continue;
            // Every later match overwrites this one, unless the first one is wanted.
            SET_PERIOD();
            detail(match_line(" ENCONTRO PERIODOS ! Ano Mes Periodo  "));
            // Kind 2 and the first-open switch stop at the earliest match. Otherwise the loop runs
            // on, so when two periods hold the date the later one in period order remains.
            if (TIPO == 2 || first_open) break;
        }
        trace(" Ano Mes Periodo  " + current() + " CPR:TIPOPERIODO " + MATCH_KIND);
        // A special period found is no answer: the follow-up searches may find a normal one.
        FOUND = MATCHED && (MATCH_KIND.empty() || MATCH_KIND == "N");
        trace(" Ldf:BusPrdSig " + BUSPRDSIG + " SIGUE# " + rt::num_text(FOUND ? 1 : 0));
    }

    // The first normal period after the one found (after none: the first of the range).
    void BUSC_PRD_SIGUIENTE() {
        // The kind is always normal here, whatever the payroll's selector says, while the state
        // condition still follows TIPO.
        const std::string statement =
            by_employee_payroll() + state_condition() + normal_kind() + from_bound();
        trace(" FILTRADO CPR PERIODO SIGUIENTE  " + statement);
        if (!CPR.send_sql(statement)) {
            short_stop();
            return;
        }
        // When BUSC_PRD matched nothing the GLO fields are blank and this is "0000000000", so the
        // first row of the range passes. When it matched a special period, the search goes on from
        // that one.
        const std::string after = period_order(GLO.ANO, GLO.MES, GLO.PRD);
        for (const SettlementPeriodPeriodKey& k : period_keys()) {
            if (!fetch_period(k)) continue;
            if (period_order(CPR.ANO, CPR.MES, CPR.PERIODO) <= after) continue;
            SET_PERIOD();
            detail(" Ano Mes Periodo  " + current() + " Nomina " + GLO.TIPO_NOM + " " +
                   GLO.CLASE_NOM + " O_PERIODOS ");
            return;
        }
    }

    // The first closed normal period holding the date.
    void BUSC_PRD_CERRADO() {
        // The state is fixed to "1" regardless of TIPO, so a call for open periods can still end
        // on a closed one through this search.
        const std::string statement = by_employee_payroll() + " AND " +
                                      std::string("CPR.ESTADO = ") + FNSQLFMT("1") + normal_kind() +
                                      from_bound();
        trace(" FILTRADO CPR Busc_PrdCerradoF  " + statement);
        if (!CPR.send_sql(statement)) {
            short_stop();
            return;
        }
        for (const SettlementPeriodPeriodKey& k : period_keys()) {
            if (!fetch_period(k)) continue;
            if (!holds_date()) continue;
            SET_PERIOD();
            detail(match_line(" ENCONTRO PERIODOS CERRADOS ! Ano Mes Periodo  "));
            return;
        }
    }

    // ---- The novelty search ----------------------------------------------------------------
    std::string novelty_statement() const {
        return "SELECT NVN.CNSNVN FROM NVN  WHERE NVN.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM) +
               " AND " + "NVN.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) + " AND " +
               "NVN.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO);
    }
    bool novelty_holds_date() const { return NVN.F_NOVEDAD <= D && D <= NVN.F_P_LIQ; }

    void BUSC_PRD_DEFINITIVA() {
        // Unlike the CPR statements this one has no ORDER BY, so when several novelties qualify,
        // the first the database returns decides the period.
        const std::string statement = novelty_statement() + " AND " + " NVN.ANO " +
                                      rt::clip(GLO.DRIVERPEGAR.str()) +
                                      " NVN.MES >= " + FNSQLFMT(BOUND);
        trace(" PERIODOS DE DEFINTIVAS Busc_Prd_defintiva filtro   " + statement);
        if (!NVN.send_sql(statement)) {
            short_stop();
            return;
        }
        for (std::int32_t id : novelty_ids()) {
            if (!fetch_novelty(id)) continue;
            detail(" vALIDE FECHAS PERIODOS DE DEFINTIVAS Fecha de Retiro " + trace_date(D) +
                   " NVN:f_NOVEDAD " + trace_date(NVN.F_NOVEDAD) + " NVN:F_P_LIQ " +
                   trace_date(NVN.F_P_LIQ) + " CONCEPTO " + NVN.CONCEPTO.clip() + " HORAS " +
                   rt::num_text(NVN.HORAS) + " VALOR " + rt::num_text(NVN.VALOR) + " NOMINA " +
                   NVN.TIPO_NOM.clip() + " " + NVN.CLASE_NOM.clip() + " PERIODO " + NVN.ANO.clip() +
                   " " + NVN.MES.clip() + " " + NVN.PERIODO.clip());
            if (!novelty_holds_date()) continue;
            detail(" ANTES DE VALIDE ESTADO PERIODOS DE DEFINTIVAS NOMINA " + NVN.TIPO_NOM.clip() +
                   " " + NVN.CLASE_NOM.clip());
            // The novelty only points to a period; its CPR row is needed to test the state and to
            // supply the dates that SET_PERIOD copies. A novelty whose period has no row is passed
            // over.
            if (!fetch_period({NVN.TIPO_NOM.str(), NVN.CLASE_NOM.str(), NVN.ANO.str(),
                               NVN.MES.str(), NVN.PERIODO.str()})) {
                continue;
            }
            trace(" CPR:ESTADO " + CPR.ESTADO.clip());
            // Only a period still open can take the settlement; a closed one sends the loop on to
            // the next novelty.
            if (!CPR.ESTADO.blank()) continue;
            SET_PERIOD();
            detail(match_line(" ENCONTRO PERIODOS DE DEFINTIVAS ! Ano Mes Periodo  "));
            break;
        }
        // Without a chosen period there is nothing to compare with, so OTROS stays 0 and run()
        // leaves the GLO period blank.
        if (!MATCHED) return;

        // Novelties of the date in other periods than the one chosen: the settlement then
        // takes its accumulation period.
        const std::string all = novelty_statement();
        trace(" 2-. PERIODOS DE DEFINTIVAS Busc_Prd_defintiva filtro   " + all);
        if (!NVN.send_sql(all)) {
            short_stop();
            return;
        }
        // Taken after SET_PERIOD, from the GLO fields. If 2026 03 01 was chosen, a novelty of 2026
        // 02 02 that also holds the date raises OTROS to 1.
        const std::string chosen = GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip();
        for (std::int32_t id : novelty_ids()) {
            // This pass has neither the lower bound nor the test for an open period, so older
            // novelties and those of closed periods count as well.
            if (!fetch_novelty(id) || !novelty_holds_date()) continue;
            if (NVN.ANO.clip() + NVN.MES.clip() + NVN.PERIODO.clip() != chosen) ++OTROS;
        }
    }

    // ---- The call --------------------------------------------------------------------------
    void run() {
        {
            // The inner block ends the table openings before the last part of the call, which
            // needs only values already in GLO, LQE, EMP and this object.
            rt::OpenedHere cpr(CPR);
            rt::OpenedHere vld(VLD);
            rt::OpenedHere nvn(NVN, TIPO == 3);
            // Must come before the test of F_RET_INCL below, which reads the VLD buffer this call
            // fills.
            if (!load_settlement_settings()) short_stop();
            D = FECHA;
            // With "S" the search uses the day before the date passed in: the 16th becomes the
            // 15th, which can fall in the previous period.
            if (up_settlement_period(VLD.F_RET_INCL) == "S") D = FECHA - 1;
            LEER_PARAMETROS();
            FECHAS();
            trace(" ");
            trace(" --Inicio O_periodos In:tipo " + kind_text() + " VldFnvnfLiq " +
                  rt::num_text(FNVNFLIQ) + " Lqe:F_liq " + trace_date(LQE.F_LIQ) + " FchRet$ " +
                  trace_date(D) + " Ldf:TipCld " + TIPCLD + " In:tipo " + kind_text() + "O_PrdAct" +
                  GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() + " " + P + " NOM:CALENDARIO " +
                  NOM.CALENDARIO.clip());
            trace(" LOC:ANO " + rt::num_text(ANO_INI) + " LOC:MES " + rt::num_text(MES_INI) +
                  " LQE:PER_PRO_ACUM " + LQE.PER_PRO_ACUM.clip() + " Ldf:MesBusPrd " +
                  rt::num_text(MESBUSPRD));

            // Cleared so that blanks after the searches mean nothing was found; BUSC_PRD_SIGUIENTE
            // and the closing trace both rely on that. The payroll type and class are left alone.
            GLO.ANO = "";
            GLO.MES = "";
            GLO.PRD = "";
            if (TIPO == 3) {
                BUSC_PRD_DEFINITIVA();
            } else {
                BUSC_PRD();
                // Both follow-ups run when both switches are "S" and FOUND is false. The
                // closed-period search comes last, so its match replaces the one from the
                // next-period search; if neither finds a row, a special period from BUSC_PRD
                // stays.
                if (BUSPRDSIG == "S" && !FOUND) BUSC_PRD_SIGUIENTE();
                if (PRDCERRADOF == "S" && !FOUND) BUSC_PRD_CERRADO();
            }
        }
        // Novelties in several periods make the choice ambiguous, so the accumulation period wins:
        // "20260302" gives year 2026, month 03, period 02. Only these three fields change; the
        // dates copied by SET_PERIOD stay as they were.
        if (OTROS > 0) {
            const std::string acum = LQE.PER_PRO_ACUM.str();
            GLO.ANO = rt::sub(acum, 1, 4);
            GLO.MES = rt::sub(acum, 5, 2);
            GLO.PRD = rt::sub(acum, 7, 2);
        }
        // The result in GLO is complete here; everything below only traces it.
        if (DEBUG == 0) return;
        const std::string payroll = " In:tipo " + kind_text() + " Emp:tipo_nom " +
                                    EMP.TIPO_NOM.clip() + " Emp:Clase_nom " + EMP.CLASE_NOM.clip();
        if (OTROS > 0) {
            trace_line("ATENCION ! Ano Mes Periodo  " + current() + " PARA para Fecha de Retiro " +
                       trace_date(D) +
                       " O_PERIODOS , ASUMIO PERIODO DE ACUMULACION POR EXISTIR VARIOS " +
                       LQE.PER_PRO_ACUM.clip() + payroll);
        } else if (!GLO.ANO.blank() || !GLO.MES.blank() || !GLO.PRD.blank()) {
            trace_line(" Ano Mes Periodo  ENCONTRADO " + current() + " Nomina " + GLO.TIPO_NOM +
                       " " + GLO.CLASE_NOM + " O_PERIODOS " + payroll);
        } else {
            trace_line("ATENCION ! Ano Mes Periodo  " + current() +
                       " No encontrado para Fecha de Retiro " + trace_date(D) + " O_PERIODOS " +
                       payroll);
        }
        trace_line(" fIN o_RERIODOS");
        trace_line(" ");
    }
};

}  // namespace

// Returns nothing: the period found is left in GLO, and a blank year, month and period tell the
// caller that none was found.
void O_PERIODOS(rt::Date date, std::uint8_t debug, std::uint8_t kind) {
    Periodos p;
    p.FECHA = date;
    p.DEBUG = debug;
    // Kinds above 3 are treated as 0, the search among open periods.
    p.TIPO = kind <= 3 ? kind : 0;
    p.run();
}
