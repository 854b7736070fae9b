/*
 * Prepares December 2026 in two places. The period globals and the TNM record are set in memory
 * only, while the accumulations and the closed mark are written to the database, so those two
 * steps need the process's connection open.
 */
#include "testkit/period.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "data/globals.h"
#include "data/tables/tnm.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"

namespace testkit {

void set_december_fortnight(int fortnight, double hours_a_day, double hours_a_month) {
    // Any number other than 1 selects the second fortnight.
    const bool first = fortnight == 1;
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = first ? "1" : "2";
    GLO.F_I = rt::make_date(12, 1, 2026);
    GLO.F_F = rt::make_date(12, 31, 2026);
    GLO.F_INICIAL = first ? rt::make_date(12, 1, 2026) : rt::make_date(12, 16, 2026);
    GLO.F_FINAL = first ? rt::make_date(12, 15, 2026) : rt::make_date(12, 31, 2026);
    GLO.PRDACT = static_cast<std::uint8_t>(first ? 1 : 2);
    GLO.PRDMES = 2;
    // Cleared first, so that fields not set below keep nothing from an earlier row.
    TNM.clear();
    TNM.TIPO_NOM = "01";
    TNM.HRS_DIA = hours_a_day;
    TNM.HORS_POR_MES = hours_a_month;
    // Stays 15 for both halves, though 16 to 31 December spans 16 days.
    TNM.DIAS_P = 15;
}

bool put_first_fortnight(const std::string& employee, const std::string& concept_code, double value,
                         double hours) {
    demo::AccumulationRow a;
    a.employee = employee;
    a.concept_code = concept_code;
    a.year = "2026";
    a.month = "12";
    a.period = "1";
    a.value = value;
    a.hours = hours;
    const bool put = demo::put_accumulation(a);
    EXPECT_TRUE(put) << rt::driver_message();
    return put;
}

bool close_first_fortnight() {
    const bool closed = rt::process_connection().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
    EXPECT_TRUE(closed) << rt::driver_message();
    return closed;
}

}  // namespace testkit
