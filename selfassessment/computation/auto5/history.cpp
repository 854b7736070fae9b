// The base of a month with a salary change rebuilt from the salary history: the period cut
// into segments at each change, each counted in days (with February's supplement, without
// the month's absences) at its own monthly salary, an integral salary at its salary part.
#include <algorithm>
#include <string>

#include "common/periods.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"

namespace QIRNA::auto5 {

// Walks the salary history in date order and closes a segment on the day before each raise inside
// the period. CREA_QNVSHSL stores each segment, and LIQUIDA_QNVSHSL then adds up their shares in
// IBCVSP. The segments pass through HSLFAUMETO, HSLFAUMETF and LOC_SALACT, so these must be set
// before each CREA_QNVSHSL. IBCVSP stays 0 when QNVSIR is empty, so CARGANDO_NOVEDADES has to load
// the novelties first.
void Auto5::CALCULAIBCVSP() {
    IBCVSP = 0;
    if (rt::clip(P.VALIDAHSL) == "N") return;
    QNVSHSL.free();
    QNVSHSL.buffer = QnvshslEntry{};
    if (QNVSIR.records() == 0) return;
    HSLFAUMETO = HSLFAUMETF = 0;
    LOC_SALACT = LOC_SALANT = 0;
    TNM.clear();
    TNM.TIPO_NOM = EMP.TIPO_NOM.str();
    if (!TNM.get(TNM.TNMLLAVE)) TNM.clear();
    const double factor = O_FACTOR(EMP.JORNADA.str());
    const double hours = TNM.DIAS_P * TNM.HRS_DIA;
    bool traced = false;
    // The row's monthly salary; a payroll type without hours gives 0, said once.
    auto monthly = [&] {
        if (hours == 0) {
            if (!traced)
                trace(" CALCULAIBCVSP tipo de nomina sin horas del periodo: empleado " +
                      EMP.EMPLEADO.clip() + " registro " + AMA.SERVICIO.clip() + "; salario 0");
            traced = true;
            return 0.0;
        }
        // With 30 days of 8 hours and 240 hours a month, 1,200,000 / 240 * 240 at factor 1 stays
        // 1,200,000.
        return rt::round_to(HSL.SALARIO / hours * TNM.HORS_POR_MES * factor, 1);
    };
    FILTRADO = " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " ORDER BY HSL.F_AUMENTO ";
    if (ERROR_SQL(HSL.send_sql(FILTRADO))) return;
    const std::int32_t first = CAT.F_INI.day_number(), last = CAT.F_FIN.day_number();
    const std::int32_t seniority = EMP.F_ANTIGUEDAD.day_number();
    while (HSL.next()) {
        const std::int32_t raised = HSL.F_AUMENTO.day_number();
        // The break relies on the statement's ORDER BY F_AUMENTO.
        if (raised > last) break;
        if (raised < seniority) continue;
        const double salary = monthly();
        if (raised >= first) {
            HSLFAUMETF = raised - 1;
            if (HSLFAUMETF != 0) {
                if (HSLFAUMETO == 0 && HSLFAUMETF > first) {
                    // The first raise inside the period also opens the stretch before it, at the
                    // salary already in force: a raise on the 16th gives 1 to 15 at LOC_SALANT.
                    HSLFAUMETO = seniority >= first ? seniority : first;
                    LOC_SALACT = LOC_SALANT;
                }
                CREA_QNVSHSL();
            }
            HSLFAUMETO = raised;
            LOC_SALACT = salary;
        } else {
            // Overwritten by each earlier raise, so the latest one before the period remains.
            LOC_SALANT = salary;
        }
    }
    // The last raise fell on the period's first day, so one salary covers it all and IBCVSP stays
    // 0.
    if (HSLFAUMETO == first) return;
    HSLFAUMETF = last;
    CREA_QNVSHSL();
    LIQUIDA_QNVSHSL();
    debug(" CALCULAIBCVSP LOC:IBCVSP " + rt::num_text(IBCVSP) + " QNVSHSL " +
          rt::num_text(QNVSHSL.records()));
}

void Auto5::CREA_QNVSHSL() {
    // Compares with the start left in the buffer by the previous segment, which is why
    // CALCULAIBCVSP blanks it first.
    if (HSLFAUMETF > 0 && QNVSHSL.buffer.F_INI > 0 && HSLFAUMETF < QNVSHSL.buffer.F_INI) return;
    if (HSLFAUMETO <= 0) return;
    QNVSHSL.buffer = QnvshslEntry{};
    QNVSHSL.buffer.F_INI = HSLFAUMETO;
    QNVSHSL.buffer.F_FIN = HSLFAUMETF;
    QNVSHSL.buffer.F_AUMENTO = HSLFAUMETO;
    QNVSHSL.buffer.SALARARIO = LOC_SALACT;
    INTEGRALHSL_();
    QNVSHSL.add();
}

void Auto5::INTEGRALHSL_() {
    // FACT_PREST is a percentage: 30 leaves 70 % of the salary.
    if (EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip() && EMP.FACT_PREST > 0)
        QNVSHSL.buffer.SALARARIO = QNVSHSL.buffer.SALARARIO * (1 - EMP.FACT_PREST / 100);
}

void Auto5::LIQUIDA_QNVSHSL() {
    if (QNVSHSL.records() == 0) return;
    QNVSHSL.sort(
        [](const QnvshslEntry& a, const QnvshslEntry& b) { return a.F_AUMENTO < b.F_AUMENTO; });
    const std::int32_t first = CAT.F_INI.day_number();
    const long rows = QNVSHSL.records();
    for (long i = 1; i <= rows; ++i) {
        if (!QNVSHSL.get(i)) continue;
        QnvshslEntry& row = QNVSHSL.buffer;
        row.F_INI = row.F_AUMENTO > first ? row.F_AUMENTO : first;
        FIni_Nov = row.F_INI;
        FFin_Nov = row.F_FIN;
        manejofebrero();
        // Days of the declaration's month of 30: a 31st is none.
        const rt::Date end = rt::Date::from_day_number(row.F_FIN);
        // The second test spares an inverted segment, such as 1 June to 31 May from two raises on
        // 1 June, which already counts 0 days.
        const std::int32_t day31 = rt::day_of(end) == 31 && row.F_INI <= row.F_FIN ? 1 : 0;
        // A raise on the 16th of a 31-day month gives 15 days and 16 - 1 = 15, together 30.
        row.DIAS_NOVEDAD = row.F_FIN - row.F_INI + 1 - day31 + sumdiafebrero;
        REV_NOVEDAD();
        row.DIAS_RESTAR = DiasRest;
        // Absences longer than the segment count as 0 days, never as a deduction from the other
        // segments.
        const std::int32_t net = std::max(row.DIAS_NOVEDAD - row.DIAS_RESTAR, 0);
        IBCVSP += net * row.SALARARIO / 30;
        QNVSHSL.put();
    }
    sumdiafebrero = 0;
}

void Auto5::manejofebrero() {
    sumdiafebrero = 0;
    const rt::Date end = rt::Date::from_day_number(QNVSHSL.buffer.F_FIN);
    if (rt::month_of(end) != 2 || rt::upper(rt::clip(P.MnjFeb)) == "N") return;
    DayF = O_LASTDAY(end);
    datefeb = rt::make_date(2, DayF, rt::year_of(end)).day_number();
    // Only the segment reaching the month's last day gets the supplement: 15 to 28 February is 14
    // + 2 = 16 days, which with the first 14 makes 30.
    if (QNVSHSL.buffer.F_FIN == datefeb) sumdiafebrero = 30 - DayF;
}

}  // namespace QIRNA::auto5
