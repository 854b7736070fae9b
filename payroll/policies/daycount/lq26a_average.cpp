// The day-count allowance's average: the salary its caps compare, from a concept grouping
// over a one-month window (with the current period, an extra grouping and the value of the
// vacation days when asked), the hours and days behind it less those of an earlier final
// settlement in the window, and the association check.
#include <optional>
#include <set>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/employee_rows_ahead.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/wdum.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq26a.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

// The employees of the payroll's block in hand with a final settlement taken in a window,
// asked once for the block and window: the others have nothing of one to take off.
struct SettledInBlock {
    // The block number and the two dates are the key of the answer kept here; may_have_settlement
    // asks again when any of the three changes. `whole` tells whether the set can be relied on to
    // say that somebody is not in it.
    unsigned long long block = 0;
    rt::Date from{}, to{};
    bool whole = false;
    std::set<std::string> settled;  // in capitals
};
// One copy per thread, so threads working on different blocks neither share nor lock it.
thread_local SettledInBlock t_settled;

// On SQLite, whether the employee has a final settlement taken in `from`..`to`, by one
// statement prepared once, his code and the dates bound as their literals give them;
// nullopt, the error state clear, when it cannot be asked so.
std::optional<bool> settled_by_bound_code(const std::string& employee, rt::Date from, rt::Date to) {
    rt::Connection& c = rt::thread_connection();
    // A PostgreSQL connection, a missing date or a code that cannot be bound ends in nullopt. The
    // caller reads that as "may have one", so the sums are then asked for in full and no
    // settlement is missed.
    if (c.postgres() || !from || !to) return std::nullopt;
    const std::string_view code = rt::clip_view(employee);
    if (!bindable_code(code)) return std::nullopt;
    // The text stays the same for every employee, with the values bound apart, so one prepared
    // statement serves them all.
    static const std::string sql =
        "SELECT EXISTS (SELECT 1 FROM LQE WHERE LQE.EMPLEADO = ?1 AND LQE.ESTADO = '2' AND "
        "LQE.F_RETIRO >= ?2 AND LQE.F_RETIRO <= ?3)";
    rt::PreparedStatement* ps = c.acquire(sql);
    if (!ps) {
        rt::clear_error();
        return std::nullopt;
    }
    ps->st.bind_text(1, code);
    ps->st.bind_text(2, rt::sql_date_text(from));
    ps->st.bind_text(3, rt::sql_date_text(to));
    std::optional<bool> settled;
    // Without a row the answer stays nullopt and is not taken for a "no".
    if (ps->st.step() == rt::kStepRow) settled = rt::to_number(ps->st.column_text(0)) > 0;
    c.release(ps);
    c.count_statement();
    rt::clear_error();
    return settled;
}

// False when the employee, of the block in hand (on SQLite, any), has no final settlement
// taken in `from`..`to`; true when he may have one (or it cannot be told).
bool may_have_settlement(const std::string& employee, rt::Date from, rt::Date to) {
    // An employee outside the block in hand is asked about alone; one inside it shares the block's
    // single query.
    const employee_rows::EmployeeRowsAhead* pass = employee_rows::pass_in_hand(employee);
    if (!pass) return settled_by_bound_code(employee, from, to).value_or(true);
    SettledInBlock& s = t_settled;
    if (s.block != pass->block_id() || s.from != from || s.to != to) {
        // The key is stored before the query is sent. If sending fails, `whole` stays false under
        // that key, and the later employees of the block get "may have one" without a second
        // attempt.
        s = SettledInBlock{};
        s.block = pass->block_id();
        s.from = from;
        s.to = to;
        const std::string sql = "SELECT DISTINCT LQE.EMPLEADO FROM LQE  WHERE  LQE.EMPLEADO IN (" +
                                pass->block_literals() + ") AND LQE.ESTADO = " + FNSQLFMT("2") +
                                " AND LQE.F_RETIRO >= " + FNSQLFMT(from) +
                                " AND LQE.F_RETIRO <= " + FNSQLFMT(to);
        rt::OpenedHere wdum(WDUM);
        if (!WDUM.send_sql(sql)) {
            rt::clear_error();
            return true;
        }
        bool whole = true;
        while (WDUM.next()) {
            const std::string code = WDUM.C1.clip();
            // A code the server matched otherwise (its case, its blanks): not known here.
            if (!pass->block().count(code)) whole = false;
            s.settled.insert(rt::upper(code));
        }
        // Reading must have ended because the rows ran out. A list cut short by an error would
        // otherwise make an employee with a settlement look as if he had none.
        s.whole = whole && rt::error_code() == rt::kNoRecordAvailable;
        rt::clear_error();
    }
    // False needs both a complete list and an absent code. The code is clipped and put in
    // capitals, as on insertion, so that the two sides match.
    return !s.whole || s.settled.count(rt::upper(rt::clip(employee))) != 0;
}

