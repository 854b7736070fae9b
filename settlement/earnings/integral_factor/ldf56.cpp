// The prestational part of an integral salary, paid as a concept of its own: a percentage
// of the settlement lines of a grouping (grossed up first when so set), or the part of the
// hourly salary that stands for the benefits times the hours of a grouping.
#include <cstdint>
#include <string>

#include "common/movement.h"
#include "common/salary/quotient.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace {

// Works out one amount for the current concept and writes it as a settlement line when it is
// positive and was not entered by hand. LIQUIDA applies the exclusions in order and then chooses
// one of two calculations by "Ldf:TipCal". Both call BASELQD first and read its totals from the
// shared LDV group straight afterwards. The result passes to the line writer through W_VALOR, with
// DIAS_PORC and W_BAS_LIQ filled only by the percentage calculation.
std::string num_ldf56(double v) {
    return rt::num_text(v);
}

struct Ldf56 {
    LdvGroup& LDV = ZELOT::MOD.LDV;
    bool DEBUG = false;
    double W_VALOR = 0, W_BAS_LIQ = 0, DIAS_PORC = 0;
    std::int32_t MANUAL = 0;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }
    // The employee's factor, or the system's.
    static double factor() { return EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT; }

    void run() {
        DEBUG = settlement::debug_on();
        // The line's present amount is loaded first because LIQUIDA uses it to recognise a
        // hand-entered value.
        W_VALOR = LQD.VALOR;
        LIQUIDA();
        if (MANUAL != 1 && W_VALOR > 0)
            GRABARLQD(TBC.CONCEPTO.str(), DIAS_PORC, 0, W_VALOR, W_BAS_LIQ);
    }

    void LIQUIDA() {
        MANUAL = 0;
        if (settlement::variable_clipped("Ldf:Npag", 4) == "S") {
            if (debugging()) debug("No va a liquidar el concepto " + TBC.CONCEPTO.str());
            return;
        }
        // A manual mark counts even when the amount is zero, and MANUAL then keeps run from
        // writing a second line.
        if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
            MANUAL = 1;
            return;
        }
        if (rt::clip(VSY.REL_SALIN.str()) != rt::clip(EMP.REL_LABORAL.str())) return;
        // Without a factor of the employee's own, the system's percentage is used only when
        // "Ldf:Pm1Ps2" is "V".
        if (settlement::variable_upper("Ldf:Pm1Ps2", 1) != "V" && !(EMP.FACT_PREST > 0)) return;
        if (settlement::variable_clipped("Ldf:TipCal", 1) == "F") {
            SALARIOPRESTACIONAL();
        } else {
            COMO_ESTABA();
        }
    }

    // A percentage of the grouping's settlement lines.
    void COMO_ESTABA() {
        const std::string gross = settlement::variable_clipped("Ldf:Pm1Ps1", 1);
        BASELQD(TBC.CONCEPTO.str(), settlement::variable_clipped("Ldf:Agrup_Cpt_BA", 4));
        const double base = LDV.VLRLQD;
        const double p = factor();
        DIAS_PORC = p / 100;
        // For "I" the base is taken as what remains after the factor: 700 at 30 percent is grossed
        // up to 1000, and the amount is 300.
        W_BAS_LIQ = gross == "I" ? salary::guarded_quotient(base, 1 - p / 100, "LDF56",
                                                            EMP.EMPLEADO.str(), "1 - factor")
                                 : base;
        W_VALOR = W_BAS_LIQ * p / 100;
        if (debugging())
            debug(" Base " + num_ldf56(base) + " factor " + num_ldf56(p) + " valor " +
                  num_ldf56(W_VALOR));
    }

    // The benefits' part of the hourly salary times the grouping's hours.
    void SALARIOPRESTACIONAL() {
        const double p = factor();
        const std::string split = settlement::variable_upper("Ldf:TpFACT_PRES", 5);
        const std::string grouping = settlement::variable_clipped("Ldf:Agrup_Cpt_AC", 4);
        // Leaving here writes nothing, since LIQUIDA lets only an amount of zero or less come this
        // far.
        if (!(p > 0) || grouping.empty()) return;
        BASELQD(TBC.CONCEPTO.str(), grouping);
        const double hours = LDV.HRSLQD;
        const double month = GLO.W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
        double salary_part = 0;
        // For a month of 1000 and a factor of 30, "S" or blank gives a salary part of 700, "D"
        // gives 769.23 and "I" gives 300; the rest is the benefits' part.
        if (split.empty() || split == "S") {
            salary_part = (1 - p / 100) * month;
        } else if (split == "D") {
            salary_part = month / (1 + p / 100);
        } else if (split == "I") {
            salary_part = p / 100 * month;
        }
        // The divisor repeats the hours and HSLFCT used to build the month, so they cancel out. At
        // 10000 an hour, a factor of 30 and split "S", this is 3000, and 20 hours give 60000.
        const double per_hour =
            salary::guarded_quotient(month - salary_part, TNM.HORS_POR_MES * GLO.HSLFCT, "LDF56",
                                     EMP.EMPLEADO.str(), "TNM:HORS_POR_MES x GLO:HSLFCT");
        W_VALOR = hours * per_hour;
        if (debugging())
            debug(" Salario mes " + num_ldf56(month) + " parte salarial " + num_ldf56(salary_part) +
                  " por hora " + num_ldf56(per_hour) + " horas " + num_ldf56(hours) + " valor " +
                  num_ldf56(W_VALOR));
    }
};

}  // namespace

void LDF56() {
    Ldf56{}.run();
}
