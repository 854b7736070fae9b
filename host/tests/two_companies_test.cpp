// A security company's own January 2027 from its files alone (docs/import/seguridad), on an
// `init` database and on both engines, by the commands an office runs: eight employees in
// Barranquilla (a guard on nights with Sunday and holiday night work, a vacation across both
// fortnights, an illness to the 31st, a salesman on commission with a loan and alimony, an
// integral-salary manager, a resignation and a dismissal), and the catalogue's kinds of
// novelty its month leaves out. Each figure is worked by hand in
// docs/month-edges/two-companies.md.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/tests/clinic_company.h"
#include "host/tests/office_company.h"
#include "integrated/flatfile/review.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace two_companies_test {

using Outcome = testkit::CommandResult;

// The security company's files, in docs/import/seguridad.
std::string security_file(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/seguridad/" + type + ".csv";
}

// The steps of an office's month after its company is in: both fortnights and their
// closings, the settlements and their approval, the returns and the books.
std::vector<std::string> month_steps(const std::string& folder, const std::string& pila_file,
                                     const std::vector<std::string>& leavers) {
    std::vector<std::string> steps;
    for (const char* period : {"1", "2"}) {
        steps.push_back(std::string("payroll --anio 2027 --mes 1 --periodo ") + period);
        steps.push_back(
            std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 "
                        "--periodo ") +
            period);
    }
    if (!leavers.empty()) {
        steps.push_back("settlement --fecha 2027-01-31");
        for (const std::string& e : leavers)
            steps.push_back("settlement --aprobar --empleado " + e);
    }
    for (const std::string& step :
         {std::string("self-assessment --anio 2027 --mes 1"),
          std::string("integrated-return --anio 2027 --mes 1"),
          "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo " + pila_file + " --carpeta " +
              folder,
          "pila-review --anio 2027 --mes 1 --archivo " + folder + "/" + pila_file,
          std::string("post --anio-contable 2027 --mes-contable 01"),
          std::string("post provisions --anio-contable 2027 --mes-contable 01"),
          std::string("post contributions --anio-contable 2027 --mes-contable 01"),
          std::string("post pila --anio-contable 2027 --mes-contable 01 --anio 2027 --mes 01 "
                      "--comprobante AUT --comprobante-parafiscales PAR")}) {
        steps.push_back(step);
    }
    if (!leavers.empty())
        steps.push_back("post settlements --anio-contable 2027 --mes-contable 01");
    steps.push_back("export --politica CSV --anio-contable 2027 --mes-contable 01 --carpeta " +
                    folder);
    steps.push_back("posting-review --anio-contable 2027 --mes-contable 01");
    return steps;
}

// Each employee's net pay of each fortnight: what the payroll pays him (its earnings that are
// paid, the employer's contributions left out) less what it deducts.
const char* const kNetPay =
    "SELECT M.EMPLEADO || ' ' || M.PERIODO || ' ' || CAST(ROUND(SUM(CASE WHEN C.TIPO = '1' THEN "
    "M.VALOR ELSE -M.VALOR END), 0) AS INTEGER) FROM MLQ M JOIN CPT C ON C.CONCEPTO = "
    "M.CONCEPTO WHERE M.ANO = '2027' AND M.MES = '01' AND M.CONCEPTO NOT IN ('0600') GROUP BY "
    "M.EMPLEADO, M.PERIODO ORDER BY M.EMPLEADO, M.PERIODO";

// The payroll lines: "employee fortnight concept hours value".
const char* const kLines =
    "SELECT EMPLEADO || ' ' || PERIODO || ' ' || CONCEPTO || ' ' || CAST(HORAS AS INTEGER) || "
    "' ' || CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE ANO = '2027' AND MES = '01' ORDER "
    "BY EMPLEADO, PERIODO, CONCEPTO, VALOR";

// The self-assessment's records: "employee service days base contribution".
const char* const kRecords =
    "SELECT EMPLEADO || ' ' || SERVICIO || ' ' || DIAS_COT || ' ' || CAST(IBC AS INTEGER) || ' "
    "' || CAST(COTIZ_OBL AS INTEGER) FROM AMA WHERE ANO = '2027' AND MES = '01' ORDER BY "
    "EMPLEADO, SERVICIO";

