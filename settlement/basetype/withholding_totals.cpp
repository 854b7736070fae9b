// The base-type policy's withholding that the settlement itself produces: the total of a
// grouping over the settlement's lines and the month's accumulation, the greatest
// withholding line of a grouping, and the greater of the concept's own and the minimum
// withholding less what the month already deducted, an excess becoming a refund.
#include <string>

#include "common/average.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

// Totals withholding from two tables: the settlement's own lines in LQD and the month's
// accumulation in ACU, each row signed by its member in CAD. All statements go out on the shared
// WDUM cursor, so one must be read to its end before the next is sent. BASE_RETENCION fills one
// WithholdingTotal from both tables; TPBASE_RETA compares two such totals and then deducts what
// payroll already took. Results leave through p, the concept row TBC and the GLO base fields,
// while EMP, LQE and the GLO period must be loaded beforehand.
std::string num_withholding_totals(double v) {
    return rt::num_text(v);
}
// WDUM hands back every column as text, so amounts pass through here before any arithmetic.
double column(const rt::String<60>& c) {
    return rt::to_number(rt::clip(c.str()));
}

// Sends a statement on WDUM; a failure stops the run.
bool send(const std::string& statement) {
    // The result tells the caller whether there are rows to read; on false it must return without
    // calling next().
    if (WDUM.send_sql(statement)) return true;
    rt::stop(rt::error_text() + " " + rt::driver_message());
    return false;
}

// The month's accumulation of the grouping, signed by its members, and the concept of the
// last "+" member's row; false when the statement failed (the run is stopped).
bool month_withholding(const Ldf90& p, std::string_view grouping, const std::string& trace,
                       WithholdingTotal& t) {
    // BASE_RETENCION calls this with its own guard on WDUM still alive, but only after its row
    // loop has ended; a call from inside that loop would reuse the cursor being read.
    rt::OpenedHere wdum(WDUM);
    // The month is the one in GLO.ANO and GLO.MES, so the period has to be set before this runs.
    const std::string FILTRADO =
        "SELECT ACU.VALOR,ACU.CONCEPTO,CAD.SIGNO FROM ACU,CAD  WHERE  ACU.CONCEPTO = "
        "CAD.CONCEPTO AND  ACU.ANO = " +
        FNSQLFMT(GLO.ANO.str()) + " AND " + " ACU.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
        " ACU.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " CAD.AGRUPACION = " + FNSQLFMT(grouping);
    if (p.debugging()) p.debug(trace + rt::clip(FILTRADO));
    if (!send(rt::clip(FILTRADO))) return false;
    while (WDUM.next()) {
        // C1 to C3 follow the order of the select list; a change to the query's columns must be
        // matched here.
        const double value = column(WDUM.C1);
        if (rt::clip(WDUM.C3.str()) == "+") {
            t.VALORACU += value;
            t.CPTOACU = rt::clip(WDUM.C2.str());
        } else {
            // Rows of +500 and -120 leave VALORACU at 380. A subtracting row does not touch
            // CPTOACU.
            t.VALORACU -= value;
        }
    }
    return true;
}

}  // namespace

