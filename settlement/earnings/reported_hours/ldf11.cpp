// A concept paid from what was reported for the last period: the concept's hand-entered
// line, or the employee's novelties of a grouping, their hours without a value valued at an
// hourly rate the settings choose (the settlement's average, a grouping's earnings, the pay
// plan, a fixed value, a worker variable) times a factor, a labour's rate for a novelty of a
// labour, then a cap or a minimum in minimum wages. Three processes pay instead the pending
// salary at the pay plan's daily salary, a share of a minimum value per day or a worker
// variable per hour settled; three modes record a line per hand-entered line or per novelty,
// or the absence hours of chosen day types.
#include <cstdint>
#include <string>
#include <vector>

#include "common/absences.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/currency.h"
#include "common/generic.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/salary/quotient.h"
#include "common/variables.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/nvn.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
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

std::string num_ldf11(double v) {
    return rt::num_text(v);
}
rt::Date first_of_month_ldf11(rt::Date d) {
    return rt::make_date(rt::month_of(d), 1, rt::year_of(d));
}
rt::Date last_of_month(rt::Date d) {
    return rt::make_date(rt::month_of(d), O_LASTDAY(d), rt::year_of(d));
}

// A member of a grouping: its concept, sign and percentage.
struct Member {
    // A sign of "+" adds the member's share and whatever else it holds, blank included, subtracts
    // it. See signed_share, which also reads percent as whole points: 50 means half.
    std::string concept_code, sign;
    double percent = 0;
};

// One object lives for one call. run reads the settings, LIQUIDAR picks the road that fills
// W_VALOR and W_HORAS, CONTROLA_HORAS_VALOR decides whether they make a line and GRABARLQD_
// records it. LDV and TBN are references to shared data, so what is written through them outlives
// the call, unlike the other fields.
struct Ldf11 {
    LdvGroup& LDV = ZELOT::MOD.LDV;
    TabNEntry& TBN = GLO.TAB_N.buffer;
    bool DEBUG = false;
    std::uint8_t TBD_DEBUG = 0;

    // The settings group, read as each routine needs it.
    std::string NPAG, ANO, MES, PRD, AGRUPAVALOR, CALCULABOR, LABORTGE, SOLOHRS, SALARIOSTOPE,
        TPVLRTOPE, CPTTOPE, TIPCLD, TPPROCESO, RESTADIAINC, NOPAGHRS, PROMEDIO, MESCAL,
        AGRUP_CPT_BA, RELIQUIDA, AGRUP_CPT_RE, SINPROMEDIO, MNJVLRFIJO, HRSENVLR, SUMPROM,
        AGRUPPAGA, BUSPRDEF, LIQINDIV, AGRUPFLEX, TIPSALFLEX, AGRUP_CPT_BH, DIASLAB, RESPETAVLR,
        TIPOSDEDIAS, RESTNOV, TIPPROM, REVJORN, TPBASE, APLICAFACT, AGRUPASALARIO, RESPETAVALOR,
        SUERTE;
    double FACTOR = 0, VALORTGE = 0, NSALTOPE = 0, DIAS_SAL_PRO = 0, PORCMIN = 0, MINIMOLEGAL = 0,
           VLRFIJO = 0, BASE = 0;
    std::uint8_t N_VAR_TRAB = 0;
    std::int32_t FINIACU = 0, FFINACU = 0, DIASACU = 0;

