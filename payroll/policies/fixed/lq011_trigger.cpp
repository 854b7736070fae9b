// The percentage policy's triggered concepts: the period's novelties or movement of a
// grouping's concepts, totalled per cost centre (or under the employee's own), each total
// valued by hours or by value at a rate and posted as one line of the concept.
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/structure.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/nvn.h"
#include "data/tables/tnm.h"
#include "payroll/policies/fixed/lq011.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace capped_value {

namespace {

std::string num_lq011_trigger(double v) {
    return rt::num_text(v);
}
template <class T>
std::string up_lq011_trigger(const T& field) {
    return rt::upper(rt::clip(field.str()));
}
template <class T>
bool up_is_lq011_trigger(const T& field, std::string_view value) {
    return rt::upper_equals(rt::clip_view(field.str()), value);
}
// The period's rows of the employee in a table whose concept is in the grouping.
std::string period_rows(std::string_view table, const std::string& grouping, bool pay_only) {
    // The table name qualifies every column, so one statement text serves NVN and MLQ alike. The
    // period comes from GLO and the employee from EMP, so both must be set for the current run
    // before the call.
    const std::string t(table);
    std::string s =
        "SELECT * FROM " + t + "  WHERE  " + t + ".TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) +
        " AND  " + t + ".CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND  " + t +
        ".ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND  " + t + ".MES = " + FNSQLFMT(GLO.MES.str()) +
        " AND  " + t + ".PERIODO = " + FNSQLFMT(GLO.PRD.str());
    // SEGUN_BULDAX_NVN asks for this filter and so reads just the rows with a blank operation;
    // SEGUN_KELMAR_MLQ passes false and takes the rows whatever their operation.
    if (pay_only) s += " AND  " + t + ".OPERACION = " + FNSQLFMT(" ");
    s += " AND  " + t + ".EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND  " + t +
         ".CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " + FNSQLFMT(grouping) +
         ")";
    return s;
}
// A quantity is a monthly amount prorated by the row's hours.
double row_value(double quantity, double hours, double value) {
    // With 240 hours in the month, a quantity of 1,200,000 and 8 hours give 1,200,000 / 240 * 8 =
    // 40,000. A quantity of zero or less leaves the row's own value, with no proration.
    return quantity > 0 ? quantity / TNM.HORS_POR_MES * hours : value;
}

}  // namespace

void Lq011::DISPARACPT() {
    // Emptied before the parameter checks, so an early return leaves no totals of a previous
    // concept behind.
    QNVNCCO.clear();
    policy::read_param(TBC_.DISPARACPT, "DisparaCPT");
    const std::string source = up_lq011_trigger(TBC_.DISPARACPT);
    if (source.empty() || source == "N") return;
    policy::read_param(TBC_.AGRDISPARA, "AgrDispara");
    if (TBC_.AGRDISPARA.blank()) return;
    policy::read_param(TBC_.MNJHRSDISPARA, "MnjHrsDispara");
    // With Q the rate is the worker variable numbered N_Var_Trab, and number 0 ends the
    // calculation; any other mode takes the rate straight from VlrHrsDispara.
    if (up_is_lq011_trigger(TBC_.MNJHRSDISPARA, "Q")) {
        policy::read_param(TBC_.N_VAR_TRAB, "N_Var_Trab");
        if (TBC_.N_VAR_TRAB == 0) return;
        RATE = LEERVRBTRB(TBC_.N_VAR_TRAB);
    } else {
        policy::read_param(TBC_.VLRHRSDISPARA, "VlrHrsDispara");
        RATE = TBC_.VLRHRSDISPARA;
    }
    if (RATE <= 0) return;
    policy::read_param(TBC_.DIASDIVDISPARA, "DiasDivDispara");
    // DiasDivDispara divides the total in the value mode below, so zero must not get past here.
    // The check also applies when valuing by hours, where the divisor is not used.
    if (TBC_.DIASDIVDISPARA <= 0) return;
    GLO.W_HRS_LIQ = 0;
    policy::read_param(TBC_.TPDISPARA, "TpDispara");
    policy::read_param(TBC_.LEECCOSTO, "LeeCcosto");
    policy::read_param(TBC_.DISTCCOSTO, "DistCcosto");
    if (debugging())
        debug(" DISPARACPT " + source + " AgrDispara " + TBC_.AGRDISPARA.str() + " tarifa " +
              num_lq011_trigger(RATE) + " DiasDivDispara " +
              num_lq011_trigger(TBC_.DIASDIVDISPARA) + " TpDispara " + TBC_.TPDISPARA.str() +
              " LeeCcosto " + TBC_.LEECCOSTO.str() + " DistCcosto " + TBC_.DISTCCOSTO.str());
    // A source other than S or Q reads no table, leaves QNVNCCO empty and ends at the message
    // below.
    if (source == "S") {
        SEGUN_BULDAX_NVN();
    } else if (source == "Q") {
        SEGUN_KELMAR_MLQ();
    }
    if (QNVNCCO.empty()) {
        if (debugging()) debug(" No se encontraron Registos para la liquidacion ATENCION ");
        return;
    }
    const bool by_hours = up_is_lq011_trigger(TBC_.TPDISPARA, "F");
    // By hours, 24 hours of a 240-hour month at a rate of 100,000 give 24 / 240 * 100,000 =
    // 10,000. By value, a total of 600,000 with a divisor of 30 and a rate of 2 gives 600,000 / 30
    // * 2 = 40,000.
    for (const auto& [cost_centre, total] : QNVNCCO) {
        GLO.W_VLR_LIQ = by_hours ? total.HORAS / TNM.HORS_POR_MES * RATE
                                 : total.VALOR / TBC_.DIASDIVDISPARA * RATE;
        GLO.W_HRS_LIQ = 0;
        // The amount, the hours and the cost centre travel in GLO, so all three are set before
        // MVTLIQ on each turn.
        GLO.W_CCOSTO = cost_centre;
        if (debugging())
            debug(" DISPARACPT Centro de costo " + cost_centre + " horas " +
                  num_lq011_trigger(total.HORAS) + " valor " + num_lq011_trigger(total.VALOR) +
                  " liquidado " + num_lq011_trigger(GLO.W_VLR_LIQ));
        MVTLIQ();
    }
    // Every line is posted: the body posts only what the table rule adds.
    GLO.W_VLR_LIQ = 0;
}