// Each voucher of the month balanced.
const char* const kBalanced =
    "SELECT COMPROBANTE || ' ' || CASE WHEN ROUND(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE 0 "
    "END), 2) = ROUND(SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE 0 END), 2) THEN 'cuadrado' ELSE "
    "'descuadrado' END FROM MCN WHERE ANO = '2027' AND MES = '01' GROUP BY COMPROBANTE ORDER BY "
    "COMPROBANTE";

class TwoCompanies : public OfficeCompanyTest {
  protected:
    TwoCompanies() : OfficeCompanyTest("empresa.db") {}

    // Each step must end with status 0 and no failure counted.
    void each_ends_done(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            const Outcome r = nomina(step);
            EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
            EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n"
                                                                             << r.out;
        }
    }
    std::string lines_of(const std::string& sql) { return joined(sql, "{}"); }

    // The security company's first day: init, its files, 2027 opened with the values the
    // office tests invent, the month's orders, loan, novelties, illness and retirements.
    static std::vector<std::string> first_day() {
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + security_file("NOM") + " --reemplazar"};
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV", "CES", "VAC"})
            steps.push_back(std::string("import ") + t + " " + security_file(t));
        steps.push_back("import CTR " + security_file("CTR") + " --reemplazar");
        steps.push_back(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        for (const char* t : {"EBE", "MSP", "NVN", "INE"})
            steps.push_back(std::string("import ") + t + " " + security_file(t));
        steps.push_back("import retiros " + security_file("LQE"));
        return steps;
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
};

