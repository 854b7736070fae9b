// A clinic's own January 2027 from its files alone (docs/import/clinica), on SQLite and on a
// server: night, Sunday and holiday hours, commissions and the rest days they earn, a vacation
// across both fortnights, a general illness of six days with a Sunday inside it, an unpaid
// leave, a loan and a garnishment, paid, closed, declared and posted as
// docs/office-first-day.md works them by hand; what the configuration pays no concept for is a
// counted failure naming the employee and the record; an extralegal bonus is off until the
// office turns it on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/tests/clinic_company.h"
#include "integrated/flatfile/review.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class ClinicMonth : public ClinicCompanyTest {
  protected:
    // From init to the month's records in the database: the company's files, 2027 opened with
    // the values the office tests invent, then the month's orders, novelties, incapacity,
    // absence and vacation. Each step by its command line and how it ended.
    std::vector<std::pair<std::string, Outcome>> first_day() {
        std::vector<std::string> steps = company_steps();
        for (const char* t : kClinicMonthFiles)
            steps.push_back(std::string("import ") + t + " " + clinic_file(t));
        std::vector<std::pair<std::string, Outcome>> runs;
        for (const std::string& step : steps) runs.emplace_back(step, nomina(step));
        return runs;
    }
    // The fortnight's payroll, and its closing.
    std::vector<std::pair<std::string, Outcome>> fortnight(const char* period) {
        std::vector<std::pair<std::string, Outcome>> runs;
        for (const std::string& step :
             {std::string("payroll --anio 2027 --mes 1 --periodo ") + period,
              std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 "
                          "--periodo ") +
                  period}) {
            runs.emplace_back(step, nomina(step));
        }
        return runs;
    }
    // The month's returns and books after both fortnights.
    std::vector<std::pair<std::string, Outcome>> returns_and_books() {
        const std::string folder = testkit::shell_word(dir_.path());
        std::vector<std::pair<std::string, Outcome>> runs;
        for (const std::string& step :
             {std::string("self-assessment --anio 2027 --mes 1"),
              std::string("integrated-return --anio 2027 --mes 1"),
              "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-202701.txt --carpeta " +
                  folder,
              "pila-review --anio 2027 --mes 1 --archivo " + dir_.file("pila-202701.txt"),
              std::string("post --anio-contable 2027 --mes-contable 01"),
              std::string("post provisions --anio-contable 2027 --mes-contable 01"),
              std::string("post contributions --anio-contable 2027 --mes-contable 01"),
              std::string("post pila --anio-contable 2027 --mes-contable 01 --anio 2027 --mes 01 "
                          "--comprobante AUT --comprobante-parafiscales PAR"),
              "export --politica CSV --anio-contable 2027 --mes-contable 01 --carpeta " + folder,
              std::string("posting-review --anio-contable 2027 --mes-contable 01")}) {
            runs.emplace_back(step, nomina(step));
        }
        return runs;
    }
    // A database of its own for the next case: the file gone, or a schema anew on the server.
    void fresh_database() {
        if (!schema_.empty()) {
            if (rt::process_connection().open(conninfo_)) testkit::drop_test_database(schema_);
            conninfo_ = testkit::open_test_database("", schema_);
            ASSERT_FALSE(conninfo_.empty()) << rt::driver_message();
            rt::process_connection().close();
            db_ = testkit::shell_word(conninfo_);
        } else {
            for (const char* end : {"", "-wal", "-shm"}) std::remove((conninfo_ + end).c_str());
        }
    }
    // A statement that changes the database, on either engine (the older database a case
    // needs, which no command makes).
    void write(const std::string& sql) {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(c.exec(sql)) << rt::driver_message();
    }
    static void each_ends_done(const std::vector<std::pair<std::string, Outcome>>& runs) {
        for (const auto& [step, r] : runs) {
            EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
            EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n"
                                                                             << r.out;
        }
    }
    std::string lines_of(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(conninfo_)) << rt::driver_message();
        return testkit::query_joined(sql, "{}", "|", c);
    }
};