// VALOR (this settlement's lines) and VALORACU (the month before it) stay apart because callers
// need both the sum, as the total due, and VALORACU alone, as what was already withheld.
WithholdingTotal BASE_RETENCION(const Ldf90& p, std::string_view grouping) {
    WithholdingTotal t;
    rt::OpenedHere wdum(WDUM);
    // Employee and settlement number come from LQE's buffer, which must hold the settlement being
    // worked on; the ACU part filters by EMP's employee instead.
    std::string FILTRADO =
        "SELECT LQD.BASE,LQD.POR_BASE,LQD.VALOR,LQD.CONCEPTO,CAD.SIGNO FROM LQD,CAD  WHERE  "
        "LQD.CONCEPTO = CAD.CONCEPTO  AND  LQD.EMPLEADO = " +
        FNSQLFMT(LQE.EMPLEADO.str()) + " AND " + " LQD.CNS_LQE = " + rt::num_text(LQE.CNS) +
        " AND " + " CAD.AGRUPACION = " + FNSQLFMT(grouping);
    if (p.debugging()) p.debug(" --FILTRADO RETENCION_LQD " + rt::clip(FILTRADO));
    if (!send(rt::clip(FILTRADO))) return t;
    // A member of any sign but "+" subtracts its value; bases and percentages always add.
    while (WDUM.next()) {
        const double value = column(WDUM.C3);
        t.BASE += column(WDUM.C1);
        t.PORC += column(WDUM.C2);
        const bool plus = rt::clip(WDUM.C5.str()) == "+";
        // For a "+" line of 800 and a "-" line of 50, each on a base of 1000, VALOR ends at 750
        // and BASE at 2000.
        t.VALOR += plus ? value : -value;
        if (p.debugging())
            p.debug(" Agrupacion " + std::string(grouping) + " Concepto " +
                    rt::clip(WDUM.C4.str()) + " Base " + rt::clip(WDUM.C1.str()) + " Porcentaje " +
                    rt::clip(WDUM.C2.str()) + " Valor " + rt::clip(WDUM.C3.str()) + " Signo " +
                    WDUM.C5.str());
    }
    if (!month_withholding(p, grouping, "  --FILTRADO RETENCION ACU ", t)) return t;
    if (p.debugging())
        p.debug(" BASE " + num_withholding_totals(t.BASE) + " PORCENTAJE " +
                num_withholding_totals(t.PORC) + " VALOR " + num_withholding_totals(t.VALOR) +
                " VALOR ACU " + num_withholding_totals(t.VALORACU));
    return t;
}

// Runs the month's query only for its concept and drops the sums. TPBASE_RETP compares the code
// with its two procedures' concepts to see which one the month used.
std::string PAGOSACU(const Ldf90& p, std::string_view grouping) {
    WithholdingTotal t;
    month_withholding(p, grouping, "FILTRADO RETENCION ACU ", t);
    return t.CPTOACU;
}

// Leaves the line's amount in p.VALOR and its base and percentage in GLO. When the grouping has no
// line, all three keep the values they had before the call.
void RETENCION_LQD(Ldf90& p) {
    rt::OpenedHere wdum(WDUM);
    // The descending order puts the greatest value first, so a single next() is enough. Membership
    // is tested by a subquery and the member's sign is not read.
    const std::string FILTRADO =
        " SELECT VALOR,CONCEPTO,BASE,POR_BASE FROM LQD  WHERE  LQD.EMPLEADO = " +
        FNSQLFMT(LQE.EMPLEADO.str()) + " AND " + " LQD.CNS_LQE = " + rt::num_text(LQE.CNS) +
        " AND " + " LQD.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
        FNSQLFMT(p.TBD.AGRUP_CPT_AC.str()) + " ) " + " ORDER BY LQD.VALOR DESC";
    if (p.debugging()) p.debug(" por RETENCION_LQD filtro " + rt::clip(FILTRADO));
    if (!WDUM.send_sql(rt::clip(FILTRADO))) {
        rt::stop(rt::num_text(rt::error_code()) + " LQD " + rt::driver_message());
        return;
    }
    // The greatest line only, not a sum.
    if (!WDUM.next()) return;
    // In this select the base and percentage are the third and fourth columns, unlike in
    // BASE_RETENCION, where they come first.
    GLO.MLQBASE = column(WDUM.C3);
    GLO.MLQPRO_BASE = column(WDUM.C4);
    p.VALOR = column(WDUM.C1);
    if (p.debugging())
        p.debug(" CONCEPTO " + rt::clip(WDUM.C2.str()) + " VALOR " +
                num_withholding_totals(p.VALOR));
}

