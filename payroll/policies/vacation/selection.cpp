// The vacation policy's selection: which of the employee's vacation records this concept
// pays in the period, in time or in money, normal or additional, with or without the
// premium; the dates of each entry, and the merge of entries that follow each other.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/vacation/lq034.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_pay {

namespace {

// Policy codes are compared after this, so a lower-case or padded code still matches.
std::string up_vacation_selection(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// Both ends count: a date on the first or the last day of the period is inside it.
bool in_period_vacation_selection(rt::Date d) {
    return d >= GLO.F_INICIAL && d <= GLO.F_FINAL;
}
// "EP" is left out on purpose of the test: under it additional records are paid as under "E", but
// normal records still go on to the rules below instead of being skipped.
bool pays_only_additional(const std::string& extras) {
    return extras == "E" || extras == "EA" || extras == "ED";
}

}  // namespace

// Entry point of the selection. It loads the policy variables VALIDA_VAC tests, passes it each of
// the employee's records in order of year and number, and leaves the payable ones in QVAC.
void Lq034::VEREXTRAS() {
    TBC.PAGEXTRAS = policy::variable("PagExtras");
    TBC.TIPOPAG = policy::variable("TipoPag");
    TBC.REVENVAC = policy::variable("RevEnVac");
    TBC.DIA31SOLOHRS = policy::variable("Dia31SoloHrs");
    // Emptied before the read, so a failed query leaves no entries of an earlier employee to be
    // paid.
    QVAC.free();
    rt::OpenedHere vac(VAC);
    // The query filters by employee alone; state, dates and period are judged record by record in
    // VALIDA_VAC.
    FILTRADO = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " ORDER BY VAC.ANO,VAC.CNS";
    if (!VAC.send_sql(FILTRADO)) {
        RUVAK::stop_named(
            "las vacaciones no se liquidaron: no se pudieron leer: " + rt::error_text(),
            rt::error_text() + " VAC " + rt::driver_message());
        return;
    }
    while (VAC.next()) VALIDA_VAC();
    // The merge compares neighbouring entries, so it needs at least two.
    if (QVAC.records() > 1) BUSCAR_CONTINUIDAD();
}

// Works in three steps, and a return in any of them keeps the record out of QVAC: SIGEINI says
// whether the record is a candidate, seguir and PAGVAC whether and how the concept pays it, and
// the last step sets the entry's dates, cut to the period for a vacation paid in parts.
void Lq034::VALIDA_VAC() {
    const std::string state = rt::clip(VAC.ESTADO.str());
    const bool money = VAC.IND_DINERO.str() == "1";
    // A money record starts as a candidate whatever its state; the tests below mostly add
    // candidates and rarely take one away.
    SIGEINI = money ? 1 : 0;
    if (rt::clip(TBC.VACPAR.str()) == "S") VAC.TIPO_PAG = "S";
    bool in_parts = up_vacation_selection(VAC.TIPO_PAG.str()) == "S";
    if (in_parts) {
        if (state == "1") {
            SIGEINI = 1;
        } else if (state == "2") {
            TBC.CTROLREG = policy::variable("CtrolReg");
            // A blank "CtrolReg" counts as "S", which further down drops a part that leaves and
            // returns within the period when W_VAC is 3.
            if (TBC.CTROLREG.blank()) TBC.CTROLREG = "S";
            // Without "RevEnVac" a part in state 2 is a candidate with no date test here; the cut
            // to the period further down still drops it if it lies outside.
            if (TBC.REVENVAC.str() != "S") {
                SIGEINI = 1;
            } else if (RUVAK::MOD.TIPOPERIODO.blank()) {
                if (in_period_vacation_selection(VAC.F_REG_R)) {
                    if (!in_period_vacation_selection(VAC.F_SAL_R)) {
                        SIGEINI = 1;
                    } else if (GLO.W_VAC == 3) {
                        SIGEINI = 1;
                        if (rt::clip(TBC.CTROLREG.str()) == "S") SIGEINI = 0;
                    }
                } else if (GLO.W_VAC == 1) {
                    // The return is outside the period here. A part already running when the
                    // period starts is a candidate; one that leaves later depends on the pay
                    // period it was assigned to.
                    if (VAC.F_SAL_R < GLO.F_INICIAL) {
                        SIGEINI = 1;
                    } else {
                        VER_PERIODO_PAG();
                    }
                }
            }
        }
    } else if (state == "1") {
        SIGEINI = 1;
    }
    // A record that names another pay period waits for it.
    if (VAC.INDPER.str() == "1" && state == "1" &&
        VAC.ANOP.str() + VAC.MESP.str() + VAC.PRDP.str() !=
            GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str()) {
        // This takes back the candidacy of a money record too.
        SIGEINI = 0;
    }
    const std::string extras = up_vacation_selection(TBC.PAGEXTRAS.str());
    const bool additional = !VAC.INDIAD.blank();
    // Must come before the candidate test: under "CF" REV_ANT counts only records that are not
    // candidates, and they would be gone after the return below.
    if (pays_only_additional(extras) && up_vacation_selection(VAC.INDIAD.str()) == "1") REV_ANT();
    if (SIGEINI == 0) {
        if (debugging())
            debug(" LQ034 VALIDA_VAC no candidata " + std::to_string(VAC.ANO) + "-" +
                  std::to_string(VAC.CNS) + " estado " + state);
        return;
    }
    const std::string kind = additional ? "E" : "N";
    // A blank "TipoPag" lets both kinds through.
    if (!TBC.TIPOPAG.blank() && up_vacation_selection(TBC.TIPOPAG.str()) != kind) return;
    seguir = 0;
    // A fresh entry for each record, so no premium, date or money field of the previous one is
    // carried over.
    QVAC.buffer = QvacEntry{};
    QvacEntry& q = QVAC.buffer;
    q.TIPO = "N";
    if (pays_only_additional(extras) && !additional) return;
    const std::string prdi = up_vacation_selection(TBC.PAGPRDI.str());
    // A later call replaces an earlier one, so where several conditions hold below the last one
    // decides.
    auto pay = [&](std::int32_t go_on, std::uint8_t kind_of_pay) {
        seguir = go_on;
        q.PAGVAC = kind_of_pay;
    };
    if (additional) {
        if (extras == "N") return;
        if (extras == "E" || extras == "EP") {
            q.TIPO = "E";
            if (state == "1") {
                pay(1, 3);
                if (prdi == "E") q.WPPRIMAV = 3;
            }
        } else if (extras == "ED") {
            q.TIPO = "E";
            if (money) {
                pay(1, 4);
                if (prdi == "ED") q.WPPRIMAV = 4;
            }
        } else if (extras == "EA") {
            q.TIPO = "E";
            pay(1, 3);
            if (prdi == "ED") q.WPPRIMAV = 3;  // the time part tests "ED", as the rule reads
            if (money) {
                q.PAGVAC = 4;
                if (prdi == "EA") q.WPPRIMAV = 4;
            }
        }
    }
    const std::string prim = up_vacation_selection(TBC.PAGPRIMPVAC.str());
    const std::string vadi = up_vacation_selection(TBC.PAGVADI.str());
    // An additional record whose "PagExtras" matches none of the codes above still has type "N",
    // and from here on is treated as a normal one.
    const bool normal = q.TIPO.str() == "N";
    const bool one_or_two = state == "1" || state == "2";
    auto money_premium = [&] {
        if (prdi == "S") q.WPPRIMAV = 2;
    };
    if (prim == "S") {
        if (vadi == "T") {
            if (normal && (state == "1" || (state == "2" && in_parts))) {
                pay(1, 1);
                q.WPPRIMAV = 1;
            }
        } else if (vadi == "S") {
            if (normal && money) {
                pay(1, 2);
                money_premium();
            }
        } else if (vadi == "G") {
            if (normal) {
                // A money record in state 1 or 2 has this replaced by the time payment below,
                // ending with PAGVAC 1 and premium 1; in another state it keeps 5 and 0.
                if (money) {
                    pay(5, 0);
                    money_premium();
                }
                if (one_or_two) {
                    pay(1, 1);
                    q.WPPRIMAV = 1;
                }
            }
        }
    } else if (prim == "E") {
        if (normal && state == "1") q.WPPRIMAV = 1;
    } else if (prim == "P") {
        if (normal) {
            if (state == "1") {
                q.WPPRIMAV = 1;
                pay(1, 1);
            }
            // A part in state 2 is paid without premium; in state 1 it keeps the premium set
            // above.
            if (in_parts && one_or_two) pay(1, 1);
        }
    } else if (prim == "NP") {
        if (!additional) {
            q.WPPRIMAV = 0;
            if (state == "1") pay(1, 1);
        }
    } else if (vadi == "T") {
        const bool parts = rt::clip(TBC.VACPAR.str()) == "S" || in_parts;
        if (normal && (parts ? one_or_two : state == "1")) {
            pay(1, 1);
            q.WPPRIMAV = 1;
        }
    } else if (vadi == "S") {
        if (normal && money) {
            pay(1, 2);
            money_premium();
        }
    } else if (vadi == "C" || vadi == "G") {
        if (normal) {
            if (money) {
                pay(1, 2);
                money_premium();
            }
            // For a money record in state 1, "C" replaces the money payment with PAGVAC 1, while
            // "G" leaves it at 2.
            if (state == "1" && (vadi == "C" || !money)) {
                pay(1, 1);
                q.WPPRIMAV = 1;
            }
        }
    }
    // No rule chose to pay the record.
    if (seguir == 0) return;
    // Premium limits.
    if (rt::clip(TBC.VACPAR.str()) == "S") VAC.TIPO_PAG = "S";
    in_parts = up_vacation_selection(VAC.TIPO_PAG.str()) == "S";
    if (prim == "S") {
        VAC_PAR();
    } else if (prim == "D") {
        if (TBC.TOPEDIASPRIM <= 0) TBC.TOPEDIASPRIM = 7;
        const double total = VAC.DIAS_T + VAC.DIAS_VAC;
        // The premium stops once the days in DIAS_T reach the limit. With a limit of 7, DIAS_T 5
        // and DIAS_VAC 10 keep it, while DIAS_T 7 loses it.
        if (total >= TBC.TOPEDIASPRIM && VAC.DIAS_T >= TBC.TOPEDIASPRIM) q.WPPRIMAV = 0;
    }
    // The dates of the entry.
    auto money_part = [&] {
        if (money && VAC.DIAS_DIN > 0) {
            q.IND_DINERO = VAC.IND_DINERO.str();
            q.DIAS_DIN = VAC.DIAS_DIN;
            q.F_I = VAC.F_ID;
            q.F_F = VAC.F_FD;
        }
    };
    if (!in_parts) {
        // Runs before the dates are set because it borrows the entry's F_SAL_R and F_REG_R for
        // FEBRERO; the assignments below put the record's own dates back.
        special_days();
        money_part();
        q.ESPECIAL = 0;
        if (state == "1") {
            q.W_VAC = 2;
            q.F_SAL_R = VAC.F_SAL_R;
            q.F_REG_R = VAC.F_REG_R;
            VACESPECIAL();
        }
        q.FSALR_I = VAC.F_SAL_R.day_number();
    } else {
        money_part();
        if (one_or_two) {
            q.W_VAC = 2;
            q.F_SAL_R = VAC.F_SAL_R;
            q.F_REG_R = VAC.F_REG_R;
            SALIRFS = VAC.F_SAL_R > GLO.F_FINAL ? 1 : 0;
            // Exception to leaving after the period: a vacation that starts on the 31st stays in a
            // period that ends on the 30th.
            if (SALIRFS == 1 && rt::clip(TBC.VALIDA31.str()) == "S" &&
                up_vacation_selection(TBC.VAC31.str()) == "2" && rt::day_of(VAC.F_SAL_R) == 31 &&
                rt::day_of(GLO.F_FINAL) == 30) {
                SALIRFS = 0;
            }
            if (SALIRFS == 1) return;
            if (VAC.F_REG_R < GLO.F_INICIAL) return;
            // Keeps the real leaving day, taken before the next line may move F_SAL_R to the start
            // of the period.
            q.FSALR_I = VAC.F_SAL_R.day_number();
            if (VAC.F_SAL_R <= GLO.F_INICIAL) q.F_SAL_R = GLO.F_INICIAL;
            // F_REG_R is the day of return, not the last day off, hence the day after the period.
            // For a period of June 1 to 30, a vacation from May 20 to July 5 becomes June 1 to
            // July 1.
            if (VAC.F_REG_R > GLO.F_FINAL) q.F_REG_R = GLO.F_FINAL + 1;
            // A return cut to a 31st moves to the day after it.
            MOVERREGRESO = 0;
            const std::string vac31 = up_vacation_selection(TBC.VAC31.str());
            // With a period ending May 30 and a return on June 10, the cut gives May 31, and this
            // moves it to June 1.
            if (((vac31 != "1" && vac31 != "3") || rt::clip(TBC.DIA31SOLOHRS.str()) == "S") &&
                rt::day_of(VAC.F_REG_R) != 31 && rt::day_of(q.F_REG_R) == 31) {
                q.F_REG_R += 1;
                MOVERREGRESO = 1;
            }
            // Catches a return still on a 31st, such as the record's own. It can't follow the move
            // above, which already left the 31st. MOVERREGRESO tells which of the two was made.
            if (up_vacation_selection(TBC.OPERACIONDIA.str()) != "SR" &&
                rt::day_of(q.F_REG_R) == 31) {
                q.F_REG_R += 1;
                MOVERREGRESO = 2;
            }
            q.ESPECIAL = 0;
        }
    }
    q.F_SAL_P = VAC.F_SAL_P;
    q.ANO = VAC.ANO;
    // The uncut return, since F_REG_R may have been cut to the period.
    q.F_REG_RR = VAC.F_REG_R;
    q.DIAS_VAC = VAC.DIAS_VAC;
    q.DIAS_P = VAC.DIAS_P;
    q.TIPO_PAG = rt::clip(VAC.TIPO_PAG.str());
    q.ESTADO = VAC.ESTADO.str();
    q.DIAS_T = VAC.DIAS_T;
    q.ANOP = VAC.ANOP.str();
    q.MESP = VAC.MESP.str();
    q.PRDP = VAC.PRDP.str();
    q.CNS = VAC.CNS;
    QVAC.add();
    if (debugging())
        debug(" LQ034 VALIDA_VAC entrada " + std::to_string(VAC.ANO) + "-" +
              std::to_string(VAC.CNS) + " pago " + std::to_string(q.PAGVAC) + " prima " +
              std::to_string(q.WPPRIMAV) + " " + trace_date(q.F_SAL_R) + " " +
              trace_date(q.F_REG_R));
}

// Makes the record a candidate when the pay period it names ended before the current one starts;
// if that period isn't found, SIGEINI stays as it was.
void Lq034::VER_PERIODO_PAG() {
    rt::OpenedHere cpr(CPR);
    auto fetch = [](const std::string& year, const std::string& month, const std::string& prd) {
        CPR.clear();
        CPR.TIPO_NOM = EMP.TIPO_NOM.str();
        CPR.CLASE_NOM = EMP.CLASE_NOM.str();
        CPR.ANO = year;
        CPR.MES = month;
        CPR.PERIODO = prd;
        return CPR.get(CPR.CPRLLAVE);
    };
    if (fetch(VAC.ANOP.str(), VAC.MESP.str(), VAC.PRDP.str()) && CPR.F_FIN < GLO.F_INICIAL) {
        SIGEINI = 1;
    }
    // Later readers find the current period in the buffer.
    fetch(GLO.ANO.str(), GLO.MES.str(), GLO.PRD.str());
}

// Reads the entry's leaving date and only ever sets ESPECIAL to 1, so the caller fills the date
// and resets the flag first.
void Lq034::VACESPECIAL() {
    if (rt::clip(TBC.POLESP.str()) != "S") return;
    DIASALVAC = static_cast<std::int32_t>(rt::weekday_of(QVAC.buffer.F_SAL_R));
    if (DIASALVAC == 4 || DIASALVAC == 5) QVAC.buffer.ESPECIAL = 1;
}

namespace {

// Entries may merge only when state, money flag, kind of pay and premium all agree.
std::string break_key(const QvacEntry& e) {
    return rt::clip(e.ESTADO.str()) + rt::clip(e.IND_DINERO.str()) + std::to_string(e.PAGVAC) +
           std::to_string(e.WPPRIMAV);
}

}  // namespace

// Joins entries of equal key where one leaves on the day the other returns: June 1 to 10 and June
// 10 to 20 become June 1 to 20. LQVAC collects the result, which then replaces QVAC.
void Lq034::BUSCAR_CONTINUIDAD() {
    Unifico = 0;
    LQVAC.free();
    // The key's fields come first and the leaving date last, so entries that can merge stand next
    // to each other in date order.
    QVAC.sort([](const QvacEntry& a, const QvacEntry& b) {
        if (a.ESTADO.str() != b.ESTADO.str()) return a.ESTADO.str() < b.ESTADO.str();
        if (a.IND_DINERO.str() != b.IND_DINERO.str())
            return a.IND_DINERO.str() < b.IND_DINERO.str();
        if (a.PAGVAC != b.PAGVAC) return a.PAGVAC < b.PAGVAC;
        if (a.WPPRIMAV != b.WPPRIMAV) return a.WPPRIMAV < b.WPPRIMAV;
        return a.F_SAL_R < b.F_SAL_R;
    });
    // A key is never empty, as it contains two numbers, so the first entry always opens a new one.
    ROMPIMIENTO.clear();
    for (long i = 1; i <= QVAC.records(); ++i) {
        QVAC.get(i);
        const QvacEntry& e = QVAC.buffer;
        const std::string key = break_key(e);
        if (key != ROMPIMIENTO) {
            GRABA_LQVAC();
            ROMPIMIENTO = key;
        } else if (LQVAC.pointer() > 0 && e.F_SAL_R == LQVAC.entry(LQVAC.pointer()).F_REG_R) {
            // It leaves on the day the last one returns: one entry.
            LQVAC.get(LQVAC.pointer());
            // The return and the money days are extended; the other fields, such as CNS and
            // DIAS_VAC, stay those of the first entry.
            LQVAC.buffer.F_REG_R = e.F_REG_R;
            if (e.IND_DINERO.str() == "1") {
                LQVAC.buffer.DIAS_DIN += e.DIAS_DIN;
                LQVAC.buffer.IND_DINERO = "1";
            }
            LQVAC.put();
        } else {
            GRABA_LQVAC();
        }
    }
    // Fewer entries than before means at least one merge took place.
    if (LQVAC.records() < QVAC.records()) Unifico = 1;
    QVAC.free();
    for (long i = 1; i <= LQVAC.records(); ++i) {
        LQVAC.get(i);
        QVAC.buffer = LQVAC.buffer;
        QVAC.add();
    }
}

// Keeps LQVAC in order of leaving date across all keys, the order QVAC has after the merge. The
// caller's continuity test relies on the pointer standing on the entry added here.
void Lq034::GRABA_LQVAC() {
    LQVAC.buffer = QVAC.buffer;
    LQVAC.add_sorted([](const QvacEntry& a, const QvacEntry& b) { return a.F_SAL_R < b.F_SAL_R; });
}

}  // namespace vacation_pay