    // The call's work state.
    double W_VALOR = 0, W_HORAS = 0, SLRPROM = 0;
    // GRABAR is 1 when the work values deserve a line. CONTROLA_HORAS_VALOR works it out afresh
    // each time, so it must run again for each novelty or line. TIPOPERIODO is the kind of period
    // BUSCAR_PRD asks for: 3 under "Ldf:BusPrDef", otherwise 0.
    std::uint8_t GRABAR = 0, TIPOPERIODO = 0;
    std::string N_PRESTAMO;
    double VALORLAB = 0;
    rt::Date F_INI, F_FIN, F_FINPAGO;
    double DIASLAB_ = 0;
    double LDVFCTJOR = 1;
    // Shared working values: the sums of the novelties, the accumulation range, the hourly
    // rate, whether the line valued is not a hand-entered one, the cap and control values.
    double SUM_VALOR = 0, SUM_HORAS = 0, TARIFA = 0, TOPE = 0, CONTROL = 0;
    rt::Date FINI_ACU, FFIN_ACU;
    // Steers the default branch of CALCULA_PROMEDIO. VALORICE sets it from the settlement line and
    // VERNOVEDADES puts it back to 0. The mode that records per novelty leaves it at its starting
    // 0.
    std::uint8_t DESDE_LQD = 0;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }
    double divide(double n, double d, std::string_view what) const {
        return salary::guarded_quotient(n, d, "LDF11", EMP.EMPLEADO.str(), what);
    }
    bool ret_incl() const { return rt::clip(VLD.F_RET_INCL.str()) == "S"; }
    std::string concept_code() const { return TBC.CONCEPTO.str(); }
    // The kind picks what is summed: RELIQUIDA_ takes 0 as the value paid and 1 as the hours paid.
    double salpro(const std::string& grouping, rt::Date from, rt::Date to, std::uint8_t kind) {
        return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from,
                        to, kind);
    }
    // The basic hourly salary: the concept's average over the month's hours.
    double basic_hourly() const {
        return divide(LDV.SAL_PRO_CPT, TNM.HORS_POR_MES * LDV.FCTJOR,
                      "TNM:HORS_POR_MES x LDV:FCTJOR");
    }
    // The novelty-queue buffer's percentage from the concept's factor, when it has none.
    void percentage_from_factor() {
        if (TBN.PORCENTAJE <= 0 && TBC.FACTOR > 0) TBN.PORCENTAJE = (TBC.FACTOR - 1) * 100;
    }

    void run() {
        W_VALOR = W_HORAS = 0;
        TBD_DEBUG = static_cast<std::uint8_t>(settlement::to_long(variable_number("Ldf:Debug")));
        DEBUG = TBD_DEBUG != 0;
        SOLOHRS = variable_upper("Ldf:SoloHrs", 1);
        NOPAGHRS = variable_upper("Ldf:NoPagHrs", 4);
        SINPROMEDIO = variable_upper("Ldf:SinPromedio", 4);
        HRSENVLR = variable_upper("Ldf:HrsenVlr", 1);
        LIQINDIV = variable_clipped("Ldf:LiqIndiv", 4);
        REVJORN = variable_clipped("RevJorn", 4);
        SUERTE = variable_clipped("LIQ:SUERTE", 5);
        // The date indicator turns on the individual mode when the setting is empty. An explicit
        // value wins: with "N" the concept keeps to the grouped road.
        if (rt::to_number(TBC.IND_FECHA.str()) == 1 && LIQINDIV.empty()) LIQINDIV = "S";
        // The payroll type and class must be in GLO before any novelty is looked for, because
        // UPDATENVN and novelties_of filter on them there and not on the employee's record.
        GLO.TIPO_NOM = EMP.TIPO_NOM.str();
        GLO.CLASE_NOM = EMP.CLASE_NOM.str();
        // Both averages restart from the monthly basic salary. PROMEDIO_NORMAL adds to
        // SAL_PRO_CPT, so without this reset the sums left there by an earlier calculation would
        // be counted again.
        LDV.SAL_PRO_LIQ = LQE.SAL_BAS_MES;
        LDV.SAL_PRO_CPT = LQE.SAL_BAS_MES;
        N_PRESTAMO.clear();
        SLRPROM = LDV.SAL_PRO_CPT;
        AGRUPAVALOR = variable_clipped("Ldf:AgrupaValor", 4);
        RESPETAVALOR = variable_clipped("Ldf:RespetaValor", 5);
        // The working-time factor is 1 for the call under "RevJorn" and put back on every
        // way out.
        LDVFCTJOR = LDV.FCTJOR;
        if (REVJORN == "S") LDV.FCTJOR = 1.0;
        struct Restore {
            LdvGroup& ldv;
            double factor;
            // The destructor runs when run ends, after the final GRABARLQD_, so the valuing and
            // the recording both see the same factor. Putting it back by hand before the recording
            // would change that.
            ~Restore() { ldv.FCTJOR = factor; }
        } restore{LDV, LDVFCTJOR};
        if (debugging())
            debug(" LDF11 Concepto " + concept_code() + " Ldf:SoloHrs " + SOLOHRS +
                  " Ldf:NoPagHrs " + NOPAGHRS + " Ldf:SinPromedio " + SINPROMEDIO +
                  " Ldf:HrsenVlr " + HRSENVLR + " Ldf:LiqIndiv " + LIQINDIV + " RevJorn " +
                  REVJORN + " LDV:FCTJOR " + num_ldf11(LDV.FCTJOR));
        if (!LIQUIDAR()) return;
        CONTROLA_HORAS_VALOR();
        // The mode is read again here because LIQUIDAR may have turned "S" into "L". Under both,
        // the lines were recorded one by one inside the loops, and a further one here would add a
        // total on top of them.
        const std::string mode = rt::upper(LIQINDIV);
        if (mode != "S" && mode != "L" && GRABAR == 1) {
            percentage_from_factor();
            GRABARLQD_();
        }
    }

    // ---- The road ----------------------------------------------------------------------

    // False when the concept is not settled at all.
    bool LIQUIDAR() {
        NPAG = variable_clipped("Ldf:Npag", 4);
        if (NPAG == "S") {
            if (debugging()) debug(" LDF11 Ldf:Npag S: no se liquida " + concept_code());
            return false;
        }
        percentage_from_factor();
        // The calendar type comes from the setting, else from the first letter of the payroll's
        // calendar, else it is "C", the commercial calendar of 30-day months. PROMEDIOPR,
        // VER_AUSENCIA and TOPEPROMEDIO depend on it.
        TIPCLD = variable_upper("Ldf:TipCld", 1);
        if (TIPCLD.empty()) TIPCLD = rt::upper(rt::clip(rt::sub(NOM.CALENDARIO.str(), 1, 1)));
        if (TIPCLD.empty()) TIPCLD = "C";
        PROMEDIO = variable_upper("Ldf:Promedio", 4);
        FACTOR = variable_number("Ldf:Factor", 100);
        // The concept's own factor stands in when the setting gives none. If that is zero too,
        // value_at_rate gives zero whatever the rate.
        if (FACTOR <= 0) FACTOR = TBC.FACTOR;
        MESCAL = variable_upper("Ldf:MesCal", 4);
        SUMPROM = variable_upper("Ldf:SumProm", 4);
        TIPOPERIODO = 0;
        BUSPRDEF = variable_upper("Ldf:BusPrDef", 4);
        if (BUSPRDEF == "S") TIPOPERIODO = 3;
        if (debugging())
            debug(" LIQUIDAR Ldf:TipCld " + TIPCLD + " Ldf:Promedio " + PROMEDIO + " Ldf:Factor " +
                  num_ldf11(FACTOR) + " Ldf:MesCal " + MESCAL + " Ldf:SumProm " + SUMPROM);
        const std::string mode = rt::upper(LIQINDIV);
        if (mode == "S") {
            // A settlement line marked in MANUAL_ takes precedence over the novelties: the
            // concept's lines are gone through instead of the grouping's novelties.
            if (!LQD.MANUAL_.blank()) {
                LIQINDIV = "L";
                INDIVIDUAL_LQD();
            } else {
                INDIVIDUAL_NVN();
            }
        } else if (mode == "AUSE") {
            // This road fills the hours and leaves W_VALOR at the zero set by run. Hours alone
            // make a line under "Ldf:SoloHrs" S, so the setting goes together with this mode.
            VER_AUSENCIA();
        } else {
            CONTINUA_LIQ();
        }
        return true;
    }

    // Starts from the settlement line in the LQD buffer. VALORICE gets the first chance to value
    // it, and the process named by "Ldf:TpProceso" is tried only when that gives no value and the
    // line is not hand-entered. INDIVIDUAL_LQD calls this once per line.
    void CONTINUA_LIQ() {
        W_VALOR = LQD.VALOR;
        W_HORAS = LQD.HORAS;
        TBN.FECHA_INICIO_DATE = LQD.FECHA_INICIO.date;
        TBN.FECHA_INICIO_TIME = LQD.FECHA_INICIO.time;
        TBN.FECHA_FINAL_DATE = LQD.FECHA_FINAL.date;
        TBN.FECHA_FINAL_TIME = LQD.FECHA_FINAL.time;
        VALORICE();
        // A hand-entered line stops here even when it came out at zero, so the novelties do not
        // replace what was typed.
        if (W_VALOR > 0 || !LQD.MANUAL_.blank()) return;
        AGRUPAVALOR = variable_clipped("Ldf:AgrupaValor", 4);
        TPPROCESO = variable_upper("Ldf:TpProceso", 4);
        if (debugging())
            debug(" CONTINUA_LIQ Ldf:AgrupaValor " + AGRUPAVALOR + " Ldf:TpProceso " + TPPROCESO);
        if (TPPROCESO == "H") {
            PENDING_SALARY();
        } else if (TPPROCESO == "M") {
            PORCENT_MINIMO();
        } else if (TPPROCESO == "VT") {
            VARIABLE_TRA();
        } else {
            VERNOVEDADES();
        }
    }

    // Values the hours of the line in the buffer. A line that already has a value is left as it is
    // unless "Ldf:RespetaVlr" is N. Then a line of 50,000 with 8 hours loses the 50,000 and is
    // paid as 8 hours at the rate.
    void VALORICE() {
        percentage_from_factor();
        if (W_VALOR > 0) {
            RESPETAVLR = variable_upper("Ldf:RespetaVlr", 5);
            if (RESPETAVLR != "N") return;
            W_VALOR = 0;
        }
        if (W_HORAS <= 0) return;
        // Must come before CALCULA_PROMEDIO: it can raise the average the rate is taken from, and
        // it sets the date range that RELIQUIDA_ requires.
        BUSCAPROMEDIO();
        DESDE_LQD = LQD.MANUAL_.blank() ? 1 : 0;
        CALCULA_PROMEDIO();
        CONTROLESALMINIMOS();
        if (debugging())
            debug(" VALORICE W_HORAS " + num_ldf11(W_HORAS) + " W_VALOR " + num_ldf11(W_VALOR) +
                  " LOC:SLRPROM " + num_ldf11(SLRPROM) + " LQD:MANUAL_ " + LQD.MANUAL_.str());
    }

    // The settings blank the work values first and GRABAR is judged on what is left. With
    // "Ldf:SoloHrs" S, 8 hours worth 80,000 become a line of 8 hours and no value. With
    // "Ldf:NoPagHrs" S as well, nothing is left to record.
    void CONTROLA_HORAS_VALOR() {
        GRABAR = 0;
        if (NOPAGHRS == "S") W_HORAS = 0;
        if (SOLOHRS == "S") W_VALOR = 0;
        if (SINPROMEDIO == "S") SLRPROM = 0;
        if (W_VALOR > 0) GRABAR = 1;
        if (SOLOHRS == "S" && W_HORAS > 0) GRABAR = 1;
        // Lets a novelty with hours and no value through at zero when the setting asks to respect
        // it. The test looks at the NVN buffer, which SUMARNVNLAB has just filled with the novelty
        // at hand.
        if (NVN.VALOR == 0 && NVN.HORAS > 0 && RESPETAVALOR == "S") GRABAR = 1;
    }

    void GRABARLQD_() {
        if (debugging())
            debug(" GRABARLQD_ " + concept_code() + " W_VALOR " + num_ldf11(W_VALOR) + " W_HORAS " +
                  num_ldf11(W_HORAS) + " LOC:SLRPROM " + num_ldf11(SLRPROM) + " LOC:N_PRESTAMO " +
                  N_PRESTAMO);
        // N_PRESTAMO is blank here except in the mode that records per novelty, since run clears
        // it and SUMARNVNLAB is the one place that fills it.
        GRABARLQD(concept_code(), 0, W_HORAS, W_VALOR, SLRPROM, N_PRESTAMO);
    }

    // ---- Process "H": the pending salary at the pay plan's daily salary ---------------

    // The number of the header's last line, to tell whether a policy recorded one.
    std::int32_t last_line() const {
        rt::OpenedHere wdum(WDUM);
        const std::string sql = "SELECT MAX(LQD.CNS) FROM LQD WHERE LQD.CNS_LQE = " +
                                FNSQLFMT(static_cast<long long>(LQE.CNS));
        if (!WDUM.send_sql(sql) || !WDUM.next()) return 0;
        return static_cast<std::int32_t>(rt::to_number(WDUM.C1));
    }

    // LDF06 does the paying here. This routine lends it a daily salary in place of the three
    // salary figures and puts them back afterwards. At 10,000 an hour and 8 hours a day, all three
    // hold 80,000 during the call.
    void PENDING_SALARY() {
        const double sal_pro_cpt = LDV.SAL_PRO_CPT, sal_pro_liq = LDV.SAL_PRO_LIQ,
                     sal_bas_mes = LQE.SAL_BAS_MES;
        const std::string type = rt::upper(rt::clip(GLO.HSLTPSALARIO.str()));
        // The salary type chooses where the grouping is read. "M" takes the concept's own setting,
        // "D" takes "Ldf:AgrupaValorEMD" from the basic salary concept, and other types keep the
        // grouping that CONTINUA_LIQ read.
        if (type == "M") {
            AGRUPAVALOR = variable_clipped("Ldf:AgrupaValor", 4);
        } else if (type == "D") {
            AGRUPAVALOR = rt::clip(rt::fit_at_most(
                VARCPTGEN(VSY.CPTO_BAS.str(), "No", "No", "Ldf:AgrupaValorEMD"), 4));
        }
        if (AGRUPAVALOR.empty()) return;
        const std::string emd = AGRUPAVALOR;
        // The novelties are consumed first, so that the pending salary pays the days and not
        // them; when it records no line they are given back to the payroll.
        std::vector<std::pair<std::int32_t, std::string>> marked;
        if (!UPDATENVN(marked)) return;
        const double hourly =
            O_SALEMPM(EMP.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str(), AGRUPAVALOR);
        LDV.SAL_PRO_CPT = hourly * TNM.HRS_DIA;
        LDV.SAL_PRO_LIQ = hourly * TNM.HRS_DIA;
        LQE.SAL_BAS_MES = hourly * TNM.HRS_DIA;
        // A copy by value, put back after LDF06, so that the rest of this call still works on the
        // concept it began with. concept_code reads TBC each time and would follow any change.
        const TabCEntry settled = TBC;
        // Has to be taken before LDF06, or a line it adds would already be counted and the
        // novelties would be given back although they were paid.
        const std::int32_t before = last_line();
        LDF06();
        const bool recorded = last_line() > before;
        TBC = settled;
        if (!recorded) UNMARK(marked);
        if (debugging())
            debug(" LDF11 proceso H Agrupacion " + emd + " salario hora " + num_ldf11(hourly) +
                  " lineas " + num_ldf11(recorded ? 1 : 0) + " novedades " +
                  num_ldf11(static_cast<double>(marked.size())));
        LDV.SAL_PRO_CPT = sal_pro_cpt;
        LDV.SAL_PRO_LIQ = sal_pro_liq;
        LQE.SAL_BAS_MES = sal_bas_mes;
        // The line, if any, was recorded inside LDF06. Leaving the line's hours here could make
        // run record a second one under "Ldf:SoloHrs".
        W_VALOR = W_HORAS = 0;
    }

    // Marks the grouping's unprocessed novelties of the retirement period as consumed (the
    // first character of their concept an "X"), keeping each one's concept; false when they
    // could not all be marked.
    bool UPDATENVN(std::vector<std::pair<std::int32_t, std::string>>& marked) {
        // Sets the year, month and period in GLO that the statement below filters on, so it must
        // run before the text is built.
        O_PERIODOS(LQE.F_RETIRO, TBD_DEBUG);
        const std::string sql =
            " SELECT * FROM NVN  WHERE  NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
            " AND NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) +
            " AND NVN.ANO = " + FNSQLFMT(GLO.ANO) + " AND NVN.MES = " + FNSQLFMT(GLO.MES) +
            " AND NVN.PERIODO = " + FNSQLFMT(GLO.PRD) +
            " AND NVN.OPERACION = ' ' AND NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
            " AND NVN.CONCEPTO IN (SELECT CAD.CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " +
            FNSQLFMT(AGRUPAVALOR) + ")";
        if (debugging()) debug(" UPDATENVN " + sql);
        rt::OpenedHere nvn(NVN);
        if (!NVN.send_sql(sql)) {
            settlement::statement_failed(
                rt::num_text(rt::error_code()) + " - NVN - " + rt::driver_message() + " " + sql,
                sql);
            return false;
        }
        bool all = true;
        // The rows are read whole before the loop writes them back.
        while (NVN.next()) {
            // The old code is kept because marking loses its first character: "1234" and "2234"
            // both become "X234". Without it UNMARK could not tell which one to restore.
            const std::string old = NVN.CONCEPTO.str();
            NVN.CONCEPTO = "X" + rt::sub(old, 2, 3);
            if (!NVN.put()) {
                // One failed write does not end the loop. The remaining novelties are still
                // marked, and the result turns false.
                fail_write(old);
                all = false;
                continue;
            }
            // A novelty enters the list after its write succeeded, so UNMARK touches just the rows
            // that were changed.
            marked.emplace_back(NVN.CNSNVN, old);
            if (debugging())
                debug(" UPDATENVN Concepto " + old + " a " + NVN.CONCEPTO.str() + " Valor " +
                      num_ldf11(NVN.VALOR) + " Horas " + num_ldf11(NVN.HORAS) + " Periodo " +
                      NVN.ANO.str() + NVN.MES.str() + NVN.PERIODO.str());
        }
        // The reading loop ends in the same way after the last row and after a failure. The error
        // code tells the two apart, so that a half-read list is not taken for a complete one.
        if (rt::error_code() != rt::kNoRecordAvailable) {
            settlement::statement_failed(
                rt::num_text(rt::error_code()) + " - NVN - " + rt::driver_message() + " " + sql,
                sql);
            return false;
        }
        return all;
    }

    // Reports through settlement::trace whether or not debugging is on, and counts the failure. It
    // does not stop the settlement, so callers go on with the next novelty.
    void fail_write(const std::string& concept_was) {
        settlement::trace(" LDF11 Novedad " + num_ldf11(NVN.CNSNVN) + " Concepto " + concept_was +
                          " no actualizada: " + rt::driver_message());
        rt::count_failure();
    }

    // Gives the novelties their concepts back.
    void UNMARK(const std::vector<std::pair<std::int32_t, std::string>>& marked) {
        rt::OpenedHere nvn(NVN);
        for (const auto& [id, code] : marked) {
            // The buffer is emptied before the key is set, so nothing of the previous novelty
            // remains when the row is fetched by its number. A novelty that cannot be fetched is
            // reported and the others are still restored.
            NVN.clear();
            NVN.CNSNVN = id;
            if (!NVN.get(NVN.NVNLLAVE0)) {
                fail_write(code);
                continue;
            }
            NVN.CONCEPTO = code;
            if (!NVN.put()) fail_write(code);
        }
    }

    // ---- The novelties of the grouping -------------------------------------------------

    void VERNOVEDADES() {
        if (!BUSCAR_PRD()) return;
        BUSCANVN();
        // Under this setting the novelties carry hours in their value field. A summed value of 12
        // becomes 12 hours with no value, which sends it to CALCULA_PROMEDIO below.
        if (HRSENVLR == "S") {
            W_HORAS = W_VALOR;
            W_VALOR = 0;
        }
        DESDE_LQD = 0;
        // A summed value above zero is paid as it stands, and the hours that came with it go to
        // the line without being valued at the rate.
        if (W_VALOR <= 0) CALCULA_PROMEDIO();
        CONTROLESALMINIMOS();
        if (debugging())
            debug(" VERNOVEDADES W_VALOR " + num_ldf11(W_VALOR) + " W_HORAS " + num_ldf11(W_HORAS));
    }

    // The grouping and the period of the novelties; false without a grouping.
    bool BUSCAR_PRD() {
        AGRUPAVALOR = rt::clip(
            rt::fit_at_most(VARCPTGEN(concept_code(), "No", "No", "Ldf:AgrupaValor", 1), 4));
        CALCULABOR = variable_upper("Ldf:CalcuLabor", 1);
        if (AGRUPAVALOR.empty()) {
            if (debugging())
                debug(" Agrupacion para Buscar Novedades NO Indicada Ldf:AgrupaValor ");
            return false;
        }
        ANO = variable_clipped("Ldf:Ano", 4);
        MES = variable_clipped("Ldf:Mes", 2);
        PRD = variable_clipped("Ldf:Prd", 2);
        novelty_period(TIPOPERIODO);
        return true;
    }

    // An operation type of "A" takes the period from the settlement module and ignores the
    // settings. Otherwise the settings count only when year, month and period are all given: a
    // year and a month without a period fall back to the one derived from the retirement date.
    void novelty_period(std::uint8_t kind) {
        if (rt::clip(ZELOT::MOD.TIPCPR.str()) == "A") {
            CARGA_CPR_ACUM();
        } else if (ANO.empty() || MES.empty() || PRD.empty()) {
            O_PERIODOS(LQE.F_RETIRO, TBD_DEBUG, kind);
        } else {
            GLO.ANO = ANO;
            GLO.MES = MES;
            GLO.PRD = PRD;
        }
    }

    void BUSCANVN() {
        // For this type the concept must be in the queue of novelties itself. If the queue is
        // empty or the concept is not in it, the work values stay as they were and no average is
        // built up.
        if (rt::clip(ZELOT::MOD.TIPCPR.str()) == "A") {
            if (GLO.N_NVN <= 0) return;
            bool found = false;
            for (const TabNEntry& e : GLO.TAB_N.entries()) {
                if (e.CONCEPTO.clip() == rt::clip(concept_code())) found = true;
            }
            if (!found) return;
        }
        if (CALCULABOR == "S") {
            BUSNVNLABOR();
            W_VALOR = SUM_VALOR;
            W_HORAS = SUM_HORAS;
            // A positive total by labour settles the matter. Otherwise both sums are replaced by
            // the plain totals of the grouping below, so nothing of the labour search is mixed in.
            if (W_VALOR > 0) return;
        }
        FINI_ACU = first_of_month_ldf11(GLO.F_INICIAL);
        FFIN_ACU = last_of_month(GLO.F_INICIAL);
        W_VALOR = O_BASENV(AGRUPAVALOR, EMP.EMPLEADO.str(), 0);
        W_HORAS = O_BASENV(AGRUPAVALOR, EMP.EMPLEADO.str(), 1);
        // "AC" raises the average with the month of the period and "AT" with the month before it.
        // Other values leave the average alone.
        if (MESCAL == "AC") {
            PROMEDIO_NORMAL();
        } else if (MESCAL == "AT") {
            previous_month();
            PROMEDIO_NORMAL();
        }
    }

    void previous_month() {
        // The end is derived from the start, so it must be moved first. From 1 March 2024 the
        // range becomes 1 to 29 February, and from 1 January it becomes December of the year
        // before.
        FFIN_ACU = FINI_ACU - 1;
        FINI_ACU = first_of_month_ldf11(FFIN_ACU);
    }

    // The grouping's members, from the cache when it is loaded; false when the grouping
    // table cannot be read.
    bool members(std::vector<Member>& out) {
        const std::string wanted = rt::upper(AGRUPAVALOR);
        // Once the cache holds any record it is the only source: a grouping absent from it gives
        // an empty list and true, and the table is not consulted. Both sources leave out members
        // with a blank concept.
        if (GLO.QCAD.records() > 0) {
            for (const QcadEntry& e : GLO.QCAD.entries()) {
                if (rt::upper(e.AGRUPACION.clip()) != wanted || e.CONCEPTO.clip().empty()) continue;
                out.push_back({e.CONCEPTO.str(), e.SIGNO.str(), e.PORCENT});
            }
            return true;
        }
        rt::OpenedHere cad(CAD);
        const std::string sql =
            " SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(AGRUPAVALOR) +
            " AND  CAD.CONCEPTO   > ' ' " + " ORDER BY CAD.CONCEPTO";
        if (!CAD.send_sql(sql)) {
            rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
            return false;
        }
        while (CAD.next()) out.push_back({CAD.CONCEPTO.str(), CAD.SIGNO.str(), CAD.PORCENT});
        if (rt::error_code() != rt::kNoRecordAvailable) {
            rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
            return false;
        }
        return true;
    }

    // The member's unprocessed novelties of the period, read whole; false when they cannot
    // be read.
    bool novelties_of(const Member& m, std::vector<rt::RecordSnapshot>& rows) {
        const std::string sql =
            " SELECT * FROM NVN  WHERE  NVN.ANO = " + FNSQLFMT(GLO.ANO) +
            " AND NVN.MES = " + FNSQLFMT(GLO.MES) + " AND NVN.PERIODO = " + FNSQLFMT(GLO.PRD) +
            " AND NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
            " AND NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) +
            " AND NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
            " AND NVN.CONCEPTO = " + FNSQLFMT(m.concept_code) +
            " AND NVN.OPERACION = ' ' ORDER BY NVN.CCOSTO, NVN.ENVIO, NVN.NUMERO";
        if (debugging()) debug(" FILTRADO NVN " + sql);
        if (!NVN.send_sql(sql)) {
            rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
            return false;
        }
        while (NVN.next()) rows.push_back(NVN.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) {
            rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
            return false;
        }
        return true;
    }

    // For a value of 200, a member at 50 percent gives 100 with sign "+" and -100 with any other
    // sign.
    static double signed_share(const Member& m, double v) {
        const double share = v * m.percent / 100;
        return rt::clip(m.sign) == "+" ? share : -share;
    }

    void BUSNVNLABOR() {
        // Cleared before the grouping is read, so a failure there leaves zeros and BUSCANVN goes
        // on to the plain totals.
        SUM_VALOR = SUM_HORAS = 0;
        std::vector<Member> all;
        if (!members(all)) return;
        rt::OpenedHere nvn(NVN);
        for (const Member& m : all) SUMARNVN(m);
    }

    void SUMARNVN(const Member& m) {
        std::vector<rt::RecordSnapshot> rows;
        if (!novelties_of(m, rows)) return;
        for (const rt::RecordSnapshot& r : rows) {
            NVN.restore(r);
            SUM_VALOR += signed_share(m, NVN.VALOR);
            SUM_HORAS += signed_share(m, NVN.HORAS);
            // Comes after the novelty's own value and hours are added. It adds the worth of the
            // hours for novelties without a value, so one that has a value is not counted twice.
            HORAS_(m);
        }
    }

    void HORAS_(const Member& m) {
        // LABOR goes first and adds its own amount when it can. What falls through is paid at the
        // basic rate: 10 hours with a factor of 1.25 at 10,000 give 125,000, before the member's
        // sign and percentage.
        if (LABOR(m) || NVN.VALOR > 0) return;
        const double value = basic_hourly() * (NVN.HORAS * FACTOR);
        SUM_VALOR += signed_share(m, value);
    }

    // The hours of a novelty of a labour at the labour's rate; true when so valued.
    bool LABOR(const Member& m) {
        if (NVN.HORAS <= 0 || NVN.VALOR > 0) return false;
        LABORTGE = rt::clip(LEERVSV("Tge:Labor"));
        VALORLAB = 0;
        if (LABORTGE.empty()) return false;
        VALORTGE = rt::to_number(VERTGE("Tge:Labor", NVN.LABOR.str(), "Tge:LabValor", 0, 0));
        if (VALORTGE <= 0) return false;
        VALORLAB = NVN.HORAS * VALORTGE;
        SUM_VALOR += signed_share(m, VALORLAB);
        // The line's average shows the labour's rate. With several novelties of different labours,
        // the last one valued is the one that remains.
        SLRPROM = VALORTGE;
        if (debugging())
            debug(" LABOR " + NVN.LABOR.str() + " Tge:LabValor " + num_ldf11(VALORTGE) + " valor " +
                  num_ldf11(VALORLAB));
        return true;
    }

    // ---- The special processes ---------------------------------------------------------

    rt::Date VERFECHAFIN() {
        RESTADIAINC = variable_upper("Ldf:RestaDiaInc", 4);
        if (RESTADIAINC == "S" && ret_incl()) return LQE.F_RETIRO - 1;
        return LQE.F_RETIRO;
    }

    void PORCENT_MINIMO() {
        PORCMIN = variable_number("Ldf:PorcMin", 100);
        if (PORCMIN <= 0) return;
        MINIMOLEGAL = variable_number("ldf:MinimoLegal", 100);
        if (MINIMOLEGAL <= 0) return;
        const rt::Date start = first_of_month_ldf11(LQE.F_RETIRO);
        const rt::Date end = VERFECHAFIN();
        // Both ends count, so retirement on the 15th gives 15 days. If VERFECHAFIN takes a day off
        // a retirement on the 1st, the end falls before the start and the result is 0 days.
        const double days = static_cast<double>(end - start) + 1;
        // The inner quotient is the days in the payroll's month. PORCMIN multiplies as it is read,
        // with no division by 100: a minimum of 1,200,000, a share of 0.1, 15 days and 240 / 8 =
        // 30 give 60,000.
        W_VALOR += divide(MINIMOLEGAL * PORCMIN * days,
                          divide(TNM.HORS_POR_MES, TNM.HRS_DIA, "TNM:HRS_DIA"),
                          "TNM:HORS_POR_MES / TNM:HRS_DIA");
        if (debugging())
            debug(" PORCENT_MINIMO Ldf:PorcMin " + num_ldf11(PORCMIN) + " ldf:MinimoLegal " +
                  num_ldf11(MINIMOLEGAL) + " dias " + num_ldf11(days) + " W_VALOR " +
                  num_ldf11(W_VALOR));
    }

    void VARIABLE_TRA() {
        N_VAR_TRAB =
            static_cast<std::uint8_t>(settlement::to_long(variable_number("Ldf:N_Var_Trab")));
        if (N_VAR_TRAB == 0) {
            if (debugging()) debug(" VARIABLE_TRA Ldf:N_Var_Trab No definida");
            return;
        }
        const double worker = LEERVRBTRB(N_VAR_TRAB);
        if (worker <= 0) {
            if (debugging())
                debug(" VARIABLE_TRA Valor de la variable del trabajador no encontrado");
            return;
        }
        AGRUPPAGA = variable_clipped("Ldf:AgrupPaga", 4);
        if (AGRUPPAGA.empty()) {
            if (debugging()) debug(" VARIABLE_TRA Ldf:AgrupPaga No definida");
            return;
        }
        // BASELQD leaves its result in LDV, so the hours are taken from there straight after the
        // call. A worker variable of 500 with 160 hours pays 80,000.
        BASELQD(concept_code(), AGRUPPAGA);
        const double hours = LDV.HRSLQD;
        W_VALOR = worker * hours;
        W_HORAS = hours;
    }

    // ---- The individual modes ----------------------------------------------------------

    void INDIVIDUAL_LQD() {
        // The number of the line the caller was on. The loop overwrites the LQD buffer, and the
        // line is fetched again by this key at the end.
        const std::int32_t kept = LQD.CNS;
        W_VALOR = W_HORAS = 0;
        std::vector<rt::RecordSnapshot> rows;
        {
            const std::string sql =
                " SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO) +
                " AND LQD.CNS_LQE = " + FNSQLFMT(static_cast<long long>(LQE.CNS)) +
                " AND LQD.CONCEPTO = " + FNSQLFMT(concept_code()) + " ORDER BY LQD.F_RETIRO";
            if (debugging()) debug(" INDIVIDUAL_LQD " + sql);
            if (!LQD.send_sql(sql)) {
                rt::stop(rt::num_text(rt::error_code()) + " LQD " + rt::driver_message());
                return;
            }
            while (LQD.next()) rows.push_back(LQD.snapshot());
            if (rt::error_code() != rt::kNoRecordAvailable) {
                rt::stop(rt::num_text(rt::error_code()) + " LQD " + rt::driver_message());
                return;
            }
        }
        // The rows were all read before this loop because it records lines in the same settlement.
        // Reading and recording in turn could bring new lines into the query. Each line goes
        // through the whole of CONTINUA_LIQ and is judged by itself.
        for (const rt::RecordSnapshot& r : rows) {
            LQD.restore(r);
            W_VALOR = LQD.VALOR;
            W_HORAS = LQD.HORAS;
            CONTINUA_LIQ();
            CONTROLA_HORAS_VALOR();
            if (GRABAR == 1) GRABARLQD_();
        }
        LQD.clear();
        LQD.CNS = kept;
        LQD.get(LQD.LQDLLAVE0);
        W_VALOR = W_HORAS = 0;
    }

    void INDIVIDUAL_NVN() {
        if (!BUSCAR_PRD()) return;
        std::vector<Member> all;
        if (!members(all)) return;
        rt::OpenedHere nvn(NVN);
        if (debugging()) debug(" INDIVIDUAL_NVN inicio " + AGRUPAVALOR);
        for (const Member& m : all) SUMARNVNLAB(m);
        if (debugging()) debug(" INDIVIDUAL_NVN fin " + AGRUPAVALOR);
    }

    // Turns each novelty into its own line at its full amount. Unlike SUMARNVN, it does not apply
    // the member's sign and percentage, and it does not go through the cap in CONTROLESALMINIMOS.
    void SUMARNVNLAB(const Member& m) {
        std::vector<rt::RecordSnapshot> rows;
        if (!novelties_of(m, rows)) return;
        const std::string batch = rt::upper(rt::clip(ZELOT::MOD.ENVIOPRO.str()));
        for (const rt::RecordSnapshot& r : rows) {
            NVN.restore(r);
            // The batch being processed is not paid again.
            if (!batch.empty() && rt::upper(NVN.ENVIO.clip()) == batch) continue;
            N_PRESTAMO = NVN.N_PRESTAMO.str();
            // The same field of the line carries either the loan or the SUERTE value of the
            // novelty, as the setting says.
            if (SUERTE == "S") N_PRESTAMO = NVN.SUERTE.str();
            if (HRSENVLR == "S") {
                W_HORAS = NVN.VALOR;
                W_VALOR = 0;
                CALCULA_PROMEDIO();
            } else if (NVN.VALOR > 0) {
                W_VALOR = NVN.VALOR;
                W_HORAS = NVN.HORAS;
            } else if (NVN.VALOR == 0 && NVN.HORAS > 0 && RESPETAVALOR == "S") {
                // The value stays at zero on purpose: CONTROLA_HORAS_VALOR has a matching test
                // that still lets this novelty be recorded.
                W_VALOR = 0;
                W_HORAS = NVN.HORAS;
            } else {
                // A fallback for when the chosen rate gives nothing. It uses the concept's own
                // factor, not "Ldf:Factor", and 1 if there is none. At a basic 10,000 an hour, 4
                // hours pay 70,000 with a factor of 1.75 and 40,000 without one.
                const double payment = TBC.FACTOR > 0 ? TBC.FACTOR : 1.0;
                W_VALOR = 0;
                W_HORAS = NVN.HORAS;
                CALCULA_PROMEDIO();
                if (W_VALOR <= 0) W_VALOR = basic_hourly() * W_HORAS * payment;
            }
            CONTROLA_HORAS_VALOR();
            if (debugging())
                debug(" SUMARNVNLAB Concepto " + NVN.CONCEPTO.str() + " Valor " +
                      num_ldf11(NVN.VALOR) + " Horas " + num_ldf11(NVN.HORAS) + " Ccosto " +
                      NVN.CCOSTO.str() + " W_VALOR " + num_ldf11(W_VALOR) + " W_HORAS " +
                      num_ldf11(W_HORAS) + " LOC:N_PRESTAMO " + N_PRESTAMO);
            if (GRABAR != 1) continue;
            // The novelty's cost centre, date and details go into the shared buffers before the
            // recording. This is done after the GRABAR test, so a novelty that is not recorded
            // leaves no trace in them.
            GLO.W_CCOSTO = NVN.CCOSTO.clip();
            WEP.FECHA = NVN.F_NOVEDAD;
            TBN.BASE = NVN.BASE;
            TBN.FECHA_INICIO_DATE = NVN.FECHA_INICIO.date;
            TBN.FECHA_INICIO_TIME = NVN.FECHA_INICIO.time;
            TBN.FECHA_FINAL_DATE = NVN.FECHA_FINAL.date;
            TBN.FECHA_FINAL_TIME = NVN.FECHA_FINAL.time;
            TBN.PORC_F_SOLIDARIDAD = NVN.PORC_F_SOLIDARIDAD;
            TBN.PORC_F_SUBSISTENCIA = NVN.PORC_F_SUBSISTENCIA;
            TBN.PORCENTAJE = NVN.PORCENTAJE;
            TBN.SAL_INT = NVN.SAL_INT;
            TBN.TIPO_INCAPACIDAD = NVN.TIPO_INCAPACIDAD;
            TBN.VALOR_F_SOLIDARIDAD = NVN.VALOR_F_SOLIDARIDAD;
            TBN.VALOR_F_SUBSISTENCIA = NVN.VALOR_F_SUBSISTENCIA;
            // Must follow the copy of the novelty's percentage above. It fills a missing one from
            // the concept's factor, and in the other order the copy would overwrite it.
            percentage_from_factor();
            GRABARLQD_();
        }
        W_VALOR = W_HORAS = 0;
    }

    void VER_AUSENCIA() {
        const rt::Date end = VERFECHAFIN();
        rt::Date start = first_of_month_ldf11(end);
        if ((LQE.F_ULP + 1).day_number() > 0) start = LQE.F_ULP + 1;
        // The commercial calendar has no day 31. If the last payment reached 30 January, the start
        // would be the 31st and is moved to 1 February.
        if (TIPCLD == "C" && rt::day_of(start) > 30) start = start + 1;
        double absence = 0, incapacity = 0;
        TIPOSDEDIAS = variable_upper("Ldf:TiposdeDias", 5);
        RESTNOV = variable_upper("Ldf:RestNov", 5);
        if (TIPOSDEDIAS.empty()) return;
        // Absences are the default. "I" counts incapacities instead and "IA" adds the two.
        if (RESTNOV.empty()) RESTNOV = "A";
        // Each character of the setting is a day type with its own queries, and blanks are
        // skipped. A type written twice is counted twice.
        for (char c : TIPOSDEDIAS) {
            if (c == ' ') continue;
            const std::string type(1, c);
            if (RESTNOV == "I" || RESTNOV == "IA") {
                incapacity += O_RSTINC(EMP.EMPLEADO.str(), start, end, type);
            }
            if (RESTNOV == "A" || RESTNOV == "IA") {
                absence += O_RSTAUS(EMP.EMPLEADO.str(), start, end, type, " ", " ");
            }
        }
        W_HORAS = absence + incapacity;
        if (debugging())
            debug(" VER_AUSENCIA Ldf:TiposdeDias " + TIPOSDEDIAS + " del " + trace_date(start) +
                  " al " + trace_date(end) + " ausencias " + num_ldf11(absence) +
                  " incapacidades " + num_ldf11(incapacity));
    }

    // ---- The hourly rate ---------------------------------------------------------------

    void BUSCAPROMEDIO() {
        if (SUMPROM != "S") return;
        ANO = variable_clipped("Ldf:Ano", 4);
        MES = variable_clipped("Ldf:Mes", 2);
        PRD = variable_clipped("Ldf:Prd", 2);
        // Asks for kind 0 here whatever "Ldf:BusPrDef" says. TIPOPERIODO applies to the search for
        // novelties.
        novelty_period(0);
        // The range is set even when "Ldf:MesCal" names no month, because RELIQUIDA_ needs it too.
        FINI_ACU = first_of_month_ldf11(GLO.F_INICIAL);
        FFIN_ACU = last_of_month(GLO.F_INICIAL);
        if (MESCAL == "AC") {
            PROMEDIO_NORMAL();
        } else if (MESCAL == "AT") {
            previous_month();
            PROMEDIO_NORMAL();
        }
    }

    // Loads the period's dates together with its year, month and number, because the averages read
    // F_INICIAL, F_I and F_F from GLO. Changing part of them would mix two periods.
    void CARGA_CPR_ACUM() {
        const ZelotModule& m = ZELOT::MOD;
        GLO.ANO = m.ANO_O.str();
        GLO.MES = m.MES_O.str();
        GLO.PRD = m.PRD_O.str();
        GLO.F_INICIAL = m.F_INI_O;
        GLO.F_FINAL = m.F_FIN_O;
        GLO.F_CIERRE = m.F_CIERRE_O;
        GLO.MES_CONTABLE = m.MES_CONT_O.str();
        GLO.F_I = m.F_I_O;
        GLO.F_F = m.F_F_O;
    }

    // The grouping's accumulation of the range and its settlement lines raise the average.
    void PROMEDIO_NORMAL() {
        AGRUP_CPT_BA = variable_clipped("Ldf:Agrup_Cpt_BA", 20);
        if (FINI_ACU.day_number() <= 0 || FFIN_ACU.day_number() <= 0 || AGRUP_CPT_BA.empty())
            return;
        const std::string grouping = rt::fit_at_most(AGRUP_CPT_BA, 4);
        const double accumulated = salpro(grouping, FINI_ACU, FFIN_ACU, 0);
        BASELQD(concept_code(), grouping);
        // The sums are added to the monthly salary as if earned in one month. A salary of
        // 2,400,000 with 300,000 accumulated and 100,000 in this settlement's lines becomes
        // 2,800,000. BASELQD must have run just before, as VLRLQD is its result.
        LDV.SAL_PRO_CPT = LDV.SAL_PRO_CPT + accumulated + LDV.VLRLQD;
        SLRPROM = LDV.SAL_PRO_CPT;
        if (debugging())
            debug(" PROMEDIO_NORMAL " + grouping + " del " + trace_date(FINI_ACU) + " al " +
                  trace_date(FFIN_ACU) + " acumulado " + num_ldf11(accumulated) + " liquidado " +
                  num_ldf11(LDV.VLRLQD) + " LDV:SAL_PRO_CPT " + num_ldf11(LDV.SAL_PRO_CPT));
    }

    // TARIFA must be set first. 10 hours with a factor of 1.25 at 10,000 give 125,000, which
    // replaces any earlier value.
    void value_at_rate() { W_VALOR = W_HORAS * FACTOR * TARIFA; }

    // Chooses the source of the rate. After "P", "PR" and "EMPM" the value is worked out here, so
    // a rate of zero gives a value of zero. The other named sources value the hours themselves,
    // because they can give up early and then leave W_VALOR as it was.
    void CALCULA_PROMEDIO() {
        if (PROMEDIO == "P") {
            PROMEDIOP();
            value_at_rate();
        } else if (PROMEDIO == "PR") {
            PROMEDIOPR();
            value_at_rate();
        } else if (PROMEDIO == "BF" || PROMEDIO == "PB") {
            PROMEDIOBF();
        } else if (PROMEDIO == "VT") {
            PROMEDIOVT();
        } else if (PROMEDIO == "SF") {
            PROMEDIOSF();
        } else if (PROMEDIO == "VF") {
            PROMEDIOVF();
        } else if (PROMEDIO == "FLEX") {
            PROMEDIOFLEX();
        } else if (PROMEDIO == "EMPM") {
            PROMEDIOEMPM();
            value_at_rate();
        } else if (DESDE_LQD == 1) {
            TARIFA = divide(LDV.SAL_PRO_CPT, TNM.HORS_POR_MES * LDV.FCTJOR * ZELOT::MOD.FACTORHSL,
                            "TNM:HORS_POR_MES x LDV:FCTJOR x GLO:FACTORHSL");
            value_at_rate();
            // On this road the recorded average is the hourly rate and not the monthly salary.
            // RELIQUIDA_ has to come last because it may replace the value just worked out.
            SLRPROM = TARIFA;
            RELIQUIDA_();
        } else {
            TARIFA = basic_hourly();
            value_at_rate();
        }
        if (debugging())
            debug(" CALCULA_PROMEDIO Ldf:Promedio " + PROMEDIO + " tarifa " + num_ldf11(TARIFA) +
                  " TBD:FACTOR " + num_ldf11(FACTOR) + " W_HORAS " + num_ldf11(W_HORAS) +
                  " W_VALOR " + num_ldf11(W_VALOR));
    }

    // Adds to the basic rate what the grouping earned per hour over a range. Earnings of 3,600,000
    // in 360 days are 10,000 a day, which with 8 hours and a working-time factor of 1 adds 1,250
    // an hour.
    void PROMEDIOPR() {
        AGRUP_CPT_BA = variable_clipped("Ldf:Agrup_Cpt_BA", 20);
        TIPCLD = variable_upper("Ldf:TipCld", 1);
        FINIACU = settlement::to_long(variable_number("Ldf:FIniAcu"));
        FFINACU = settlement::to_long(variable_number("Ldf:FFinAcu"));
        DIASACU = settlement::to_long(variable_number("Ldf:DiasAcu"));
        TIPPROM = variable_upper("Ldf:TipProm", 4);
        double day_factor = 1.0;
        rt::Date first = rt::Date::from_day_number(FINIACU);
        rt::Date last = rt::Date::from_day_number(FFINACU);
        if (TIPPROM == "MA" || TIPPROM == "MAD") {
            day_factor = O_FACTOR(EMP.JORNADA.str());
            if (DIASACU < 1) DIASACU = TIPCLD == "C" ? 360 : 365;
            // For "MA" and "MAD" the range given by the settings is replaced by a window that ends
            // the day before the current period and goes back DIASACU days.
            last = GLO.F_I - 1;
            first = last - DIASACU;
            if (TIPCLD == "C") {
                if (rt::day_of(last) > 30) {
                    last = rt::make_date(rt::month_of(last), 30, rt::year_of(last));
                }
                first = O_FCHCOMERCIAL(last, DIASACU, "-");
            }
            // The window does not start before the seniority date. The day count is taken from the
            // shortened range, so a recent worker's earnings are not spread over a whole year.
            if (first < EMP.F_ANTIGUEDAD) first = EMP.F_ANTIGUEDAD;
        }
        const std::string grouping = rt::fit_at_most(AGRUP_CPT_BA, 4);
        if (grouping.empty() || first.day_number() <= 0 || last.day_number() <= 0) return;
        const double hourly = basic_hourly();
        // Set before the tests that follow, so that hours are still paid at the basic rate when
        // the grouping has no earnings in the range.
        TARIFA = hourly;
        double value = salpro(grouping, first, last, 0);
        if (TIPPROM == "MAD") {
            BASELQD(concept_code(), grouping);
            value += LDV.VLRLQD;
        }
        if (value <= 0) return;
        double days = static_cast<double>(last - first);
        if (TIPCLD == "C") {
            days = static_cast<double>(commercial_days_between(last, first, false) + 1);
        }
        if (days <= 0) return;
        TARIFA = hourly + divide(value / days, TNM.HRS_DIA * day_factor, "TNM:HRS_DIA x factor");
        if (debugging())
            debug(" PROMEDIOPR " + grouping + " del " + trace_date(first) + " al " +
                  trace_date(last) + " valor " + num_ldf11(value) + " dias " + num_ldf11(days) +
                  " tarifa " + num_ldf11(TARIFA));
    }

    // Divides the grouping's earnings of the retirement month by the hours of its working days,
    // without adding the basic salary. 1,600,000 over 20 days of 8 hours gives 10,000. The rate
    // stays zero, and so does the value, when there are no earnings or no working days.
    void PROMEDIOP() {
        TARIFA = 0;
        const std::string grouping = rt::clip(
            rt::fit_at_most(VARCPTGEN(concept_code(), "No", "No", "Ldf:Agrup_CPT_BA", 1), 4));
        BASELQD(concept_code(), grouping);
        double value = LDV.VLRLQD;
        F_FINPAGO = ret_incl() ? LQE.F_RETIRO - 1 : LQE.F_RETIRO;
        F_FIN = F_FINPAGO;
        F_INI = first_of_month_ldf11(F_FIN);
        CALCULAR_DIAS_LAB();
        const double hours = DIASLAB_ * TNM.HRS_DIA;
        if (hours <= 0) return;
        value += salpro(grouping, first_of_month_ldf11(F_FINPAGO), F_FINPAGO, 0);
        if (value <= 0) return;
        TARIFA = value / hours;
    }

    // Expects F_INI and F_FIN to be set by the caller. Without "Ldf:DiasLab" the count is 0, and
    // PROMEDIOP then gives no rate.
    void CALCULAR_DIAS_LAB() {
        DIASLAB_ = 0;
        DIASLAB = variable_clipped("Ldf:DiasLab", 20);
        if (!DIASLAB.empty()) DIASLAB_ = O_DIASLBNET(F_INI, F_FIN, DIASLAB, TBD_DEBUG);
    }

    // Adds to the current hourly salary the grouping's earnings divided by a number of hours that
    // "Ldf:TpBase" chooses. With 10,000 an hour, 240,000 in lines and 240 hours the rate is
    // 11,000. The early returns leave W_VALOR unchanged.
    void PROMEDIOBF() {
        AGRUP_CPT_BA = variable_clipped("Ldf:Agrup_Cpt_BA", 20);
        TPBASE = variable_upper("Ldf:TpBase", 5);
        const double day_factor = O_FACTOR(EMP.JORNADA.str());
        double accumulated = 0;
        const std::string grouping = rt::fit_at_most(AGRUP_CPT_BA, 4);
        if (grouping.empty()) return;
        TARIFA = GLO.W_SALH_ACT;
        BASELQD(concept_code(), grouping);
        // Copied at once because the "AG" case calls BASELQD again for its hours, and that call
        // overwrites the shared result.
        const double lines = LDV.VLRLQD;
        if (PROMEDIO == "PB") {
            // "PB" turns to the accumulation of the period when this settlement has no lines of
            // the grouping. "BF" does without it unless the base is "ME".
            if (lines <= 0) accumulated = salpro(grouping, GLO.F_I, GLO.F_F, 0);
            if (lines + accumulated <= 0) return;
        }
        BASE = variable_number("Ldf:Base");
        double divisor = BASE > 0 ? BASE : TNM.HORS_POR_MES;
        if (TPBASE == "HP") {
            // Replaces the base hours with those of the period: 15 days of 8 hours with a factor
            // of 1 are 120, so 240,000 in lines adds 2,000 an hour.
            divisor = TNM.DIAS_P * TNM.HRS_DIA * day_factor;
            if (lines <= 0) return;
        } else if (TPBASE == "AG") {
            AGRUP_CPT_BH = rt::clip(
                rt::fit_at_most(VARCPTGEN(concept_code(), "No", "No", "Agrup_Cpt_BH"), 20));
            BASELQD(concept_code(), rt::fit_at_most(AGRUP_CPT_BH, 4));
            divisor = LDV.HRSLQD;
            if (lines <= 0) return;
        } else if (TPBASE == "ME") {
            APLICAFACT = rt::upper(
                rt::clip(rt::fit_at_most(VARCPTGEN(concept_code(), "No", "No", "AplicaFact"), 5)));
            accumulated = salpro(grouping, GLO.F_I, GLO.F_F, 0);
            if (APLICAFACT == "S") divisor = divisor * day_factor;
            if (lines + accumulated <= 0) return;
        }
        TARIFA = TARIFA + divide(lines + accumulated, divisor, "divisor");
        value_at_rate();
    }

    void PROMEDIOVT() {
        TARIFA = 0;
        N_VAR_TRAB =
            static_cast<std::uint8_t>(settlement::to_long(variable_number("Ldf:N_Var_Trab")));
        if (N_VAR_TRAB == 0) return;
        TARIFA = LEERVRBTRB(N_VAR_TRAB);
        value_at_rate();
    }

    void PROMEDIOSF() {
        VLRFIJO = variable_number("Ldf:VlrFijo", 1000);
        if (VLRFIJO <= 0) {
            // The missing value is reported even when debugging is off, and W_VALOR is left as it
            // was.
            settlement::trace("  ERROR Valor Fijo Ldf:VlrFijo NO ENCONTRADO w_Horas " +
                              num_ldf11(W_HORAS));
            return;
        }
        W_VALOR = W_HORAS * FACTOR * VLRFIJO;
    }

    void PROMEDIOVF() {
        MNJVLRFIJO = variable_upper("Ldf:MnjVlrFijo", 1);
        VLRFIJO = variable_number("Ldf:VlrFijo", 1000);
        if (VLRFIJO <= 0) return;
        // With a basic rate of 10,000 and a fixed value of 500, "S" pays 10,500 an hour and "V"
        // pays 500.
        if (MNJVLRFIJO == "S") {
            TARIFA = basic_hourly() + VLRFIJO;
        } else if (MNJVLRFIJO == "V") {
            TARIFA = VLRFIJO;
        }
        value_at_rate();
    }

    void PROMEDIOFLEX() {
        AGRUPFLEX = variable_clipped("Ldf:AgrupFLEX", 4);
        TIPSALFLEX = variable_upper("Ldf:TipSalFlex", 4);
        // Other salary types leave here with rate and value untouched.
        if (rt::upper(rt::clip(GLO.HSLTPSALARIO.str())) != "F") return;
        const std::string sql =
            "SELECT SUM(EMPC.VALOR) FROM EMPC WHERE EMPC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
            " AND EMPC.CNSEMPB = " + FNSQLFMT(GLO.HSLCNMED) +
            " AND EMPC.CONCEPTO IN (SELECT CAD.CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " +
            FNSQLFMT(AGRUPFLEX) + ")";
        double quota = 0;
        {
            rt::OpenedHere wdum(WDUM);
            if (!WDUM.send_sql(sql)) {
                settlement::statement_failed(
                    rt::num_text(rt::error_code()) + " EMPC " + rt::driver_message() + " " + sql,
                    sql);
                return;
            }
            while (WDUM.next()) quota = rt::to_number(WDUM.C1);
        }
        double monthly = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
        // "P" marks the sum as a period's amount and brings it to a month through its hours.
        // 150,000 over 15 days of 8 hours is 1,250 an hour, or 300,000 for 240 hours. With a
        // current 10,000 an hour, the month is 2,700,000 and the rate 11,250.
        if (TIPSALFLEX == "P") {
            quota = divide(quota, TNM.DIAS_P * TNM.HRS_DIA, "TNM:DIAS_P x TNM:HRS_DIA") *
                    TNM.HORS_POR_MES;
        }
        monthly += quota;
        TARIFA = divide(monthly, TNM.HORS_POR_MES, "TNM:HORS_POR_MES");
        SLRPROM = monthly;
        value_at_rate();
    }

    void PROMEDIOEMPM() {
        TARIFA = 0;
        AGRUPASALARIO.clear();
        const std::string type = rt::upper(rt::clip(GLO.HSLTPSALARIO.str()));
        if (type == "D") AGRUPASALARIO = variable_clipped("Ldf:AgrupEMPMD", 5);
        if (type == "M") AGRUPASALARIO = variable_clipped("Ldf:AgrupEMPMM", 5);
        // Types other than "D" and "M", or a missing setting, leave the rate at zero, and the
        // caller then works out a value of zero.
        if (AGRUPASALARIO.empty()) return;
        TARIFA =
            O_SALEMPM(EMP.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str(), AGRUPASALARIO);
    }

    // The hours already paid in the range valued again at today's rate: only the
    // difference is paid, with the new hours.
    void RELIQUIDA_() {
        // Does nothing without a range, which BUSCAPROMEDIO sets on this road under "Ldf:SumProm"
        // S.
        if (FINI_ACU.day_number() <= 0 || FFIN_ACU.day_number() <= 0) return;
        RELIQUIDA = variable_upper("Ldf:Reliquida", 20);
        if (RELIQUIDA != "S") return;
        AGRUP_CPT_RE = variable_clipped("Ldf:Agrup_Cpt_RE", 20);
        if (AGRUP_CPT_RE.empty()) return;
        const std::string grouping = rt::fit_at_most(AGRUP_CPT_RE, 4);
        const double paid = salpro(grouping, FINI_ACU, FFIN_ACU, 0);
        const double paid_hours = salpro(grouping, FINI_ACU, FFIN_ACU, 1);
        const double rate = divide(LDV.SAL_PRO_CPT, TNM.HORS_POR_MES, "TNM:HORS_POR_MES");
        // With 50 hours already paid at 400,000, 10 new hours, a rate of 10,000 and a factor of 1,
        // the total is 600,000 and 200,000 is paid: 100,000 for the new hours and 100,000 for the
        // rise on the old ones.
        const double total = (paid_hours + W_HORAS) * rate * FACTOR;
        W_VALOR = total - paid;
        if (debugging())
            debug(" RELIQUIDA " + grouping + " pagado " + num_ldf11(paid) + " horas " +
                  num_ldf11(paid_hours) + " W_VALOR " + num_ldf11(W_VALOR));
    }

    // ---- The cap and the minimum -------------------------------------------------------

    void TOPE_SALARIOS() {
        // Zero means no limit. It stays so when the setting is empty or holds a word not listed
        // below, and CONTROLESALMINIMOS then returns without touching the line.
        TOPE = 0;
        SALARIOSTOPE = variable_clipped("ldf:SalariosTope", 20);
        if (SALARIOSTOPE.empty()) return;
        NSALTOPE = variable_number("ldf:NSalTope");
        if (NSALTOPE <= 0) NSALTOPE = 1.0;
        const std::string which = rt::upper(SALARIOSTOPE);
        if (which == "CONVENCIONAL") {
            TOPE = VSY.SAL_MIN_CONV * NSALTOPE;
        } else if (which == "LEGAL") {
            TOPE = VSY.SAL_MIN_LEGA * NSALTOPE;
        } else if (which == "EMPRESA") {
            TOPE = VSY.SAL_MIN_EMPR * NSALTOPE;
        }
    }

    // Compares a control figure, chosen by "ldf:TpVlrTope", with the limit. As a cap it is all or
    // nothing: a control above the limit drops the whole line, value and hours, while one equal to
    // it is paid in full.
    void CONTROLESALMINIMOS() {
        TOPE_SALARIOS();
        if (TOPE <= 0) return;
        CONTROL = 0;
        TPVLRTOPE = variable_upper("ldf:TpVlrTope", 20);
        if (TPVLRTOPE == "V") {
            CONTROL = W_VALOR;
        } else if (TPVLRTOPE == "P") {
            TOPEPROMEDIO();
            // The average is read after TOPEPROMEDIO, whose call to SALARIO comes first for this
            // reason. Under "M" the average is taken as it already stands.
            CONTROL = LDV.SAL_PRO_CPT;
        } else if (TPVLRTOPE == "M") {
            CONTROL = LDV.SAL_PRO_CPT;
        } else {
            BUSCARTOPECPT();
        }
        if (TPVLRTOPE == "M") {
            // A minimum: the hours valued again at the cap taken as a monthly salary.
            if (TOPE > CONTROL) {
                // With an average of 1,000,000, a minimum of 1,300,000 and 240 hours a month, 10
                // hours with a factor of 1.25 are paid at 5,416.67, or 67,708.33. The shared
                // average is raised too, so the recorded line agrees with its value.
                LDV.SAL_PRO_CPT = TOPE;
                SLRPROM = TOPE;
                W_VALOR =
                    divide(TOPE, TNM.HORS_POR_MES * LDV.FCTJOR, "TNM:HORS_POR_MES x LDV:FCTJOR") *
                    (W_HORAS * FACTOR);
            }
        } else if (CONTROL > TOPE) {
            W_VALOR = 0;
            W_HORAS = 0;
        }
        if (debugging())
            debug(" CONTROLESALMINIMOS ldf:SalariosTope " + SALARIOSTOPE + " ldf:NSalTope " +
                  num_ldf11(NSALTOPE) + " tope " + num_ldf11(TOPE) + " ldf:TpVlrTope " + TPVLRTOPE +
                  " control " + num_ldf11(CONTROL) + " W_VALOR " + num_ldf11(W_VALOR));
    }

    void TOPEPROMEDIO() {
        DIAS_SAL_PRO = variable_number("Ldf:Dias_Sal_Pro");
        // Without a setting the average covers 365 days for a "J" calendar and 360 for the rest.
        if (DIAS_SAL_PRO <= 0) DIAS_SAL_PRO = TIPCLD == "J" ? 365 : 360;
        SALARIO(TIPCLD, LQE.F_RETIRO, settlement::to_long(DIAS_SAL_PRO), 0, TBD_DEBUG);
    }

    void BUSCARTOPECPT() {
        // Zero is also the answer when no concept is set or no line matches, and a control of zero
        // is below any limit, so the line is paid.
        CONTROL = 0;
        CPTTOPE = variable_clipped("ldf:CptTope", 4);
        if (CPTTOPE.empty()) return;
        const rt::Date retired = ret_incl() ? LQE.F_RETIRO - 1 : LQE.F_RETIRO;
        const std::string sql =
            " SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO) +
            " AND LQD.CNS_LQE = " + FNSQLFMT(static_cast<long long>(LQE.CNS)) +
            " AND LQD.CONCEPTO = " + FNSQLFMT(CPTTOPE);
        rt::OpenedHere lqd(LQD);
        // The query reads into the same LQD buffer that holds the line being settled. CONTINUA_LIQ
        // tests that line's MANUAL_ after this returns, so the buffer has to be put back on each
        // way out.
        const rt::RecordSnapshot kept = LQD.snapshot();
        if (!LQD.send_sql(sql)) {
            rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
            LQD.restore(kept);
            return;
        }
        while (LQD.next()) {
            // The line must carry the adjusted retirement date, and the first that does is used.
            // What is compared with the limit is its average salary, not its value.
            if (LQD.F_RETIRO == retired) {
                CONTROL = LQD.SAL_PRO;
                break;
            }
        }
        LQD.restore(kept);
    }
};

}  // namespace

void LDF11() {
    // A new object for each call, so settings and work values start empty and nothing but the
    // shared data passes from one concept to the next.
    Ldf11{}.run();
}