// Works on gross totals first and deducts afterwards. With own 300 + 200 = 500 and minimum 350 +
// 100 = 450, the own withholding wins with 500; 200 deducted earlier leaves 300 to settle, while
// 620 leaves -120, a refund of 120.
void TPBASE_RETA(Ldf90& p) {
    Grptbc& t = p.TBD;
    // Here CPTOPAGO carries the minimum's grouping and CPTOPAGOANT the grouping of the earlier
    // deductions.
    t.CPTOPAGO = p.setting("Ldf:Agrup_Cpt_Min", 14);
    t.CPTOPAGOANT = p.setting("Ldf:Agrup_Cpt_Pag", 4);
    if (rt::clip(t.CPTOPAGO.str()).empty() || t.AGRUP_CPT_AC.blank() || t.CPTOPAGOANT.blank()) {
        p.ERROR = 1;
        return;
    }
    const WithholdingTotal own = BASE_RETENCION(p, t.AGRUP_CPT_AC.str());
    const double RET_TRAN_TOT = own.VALOR + own.VALORACU;
    const WithholdingTotal minimum = BASE_RETENCION(p, rt::clip(t.CPTOPAGO.str()));
    const double RET_MINI_TOT = minimum.VALOR + minimum.VALORACU;
    if (p.debugging())
        p.debug(" BASE TRAN " + num_withholding_totals(own.BASE) + " " +
                num_withholding_totals(RET_TRAN_TOT) + " BASE MIN " +
                num_withholding_totals(minimum.BASE) + " " + num_withholding_totals(RET_MINI_TOT));
    t.CPTOMIN = p.setting("Ldf:Cpt_Min", 4);
    t.CPTOTRA = p.setting("Ldf:Cpt_Tra", 4);
    // A tie goes to the minimum.
    const bool take_minimum = RET_MINI_TOT >= RET_TRAN_TOT;
    const WithholdingTotal& chosen = take_minimum ? minimum : own;
    p.VALOR = take_minimum ? RET_MINI_TOT : RET_TRAN_TOT;
    GLO.MLQBASE = chosen.BASE;
    GLO.MLQPRO_BASE = chosen.PORC;
    const std::string code = rt::clip((take_minimum ? t.CPTOMIN : t.CPTOTRA).str());
    // With no code in the setting, the line stays under the concept being settled.
    if (!code.empty()) TBC.CONCEPTO = code;
    if (p.debugging()) p.debug("  CONCEPTO FINAL " + TBC.CONCEPTO.clip());
    p.w_vlr = p.VALOR;
    // Tested on the gross amount, before earlier deductions come off: a remainder of zero or a
    // refund further down does not set ERROR.
    if (p.VALOR <= 0 || TBC.CONCEPTO.clip().empty()) {
        p.w_vlr = 0;
        p.ERROR = 1;
        return;
    }
    const double earlier = O_SALPRO(t.CPTOPAGOANT.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                    EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    // Only w_vlr is reduced; p.VALOR keeps the gross amount.
    p.w_vlr -= earlier;
    if (p.debugging())
        p.debug(" Descuento Anterior " + num_withholding_totals(earlier) +
                " Nuevo Valor a liquidar " + num_withholding_totals(p.w_vlr));
    if (p.w_vlr < 0) {
        // What was deducted above the amount due is paid back under the refund concept.
        t.CPTDEV = p.setting("Ldf:CptDev", 4);
        if (t.CPTDEV.blank()) {
            // Without a refund concept the excess is not paid back: the line goes to zero and
            // keeps its concept and type.
            p.w_vlr = 0;
        } else {
            TBC.CONCEPTO = rt::clip(t.CPTDEV.str());
            // The refund takes the opposite type and a positive value, so the sign is carried by
            // TIPO.
            TBC.TIPO = TBC.TIPO.str() == "1" ? "2" : "1";
            p.w_vlr = p.w_vlr * -1.0;
        }
        if (p.debugging()) p.debug(" FINAL Ldf:CptDev " + t.CPTDEV.str());
    }
    if (p.debugging()) p.debug(" Final Valor a liquidar " + num_withholding_totals(p.w_vlr));
}

}  // namespace basetype