std::string num_lq26a_average(double v) {
    return rt::num_text(v);
}
std::string up_lq26a_average(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool up_is_lq26a_average(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}
std::string employee_lq26a_average() {
    return EMP.EMPLEADO.str();
}
// The 0 asks for the value; the call that fills HORBAS passes 1 to get hours from the same
// function.
double period_value(std::string_view grouping) {
    return O_BASELQ(grouping, employee_lq26a_average(), 0, GLO.WSUMAJU);
}
double window_sum(std::string_view grouping, rt::Date from, rt::Date to, std::uint8_t hours) {
    return O_SALPRO(grouping, employee_lq26a_average(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                    from, to, hours);
}
rt::Date first_of_month(rt::Date d) {
    return rt::make_date(rt::month_of(d), 1, rt::year_of(d));
}

}  // namespace

// Chooses a window by TpTope, sums the groupings over it, adds the vacation share, takes off an
// earlier settlement and leaves Sal_Pro, BASE_MES, HORBAS and diasma for the cap comparison in
// MINIMO_ and CTLINGMA. Sal_Pro may come in with a value, which some forms of TipSalTop add to.
void Lq26a::PROMEDIO_() {
    BASE_MES = BASEACT = BASEEXT = 0;
    Promedio = 0;
    TBC_.TPPROMEDIO = concept_value(var("TpPromedio"));
    // For an employee found in the association, Promedio is the whole answer: the method ends
    // without working out a window or a salary.
    if (up_is_lq26a_average(TBC_.TPPROMEDIO.str(), "AS")) {
        TBC_.CPTASO = concept_value(var("CptAso"));
        TBC_.EMPASOCIACION = concept_value(var("EmpAsociacion"));
        rt::OpenedHere ase(ASE);
        ASE.clear();
        ASE.EMPLEADO = EMP.EMPLEADO.clip();
        ASE.ASOCIACION = TBC_.EMPASOCIACION.clip();
        ASE.CONCEPTO = TBC_.CPTASO.clip();
        if (ASE.get(ASE.ASELLAVE)) {
            Promedio = 1;
            if (debugging()) debug(" LQ26A PROMEDIO_ asociado a " + TBC_.EMPASOCIACION.clip());
            return;
        }
    }
    TBC_.TPTOPE = concept_value(var("TpTope"));
    TBC_.AGRUP_EXTR = concept_value(var("Agrup_Extr"));
    // With no cap type, or further down no cap grouping, the method ends with the bases at 0 and
    // Sal_Pro as it came in.
    if (TBC_.TPTOPE.blank()) return;
    TBC_.AGRUPTOPE = concept_value(var("AgrupTope"));
    TBC_.TIPSALTOP = concept_value(var("TipSalTop"));
    TBC_.AGRUP_CPT_HB = concept_value(var("Agrup_Cpt_HB"));
    if (TBC_.AGRUPTOPE.blank()) return;
    const std::string cap = TBC_.AGRUPTOPE.clip();
    const std::string extra = TBC_.AGRUP_EXTR.clip();
    const std::string kind = up_lq26a_average(TBC_.TPTOPE.str());
    // Called for "MC" and "MT" alone. In the other windows BASEACT stays 0 and BASEEXT holds just
    // what the window adds later.
    auto current_values = [&] {
        BASEACT = period_value(cap);
        if (!extra.empty()) BASEEXT = period_value(extra);
    };
    if (kind == "MC") {
        f_fin = GLO.F_F;
        f_ini = first_of_month(f_fin);
        // An employee who joined during the month has a window starting on his seniority date.
        if (EMP.F_ANTIGUEDAD > f_ini) f_ini = EMP.F_ANTIGUEDAD;
        current_values();
    } else if (kind == "MT") {
        // For a period of June 16 to 30 the window is June 1 to 15, the part of the month already
        // past. For June 1 to 15 the period itself is the window.
        f_fin = rt::day_of(GLO.F_INICIAL) == 1 ? GLO.F_FINAL : GLO.F_INICIAL - 1;
        f_ini = first_of_month(f_fin);
        current_values();
        TBC_.AGRUPNVN = concept_value(var("AgrupNVN"));
        if (!TBC_.AGRUPNVN.blank()) {
            Vlr_nvn = O_BASENV(TBC_.AGRUPNVN.clip(), employee_lq26a_average(), 0);
            // The reported novelties of this grouping are taken out of the current period's value,
            // before that value enters BASE_MES and Sal_Pro.
            BASEACT -= Vlr_nvn;
        }
    } else if (kind == "MA") {
        f_fin = GLO.F_I - 1;
        // In the commercial calendar day 31 does not count: with F_I on August 1 the window ends
        // on July 30 and starts on July 1.
        if (NOM.CALENDARIO.str() == "C" && rt::day_of(f_fin) == 31) f_fin = f_fin - 1;
        f_ini = first_of_month(f_fin);
        if (f_ini <= EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= f_fin) FEBRERO();
    } else if (kind == "MAC") {
        // Always the full calendar month before the one of F_I. With F_I on August 16 this gives
        // July 1 to 31, where "MA" would give August 1 to 15.
        f_fin = first_of_month(GLO.F_I) - 1;
        f_ini = first_of_month(f_fin);
    } else if (kind == "MCF") {
        f_fin = GLO.F_F;
        f_ini = GLO.F_I;
    } else {
        f_fin = GLO.F_INICIAL - 1;
        const double month_days =
            policy::quotient(TNMHORS_POR_MES, TNM.HRS_DIA, "LQ26A PROMEDIO_ TNM:HRS_DIA");
        f_ini = f_fin - static_cast<std::int32_t>(rt::to_whole(month_days));
    }
    LSal_Pro = window_sum(cap, f_ini, f_fin, 0);
    if (!extra.empty()) BASEEXT += window_sum(extra, f_ini, f_fin, 0);
    // Must run before BASE_MES and HORBAS are worked out, as both take its results. It clears VVac
    // and HRSVAC first, so without a vacation share they add 0.
    VACACIONES();
    LSal_Pro += VVac;
    BASE_MES = rt::round_to(LSal_Pro + BASEACT + BASEEXT, 0.01);
    HORAS_T = 0;
    if (!TBC_.AGRUP_CPT_HB.blank()) {
        const std::string hours = TBC_.AGRUP_CPT_HB.clip();
        HORBAS = O_BASELQ(hours, employee_lq26a_average(), 1, GLO.WSUMAJU);
        HORBASA = window_sum(hours, f_ini, f_fin, 1);
        AGRUPACION_LQE = "";
        // BUSCAR_LQE can return without writing its results, when its statement fails or brings no
        // row. Starting from 0, nothing is then taken off.
        HORASLQD = VALORLQD = 0;
        // A seniority inside the window: an earlier employment may have been settled in it.
        if (HORBASA > 0 && f_ini <= EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= f_fin) {
            F_INILQE = f_ini;
            F_FINLQE = f_fin;
            AGRUPACION_LQE = hours;
            BUSCAR_LQE();
            HORBASA -= HORASLQD;
            // A settlement larger than the window's own sum leaves 0, not a negative figure; the
            // value below follows the same rule.
            if (HORBASA <= 0) HORBASA = 0;
            LSal_Pro -= VALORLQD;
            if (LSal_Pro <= 0) LSal_Pro = 0;
        }
        HORBAS += HORBASA + HRSVAC;
    }
    if (TBC_.DIASMES > 0) {
        // Turns hours into days of the employee's own length: 120 hours with a day of 8 and a
        // factor of 0.5 give 30 days, and HORAS_T becomes 240. CTLINGMA later divides the salary
        // by these days to project it to 30.
        diasma = policy::quotient(HORBAS, TNM.HRS_DIA * Fact, "LQ26A PROMEDIO_ Fact");
        HORAS_T = diasma * TNM.HRS_DIA;
    }
    const std::string make_up = up_lq26a_average(TBC_.TIPSALTOP.str());
    // "U" and "BP" build on the Sal_Pro that came in, so running them twice would add the period
    // twice; the other forms replace it. A blank or unknown form takes the window's sum alone.
    if (make_up == "U") {
        Sal_Pro = LSal_Pro + BASEACT + Sal_Pro;
    } else if (make_up == "B") {
        Sal_Pro = BASEACT;
    } else if (make_up == "SB") {
        Sal_Pro = LSal_Pro + BASEACT;
    } else if (make_up == "BP") {
        Sal_Pro = Sal_Pro + BASEACT;
    } else if (make_up == "T") {
        Sal_Pro = LSal_Pro + BASEACT + BASEEXT;
    } else {
        Sal_Pro = LSal_Pro;
    }
    if (debugging())
        debug(" LQ26A PROMEDIO_ " + kind + " " + trace_date(f_ini) + " " + trace_date(f_fin) +
              " acumulado " + num_lq26a_average(LSal_Pro) + " periodo " +
              num_lq26a_average(BASEACT) + " extra " + num_lq26a_average(BASEEXT) + " horas " +
              num_lq26a_average(HORBAS) + " dias " + num_lq26a_average(diasma));
    if (debugging()) debug(" Promedio Sal_Pro$ " + num_lq26a_average(Sal_Pro));
}

// Gets the hours and the value of the settlements taken in F_INILQE..F_FINLQE for AGRUPACION_LQE,
// all three set by PROMEDIO_ before the call. The cheap question of may_have_settlement comes
// first and spares the three-table statement for employees without one.
void Lq26a::BUSCAR_LQE() {
    // Each concept counts by its percentage in the grouping, and any sign other than '+'
    // subtracts: 100 hours at 50 per cent with '+' and 20 at 100 per cent with '-' give 30.
    auto signed_sum = [](const char* column) {
        return std::string("SUM(CASE WHEN CAD.SIGNO = '+' THEN LQD.") + column +
               " * CAD.PORCENT / 100 ELSE 0 - LQD." + column + " * CAD.PORCENT / 100 END)";
    };
    // The sums' statement, made only when it is traced or sent (nothing else reads it).
    const auto make_statement = [&] {
        FILTRADO = "SELECT " + signed_sum("HORAS") + ", " + signed_sum("VALOR") +
                   " FROM LQD, LQE, CAD  WHERE  LQD.CNS_LQE = LQE.CNS AND LQD.EMPLEADO = "
                   "LQE.EMPLEADO AND LQD.F_RETIRO = LQE.F_RETIRO AND LQD.CONCEPTO = CAD.CONCEPTO"
                   " AND LQE.F_RETIRO >= " +
                   FNSQLFMT(F_INILQE) + " AND LQE.F_RETIRO <= " + FNSQLFMT(F_FINLQE) +
                   " AND LQD.EMPLEADO = " + FNSQLFMT(employee_lq26a_average()) +
                   " AND LQE.ESTADO = " + FNSQLFMT("2") +
                   " AND CAD.AGRUPACION = " + FNSQLFMT(AGRUPACION_LQE.clip());
    };
    const bool traced = debugging();
    if (traced) {
        // When tracing, the statement is made before the check below, so the trace shows it even
        // if it is not sent.
        make_statement();
        debug(" FILTRADO LQE BUSCAR HORAS " + FILTRADO);
    }
    if (!may_have_settlement(employee_lq26a_average(), F_INILQE, F_FINLQE)) {
        // No settlement of his in the window: its sums are nothing, as the statement says.
        HORASLQD = 0;
        VALORLQD = 0;
    } else {
        if (!traced) make_statement();
        rt::OpenedHere wdum(WDUM);
        if (!WDUM.send_sql(FILTRADO)) {
            full_sql_stop(FILTRADO + " WDUM LQE ");
            return;
        }
        if (!WDUM.next()) return;
        // C1 and C2 follow the order of the SELECT, hours and then value; changing one side means
        // changing the other.
        HORASLQD = rt::to_number(WDUM.C1.clip());
        VALORLQD = rt::to_number(WDUM.C2.clip());
    }
    if (debugging())
        debug(" LQ26A BUSCAR_LQE horas " + num_lq26a_average(HORASLQD) + " valor " +
              num_lq26a_average(VALORLQD));
}

// Works out what the vacation inside F_I..F_F adds to the salary and the hours. TOMARVACMESA finds
// the dates and the period of payment, these are cut to the window here, and BASE_VAC sets the
// value.
void Lq26a::VACACIONES() {
    VVac = HRSVAC = 0;
    TBC_.PROPVAC = concept_value(var("PropVac"));
    if (rt::clip(TBC_.PROPVAC.str()) != "S") return;
    TOMARVACMESA();
    const std::string paid_in = rt::clip(ANOPRDVAC) + rt::clip(MESPRDVAC) + rt::clip(PRDPRDVAC);
    // Year, month and period all blank mean that no vacation was found or that it has no payment
    // period to take a value from.
    if (paid_in.empty()) return;
    // From here on FchRegVac is the last vacation day and no longer the return date: a return on
    // June 20 becomes June 19, and one on July 5 becomes June 30 when the window ends there.
    // BASE_VAC relies on this when it counts both ends.
    FchRegVac = FchRegVac <= GLO.F_F ? FchRegVac - 1 : GLO.F_F;
    if (FchSalVac < GLO.F_I) FchSalVac = GLO.F_I;
    BASE_VAC();
}

void Lq26a::TOMARVACMESA() {
    // A date far ahead, so that the first record accepted sets the start.
    rt::Date earliest = rt::Date::from_day_number(999999);
    ANOPRDVAC = MESPRDVAC = PRDPRDVAC = "";
    FchSalVac = FchRegVac = rt::Date{};
    FILTRADO = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(employee_lq26a_average()) +
               " ORDER BY VAC.ANO,VAC.CNS";
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(FILTRADO)) {
        full_sql_stop(FILTRADO);
        return;
    }
    while (VAC.next()) {
        // The state is compared as text, so a blank one is left out as well. Records with a return
        // before F_I or a start after F_F do not touch the window.
        if (rt::clip(VAC.ESTADO.str()) < "1" || VAC.F_REG_R < GLO.F_I || VAC.F_SAL_R > GLO.F_F) {
            continue;
        }
        if (VAC.F_SAL_R <= earliest) {
            FchSalVac = earliest = VAC.F_SAL_R;
        }
        // The start is the earliest of the accepted records, but the return and the payment period
        // are those of the last one in year and sequence order. Two vacations of June 3 to 8 and
        // June 20 to 25 leave June 3 and June 25.
        FchRegVac = VAC.F_REG_R;
        ANOPRDVAC = VAC.ANOP.str();
        MESPRDVAC = VAC.MESP.str();
        PRDPRDVAC = VAC.PRDP.str();
        if (debugging())
            debug(" LQ26A TOMARVACMESA " + trace_date(VAC.F_SAL_R) + " " + trace_date(VAC.F_REG_R) +
                  " pagada " + ANOPRDVAC + MESPRDVAC + PRDPRDVAC);
    }
}