TEST_P(ClinicMonth, TheWholeJanuaryIsPaidClosedDeclaredAndPostedAsWorkedByHand) {
    each_ends_done(first_day());
    if (HasFailure()) return;
    each_ends_done(fortnight("1"));
    each_ends_done(fortnight("2"));
    each_ends_done(returns_and_books());
    // Every payroll line of both fortnights (docs/office-first-day.md): the night surcharge
    // at 35 % and its Sunday night at 35 % and 90 %, the holiday at the hour and 90 %, a Sunday's
    // daytime overtime at 215 %, night overtime at 175 %; the vacation's 17 calendar days; the
    // commissions' two Sundays; the six days of illness, two the employer's and four the EPS's
    // at two thirds, the Sunday among them paid and never lost; the three days of unpaid leave
    // without pay or transport; the loan's instalments; a fifth of the pay above the minimum
    // wage garnished.
    EXPECT_EQ(lines_of("SELECT EMPLEADO || ' ' || PERIODO || ' ' || CONCEPTO || ' ' || "
                       "CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE ANO = '2027' AND MES = "
                       "'01' ORDER BY EMPLEADO, PERIODO, CONCEPTO, VALOR"),
              "C01 1 0001 1575000|C01 1 0020 135000|C01 1 0033 115500|C01 1 0033 115500|"
              "C01 1 0036 206250|C01 1 0600 241470|C01 1 1001 80490|C01 1 1002 80490|"
              "C01 1 1400 212450|C01 2 0001 1575000|C01 2 0020 135000|C01 2 0600 189000|"
              "C01 2 1001 63000|C01 2 1002 63000|C01 2 1400 125000|C02 1 0001 1050000|"
              "C02 1 0020 135000|C02 1 0031 152000|C02 1 0034 70000|C02 1 0037 43000|"
              "C02 1 0600 157800|C02 1 1001 52600|C02 1 1002 52600|C02 1 1200 150000|"
              "C02 2 0001 1050000|C02 2 0020 135000|C02 2 0600 126000|C02 2 1001 42000|"
              "C02 2 1002 42000|C02 2 1200 150000|C03 1 0001 950000|C03 1 0020 135000|"
              "C03 1 0600 114000|C03 1 1001 38000|C03 1 1002 38000|C03 2 0001 950000|"
              "C03 2 0020 135000|C03 2 0101 1260000|C03 2 0103 193846|C03 2 0600 288462|"
              "C03 2 1001 96154|C03 2 1002 96154|C04 1 0001 880000|C04 1 0020 99000|"
              "C04 1 0140 1360000|C04 1 0600 268800|C04 1 1001 89600|C04 1 1002 89600|"
              "C04 2 0001 160000|C04 2 0020 18000|C04 2 0600 19200|C04 2 1001 6400|"
              "C04 2 1002 6400|C05 1 0001 1800000|C05 1 0020 135000|C05 1 0600 216000|"
              "C05 1 1001 72000|C05 1 1002 72000|C05 2 0001 1080000|C05 2 0020 81000|"
              "C05 2 0035 320000|C05 2 0045 160000|C05 2 0600 187200|C05 2 1001 62400|"
              "C05 2 1002 62400|C06 1 0001 760000|C06 1 0020 108000|C06 1 0600 91200|"
              "C06 1 1001 30400|C06 1 1002 30400|C06 2 0001 950000|C06 2 0020 135000|"
              "C06 2 0600 114000|C06 2 1001 38000|C06 2 1002 38000");
    // The hours of the lines paid by the hour: the basic salary's days, the vacation's and the
    // incapacity's days of seven hours, the reported hours.
    EXPECT_EQ(lines_of("SELECT EMPLEADO || ' ' || PERIODO || ' ' || CONCEPTO || ' ' || "
                       "CAST(HORAS AS INTEGER) FROM MLQ WHERE ANO = '2027' AND CONCEPTO IN "
                       "('0001', '0035', '0045', '0140') ORDER BY EMPLEADO, PERIODO, CONCEPTO"),
              "C01 1 0001 105|C01 2 0001 105|C02 1 0001 105|C02 2 0001 105|C03 1 0001 105|"
              "C03 2 0001 105|C04 1 0001 77|C04 1 0140 119|C04 2 0001 14|C05 1 0001 105|"
              "C05 2 0001 63|C05 2 0035 28|C05 2 0045 14|C06 1 0001 84|C06 2 0001 105");
    // The month's books (the voucher, the employee, the account, the side, the third party):
    // the payroll's, the provisions' (an exact half to the peso above: C01's interest
    // 38.572,50, C02's severance and bonus 219.495,50), the fund's accrual to the peso (C06's
    // on the 27 days she worked) and what the return declares to the fund above it, each to
    // the hundred above (C01 10, C03 46).
    EXPECT_EQ(
        lines_of("SELECT COMPROBANTE || ' ' || EMPLEADO || ' ' || COD_CONTABLE || ' ' || "
                 "TIPO || ' ' || NIT || ' ' || CAST(ROUND(SUM(VALOR), 0) AS INTEGER) FROM "
                 "MCN WHERE ANO = '2027' AND MES = '01' AND COMPROBANTE IN ('NOM', 'PRV', "
                 "'PRF', 'PAR') GROUP BY COMPROBANTE, EMPLEADO, COD_CONTABLE, TIPO, NIT ORDER "
                 "BY COMPROBANTE, EMPLEADO, COD_CONTABLE, TIPO, NIT"),
        "NOM C01 237005 CR 900156264 143490|NOM C01 237025 CR  337450|"
        "NOM C01 238030 CR 800144331 573960|NOM C01 250505 CR 63512478 3857250|"
        "NOM C01 250505 DB 63512478 624430|NOM C01 510506 DB 63512478 3150000|"
        "NOM C01 510515 DB 63512478 437250|NOM C01 510527 DB 63512478 270000|"
        "NOM C01 510570 DB 63512478 430470|NOM C02 136595 CR 1098654321 300000|"
        "NOM C02 237005 CR 800088702 94600|NOM C02 238030 CR 900336004 378400|"
        "NOM C02 250505 CR 1098654321 2635000|NOM C02 250505 DB 1098654321 489200|"
        "NOM C02 510506 DB 1098654321 2100000|NOM C02 510515 DB 1098654321 265000|"
        "NOM C02 510527 DB 1098654321 270000|NOM C02 510570 DB 1098654321 283800|"
        "NOM C03 237005 CR 800251440 134154|NOM C03 238030 CR 800138188 536616|"
        "NOM C03 250505 CR 1095812345 3623846|NOM C03 250505 DB 1095812345 268308|"
        "NOM C03 510506 DB 1095812345 1900000|NOM C03 510518 DB 1095812345 1453846|"
        "NOM C03 510527 DB 1095812345 270000|NOM C03 510570 DB 1095812345 402462|"
        "NOM C04 237005 CR 900156264 96000|NOM C04 238030 CR 900336004 384000|"
        "NOM C04 250505 CR 63498712 2517000|NOM C04 250505 DB 63498712 192000|"
        "NOM C04 261015 DB 63498712 1360000|NOM C04 510506 DB 63498712 1040000|"
        "NOM C04 510527 DB 63498712 117000|NOM C04 510570 DB 63498712 288000|"
        "NOM C05 237005 CR 800130907 134400|NOM C05 238030 CR 800144331 537600|"
        "NOM C05 250505 CR 91278456 3576000|NOM C05 250505 DB 91278456 268800|"
        "NOM C05 510506 DB 91278456 2880000|NOM C05 510524 DB 91278456 480000|"
        "NOM C05 510527 DB 91278456 216000|NOM C05 510570 DB 91278456 403200|"
        "NOM C06 237005 CR 800088702 68400|NOM C06 238030 CR 800138188 273600|"
        "NOM C06 250505 CR 63345987 1953000|NOM C06 250505 DB 63345987 136800|"
        "NOM C06 510506 DB 63345987 1710000|NOM C06 510527 DB 63345987 243000|"
        "NOM C06 510570 DB 63345987 205200|PAR C01 237010 CR 63512478 10|"
        "PAR C01 510572 DB 63512478 10|PAR C03 237010 CR 1095812345 46|"
        "PAR C03 510572 DB 1095812345 46|PRF C01 237010 CR 63512478 143490|"
        "PRF C01 510572 DB 63512478 143490|PRF C02 237010 CR 1098654321 94600|"
        "PRF C02 510572 DB 1098654321 94600|PRF C03 237010 CR 1095812345 134154|"
        "PRF C03 510572 DB 1095812345 134154|PRF C04 237010 CR 63498712 96000|"
        "PRF C04 510572 DB 63498712 96000|PRF C05 237010 CR 91278456 115200|"
        "PRF C05 510572 DB 91278456 115200|PRF C06 237010 CR 63345987 68400|"
        "PRF C06 510572 DB 63345987 68400|PRV C01 261005 CR 63512478 321309|"
        "PRV C01 261010 CR 63512478 38573|PRV C01 261015 CR 63512478 140988|"
        "PRV C01 261020 CR 63512478 321309|PRV C01 510530 DB 63512478 321309|"
        "PRV C01 510533 DB 63512478 38573|PRV C01 510536 DB 63512478 321309|"
        "PRV C01 510539 DB 63512478 140988|PRV C02 261005 CR 1098654321 219496|"
        "PRV C02 261010 CR 1098654321 26350|PRV C02 261015 CR 1098654321 87570|"
        "PRV C02 261020 CR 1098654321 219496|PRV C02 510530 DB 1098654321 219496|"
        "PRV C02 510533 DB 1098654321 26350|PRV C02 510536 DB 1098654321 219496|"
        "PRV C02 510539 DB 1098654321 87570|PRV C03 261005 CR 1095812345 301866|"
        "PRV C03 261010 CR 1095812345 36238|PRV C03 261015 CR 1095812345 139855|"
        "PRV C03 261020 CR 1095812345 301866|PRV C03 510530 DB 1095812345 301866|"
        "PRV C03 510533 DB 1095812345 36238|PRV C03 510536 DB 1095812345 301866|"
        "PRV C03 510539 DB 1095812345 139855|PRV C04 261005 CR 63498712 209666|"
        "PRV C04 261010 CR 63498712 25170|PRV C04 261015 CR 63498712 100080|"
        "PRV C04 261020 CR 63498712 209666|PRV C04 510530 DB 63498712 209666|"
        "PRV C04 510533 DB 63498712 25170|PRV C04 510536 DB 63498712 209666|"
        "PRV C04 510539 DB 63498712 100080|PRV C05 261005 CR 91278456 257897|"
        "PRV C05 261010 CR 91278456 30960|PRV C05 261015 CR 91278456 120096|"
        "PRV C05 261020 CR 91278456 257897|PRV C05 510530 DB 91278456 257897|"
        "PRV C05 510533 DB 91278456 30960|PRV C05 510536 DB 91278456 257897|"
        "PRV C05 510539 DB 91278456 120096|PRV C06 261005 CR 63345987 162685|"
        "PRV C06 261010 CR 63345987 19530|PRV C06 261015 CR 63345987 71307|"
        "PRV C06 261020 CR 63345987 162685|PRV C06 510530 DB 63345987 162685|"
        "PRV C06 510533 DB 63345987 19530|PRV C06 510536 DB 63345987 162685|"
        "PRV C06 510539 DB 63345987 71307");
    // Each voucher balanced.
    EXPECT_EQ(lines_of("SELECT COMPROBANTE || ' ' || CASE WHEN ROUND(SUM(CASE WHEN TIPO = 'DB' "
                       "THEN VALOR ELSE 0 END), 2) = ROUND(SUM(CASE WHEN TIPO = 'CR' THEN VALOR "
                       "ELSE 0 END), 2) THEN 'cuadrado' ELSE 'descuadrado' END FROM MCN WHERE "
                       "ANO = '2027' AND MES = '01' GROUP BY COMPROBANTE ORDER BY COMPROBANTE"),
              "AUT cuadrado|NOM cuadrado|PAR cuadrado|PRF cuadrado|PRV cuadrado");
    // The return's voucher: each employee's risks, and the health and pension the return
    // rounds to the next hundred above what the payroll withheld and accrued.
    EXPECT_EQ(lines_of("SELECT EMPLEADO || ' ' || COD_CONTABLE || ' ' || TIPO || ' ' || NIT || "
                       "' ' || CAST(ROUND(SUM(VALOR), 0) AS INTEGER) FROM MCN WHERE ANO = '2027' "
                       "AND MES = '01' AND COMPROBANTE = 'AUT' GROUP BY EMPLEADO, COD_CONTABLE, "
                       "TIPO, NIT ORDER BY EMPLEADO, COD_CONTABLE, TIPO, NIT"),
              "C01 237005 CR 900156264 10|C01 237006 CR 860011153 87400|"
              "C01 238030 CR 800144331 40|C01 510568 DB 63512478 87400|"
              "C01 510569 DB 63512478 10|C01 510570 DB 63512478 40|"
              "C02 237006 CR 860011153 57700|C02 510568 DB 1098654321 57700|"
              "C03 237005 CR 800251440 46|C03 237006 CR 860011153 17600|"
              "C03 238030 CR 800138188 84|C03 510568 DB 1095812345 17600|"
              "C03 510569 DB 1095812345 46|C03 510570 DB 1095812345 84|"
              "C04 237006 CR 860011153 5500|C04 510568 DB 63498712 5500|"
              "C05 237006 CR 860011153 70200|C05 510568 DB 91278456 70200|"
              "C06 237006 CR 860011153 41700|C06 510568 DB 63345987 41700");

    // The month's novelties the records give the self-assessment, on each service: C04's
    // vacation at the salary of its 17 days, C05's incapacity at what the payroll paid it,
    // C06's leave at no value.
    EXPECT_EQ(lines_of("SELECT EMPLEADO || ' ' || SERVICIO || ' ' || COD_NOVEDAD || ' ' || F_INI "
                       "|| ' ' || DIAS || ' ' || CAST(SALARIO AS INTEGER) || ' ' || CAST(VALOR AS "
                       "INTEGER) || ' ' || ORIGEN FROM NVS WHERE ANO = '2027' AND MES = '01' "
                       "ORDER BY EMPLEADO, SERVICIO, COD_NOVEDAD"),
              "C04 PE VAC 20270112 17 2400000 1360000 N|C04 RP VAC 20270112 17 2400000 1360000 N|"
              "C04 SA VAC 20270112 17 2400000 1360000 N|"
              "C05 PE IGE 20270120 6 3600000 480000 N|C05 RP IGE 20270120 6 3600000 480000 N|"
              "C05 SA IGE 20270120 6 3600000 480000 N|"
              "C06 PE SLN 20270106 3 1900000 0 N|C06 RP SLN 20270106 3 1900000 0 N|"
              "C06 SA SLN 20270106 3 1900000 0 N");
    // The self-assessment: "employee service days base contribution marks", the base to the
    // peso and each contribution to the next hundred; risks on the days worked alone; the
    // variable pay's mark (the seventh slot of the record's codes, 07) on the three whose base
    // carries it.
    EXPECT_EQ(lines_of("SELECT EMPLEADO || ' ' || SERVICIO || ' ' || DIAS_COT || ' ' || "
                       "CAST(IBC AS INTEGER) || ' ' || CAST(COTIZ_OBL AS INTEGER) || ' ' || "
                       "TRIM(REPLACE(REPLACE(NOVEDAD_V, ' ', ''), '07', ' VST')) FROM AMA WHERE "
                       "ANO = '2027' AND MES = '01' ORDER BY EMPLEADO, SERVICIO"),
              "C01 PE 30 3587250 574000 VST|C01 RP 30 3587250 87400 VST|"
              "C01 SA 30 3587250 143500 VST|C02 PE 30 2365000 378400 VST|"
              "C02 RP 30 2365000 57700 VST|C02 SA 30 2365000 94600 VST|"
              "C03 PE 30 3353846 536700 VST|C03 RP 30 3353846 17600 VST|"
              "C03 SA 30 3353846 134200 VST|C04 PE 30 2400000 384000 VAC|"
              "C04 RP 13 1040000 5500 VAC|C04 SA 30 2400000 96000 VAC|"
              "C05 PE 30 3360000 537600 IGE|C05 RP 24 2880000 70200 IGE|"
              "C05 SA 30 3360000 134400 IGE|C06 PE 30 1900000 273600 SLN|"
              "C06 RP 27 1710000 41700 SLN|C06 SA 30 1900000 68400 SLN");
    // The PILA file: one detail per stretch of the month (days, bases and contributions of
    // pension, health, risks and fund), the fund's bases in the header's total.
    const TOSK4::PilaReview file = TOSK4::review_pila_file(dir_.file("pila-202701.txt"));
    EXPECT_EQ(file.employees, 6);
    EXPECT_EQ(file.payroll, 16486096);
    const std::vector<std::string> expected = {
        "63512478 VST=X 30/30/30/30 003587250/003587250/003587250/003587250 "
        "000574000/000143500/000087400/000143500",
        "1098654321 VST=X 30/30/30/30 002365000/002365000/002365000/002365000 "
        "000378400/000094600/000057700/000094600",
        "1095812345 VST=X 30/30/30/30 003353846/003353846/003353846/003353846 "
        "000536700/000134200/000017600/000134200",
        "63498712 13/13/13/13 001040000/001040000/001040000/001040000 "
        "000166400/000041600/000005500/000041600",
        "63498712 VAC=X 2027-01-12 2027-01-28 17/17/17/17 "
        "001360000/001360000/001360000/001360000 000217600/000054400/000000000/000054400",
        "91278456 24/24/24/24 002880000/002880000/002880000/002880000 "
        "000460800/000115200/000070200/000115200",
        "91278456 IGE=X 2027-01-20 2027-01-25 06/06/06/06 "
        "000480000/000480000/000480000/000000000 000076800/000019200/000000000/000000000",
        "63345987 27/27/27/27 001710000/001710000/001710000/001710000 "
        "000273600/000068400/000041700/000068400",
        "63345987 SLN=X 2027-01-06 2027-01-08 03/03/03/03 "
        "000190000/000190000/000190000/000190000 000000000/000000000/000000000/000000000",
    };
    EXPECT_EQ(pila_details("pila-202701.txt"), expected);
    // The standard configuration is complete for every grouping its concepts read: no run of
    // the month warns of a grouping without concepts.
    for (const std::string& line : file_lines("t.txt"))
        EXPECT_EQ(line.find("sin conceptos"), std::string::npos) << line;
}

