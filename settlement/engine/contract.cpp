// The helpers the settlement policies share to read the current concept's variables and
// write their trace lines.
#include "settlement/contract.h"

#include "common/bram.h"
#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace settlement {

// Reads for whichever concept TBC holds when called, and cuts the answer to width characters.
std::string variable(std::string_view name, std::size_t width) {
    return rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", name), width);
}

// Same reading as variable, but with "Ag" in place of "No" in both middle arguments of VARCPTGEN.
std::string grouped_variable(std::string_view name, std::size_t width) {
    return rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "Ag", "Ag", name), width);
}

std::string variable_clipped(std::string_view name, std::size_t width) {
    return rt::clip(variable(name, width));
}

std::string variable_upper(std::string_view name, std::size_t width) {
    return rt::upper(variable_clipped(name, width));
}

// Divides the stored number by scale: 12.5 with a scale of 100 gives 0.125. A scale of 0 means no
// scaling, which also avoids dividing by zero. Just the first 20 characters of the variable are
// read.
double variable_number(std::string_view name, double scale) {
    const double v = rt::to_number(variable(name, 20));
    if (scale == 0 || scale == 1) return v;
    // The quotient as the decimal it is: the stored figure with its point moved.
    return rt::round_to(v / scale, 1e-12);
}

// The whole part must fit in 32 bits, since the cast does not check it.
std::int32_t to_long(double v) {
    return static_cast<std::int32_t>(rt::to_whole(v));
}

bool debug_on() {
    return rt::to_number(variable("Ldf:Debug", 20)) != 0;
}

void trace(std::string_view line) {
    trace_line(line);
}

// The statement goes to the clipboard on either host. A web host has nobody to answer a stop, so
// there the text is traced and counted as a failure.
void statement_failed(const std::string& text, const std::string& statement) {
    rt::set_clipboard(rt::clip(statement));
    if (is_web_host()) {
        trace_line(text);
        rt::count_failure();
    } else {
        rt::stop(text);
    }
}

// PER_PRO_ULP is read as year, month and period: "20240602" asks for year 2024, month 06, period
// 02. The answer is no_date when no row matches or the query fails.
rt::Date start_of_last_paid_period(bool debug) {
    rt::Date start = rt::no_date;
    const std::string period = LQE.PER_PRO_ULP.str();
    const std::string sql = " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM) +
                            " AND CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) +
                            " AND CPR.ANO = " + FNSQLFMT(rt::sub(period, 1, 4)) +
                            " AND CPR.MES = " + FNSQLFMT(rt::sub(period, 5, 2)) +
                            " AND CPR.PERIODO = " + FNSQLFMT(rt::sub(period, 7, 2)) +
                            " ORDER BY CPR.ANO, CPR.MES, CPR.PERIODO";
    if (debug) trace(" BUSCARCPR " + sql);
    rt::OpenedHere cpr(CPR);
    if (!CPR.send_sql(sql)) {
        rt::stop(rt::num_text(rt::error_code()) + " CPR  " + rt::driver_message());
        return start;
    }
    // The last row read.
    while (CPR.next()) start = CPR.F_INI;
    // An error met while reading is reported, yet the date of the last row read is still returned.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        rt::stop(rt::num_text(rt::error_code()) + " CPR  " + rt::driver_message());
    }
    return start;
}

// Returns the members in order of concept code, leaving out blank ones. A failed query gives an
// empty list, and a read broken midway gives the members read so far.
std::vector<std::string> grouping_members(std::string_view grouping, bool debug) {
    const std::string sql = " SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(grouping) +
                            " AND " + " CAD.CONCEPTO > " + "' '" + " ORDER BY CAD.CONCEPTO";
    if (debug) trace(sql);
    std::vector<std::string> members;
    rt::OpenedHere cad(CAD);
    if (!CAD.send_sql(sql)) {
        rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
        return members;
    }
    while (CAD.next()) members.push_back(CAD.CONCEPTO.str());
    if (rt::error_code() != rt::kNoRecordAvailable) {
        rt::stop(rt::num_text(rt::error_code()) + " " + rt::driver_message());
    }
    return members;
}

// Relies on the LQD buffer as BUSCARLQD left it, so it must be asked before anything else fills
// LQD. A marked line governs even with a value of 0.
bool hand_entered_line_governs() {
    return LQD.VALOR > 0 || !LQD.MANUAL_.blank();
}

void stamp_average_row(std::string_view kind, double days, int debug) {
    GlobalMeftGroup& g = ZELOT::MOD.GLOBALMEFTGROUP;
    // Starts from an empty group because it is shared: fields not set below would otherwise keep
    // an earlier row's values.
    g = GlobalMeftGroup{};
    g.TIPO = "PROM";
    g.TIPO_NOM = GLO.TIPO_NOM.str();
    g.CLASE_NOM = GLO.CLASE_NOM.str();
    g.ANO = GLO.ANO.str();
    g.MES = GLO.MES.str();
    g.PRD = GLO.PRD.str();
    g.EMPLEADO = EMP.EMPLEADO.str();
    g.TIPO_RET = "DEFINITIVA";
    g.CONCEPTO = TBC.CONCEPTO.str();
    // Keeps the last digit alone, so 12 is written as "2".
    g.DEBUG = rt::num_text(debug % 10);
    g.TIPOCPTMEFT = std::string(kind);
    g.DIAS = days;
    O_ACTMEFT(g.text());
}

}  // namespace settlement
