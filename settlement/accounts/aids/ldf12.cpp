// The aids repaid by instalments settled when the employment ends: for each aid of the
// concept (or of a member of its grouping) not yet fully repaid, the unpaid balance, reduced
// to a table's percentage by the months elapsed, or the retirement month's instalments the
// payroll has not deducted yet; one line per aid carrying its number. The aids are read and
// never written.
#include <cstdint>
#include <string>
#include <vector>

#include "common/average.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/axe.h"
#include "data/tables/axt.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tim.h"
#include "data/tables/vld.h"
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

std::string num_ldf12(double v) {
    return rt::num_text(v);
}

// The columns of an AXE row that the calculation needs, copied out so that the whole list is read
// before any type is looked up or any line is written.
struct Aid {
    std::string number, kind;
    rt::Date start;
    double amount = 0, instalment = 0, repaid = 0;
};

struct Ldf12 {
    LdvGroup& LDV = ZELOT::MOD.LDV;
    bool DEBUG = false;
    std::string NPAG, AGRUP_CPT_BA, TABLA_IMP, TIPCLD, LIQCUOTA, REVPAGMES, AGRUP_CPT_AC;
    // SLDAXE is the amount for the aid in hand and is shared by the methods that compute it;
    // W_VALOR belongs to run.
    double SLDAXE = 0, W_VALOR = 0;
    std::int32_t MANUAL = 0;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }
    // The retirement date as counted: a day less when the settings count the retirement day.
    rt::Date retirement() const {
        return rt::clip(VLD.F_RET_INCL.str()) == "S" ? LQE.F_RETIRO - 1 : LQE.F_RETIRO;
    }

    void run() {
        DEBUG = settlement::debug_on();
        W_VALOR = LQD.VALOR;
        LIQUIDA();
        // The aids' own lines have been written by AUXILIO by now. LIQUIDA never assigns W_VALOR,
        // so this write concerns the amount LQD.VALOR held on entry.
        if (MANUAL != 1 && W_VALOR > 0) {
            GRABARLQD(TBC.CONCEPTO.str(), 0, 0, W_VALOR, LQD.SAL_PRO, LQD.N_PRESTAMO.str());
        }
    }

    void LIQUIDA() {
        // Only the first character counts, in either case, so "s" or "Si" stops the concept as
        // well as "S".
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
        TABLA_IMP = rt::clip(settlement::grouped_variable("Ldf:Tabla_Imp", 20));
        TIPCLD = rt::clip(settlement::grouped_variable("Ldf:TipCld", 20));
        if (TIPCLD.empty()) TIPCLD = rt::clip(NOM.CALENDARIO.str());
        LIQCUOTA = rt::clip(settlement::grouped_variable("Ldf:liqCuota", 5));
        REVPAGMES = rt::clip(settlement::grouped_variable("Ldf:RevPagMes", 5));
        AGRUP_CPT_AC = rt::clip(settlement::grouped_variable("Ldf:Agrup_Cpt_AC", 4));
        if (debugging())
            debug(" Ldf:Agrup_Cpt_BA " + AGRUP_CPT_BA + " Ldf:Tabla_Imp " + TABLA_IMP +
                  " Ldf:TipCld " + TIPCLD + " Ldf:liqCuota " + LIQCUOTA + " Ldf:RevPagMes " +
                  REVPAGMES + " Ldf:Agrup_Cpt_AC " + AGRUP_CPT_AC);
        // GLO.W_CONCEPTO is how the concept to look for reaches AUXILIO. With a grouping, the
        // concept being settled is searched only if it is itself a member, yet the lines are still
        // recorded under TBC.CONCEPTO.
        if (AGRUP_CPT_BA.empty()) {
            GLO.W_CONCEPTO = TBC.CONCEPTO.str();
            AUXILIO();
            return;
        }
        for (const std::string& member : settlement::grouping_members(AGRUP_CPT_BA, DEBUG)) {
            if (debugging()) debug("CONCEPTO A BUSCAR " + member);
            GLO.W_CONCEPTO = member;
            AUXILIO();
        }
    }

    // Reads the employee's aids of every type, oldest first; the concept is not in the query
    // because it is known only through AXT, so AUXILIO filters on it. False means the read failed
    // and the caller must not use the list, which may be partly filled.
    bool read_aids(std::vector<Aid>& aids) {
        const std::string sql =
            " SELECT * FROM AXE  WHERE  AXE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
            " ORDER BY AXE.F_INI";
        if (debugging()) debug(sql);
        rt::OpenedHere axe(AXE);
        const auto failed = [] {
            rt::stop(num_ldf12(rt::error_code()) + " AXE " + rt::driver_message());
            return false;
        };
        if (!AXE.send_sql(sql)) return failed();
        while (AXE.next()) {
            aids.push_back({AXE.N_AUXILIO.str(), AXE.AUXILIO.str(), AXE.F_INI, AXE.MONTO, AXE.CUOTA,
                            AXE.ACUMULADO});
        }
        // next() ends the loop both at the last row and on an error, and the error code tells them
        // apart: "no record available" is the normal end, even for an employee without aids.
        if (rt::error_code() != rt::kNoRecordAvailable) return failed();
        return true;
    }

    // The aid's type in AXT's buffer, read when the buffer holds another.
    bool read_type(const Aid& aid) {
        // Consecutive aids of one type share a single read. This holds only while nothing else
        // leaves a different record in AXT's buffer under the same code.
        if (!AXT.AUXILIO.blank() && AXT.AUXILIO.clip() == rt::clip(aid.kind)) return true;
        rt::OpenedHere axt(AXT);
        AXT.clear();
        AXT.AUXILIO = aid.kind;
        if (AXT.get(AXT.AXTLLAVE)) return true;
        // The key was placed in the buffer before the read. Left there after a failure, it would
        // make the next aid of that type look already found.
        AXT.clear();
        return false;
    }

    void AUXILIO() {
        const std::string concept_code = rt::clip(GLO.W_CONCEPTO.str());
        std::vector<Aid> aids;
        if (!read_aids(aids)) return;
        // Emptying the buffer forces the first aid to be read afresh instead of trusting whatever
        // record was there before.
        AXT.clear();
        for (const Aid& aid : aids) {
            // Not every path below assigns the balance, and month_instalments adds to it, so
            // without this reset an aid would inherit the amount of the previous one.
            SLDAXE = 0;
            if (!read_type(aid)) continue;
            if (debugging())
                debug(" Auxilio " + aid.number + " AXT:CONCEPTO " + AXT.CONCEPTO.str() + " MONTO " +
                      num_ldf12(aid.amount) + " ACUMULADO " + num_ldf12(aid.repaid) + " CUOTA " +
                      num_ldf12(aid.instalment));
            if (AXT.CONCEPTO.clip() != concept_code) continue;
            if (aid.amount <= aid.repaid) continue;
            // Anything but an upper-case "S" settles the unpaid balance. With "S" the amount stays
            // zero unless the month's review is on and has a grouping to search; the test for a
            // zero instalment protects the division in month_instalments.
            if (LIQCUOTA != "S") {
                SLDAXE = aid.amount - aid.repaid;
                PORCENATEJEMESES(aid);
            } else if (REVPAGMES == "S" && !AGRUP_CPT_AC.empty() && aid.instalment != 0) {
                month_instalments(aid.instalment);
            }
            if (debugging()) debug(" LOC:SLDAXE " + num_ldf12(SLDAXE));
            // Reached by each aid that passes the filters, including one whose amount came out as
            // zero. The aid's number is what tells apart several lines of the same concept.
            GRABARLQD(TBC.CONCEPTO.str(), 0, 0, SLDAXE, LDV.SAL_PRO_CPT, aid.number);
        }
    }

    // The retirement month's instalments the payroll has not deducted: two when none was,
    // one when one was, none otherwise.
    void month_instalments(double instalment) {
        const rt::Date ret = retirement();
        const rt::Date first = rt::make_date(rt::month_of(ret), 1, rt::year_of(ret));
        // The day before the first of the following month is the last day whatever the month's
        // length; in December the month passed is 13.
        const rt::Date last = rt::make_date(rt::month_of(ret) + 1, 1, rt::year_of(ret)) - 1;
        const double accumulated =
            O_SALPRO(AGRUP_CPT_AC, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                     first, last, 0, 0, 0, DEBUG ? 1 : 0);
        // The number of instalments is inferred from the money deducted, and only exact counts add
        // anything. With an instalment of 50, nothing deducted adds 100 and 50 deducted adds 50,
        // while 75 gives 1.5 and adds nothing.
        const double count = accumulated / instalment;
        if (debugging())
            debug(" Desde " + rt::format_date(first, "@D6") + " hasta " +
                  rt::format_date(last, "@D6") + " Acumulado " + num_ldf12(accumulated) +
                  " Cantidad " + num_ldf12(count));
        if (count == 0) {
            SLDAXE += 2 * instalment;
        } else if (count == 1) {
            SLDAXE += instalment;
        }
    }

    // The balance reduced to the table's percentage for the months elapsed since the aid
    // began.
    void PORCENATEJEMESES(const Aid& aid) {
        if (TABLA_IMP.empty()) return;
        const rt::Date ret = retirement();
        rt::Date start = aid.start;
        // The months run from the later of the two dates, so time before EMP.F_ANTIGUEDAD does not
        // count towards the percentage.
        if (EMP.F_ANTIGUEDAD >= start) start = EMP.F_ANTIGUEDAD;
        long days = 0;
        // Real days are counted only under "J"; any other calendar code falls to 30-day months.
        // Neither branch adds one for the closing day.
        if (TIPCLD == "J") {
            days = ret - start;
        } else {
            days = commercial_days_between(ret, start, false);
        }
        // The months keep their fraction when they go to the table: 180 days are 6, and 100 days
        // are about 3.33.
        const double months = static_cast<double>(days) / 30;
        const std::uint8_t found = O_TABIMP(TABLA_IMP, months);
        if (debugging())
            debug(" Dias " + rt::num_text(static_cast<double>(days)) + " Meses " +
                  num_ldf12(months) + " TIM:VAR_IMP_01 " + num_ldf12(TIM.VAR_IMP_01));
        // O_TABIMP's result only says whether a row was found; the percentage is read from TIM. An
        // aid of 1000 with 400 repaid and a percentage of 50 goes from 600 to 300. With no row the
        // balance is left whole.
        if (found != 0) {
            SLDAXE = SLDAXE * TIM.VAR_IMP_01 / 100;
        } else {
            if (debugging()) debug(" No Proporcionado por no encontrado en Tabla ");
        }
    }
};

}  // namespace

void LDF12() {
    Ldf12{}.run();
}
