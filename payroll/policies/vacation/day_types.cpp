// The vacation policy's walk over the days of an entry paid in time from its calendar days:
// the hours of some day types taken off or kept alone, only the working days paid, or the
// days after the last working day before the return left unpaid; on the way, the 31sts a
// separate day-31 concept pays and the Saturday of a special vacation.
#include <string>

#include "common/daytypes.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/vacation/lq034.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_pay {

namespace {

std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num(double v) {
    return rt::num_text(v);
}

}  // namespace

void Lq034::VERTIPODIA() {
    DiasSum = 0;
    // The last working day is the entry's own: one entry's must not shorten the next.
    DiaNormal = rt::Date{};
    policy::read_param(TBC.TIPODIA, "TipoDia");
    const std::string op = up(TBC.OPERACIONDIA.str());
    if (TBC.TIPODIA.blank() || op.empty()) return;
    const QvacEntry& e = QVAC.buffer;
    CLASE_VAC = EMP.CLASE_NOM.str();
    if (up(VSY.MNJ_VACAC.str()) == "E") CLASE_VAC = EMP.CLASE_VAC.str();
    if (e.ESPECIAL == 1) CTROLESP = 1;
    const double before = GLO.W_HRS_LIQ;
    const bool to_day_before = op == "UN" || op == "SR" || op == "AM" || op == "SA";
    if (op != "SA") {
        for (char letter : rt::clip(TBC.TIPODIA.str())) {
            if (letter == ' ') continue;
            TIPDIA = std::string(1, letter);
            FchInid = e.F_SAL_R;
            FchFind = to_day_before ? e.F_REG_R - 1 : e.F_REG_R;
            SUMARDIAS();
        }
        DiasSum += sumdia;
    } else {
        FchInid = e.F_SAL_R;
        FchFind = e.F_REG_R - 1;
        SUMARDIAS();
    }
    wHrsDia = DiasSum * TNM.HRS_DIA * Fact;
    if (op == "R") {
        GLO.W_HRS_LIQ -= wHrsDia;
    } else if (op == "U" || op == "SR" || op == "AM" || op == "SA") {
        GLO.W_HRS_LIQ = wHrsDia;
    } else if (op == "UN") {
        CALCULADIASALFINAL();
    }
    if (debugging())
        debug(" LQ034 VERTIPODIA " + op + " " + TBC.TIPODIA.str() + " " + trace_date(e.F_SAL_R) +
              " " + trace_date(e.F_REG_R) + " dias " + num(DiasSum) + " horas dia " + num(wHrsDia) +
              " ultimo habil " + trace_date(DiaNormal) + " horas " + num(before) + " -> " +
              num(GLO.W_HRS_LIQ) + " dia31 " + num(PAGDIA31));
}

void Lq034::SUMARDIAS() {
    const std::string op = up(TBC.OPERACIONDIA.str());
    for (; FchInid <= FchFind; ++FchInid) {
        if (op == "UN") {
            ULTDIAN();
        } else if (op == "AM") {
            ULTDIAN();
            CUENTADIAS();
        } else if (op == "SA") {
            CUENTADIASDNH();
        } else {
            CUENTADIAS();
        }
    }
}

void Lq034::CUENTADIAS() {
    wTipDia = O_TOMTIP(FchInid);
    if (up(TIPDIA) == up(wTipDia)) {
        VERIFICADIA31PDIA();
        CPTODIA31();
        if (ndias31 == 0) DiasSum += 1;
    }
    ESPECIALDIA();
}

bool Lq034::non_working_day() const {
    rt::OpenedHere dnh(DNH);
    DNH.clear();
    DNH.CLASE = CLASE_VAC;
    DNH.F_NOHABIL = FchInid;
    return DNH.get(DNH.DNHLLAVE);
}

void Lq034::CUENTADIASDNH() {
    if (non_working_day()) return;
    VERIFICADIA31PDIA();
    if (ndias31 != 1) DiasSum += 1;
}

void Lq034::ULTDIAN() {
    if (!non_working_day()) DiaNormal = FchInid;
}

void Lq034::VERIFICADIA31PDIA() {
    ndias31 = 0;
    const std::string vac31 = up(TBC.VAC31.str());
    if ((vac31 != "1" && vac31 != "3") || rt::day_of(FchInid) != 31) return;
    // A leave on a 31st is counted all the same with "Ver31Vac" "S".
    if (up(TBC.VER31VAC.str()) == "S" && FchInid == GLO.F_SAL_R) return;
    ndias31 = 1;
    FDIA31 = FchInid;
}

void Lq034::CPTODIA31() {
    if (TBC.CPTDIA31.blank() || rt::day_of(FchInid) != 31) return;
    if (up(wTipDia) != up(TBC.TPDIA31.str())) return;
    if (up(TBC.VAC31.str()) == "2") {
        PAGDIA31 = 1;
    } else if (up(TBC.DIA31SOLOHRS.str()) == "S") {
        PAGDIA31 = 2;
    } else {
        return;
    }
    ndias31 = 1;  // the day-31 concept pays it in a line of its own
}

void Lq034::ESPECIALDIA() {
    if (QVAC.buffer.ESPECIAL != 1 || CTROLESP != 1) return;
    if (rt::weekday_of(FchInid) != 6) return;  // Saturdays only
    DiasSum += up(TIPDIA) == "N" ? -1 : 1;
    CTROLESP = 0;
}

void Lq034::CALCULADIASALFINAL() {
    wHrsDia = 0;
    const rt::Date last = QVAC.buffer.F_REG_R - 1;
    if (DiaNormal <= rt::Date{} || last <= DiaNormal) return;
    // The non-working days at the end, after the last working day, are not paid.
    wHrsDia = static_cast<double>(last - DiaNormal) * TNM.HRS_DIA * Fact * FACTORHSL;
    GLO.W_HRS_LIQ -= wHrsDia;
}

}  // namespace vacation_pay