// The security company: its first day from its files, its month, its two leavers.
TEST_P(TwoCompanies, TheSecurityCompanysJanuaryFromItsFilesIsPaidAsWorkedByHand) {
    const std::vector<std::string> steps = first_day();
    each_ends_done(steps);
    if (HasFailure()) return;
    each_ends_done(
        month_steps(testkit::shell_word(dir_.path()), "pila-202701.txt", {"S06", "S07"}));

    // Every payroll line of both fortnights: the guard's night surcharge at 35 % and his
    // Sunday and holiday nights at 35 % and 90 %; the vacation's 18 calendar days paid on
    // leaving and her days worked either side; the illness of the 27th to the 31st, two days
    // the employer's and two the EPS's at two thirds (the 31st no day of the commercial
    // month); the commissions' two Sundays and two holidays at their average over the 77
    // hours of the days worked, the loan's instalment and a quarter of the embargable pay for
    // alimony; the integral salary's contributions on 70 % of it and its withholding; the
    // resignation paid to the 15th, the dismissal to the 20th; overtime, night overtime, a
    // Sunday's overtime and surcharge, and a bonus that is no salary.
    EXPECT_EQ(lines_of(kLines),
              "S01 1 0001 105 1050000|S01 1 0020 105 135000|S01 1 0033 35 122500|"
              "S01 1 0036 7 87500|S01 1 0036 7 87500|S01 1 0600 0 161700|S01 1 1001 0 53900|"
              "S01 1 1002 0 53900|S01 2 0001 105 1050000|S01 2 0020 105 135000|"
              "S01 2 0033 35 122500|S01 2 0036 7 87500|S01 2 0600 0 151200|"
              "S01 2 1001 0 50400|S01 2 1002 0 50400|"
              "S02 1 0001 21 210000|S02 1 0020 21 27000|S02 1 0140 126 1260000|"
              "S02 1 0600 0 176400|S02 1 1001 0 58800|S02 1 1002 0 58800|"
              "S02 2 0001 63 630000|S02 2 0020 63 81000|S02 2 0600 0 75600|"
              "S02 2 1001 0 25200|S02 2 1002 0 25200|"
              "S03 1 0001 105 1575000|S03 1 0020 105 135000|S03 1 0600 0 189000|"
              "S03 1 1001 0 63000|S03 1 1002 0 63000|S03 2 0001 77 1155000|"
              "S03 2 0020 77 99000|S03 2 0035 14 140000|S03 2 0045 14 140000|"
              "S03 2 0600 0 172200|S03 2 1001 0 57400|S03 2 1002 0 57400|"
              "S04 1 0001 105 2100000|S04 1 0101 0 770000|S04 1 0102 14 140000|"
              "S04 1 0103 14 140000|S04 1 0600 0 378000|S04 1 1001 0 126000|"
              "S04 1 1002 0 126000|S04 1 1200 0 250000|S04 1 1401 0 787500|"
              "S04 2 0001 105 2100000|S04 2 0600 0 252000|S04 2 1001 0 84000|"
              "S04 2 1002 0 84000|S04 2 1200 0 250000|S04 2 1401 0 525000|"
              "S05 1 0001 105 13000000|S05 1 0600 0 1092000|S05 1 0601 0 91000|"
              "S05 1 1001 0 364000|S05 1 1002 0 364000|S05 1 1100 0 2088555|"
              "S05 2 0001 105 13000000|S05 2 0600 0 1092000|S05 2 0601 0 91000|"
              "S05 2 1001 0 364000|S05 2 1002 0 364000|S05 2 1100 0 2088555|"
              "S06 1 0001 105 1050000|S06 1 0020 105 135000|S06 1 0600 0 126000|"
              "S06 1 1001 0 42000|S06 1 1002 0 42000|"
              "S07 1 0001 105 1260000|S07 1 0020 105 135000|S07 1 0600 0 151200|"
              "S07 1 1001 0 50400|S07 1 1002 0 50400|S07 2 0001 35 420000|"
              "S07 2 0020 35 45000|S07 2 0600 0 50400|S07 2 1001 0 16800|S07 2 1002 0 16800|"
              "S08 1 0001 105 1155000|S08 1 0020 105 135000|S08 1 0030 4 55000|"
              "S08 1 0034 3 57750|S08 1 0050 0 100000|S08 1 0600 0 152130|"
              "S08 1 1001 0 50710|S08 1 1002 0 50710|S08 2 0001 105 1155000|"
              "S08 2 0020 105 135000|S08 2 0037 2 47300|S08 2 0039 7 69300|"
              "S08 2 0600 0 152592|S08 2 1001 0 50864|S08 2 1002 0 50864");
    // Each employee's net pay of each fortnight.
    EXPECT_EQ(lines_of(kNetPay),
              "S01 1 1374700|S01 2 1294200|S02 1 1379400|S02 2 660600|S03 1 1584000|"
              "S03 2 1419200|S04 1 1860500|S04 2 1157000|S05 1 10092445|S05 2 10092445|"
              "S06 1 1101000|S07 1 1294200|S07 2 431400|S08 1 1401330|S08 2 1304872");
    // The loan's two instalments taken by the two closings.
    EXPECT_EQ(lines_of("SELECT N_PRESTAMO || ' ' || CAST(ACUM_PAG AS INTEGER) || ' ' || "
                       "CUOTAS_PAG || ' ' || ESTADO FROM MSP"),
              "LI-S04-001 500000 2 1");
    // The settlements, line by line ("employee concept days x 1000, base, value"): the
    // resignation without indemnity, the dismissal with 49.44 days of it (art. 64 CST), the
    // vacation days of his history taken off; and each one's total.
    EXPECT_EQ(joined("SELECT E.EMPLEADO, D.CONCEPTO, CAST(ROUND(D.DIAS_PORC * 1000) AS INTEGER), "
                     "CAST(ROUND(D.SAL_PRO) AS INTEGER), CAST(D.VALOR AS INTEGER) FROM LQD D JOIN "
                     "LQE E ON E.CNS = D.CNS_LQE ORDER BY E.EMPLEADO, D.CONCEPTO",
                     "{} {} {} {} {}"),
              "S06 0400 1250 2370000 98750|S06 0401 500 98750 494|"
              "S06 0410 13125 2100000 918750|S06 0430 1250 2370000 98750|"
              "S07 0400 1667 2790000 155000|S07 0401 667 155000 1033|"
              "S07 0410 14583 2520000 1225000|S07 0420 49444 2520000 4153333|"
              "S07 0430 1667 2790000 155000");
    EXPECT_EQ(joined("SELECT E.EMPLEADO, CAST(SUM(D.VALOR) AS INTEGER) FROM LQD D JOIN LQE E ON "
                     "E.CNS = D.CNS_LQE GROUP BY E.EMPLEADO ORDER BY E.EMPLEADO",
                     "{} {}"),
              "S06 1116744|S07 5689366");
    EXPECT_EQ(joined("SELECT EMPLEADO, CAST(TIEMP_SERV AS INTEGER), DIAS_P_C, F_ULP FROM LQE "
                     "ORDER BY EMPLEADO",
                     "{} {} {} {}"),
              "S06 315 15 20270115|S07 710 20 20270120");
    // The self-assessment: days, base and contribution of each service; the integral salary
    // on 70 % with the employer's health (12.5 %: above ten minimum wages the exoneration of
    // art. 114-1 ET does not reach it); risks on the days worked alone.
    EXPECT_EQ(lines_of(kRecords),
              "S01 PE 30 2607500 417200|S01 RP 30 2607500 113500|S01 SA 30 2607500 104300|"
              "S02 PE 30 2100000 336000|S02 RP 12 840000 36600|S02 SA 30 2100000 84000|"
              "S03 PE 30 3010000 481600|S03 RP 26 2730000 118800|S03 SA 30 3010000 120400|"
              "S04 PE 30 5250000 840000|S04 RP 30 5250000 27500|S04 SA 30 5250000 210000|"
              "S05 PE 30 18200000 2912000|S05 RP 30 18200000 95100|"
              "S05 SA 30 18200000 2275000|S06 PE 15 1050000 168000|"
              "S06 RP 15 1050000 45700|S06 SA 15 1050000 42000|S07 PE 20 1680000 268800|"
              "S07 RP 20 1680000 73100|S07 SA 20 1680000 67200|S08 PE 30 2539350 406300|"
              "S08 RP 30 2539350 13300|S08 SA 30 2539350 101600");
    // The PILA file: one detail per stretch of the month.
    const std::vector<std::string> pila = {
        "1143256789 VST=X 30/30/30/30 002607500/002607500/002607500/002607500 "
        "000417200/000104300/000113500/000104300",
        "32789456 12/12/12/12 000840000/000840000/000840000/000840000 "
        "000134400/000033600/000036600/000033600",
        "32789456 VAC=X 2027-01-04 2027-01-21 18/18/18/18 001260000/001260000/001260000/001260000 "
        "000201600/000050400/000000000/000050400",
        "1045698732 26/26/26/26 002730000/002730000/002730000/002730000 "
        "000436800/000109200/000118800/000109200",
        "1045698732 IGE=X 2027-01-27 2027-01-30 04/04/04/04 "
        "000280000/000280000/000280000/000000000 000044800/000011200/000000000/000000000",
        "72198345 VST=X 30/30/30/30 005250000/005250000/005250000/005250000 "
        "000840000/000210000/000027500/000210000",
        "22587413 30/30/30/30 018200000/018200000/018200000/018200000 "
        "002912000/002275000/000095100/000728000",
        "1048274563 RET=X 2027-01-15 15/15/15/15 001050000/001050000/001050000/001050000 "
        "000168000/000042000/000045700/000042000",
        "72345681 RET=X 2027-01-20 20/20/20/20 001680000/001680000/001680000/001680000 "
        "000268800/000067200/000073100/000067200",
        "1140896325 VST=X 30/30/30/30 002539350/002539350/002539350/002539350 "
        "000406300/000101600/000013300/000101600",
    };
    EXPECT_EQ(pila_details("pila-202701.txt"), pila);
    // The family fund's accrual of each, and the integral salary's SENA and ICBF (2 % and
    // 3 % of 70 % of it), each to the peso: S08's 4 % of 2.539.350 is 101.574, which the
    // return declares at 101.600, the hundred above; the others' fall on the hundred.
    EXPECT_EQ(joined("SELECT EMPLEADO, COD_CONTABLE, TIPO, CAST(ROUND(SUM(VALOR), 0) AS INTEGER) "
                     "FROM MCN WHERE ANO = '2027' AND MES = '01' AND COMPROBANTE = 'PRF' GROUP "
                     "BY EMPLEADO, COD_CONTABLE, TIPO ORDER BY EMPLEADO, COD_CONTABLE, TIPO",
                     "{} {} {} {}"),
              "S01 237010 CR 104300|S01 510572 DB 104300|S02 237010 CR 84000|"
              "S02 510572 DB 84000|S03 237010 CR 109200|S03 510572 DB 109200|"
              "S04 237010 CR 210000|S04 510572 DB 210000|S05 237010 CR 1638000|"
              "S05 510572 DB 728000|S05 510575 DB 546000|S05 510578 DB 364000|"
              "S06 237010 CR 42000|S06 510572 DB 42000|S07 237010 CR 67200|"
              "S07 510572 DB 67200|S08 237010 CR 101574|S08 510572 DB 101574");
    // The PILA's posting books what the return declares above the accrual: S08's 26.
    EXPECT_EQ(joined("SELECT EMPLEADO, COD_CONTABLE, TIPO, CAST(ROUND(SUM(VALOR), 0) AS INTEGER) "
                     "FROM MCN WHERE ANO = '2027' AND MES = '01' AND COMPROBANTE = 'PAR' GROUP "
                     "BY EMPLEADO, COD_CONTABLE, TIPO ORDER BY EMPLEADO, COD_CONTABLE, TIPO",
                     "{} {} {} {}"),
              "S08 237010 CR 26|S08 510572 DB 26");
    // The settlements' voucher: each item to its liability, the indemnity to its expense,
    // the two totals owed to the leavers.
    EXPECT_EQ(joined("SELECT COD_CONTABLE, TIPO, CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE "
                     "COMPROBANTE = 'LIQ' GROUP BY COD_CONTABLE, TIPO ORDER BY COD_CONTABLE, TIPO",
                     "{} {} {}"),
              "250505 CR 6806110|261005 DB 253750|261010 DB 1527|261015 DB 2143750|"
              "261020 DB 253750|510560 DB 4153333");
    EXPECT_EQ(lines_of(kBalanced),
              "AUT cuadrado|LIQ cuadrado|NOM cuadrado|PAR cuadrado|PRF cuadrado|PRV cuadrado");
}