// The month's variable salary pay (overtime, surcharges, commissions) goes into the base of
// the days worked with the variation's mark, whatever day novelty the month holds besides, and
// never twice: the clinic's month as its files give it (the variable pay of C01, C02 and C03
// in months without novelties of days; C04's vacation, C05's incapacity and C06's leave
// without it), and with daytime overtime for the three with novelties (0030, 125 % of the
// hour: C04 7 hours after her return, $ 100.000; C05 7 before his incapacity, $ 150.000; C06
// 8 after her leave, $ 90.476). Each case: the records' "employee service days base marks",
// and the PILA's worked-days and novelty details of C04, C05 and C06.
TEST_P(ClinicMonth, VariablePayIsDeclaredWithTheDaysWorkedBesideTheMonthsDayNovelties) {
    const struct Case {
        const char* name;
        const char* hours;  // the overtime rows the office adds to the month's novelties
        const char* records;
        std::vector<std::string> details;
    } cases[] = {
        {"as its files give it",
         "",
         "C01 PE 30 3587250 VST|C01 RP 30 3587250 VST|C01 SA 30 3587250 VST|"
         "C02 PE 30 2365000 VST|C02 RP 30 2365000 VST|C02 SA 30 2365000 VST|"
         "C03 PE 30 3353846 VST|C03 RP 30 3353846 VST|C03 SA 30 3353846 VST|"
         "C04 PE 30 2400000 VAC|C04 RP 13 1040000 VAC|C04 SA 30 2400000 VAC|"
         "C05 PE 30 3360000 IGE|C05 RP 24 2880000 IGE|C05 SA 30 3360000 IGE|"
         "C06 PE 30 1900000 SLN|C06 RP 27 1710000 SLN|C06 SA 30 1900000 SLN",
         {"63498712 13 001040000/001040000/001040000/001040000",
          "63498712 VAC=X 17 001360000/001360000/001360000/001360000",
          "91278456 24 002880000/002880000/002880000/002880000",
          "91278456 IGE=X 06 000480000/000480000/000480000/000000000",
          "63345987 27 001710000/001710000/001710000/001710000",
          "63345987 SLN=X 03 000190000/000190000/000190000/000190000"}},
        {"with overtime beside the novelties",
         "01;01;2027;01;2;C04;0030;7;7;0;2027-01-29;2027-01-29;;;12\n"
         "01;01;2027;01;1;C05;0030;7;7;0;2027-01-05;2027-01-05;;;13\n"
         "01;01;2027;01;2;C06;0030;8;8;0;2027-01-20;2027-01-20;;;14\n",
         "C01 PE 30 3587250 VST|C01 RP 30 3587250 VST|C01 SA 30 3587250 VST|"
         "C02 PE 30 2365000 VST|C02 RP 30 2365000 VST|C02 SA 30 2365000 VST|"
         "C03 PE 30 3353846 VST|C03 RP 30 3353846 VST|C03 SA 30 3353846 VST|"
         "C04 PE 30 2500000 VAC VST|C04 RP 13 1140000 VAC VST|C04 SA 30 2500000 VAC VST|"
         "C05 PE 30 3510000 IGE VST|C05 RP 24 3030000 IGE VST|C05 SA 30 3510000 IGE VST|"
         "C06 PE 30 1990476 SLN VST|C06 RP 27 1800476 SLN VST|C06 SA 30 1990476 SLN VST",
         {"63498712 VST=X 13 001140000/001140000/001140000/001140000",
          "63498712 VAC=X 17 001360000/001360000/001360000/001360000",
          "91278456 VST=X 24 003030000/003030000/003030000/003030000",
          "91278456 IGE=X 06 000480000/000480000/000480000/000000000",
          "63345987 VST=X 27 001800476/001800476/001800476/001800476",
          "63345987 SLN=X 03 000190000/000190000/000190000/000190000"}},
    };
    const std::string hours = dir_.file("horas.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_database();
        if (HasFatalFailure()) return;
        each_ends_done(first_day());
        if (HasFailure()) return;
        if (*c.hours != '\0') {
            write_text(hours,
                       std::string("TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;"
                                   "HORAS;VALOR;F_P_LIQ;F_NOVEDAD;N_PRESTAMO;CUOTA_P;NUMERO\n") +
                           c.hours);
            const Outcome r = nomina("import NVN " + hours);
            ASSERT_EQ(r.status, 0) << r.out;
        }
        each_ends_done(fortnight("1"));
        each_ends_done(fortnight("2"));
        const std::string folder = testkit::shell_word(dir_.path());
        for (const std::string& step :
             {std::string("self-assessment --anio 2027 --mes 1"),
              std::string("integrated-return --anio 2027 --mes 1"),
              "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-202701.txt --carpeta " +
                  folder}) {
            const Outcome r = nomina(step);
            EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        }
        EXPECT_EQ(
            lines_of("SELECT EMPLEADO || ' ' || SERVICIO || ' ' || DIAS_COT || ' ' || "
                     "CAST(IBC AS INTEGER) || ' ' || TRIM(REPLACE(REPLACE(NOVEDAD_V, ' ', ''), "
                     "'07', ' VST')) FROM AMA WHERE ANO = '2027' AND MES = '01' ORDER BY "
                     "EMPLEADO, SERVICIO"),
            c.records);
        // The details of C04, C05 and C06: document, marks, pension days, the four bases.
        std::vector<std::string> details;
        for (const TOSK4::PilaReviewLine& l :
             TOSK4::review_pila_file(dir_.file("pila-202701.txt")).lines) {
            const auto f = [&](const char* field) {
                const auto it = l.fields.find(field);
                return it == l.fields.end() ? std::string() : it->second;
            };
            const std::string document = f("NUM_DOCUMENTO");
            if (l.type != "02" ||
                (document != "63498712" && document != "91278456" && document != "63345987"))
                continue;
            std::string line = document;
            for (const char* m : {"SLN", "IGE", "VAC", "VST"})
                if (!f(m).empty()) line += std::string(" ") + m + "=" + f(m);
            details.push_back(line + " " + f("DIAS_PEN") + " " + f("IBC_PENSION") + "/" +
                              f("IBC_SALUD") + "/" + f("IBC_ARP") + "/" + f("IBC_CCF"));
        }
        EXPECT_EQ(details, c.details);
    }
}