// Takes the variable salary of the period in which the vacation was paid, makes a daily value of
// it and multiplies by the vacation days in the window. VVac and HRSVAC stay at the 0 set by
// VACACIONES when there is no grouping or no movement.
void Lq26a::BASE_VAC() {
    rt::OpenedHere cpr(CPR);
    SALVARIABLE = SALHRSVARIA = 0;
    TBC_.AGRUP_CPT_BV = concept_value(var("Agrup_Cpt_BV"));
    if (TBC_.AGRUP_CPT_BV.blank()) return;
    if ((rt::clip(ANOPRDVAC) + rt::clip(MESPRDVAC) + rt::clip(PRDPRDVAC)).empty()) return;
    const std::string grouping = TBC_.AGRUP_CPT_BV.clip();
    {
        // The payroll period in which the vacation was paid.
        CPR.clear();
        CPR.TIPO_NOM = EMP.TIPO_NOM.str();
        CPR.CLASE_NOM = EMP.CLASE_NOM.str();
        CPR.ANO = ANOPRDVAC;
        CPR.MES = MESPRDVAC;
        CPR.PERIODO = PRDPRDVAC;
        // When the period is not found the record is cleared, so the dates below come from an
        // empty record and not from the key fields' earlier contents.
        if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
        FINICPR = CPR.F_INI;
        FFINCPR = CPR.F_FIN;
    }
    auto back_to_current_period = [] {
        CPR.clear();
        CPR.TIPO_NOM = GLO.TIPO_NOM.str();
        CPR.CLASE_NOM = GLO.CLASE_NOM.str();
        CPR.ANO = GLO.ANO.str();
        CPR.MES = GLO.MES.str();
        CPR.PERIODO = GLO.PRD.str();
        if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
    };
    auto movement = [&](std::uint8_t hours) {
        const double v = O_SALPROLQ(grouping, employee_lq26a_average(), EMP.TIPO_NOM.str(),
                                    EMP.CLASE_NOM.str(), FINICPR, FFINCPR, hours);
        // A negative movement counts as none.
        return v <= 0 ? 0.0 : v;
    };
    SALVARIABLE = movement(0);
    SALHRSVARIA = movement(1);
    // Both are needed: the value is what is shared out, and the hours give the days it is divided
    // by.
    if (SALVARIABLE == 0 || SALHRSVARIA == 0) return;
    TBC_.HRSVACFACT = concept_value(var("HRSVacFact"));
    diastotales = policy::quotient(SALHRSVARIA, TNM.HRS_DIA, "LQ26A BASE_VAC TNM:HRS_DIA");
    // With this on, the factor is on both sides of the division below and cancels out. For 300000
    // over 30 days, 10 vacation days and a factor of 0.5, the result is 300000 / 15 * 5 = 100000;
    // without it, 300000 / 30 * 5 = 50000.
    if (up_is_lq26a_average(TBC_.HRSVACFACT.str(), "S")) diastotales *= Fact;
    if (diastotales <= 0) return;
    // Both ends count: June 10 to 19 is 10 days. A return on F_I itself gives an end one day
    // before the start, hence 0 days, and the method stops below with no value.
    w_Dias = static_cast<double>(FchRegVac - FchSalVac + 1);
    DiasFact = w_Dias * Fact;
    HRSVAC = w_Dias * TNM.HRS_DIA * Fact;
    if (w_Dias <= 0) return;
    VVac = SALVARIABLE / diastotales * DiasFact;
    if (VVac <= 0) VVac = 0;
    if (HRSVAC <= 0) HRSVAC = 0;
    if (debugging())
        debug(" LQ26A BASE_VAC " + trace_date(FINICPR) + " " + trace_date(FFINCPR) + " variable " +
              num_lq26a_average(SALVARIABLE) + " horas " + num_lq26a_average(SALHRSVARIA) +
              " dias " + num_lq26a_average(w_Dias) + " valor " + num_lq26a_average(VVac) +
              " horas vacaciones " + num_lq26a_average(HRSVAC));
    back_to_current_period();
}

// Days that February lacks to make a commercial month of 30, for a window that reaches its end: 2
// when it has 28 days, 1 when it has 29. In another month, in another calendar or with an earlier
// f_fin, sumdia stays 0. It reads f_fin, so the window's end has to be set first.
void Lq26a::FEBRERO() {
    sumdia = 0;
    Mes = static_cast<std::int32_t>(rt::month_of(f_fin));
    if (Mes != 2) return;
    if (!up_is_lq26a_average(NOM.CALENDARIO.str(), "C") &&
        !up_is_lq26a_average(TBC_.TIPCLD.str(), "C"))
        return;
    DayF = O_LASTDAY(f_fin);
    FechaFeb = rt::make_date(2, DayF, rt::year_of(f_fin));
    if (FechaFeb <= f_fin) sumdia = 30 - DayF;
}

}  // namespace daycount_allowance