// The kinds of novelty of the standard catalogue the month above leaves out, each on S08's
// first fortnight of the same company ($ 2.310.000, $ 77.000 the day, her own overtime of
// $ 55.000 and $ 57.750 and bonus of $ 100.000 beside it): an occupational illness paid whole
// by 0046 (Ley 776 de 2002), a suspension that takes its days off the basic and the transport
// (art. 51 CST), the paid leaves of a public office, a union errand and voting that the basic
// pays as days worked (art. 57 num. 6 CST, Ley 403 de 1997), days of vacation paid in money
// (art. 189 CST) at the day's salary, outside the contributions' base, and piecework at the
// office's own rate, salary (art. 127 CST) with its Sundays and holidays at the average of the
// days worked alone (art. 176 CST).
TEST_P(TwoCompanies, EachKindOfNoveltyTheSecurityCompanysMonthLeftOutIsPaidByItsConcept) {
    const struct Case {
        const char* name;
        const char* type;  // the file the office imports
        const char* rows;
        const char* lines;            // S08's first fortnight
        const char* rates = nullptr;  // the office's piece rates, imported first
    } cases[] = {
        {"an occupational illness", "INE",
         "EMPLEADO;N_INCAPC;F_INI;F_FIN;INCAPC;TIPO_I;FINIR\n"
         "S08;INC-2027-020;2027-01-05;2027-01-07;EL;;2027-01-05\n",
         "0001 84 924000|0020 84 108000|0030 4 55000|0034 3 57750|0046 21 231000|0050 0 100000|"
         "0600 0 152130|1001 0 50710|1002 0 50710"},
        {"a suspension", "APE",
         "N_AUSENCIA;EMPLEADO;AUSENCIA;F_INI;HORAS;FINIR;HRS_DIA\n"
         "SP-2027-01;S08;SP;2027-01-05;14;2027-01-05;7\n",
         "0001 91 1001000|0020 91 117000|0030 4 55000|0034 3 57750|0050 0 100000|"
         "0600 0 133650|1001 0 44550|1002 0 44550"},
        {"paid leaves for a public office, a union errand and voting", "APE",
         "N_AUSENCIA;EMPLEADO;AUSENCIA;F_INI;HORAS;FINIR;HRS_DIA\n"
         "CO-2027-01;S08;CO;2027-01-05;7;2027-01-05;7\n"
         "CS-2027-01;S08;CS;2027-01-06;7;2027-01-06;7\n"
         "VT-2027-01;S08;VT;2027-01-12;7;2027-01-12;7\n",
         "0001 105 1155000|0020 105 135000|0030 4 55000|0034 3 57750|0050 0 100000|"
         "0600 0 152130|1001 0 50710|1002 0 50710"},
        {"vacation days in money", "VAC",
         "EMPLEADO;ANO;CNS;F_SAL_P;DIAS_VAC;ESTADO;IND_DINERO;DIAS_DIN;F_ID;F_FD\n"
         "S08;2026;1;2027-01-05;0;;1;5;2027-01-05;2027-01-09\n",
         "0001 105 1155000|0020 105 135000|0030 4 55000|0034 3 57750|0050 0 100000|"
         "0073 35 385000|0600 0 152130|1001 0 50710|1002 0 50710"},
        // 22 extra supervision rounds at 7,000: 154,000, over the 77 hours worked of the
        // fortnight (two Sundays and two holidays off) 2,000 an hour, 14 hours each of its
        // Sundays and holidays; the transport subsidy stays (far below two minimum wages).
        {"piecework at the office's own rate", "NVN",
         "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;HORAS;VALOR;F_P_LIQ;"
         "F_NOVEDAD;LABOR;NUMERO\n01;01;2027;01;1;S08;0032;22;22;0;2027-01-14;2027-01-14;RNDA;"
         "30\n",
         "0001 105 1155000|0020 105 135000|0030 4 55000|0032 22 154000|0034 3 57750|"
         "0050 0 100000|0102 14 28000|0103 14 28000|0600 0 177330|1001 0 59110|1002 0 59110",
         "LABOR;DESCRIPCION;VALOR\nRNDA;Ronda de supervisión adicional;7000\n"
         "ESCV;Escolta de transporte de valores;45000\n"},
    };
    const std::string file = dir_.file("novedad.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_database();
        if (HasFatalFailure()) return;
        each_ends_done(first_day());
        if (HasFailure()) return;
        if (c.rates) {
            const std::string rates = dir_.file("tarifas.csv");
            std::ofstream(rates, std::ios::binary) << c.rates;
            each_ends_done({"import tarifas-destajo " + rates});
        }
        std::ofstream(file, std::ios::binary) << c.rows;
        each_ends_done({std::string("import ") + c.type + " " + file,
                        "payroll --anio 2027 --mes 1 --periodo 1"});
        EXPECT_EQ(lines_of("SELECT CONCEPTO || ' ' || CAST(HORAS AS INTEGER) || ' ' || "
                           "CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE ANO = '2027' AND MES "
                           "= '01' AND PERIODO = '1' AND EMPLEADO = 'S08' ORDER BY CONCEPTO"),
                  c.lines);
    }
}