// Adds one row to the total of its cost centre. Unless LeeCcosto is N, the row counts only when
// its centre carries the indicator E.
void Lq011::take_row(std::string_view table, std::string cost_centre, double hours, double value) {
    if (!up_is_lq011_trigger(TBC_.LEECCOSTO, "N")) {
        // A result of 1 means the indicator is read from DTS; any other result takes it from DTX.
        const bool own = O_TRAEDST_DTX(table, cost_centre, "Ccosto") == 1;
        const std::string city =
            rt::upper(rt::clip(own ? DTS.IND_CIUDAD.str() : DTX.IND_CIUDAD.str()));
        if (city != "E") {
            if (debugging()) debug(" DISPARACPT Centro de costo sin indicador E " + cost_centre);
            return;
        }
    }
    // Replaced only after the indicator check, which has to look at the row's centre and not at
    // the employee's.
    if (up_is_lq011_trigger(TBC_.DISTCCOSTO, "N")) cost_centre = EMP.CCOSTO.clip();
    // The first row of a centre creates its entry and later ones add to it. The key is clipped so
    // that padding does not split one centre into two lines.
    CostCentreTotal& total = QNVNCCO[rt::clip(cost_centre)];
    total.HORAS += hours;
    total.VALOR += value;
}

void Lq011::SEGUN_BULDAX_NVN() {
    const std::string statement = period_rows("NVN", TBC_.AGRDISPARA.clip(), true);
    if (debugging()) debug(" SEGUN_BULDAX_NVN " + statement);
    rt::OpenedHere nvn(NVN);
    // A failed statement adds nothing to QNVNCCO, so DISPARACPT then finds no totals to post.
    if (!NVN.send_sql(statement)) {
        full_sql_stop(statement, " - NVN - ");
        return;
    }
    while (NVN.next()) {
        const double value = row_value(NVN.CANTIDAD, NVN.HORAS, NVN.VALOR);
        if (debugging())
            debug(" NVN Concepto " + NVN.CONCEPTO.str() + " Ccosto " + NVN.CCOSTO.str() +
                  " Valor " + num_lq011_trigger(value) + " Horas " + num_lq011_trigger(NVN.HORAS) +
                  " Cantidad " + num_lq011_trigger(NVN.CANTIDAD));
        take_row("NVN", NVN.CCOSTO.str(), NVN.HORAS, value);
    }
}

void Lq011::SEGUN_KELMAR_MLQ() {
    policy::read_param(TBC_.VLRSUB, "VlrSub");
    // The grouping's base for the employee is taken once, before the rows are read, because it is
    // the denominator of each row's share of the subsidy.
    const double base = O_BASELQ(TBC_.AGRDISPARA.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    const std::string statement = period_rows("MLQ", TBC_.AGRDISPARA.clip(), false);
    if (debugging()) debug(" SEGUN_KELMAR_MLQ " + statement + " base " + num_lq011_trigger(base));
    rt::OpenedHere mlq(MLQ);
    if (!MLQ.send_sql(statement)) {
        full_sql_stop(statement);
        return;
    }
    while (MLQ.next()) {
        double value = row_value(MLQ.CANTIDAD, MLQ.HORAS, MLQ.VALOR);
        // The subsidy shared in proportion to the rows' values; a base of 0 shares nothing.
        if (TBC_.VLRSUB > 0 && base != 0) {
            // With VlrSub 200,000, a row of 500,000 and a base of 1,000,000, the share is 100,000;
            // the next line prorates it by the row's hours, so 120 of 240 hours add 50,000.
            const double share = TBC_.VLRSUB * value / base;
            const double subsidy = share / TNM.HORS_POR_MES * MLQ.HORAS;
            if (debugging())
                debug(" MLQ subsidio parte " + num_lq011_trigger(share) + " subsidio " +
                      num_lq011_trigger(subsidy));
            value += subsidy;
        }
        if (debugging())
            debug(" MLQ Concepto " + MLQ.CONCEPTO.str() + " Ccosto " + MLQ.CCOSTO.str() +
                  " Valor " + num_lq011_trigger(value) + " Horas " + num_lq011_trigger(MLQ.HORAS) +
                  " Cantidad " + num_lq011_trigger(MLQ.CANTIDAD));
        take_row("MLQ", MLQ.CCOSTO.str(), MLQ.HORAS, value);
    }
}

}  // namespace capped_value
