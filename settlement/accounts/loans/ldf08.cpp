// The employee's loans settled when the employment ends: for each approved loan whose class
// names the concept (or a member of the concept's grouping) as its capital, interest or
// insurance concept, one line carrying the loan's number with the outstanding balance (what
// the closed periods and those computed but not yet closed left of it), the accumulated
// insurance, one period's interest or the balance with that interest. The loans are read and
// never written.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/cmp.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/msp.h"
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

std::string num_ldf08(double v) {
    return rt::num_text(v);
}

// What the policy reads of one loan.
struct Loan {
    std::string number, loan_class, calendar;
    rt::Date approved;
    double owed = 0, repaid = 0, insurance = 0, rate = 0;
    std::int32_t amortisation = 0;
};

struct Ldf08 {
    LdvGroup& LDV = ZELOT::MOD.LDV;
    bool DEBUG = false;
    // INTERES: the "Ldf:Interes" switch (insurance, interest, balance with interest).
    std::string NPAG, AGRUP_CPT_BA, INTERES, PERINT;
    double SLDPRE = 0, W_VALOR = 0;
    std::int32_t MANUAL = 0;
    double VlrInt = 0, DiaInt = 0, DiaAno = 0, PrcInt = 0;
    // The loans already settled by this call: a grouping holding two concepts of one class
    // settles the loan once.
    std::set<std::string> settled;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }
    void failed(const char* table) {
        rt::stop(num_ldf08(rt::error_code()) + " " + table + " " + rt::driver_message());
    }

    void run() {
        DEBUG = settlement::debug_on();
        if (debugging()) debug("ENTRANDO POLITICA LDF08 CONCEPTO " + TBC.CONCEPTO.str());
        W_VALOR = LQD.VALOR;
        LIQUIDA();
        if (MANUAL != 1 && W_VALOR > 0) {
            GRABARLQD(TBC.CONCEPTO.str(), 0, 0, W_VALOR, LQD.SAL_PRO, LQD.N_PRESTAMO.str());
        }
    }

    void LIQUIDA() {
        // One character: "SI" reads as "S".
        NPAG = rt::upper(rt::sub(settlement::variable("Ldf:Npag", 20), 1, 1));
        if (NPAG == "S") {
            if (debugging()) debug("No va a liquidar el concepto " + TBC.CONCEPTO.str());
            return;
        }
        MANUAL = 0;
        if (settlement::hand_entered_line_governs()) {
            MANUAL = 1;
            return;
        }
        AGRUP_CPT_BA = rt::clip(settlement::grouped_variable("Ldf:Agrup_Cpt_BA", 4));
        INTERES = settlement::variable_upper("Ldf:Interes", 4);
        if (debugging())
            debug(" Ldf:Npag " + NPAG + " Ldf:Agrup_Cpt_BA " + AGRUP_CPT_BA + " Ldf:Interes " +
                  INTERES);
        if (AGRUP_CPT_BA.empty()) {
            GLO.W_CONCEPTO = TBC.CONCEPTO.str();
            PRESTAMO();
            return;
        }
        for (const std::string& member : settlement::grouping_members(AGRUP_CPT_BA, DEBUG)) {
            GLO.W_CONCEPTO = member;
            PRESTAMO();
        }
    }

    bool read_loans(std::vector<Loan>& loans) {
        const std::string sql =
            " SELECT * FROM MSP  WHERE  MSP.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
            " ORDER BY MSP.F_APROBADO";
        if (debugging()) debug(sql);
        rt::OpenedHere msp(MSP);
        if (!MSP.send_sql(sql)) {
            failed("MSP");
            return false;
        }
        while (MSP.next()) {
            loans.push_back({MSP.N_PRESTAMO.str(), MSP.CLASE_PRE.str(), MSP.CALENDAR.str(),
                             MSP.F_APROBADO, MSP.MONTO_T, MSP.ACUM_PAG, MSP.ACUM_SEG, MSP.I,
                             MSP.AMORTIZACION});
        }
        if (rt::error_code() != rt::kNoRecordAvailable) {
            failed("MSP");
            return false;
        }
        return true;
    }

    // The class of the loan in CMP's buffer, read when the buffer holds another.
    bool read_class(const Loan& loan) {
        if (!CMP.CLASE_PRE.blank() && CMP.CLASE_PRE.clip() == rt::clip(loan.loan_class)) {
            return true;
        }
        rt::OpenedHere cmp(CMP);
        CMP.clear();
        CMP.CLASE_PRE = loan.loan_class;
        if (CMP.get(CMP.CMPLLAVE)) return true;
        CMP.clear();
        return false;
    }

    void PRESTAMO() {
        const std::string concept_code = rt::clip(GLO.W_CONCEPTO.str());
        CMP.clear();
        std::vector<Loan> loans;
        if (!read_loans(loans)) return;
        for (const Loan& loan : loans) {
            if (loan.approved.day_number() <= 0) continue;
            if (debugging())
                debug(" Prestamo " + loan.number + " F_APROBADO " +
                      rt::format_date(loan.approved, "@D6"));
            SLDPRE = 0;
            if (!read_class(loan)) continue;
            const bool capital = CMP.CPTO_K.clip() == concept_code;
            const bool interest = CMP.CPTO_I.clip() == concept_code;
            const bool insurance = CMP.CPTO_S.clip() == concept_code;
            if (!capital && !interest && !insurance) continue;
            if (settled.count(rt::clip(loan.number)) > 0) continue;
            if (INTERES != "S") {
                // What the loan still owes: the periods closed paid it down, and a period
                // computed but not yet closed took its instalment from the pay already.
                const double repaid = loan.repaid + (capital ? loan_taken_in_open_periods(
                                                                   loan.number, EMP.EMPLEADO.str(),
                                                                   concept_code, false)
                                                             : 0);
                if (loan.owed <= repaid) continue;
                SLDPRE += loan.owed - repaid;
            }
            if (INTERES == "S") {
                SLDPRE = loan.insurance;
            } else if (INTERES == "C") {
                if (interest) {
                    INTERESES(loan);
                    SLDPRE = VlrInt;
                } else {
                    if (debugging())
                        debug(" El concepto " + concept_code +
                              " no es el de intereses de la clase " + CMP.CLASE_PRE.str());
                    SLDPRE = 0;
                }
            } else if (INTERES == "A") {
                INTERESES(loan);
                SLDPRE += VlrInt;
            }
            if (debugging())
                debug(" LOC:SLDPRE " + num_ldf08(SLDPRE) + " MSP:MONTO_T " + num_ldf08(loan.owed) +
                      " MSP:ACUM_PAG " + num_ldf08(loan.repaid) + " MSP:ACUM_SEG " +
                      num_ldf08(loan.insurance));
            if (SLDPRE > 0) {
                settled.insert(rt::clip(loan.number));
                GRABARLQD(TBC.CONCEPTO.str(), 0, 0, SLDPRE, LDV.SAL_PRO_CPT, loan.number);
            }
        }
    }

    // One period's interest on the amount in hand, rounded to the unit.
    void INTERESES(const Loan& loan) {
        VlrInt = 0;
        if (INTERES == "S") return;
        PERINT = rt::upper(
            rt::clip(rt::fit_at_most(VARCPTGEN(CMP.CPTO_K.str(), "No", "No", "Msp:PerInt"), 5)));
        DiaInt = PERINT == "P" ? loan.amortisation : TNM.DIAS_P;
        DiaAno = rt::upper(rt::clip(loan.calendar)) == "J" ? 365.25 : 360;
        PrcInt = loan.rate / 100 / DiaAno * DiaInt;
        VlrInt = rt::round_to(SLDPRE * PrcInt, 1);
        if (debugging())
            debug(" Msp:PerInt " + PERINT + " MSP:I " + num_ldf08(loan.rate) + " DiaInt " +
                  num_ldf08(DiaInt) + " DiaAno " + num_ldf08(DiaAno) + " PrcInt " +
                  num_ldf08(PrcInt) + " VlrInt " + num_ldf08(VlrInt));
    }
};

}  // namespace

void LDF08() {
    Ldf08{}.run();
}