// The clinic of docs/import/clinica with the rest of its January (docs/import/clinica/enero):
// a nurse hired on Wednesday the 13th whose file leaves IND_P_LIQ blank, on nights, and a
// maternity leave from the 18th (126 days, to 23 May: art. 236 CST, Ley 1822 de 2017) of the
// employee whose unpaid leave of the 6th to the 8th the month already has.
class TwoCompaniesClinic : public ClinicCompanyTest {
  protected:
    static std::string january_file(const std::string& type) {
        const std::string clinic = clinic_file(type);
        return clinic.substr(0, clinic.rfind('/')) + "/enero/" + type + ".csv";
    }
};

TEST_P(TwoCompaniesClinic, AHireOfTheThirteenthAndAMaternityLeaveArePaidAndDeclaredOnce) {
    std::vector<std::string> steps = company_steps();
    for (const char* t : kClinicMonthFiles)
        steps.push_back(std::string("import ") + t + " " + clinic_file(t));
    for (const char* t : {"EMP", "HSL", "ESE", "OGR", "INE", "NVN"})
        steps.push_back(std::string("import ") + t + " " + january_file(t));
    for (const std::string& step :
         month_steps(testkit::shell_word(dir_.path()), "pila-202701.txt", {}))
        steps.push_back(step);
    for (const std::string& step : steps) {
        const Outcome r = nomina(step);
        EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    // C06 ($ 1.900.000): her leave's three days off the first fortnight; the 16th and the
    // 17th of the basic, 13 days of leave at the salary (18 to 30). C07 ($ 2.100.000): the
    // 13th to the 15th in the first fortnight with her night surcharge, the whole second with
    // her Sunday night, and never the 13th to the 15th again.
    EXPECT_EQ(joined(std::string(kLines).replace(std::string(kLines).find("ORDER"), 0,
                                                 "AND EMPLEADO IN ('C06', 'C07') "),
                     "{}"),
              "C06 1 0001 84 760000|C06 1 0020 84 108000|C06 1 0600 0 91200|"
              "C06 1 1001 0 30400|C06 1 1002 0 30400|C06 2 0001 14 126667|"
              "C06 2 0020 14 18000|C06 2 0047 91 823333|C06 2 0600 0 114000|"
              "C06 2 1001 0 38000|C06 2 1002 0 38000|C07 1 0001 21 210000|"
              "C07 1 0020 21 27000|C07 1 0033 21 73500|C07 1 0600 0 34020|"
              "C07 1 1001 0 11340|C07 1 1002 0 11340|C07 2 0001 105 1050000|"
              "C07 2 0020 105 135000|C07 2 0036 7 87500|C07 2 0600 0 136500|"
              "C07 2 1001 0 45500|C07 2 1002 0 45500");
    EXPECT_EQ(joined(std::string(kNetPay).replace(std::string(kNetPay).find("GROUP"), 0,
                                                  "AND M.EMPLEADO IN ('C06', 'C07') "),
                     "{}"),
              "C06 1 807200|C06 2 892000|C07 1 287820|C07 2 1181500");
    EXPECT_EQ(joined(std::string(kRecords).replace(std::string(kRecords).find("ORDER"), 0,
                                                   "AND EMPLEADO IN ('C06', 'C07') "),
                     "{}"),
              "C06 PE 30 1900000 273600|C06 RP 14 886667 21600|C06 SA 30 1900000 68400|"
              "C07 PE 18 1421000 227400|C07 RP 18 1421000 34700|C07 SA 18 1421000 56900");
    std::vector<std::string> details;
    for (const std::string& d : pila_details("pila-202701.txt"))
        if (d.rfind("63345987 ", 0) == 0 || d.rfind("1098765123 ", 0) == 0) details.push_back(d);
    const std::vector<std::string> expected = {
        "63345987 14/14/14/14 000886667/000886667/000886667/000886667 "
        "000141900/000035500/000021600/000035500",
        "63345987 LMA=X 13/13/13/13 000823334/000823334/000823334/000000000 "
        "000131800/000033000/000000000/000000000",
        "63345987 SLN=X 2027-01-06 2027-01-08 03/03/03/03 "
        "000190000/000190000/000190000/000190000 000000000/000000000/000000000/000000000",
        "1098765123 ING=X VST=X 2027-01-13 18/18/18/18 "
        "001421000/001421000/001421000/001421000 000227400/000056900/000034700/000056900",
    };
    EXPECT_EQ(details, expected);
    // The leave's stretch of the month: from its first day to the 30th, its 13 days.
    std::string leave;
    for (const TOSK4::PilaReviewLine& l :
         TOSK4::review_pila_file(dir_.file("pila-202701.txt")).lines) {
        const auto start = l.fields.find("FEC_INI_LMA"), end = l.fields.find("FEC_FIN_LMA");
        if (l.type == "02" && start != l.fields.end() && end != l.fields.end() &&
            !rt::trim(start->second).empty())
            leave += rt::trim(start->second) + " " + rt::trim(end->second);
    }
    EXPECT_EQ(leave, "2027-01-18 2027-01-30");
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoCompaniesClinic, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

INSTANTIATE_TEST_SUITE_P(Engines, TwoCompanies, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace two_companies_test