// What the office recorded that no concept of its configuration pays: a vacation whose
// concept the office turned off, an incapacity whose employer's concept has no policy, an
// absence of a type the configuration no longer has. Each is a counted failure that names
// the employee and the record, and the run ends with its failures.
TEST_P(ClinicMonth, ARecordNoConceptPaysIsAFailureNamingTheEmployeeAndTheRecord) {
    const std::string concepts = dir_.file("conceptos.csv");
    struct Case {
        const char* name;
        const char* change;  // a file of concepts, or a statement (an older database)
        const char* period;
        const char* failure;
    } cases[] = {
        {"a vacation", "CONCEPTO;DESCRIPCION;TIPO;POL_PERIOD\n0140;Vacaciones disfrutadas;1;\n",
         "1",
         "empleado C04: la vacación 2026-1 (del 12/01/2027 al 28/01/2027) no se pagó: ningún "
         "concepto de vacaciones la pagó en el periodo"},
        {"an incapacity",
         "CONCEPTO;DESCRIPCION;TIPO;POL_PERIOD\n0045;Incapacidad general (empleador);1;\n", "2",
         "empleado C05: la incapacidad INC-2027-001 (EG, del 20/01/2027 al 25/01/2027) no se "
         "pagó: ningún concepto la paga: su concepto 0045 no tiene política de liquidación"},
        {"an absence", "DELETE FROM APT WHERE AUSENCIA = 'LN'", "1",
         "empleado C06: la ausencia AUS-2027-001 (LN, desde el 06/01/2027) no se pagó: su tipo "
         "LN no existe (APT)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_database();
        if (HasFatalFailure()) return;
        each_ends_done(first_day());
        if (HasFailure()) return;
        const std::string change = c.change;
        if (change.rfind("DELETE", 0) == 0) {
            write(change);
            if (HasFatalFailure()) return;
        } else {
            write_text(concepts, change);
            const Outcome changed = nomina("import conceptos " + concepts + " --reemplazar");
            ASSERT_EQ(changed.status, 0) << changed.out;
        }
        if (std::string(c.period) == "2") each_ends_done(fortnight("1"));
        const Outcome r = nomina(std::string("payroll --anio 2027 --mes 1 --periodo ") + c.period);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("registros del periodo sin pagar (fallas): 1"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(c.failure), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 1"), std::string::npos) << r.out;
    }
}

// The seniority bonus no law gives is in the standard configuration, off: a clerk of five
// years leaving on vacation is not paid it until the office names who earns it.
TEST_P(ClinicMonth, AnExtralegalBonusIsPaidOnlyOnceTheOfficeTurnsItOn) {
    each_ends_done(first_day());
    if (HasFailure()) return;
    each_ends_done(fortnight("1"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM MLQ WHERE CONCEPTO IN ('0080', '0450')"), "0");
    EXPECT_EQ(nomina("close-payroll --reabrir --anio 2027 --mes 1 --periodo 1").status, 0);
    const std::string on = dir_.file("variables.csv");
    write_text(on,
               "CONCEPTO;RELACION;ARGUMENTO;VARIABLE_;TP_VARIABLE;DATO;DESCRIPCION\n"
               "0080;NO;NO;SoloPag;Alfanumerica;S;Prima de antigüedad de la clínica\n");
    Outcome r = nomina("import variables-concepto " + on);
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("payroll --anio 2027 --mes 1 --periodo 1");
    ASSERT_EQ(r.status, 0) << r.out;
    // 5 % of her fortnight's 105 hours at 2,400,000 / 210, by the seniority table's bracket of
    // five years.
    EXPECT_EQ(value("SELECT EMPLEADO || ' ' || CAST(VALOR AS INTEGER) FROM MLQ WHERE CONCEPTO = "
                    "'0080'"),
              "C04 60000");
}

// The year's ordinary day type, by which the absences and incapacities above come off the
// worked days: open-year writes it with the year, carried from the year before, or the
// ordinary "H" where the year before has none (a database older than it).
TEST_P(ClinicMonth, AnOpenedYearHasItsOrdinaryDayType) {
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "an older database" : "a new one");
        fresh_database();
        if (HasFatalFailure()) return;
        ASSERT_EQ(nomina("init").status, 0);
        if (older) {
            write("UPDATE VSY SET CLASE_DIA = ''");
            if (HasFatalFailure()) return;
        }
        const Outcome r = nomina(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(value("SELECT CLASE_DIA FROM VSY WHERE ANO = '2027'"), "H");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ClinicMonth, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
