// The employee's savings settled when the employment ends: the accumulated savings of each
// account whose class names the concept (or a member of its grouping) as its refund concept,
// or the instalment of each account whose class names it as its deposit concept, scaled by a
// percentage and by the part of the period left unpaid; one line per account carrying its
// number. The savings plans are read and never written.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/salary/quotient.h"
#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/che.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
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

std::string num_ldf09(double v) {
    return rt::num_text(v);
}

// One AHE row copied out of the table buffer, so AHORRO can walk the rows after read_savings has
// finished with the cursor.
struct SavingsRow {
    std::string account, savings_class;
    double instalment = 0, accumulated = 0;
};

// One call's working state. LIQUIDA reads the settings, AHORRO fills QAHE once per concept, and
// PROCESECOLA turns the gathered amounts into lines.
struct Ldf09 {
    LdvGroup& LDV = ZELOT::MOD.LDV;
    bool DEBUG = false;
    std::string NPAG, AGRUP_CPT_BA, TIPODESCTO, TIPCLD, INDPROPORCION;
    double PORCENTAJE = 0;
    double SLDAHO = 0, PROPORCION = 0, W_VALOR = 0;
    rt::Date F_ULT_P;
    std::int32_t MANUAL = 0;
    // The amounts gathered per account number, in ascending account order.
    std::map<std::string, double> QAHE;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }

    void run() {
        QAHE.clear();
        DEBUG = settlement::debug_on();
        // Taken before LIQUIDA runs and not altered by it, so the test below works on the value
        // LQD held on entry and not on the savings amounts.
        W_VALOR = LQD.VALOR;
        if (debugging())
            debug("-+--+---Inicia Liquidacion Defintiva del Ahorro Concepto " + TBC.CONCEPTO.str() +
                  " LQD:MANUAL_ " + LQD.MANUAL_.str() + " W_VALOR " + num_ldf09(W_VALOR));
        LIQUIDA();
        if (MANUAL != 1 && W_VALOR > 0) {
            GRABARLQD(TBC.CONCEPTO.str(), 0, 0, W_VALOR, LQD.SAL_PRO, LQD.N_PRESTAMO.str());
        }
        QAHE.clear();
    }

    void LIQUIDA() {
        const std::string npag = settlement::variable("Ldf:Npag", 20);
        // Only the first character counts, in either case, so "SI" and "si" both read as "S".
        NPAG = rt::upper(rt::sub(npag, 1, 1));
        if (NPAG == "S") {
            if (debugging())
                debug("No va a liquidar el concepto " + TBC.CONCEPTO.str() + " por Ldf:Npag " +
                      rt::clip(npag));
            return;
        }
        MANUAL = 0;
        // MANUAL set to 1 also stops run from writing its own line, so a hand-entered line that
        // governs is left as it is.
        if (settlement::hand_entered_line_governs()) {
            MANUAL = 1;
            return;
        }
        AGRUP_CPT_BA = rt::clip(settlement::grouped_variable("Ldf:Agrup_Cpt_BA", 4));
        // Empty or "A" selects the accumulated refund in AHORRO; anything else selects the
        // instalment.
        TIPODESCTO = rt::upper(rt::clip(settlement::grouped_variable("Ldf:TipoDescto", 20)));
        PORCENTAJE = rt::to_number(settlement::grouped_variable("Ldf:porcentaje", 20));
        TIPCLD = settlement::variable_clipped("Ldf:TipCld", 20);
        // The payroll's calendar stands in for a missing setting; BUSCADIAS falls back to "C" if
        // that is blank too.
        if (TIPCLD.empty()) TIPCLD = rt::clip(NOM.CALENDARIO.str());
        INDPROPORCION = settlement::variable_upper("Ldf:IndProporcion", 20);
        // A missing, zero or negative percentage means the whole amount, so this setting cannot be
        // used to suppress the payment.
        if (PORCENTAJE <= 0) PORCENTAJE = 100;
        if (debugging())
            debug(" Ldf:Agrup_Cpt_BA " + AGRUP_CPT_BA + " Ldf:TipoDescto " + TIPODESCTO +
                  " Ldf:porcentaje " + num_ldf09(PORCENTAJE) + " Ldf:TipCld " + TIPCLD +
                  " Ldf:IndProporcion " + INDPROPORCION);
        if (AGRUP_CPT_BA.empty()) {
            // The global W_CONCEPTO is AHORRO's input and must be set before each call. It selects
            // the accounts only: the lines are still written under TBC.CONCEPTO.
            GLO.W_CONCEPTO = TBC.CONCEPTO.str();
            AHORRO();
        } else {
            for (const std::string& member : settlement::grouping_members(AGRUP_CPT_BA, DEBUG)) {
                GLO.W_CONCEPTO = member;
                AHORRO();
            }
        }
        // Runs once, after the last member, so an account matched by several members gets one line
        // with the sum.
        if (!QAHE.empty()) PROCESECOLA();
    }

    bool read_savings(std::vector<SavingsRow>& rows) {
        const std::string sql =
            " SELECT * FROM AHE  WHERE  AHE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
            " ORDER BY AHE.CPTO";
        if (debugging()) debug(sql);
        rt::OpenedHere ahe(AHE);
        const auto failed = [] {
            rt::stop(num_ldf09(rt::error_code()) + " " + rt::driver_message());
            return false;
        };
        if (!AHE.send_sql(sql)) return failed();
        while (AHE.next()) {
            rows.push_back({AHE.N_AHORRO.str(), AHE.CLASE_AHE.str(), AHE.VR_CUOTA, AHE.ACUMULADO});
        }
        // next() also ends the loop when a read fails; only the no-record code proves the list is
        // complete. Otherwise the rows are discarded and AHORRO adds nothing for this concept.
        if (rt::error_code() != rt::kNoRecordAvailable) return failed();
        return true;
    }

    // Adds to QAHE the amounts of the accounts whose class names the concept in W_CONCEPTO. The
    // rows are read again for each member of a grouping.
    void AHORRO() {
        const std::string concept_code = rt::upper(rt::clip(GLO.W_CONCEPTO.str()));
        std::vector<SavingsRow> rows;
        if (!read_savings(rows)) return;
        const bool refund = TIPODESCTO.empty() || TIPODESCTO == "A";
        for (const SavingsRow& row : rows) {
            rt::OpenedHere che(CHE);
            CHE.clear();
            CHE.CLASE_AHE = row.savings_class;
            if (!CHE.get(CHE.CHELLAVE)) {
                // Written whether or not debugging is on.
                settlement::trace(" Clase de Ahorro No ubicado " + row.savings_class + " " +
                                  rt::driver_message());
                // An account without its class is left out, and the remaining accounts are still
                // settled.
                continue;
            }
            const std::string named =
                rt::upper(rt::clip(refund ? CHE.CPTO_DEV.str() : CHE.CONCEPTO.str()));
            if (debugging())
                debug(" Ahorro " + row.account + " CHE:CONCEPTO " + CHE.CONCEPTO.str() +
                      " CHE:CPTO_DEV " + CHE.CPTO_DEV.str() + " AHE:ACUMULADO " +
                      num_ldf09(row.accumulated) + " AHE:VR_CUOTA " + num_ldf09(row.instalment));
            if (named != concept_code) continue;
            const double amount = refund ? row.accumulated : row.instalment;
            if (amount <= 0) continue;
            // Sums instead of replacing: two matching rows of 300 and 200 for one account leave
            // 500 under its number.
            QAHE[row.account] += amount;
        }
    }

    void PROCESECOLA() {
        // Sets PROPORCION, which is the same for every account, so it has to come before the loop.
        BUSCADIAS();
        for (const auto& [account, value] : QAHE) {
            if (value <= 0) continue;
            // With 50 percent, a value of 1000 and a proportion of 0.6, the line carries 300.
            SLDAHO = PORCENTAJE / 100 * value * PROPORCION;
            if (debugging())
                debug(" Cuenta " + account + " Valor " + num_ldf09(value) + " Porcentaje " +
                      num_ldf09(PORCENTAJE) + " Proporcion " + num_ldf09(PROPORCION) +
                      " LOC:SLDAHO " + num_ldf09(SLDAHO));
            // PROPORCION can be zero or negative when no unpaid days remain, and then no line is
            // written.
            if (SLDAHO > 0) GRABARLQD(TBC.CONCEPTO.str(), 0, 0, SLDAHO, LDV.SAL_PRO_CPT, account);
        }
    }

    // The part of the period left unpaid at the retirement.
    void BUSCADIAS() {
        // The full amount stands unless Ldf:IndProporcion holds something other than "N".
        PROPORCION = 1;
        if (INDPROPORCION.empty() || INDPROPORCION == "N") return;
        F_ULT_P = LQE.F_ULP;
        if (F_ULT_P.day_number() <= 0) F_ULT_P = LQE.F_RETIRO + 1;
        // For someone whose seniority begins after the last payment, the count starts on the
        // seniority date itself, since F_ULT_P is the day before the first one counted.
        if (EMP.F_ANTIGUEDAD > F_ULT_P) F_ULT_P = EMP.F_ANTIGUEDAD - 1;
        if (TIPCLD.empty()) TIPCLD = "C";
        const rt::Date ret = LQE.F_RETIRO;
        long whole = 0;
        if (TIPCLD == "J") {
            // Both ends are left out: paid to the 15th and retired on the 25th gives 25 - 15 - 1 =
            // 9 days, the 16th to the 24th. With a DIAS_P of 15 the proportion is 0.6.
            whole = ret - F_ULT_P - 1;
        } else {
            // Any calendar other than "J" comes here, with the same day taken off.
            whole = commercial_days_between(ret, F_ULT_P, false) - 1;
        }
        const double days = static_cast<double>(whole);
        PROPORCION =
            salary::guarded_quotient(days, TNM.DIAS_P, "LDF09", EMP.EMPLEADO.str(), "TNM:DIAS_P");
        if (debugging())
            debug(" Dias " + num_ldf09(days) + " desde " + rt::format_date(F_ULT_P, "@D6") +
                  " hasta " + rt::format_date(ret, "@D6") + " TNM:DIAS_P " + num_ldf09(TNM.DIAS_P));
    }
};

}  // namespace

// Each call builds a new object, so amounts and switches do not carry over from one concept to the
// next; only the globals do.
void LDF09() {
    Ldf09{}.run();
}
