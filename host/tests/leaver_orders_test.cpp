// A leaver's pay whatever the order in which the office runs its month: the logistics
// company's L02 (docs/import/logistica), dismissed from a fixed term that ran to 30 June,
// retired before or after her last fortnight was computed, her settlement withdrawn and the
// fortnight reopened and computed again, her last day changed: every day from her hire to
// her last day paid once, by the fortnights or by the settlement (docs/month-edges/leavers.md
// works each figure). And what the office recorded for days outside a contract (after the
// last day, before the hire) is not paid and is named; an incapacity past the last day is
// paid and declared to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/tests/logistics_company.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class LeaverOrders : public LogisticsCompanyTest {
  protected:
    // A step of the office's month: the command, how it ends, and a text it must say.
    struct Step {
        Step(std::string c, int s = 0, std::string text = {})
            : command(std::move(c)), status(s), says(std::move(text)) {}
        std::string command;
        int status;
        std::string says;
    };
    void take(const Step& s) {
        SCOPED_TRACE(s.command);
        const Outcome r = nomina(s.command);
        ASSERT_EQ(r.status, s.status) << r.out;
        if (s.status == 0) {
            EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << r.out;
        }
        if (!s.says.empty()) {
            EXPECT_NE(r.out.find(s.says), std::string::npos) << s.says << "\n" << r.out;
        }
    }
    // Each order of runs on a database of its own: the file or the server's schema made
    // again.
    void fresh_database() {
        TearDown();
        if (!GetParam()) {
            for (const char* end : {"", "-wal", "-shm", "-journal"})
                std::filesystem::remove(conninfo_ + end);
        }
        SetUp();
    }
    // A file of retirements of L02 with her last day.
    std::string retirement_file(const char* day) {
        const std::string file = dir_.file(std::string("retiro-") + day + ".csv");
        std::ofstream(file) << "EMPLEADO;F_RETIRO;MOT_RETIRO\nL02;" << day << ";01\n";
        return testkit::shell_word(file);
    }
    // What L02's second fortnight paid: "concept hours value".
    std::string second_fortnight() {
        return joined(
            "SELECT CONCEPTO, CAST(HORAS AS INTEGER), CAST(VALOR AS INTEGER) FROM MLQ "
            "WHERE EMPLEADO = 'L02' AND ANO = '2027' AND MES = '01' AND PERIODO = '2' "
            "ORDER BY CONCEPTO",
            "{} {} {}");
    }
    // Her settlement's lines: "concept days x 100, base, value".
    std::string settlement_lines() {
        return joined(
            "SELECT D.CONCEPTO, CAST(ROUND(D.DIAS_PORC * 100) AS INTEGER), "
            "CAST(ROUND(D.SAL_PRO) AS INTEGER), CAST(D.VALOR AS INTEGER) FROM LQD D "
            "JOIN LQE E ON E.CNS = D.CNS_LQE WHERE E.EMPLEADO = 'L02' ORDER BY "
            "D.CONCEPTO",
            "{} {} {} {}");
    }
};

// The fortnights pay her from the 1st to her last day, the settlement from the day after; the
// first fortnight paid her 1-15 January ($ 3.000.000, 105 hours) in every case.
const char* const kPaidToThe20th = "0001 35 1000000|0600 0 120000|1001 0 40000|1002 0 40000";
const char* const kSettledFromThe21st =
    "0400 167 6000000 333333|0401 67 333333 2222|0410 833 6000000 1666667|"
    "0420 16000 6000000 32000000|0430 167 6000000 333333";
const char* const kPaidToThe25th = "0001 70 2000000|0600 0 240000|1001 0 80000|1002 0 80000";
const char* const kSettledFromThe26th =
    "0400 208 6000000 416667|0401 83 416667 3472|0410 854 6000000 1708333|"
    "0420 15500 6000000 31000000|0430 208 6000000 416667";

TEST_P(LeaverOrders, EveryDayFromTheHireToTheLastDayIsPaidOnceWhateverTheOrderOfRuns) {
    const std::string retire = "retire --empleado L02 --fecha 2027-01-20 --motivo 01";
    const std::string settle = "settlement --fecha 2027-01-31";
    const Step compute{"payroll " + fortnight("2")}, close{closing("2")};
    const Step refused_closing{closing("2"), 1,
                               "se liquidó antes de registrar el retiro de L02 (retiro del "
                               "20/01/2027)"};
    const Step refused_closing_25{closing("2"), 1,
                                  "se liquidó antes de registrar el retiro de L02 (retiro del "
                                  "25/01/2027)"};
    const Step withdraw_and_reopen[] = {
        {"settlement --aprobar --empleado L02"},
        {"settlement --desaprobar --empleado L02", 0, "queda pendiente por aprobar"},
        {closing("2") + " --reabrir"}};
    struct Case {
        const char* order;
        std::vector<Step> steps;
        const char* fortnight;   // her second fortnight's lines
        const char* settlement;  // her settlement's lines
        const char* header;      // "last day, service days, severance days, last paid day"
    };
    std::vector<Case> cases = {
        {"computed, then retired",
         {compute,
          {retire, 0, "la nómina 2027-01-2 lo liquidó antes de este retiro"},
          refused_closing,
          {settle + " --empleado L02", 1, "no está cerrada"},
          compute,
          close,
          {settle}},
         kPaidToThe20th,
         kSettledFromThe21st,
         "20270120 200 20 20270120"},
        {"retired, then computed",
         {{retire}, compute, close, {settle}},
         kPaidToThe20th,
         kSettledFromThe21st,
         "20270120 200 20 20270120"},
        {"settled, withdrawn, reopened and computed again",
         {{retire},
          compute,
          close,
          {settle},
          withdraw_and_reopen[0],
          withdraw_and_reopen[1],
          withdraw_and_reopen[2],
          compute,
          close,
          {settle}},
         kPaidToThe20th,
         kSettledFromThe21st,
         "20270120 200 20 20270120"},
        {"a new last day after the fortnight was computed",
         {{retire},
          compute,
          {"import retiros " + retirement_file("2027-01-25"), 1,
           "para cambiar su último día, importe el retiro del nuevo día con import retiros "
           "--reemplazar"},
          {"import retiros " + retirement_file("2027-01-25") + " --reemplazar"},
          refused_closing_25,
          compute,
          close,
          {settle}},
         kPaidToThe25th,
         kSettledFromThe26th,
         "20270125 205 25 20270125"},
        {"a new last day after the settlement was withdrawn and the fortnight reopened",
         {{retire},
          compute,
          close,
          {settle},
          withdraw_and_reopen[0],
          withdraw_and_reopen[1],
          // The fortnight closed paid her to the 20th: it is reopened first.
          {"import retiros " + retirement_file("2027-01-25") + " --reemplazar", 1,
           "reábralo (close-payroll --reabrir)"},
          withdraw_and_reopen[2],
          {"import retiros " + retirement_file("2027-01-25") + " --reemplazar"},
          refused_closing_25,
          compute,
          close,
          {settle}},
         kPaidToThe25th,
         kSettledFromThe26th,
         "20270125 205 25 20270125"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        fresh_database();
        first_day();
        if (HasFatalFailure()) return;
        run("payroll " + fortnight("1"));
        run(closing("1"));
        for (const Step& s : c.steps) {
            take(s);
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(value("SELECT CAST(SUM(HORAS) AS INTEGER) || ' ' || CAST(SUM(VALOR) AS "
                        "INTEGER) FROM MLQ WHERE EMPLEADO = 'L02' AND CONCEPTO = '0001' AND "
                        "PERIODO = '1'"),
                  "105 3000000");
        EXPECT_EQ(second_fortnight(), c.fortnight);
        EXPECT_EQ(settlement_lines(), c.settlement);
        // One header, of her last day, that the payroll paid up to.
        EXPECT_EQ(joined("SELECT F_RETIRO, CAST(TIEMP_SERV AS INTEGER), DIAS_P_C, F_ULP FROM LQE "
                         "WHERE EMPLEADO = 'L02'",
                         "{} {} {} {}"),
                  c.header);
        EXPECT_EQ(value("SELECT F_RETIRO FROM EMP WHERE EMPLEADO = 'L02'"),
                  std::string(c.header).substr(0, 8));
    }
}

// What the office recorded for days outside a contract, already in the tables whatever its
// files said: overtime and an incapacity after L02's last day, and the same before the hire of
// L04, who starts on the 18th. None is paid; each is a failure naming it; the overtime of a day
// inside her contract is paid.
TEST_P(LeaverOrders, WhatFallsAfterTheLastDayOrBeforeTheHireIsNotPaidAndIsNamed) {
    first_day();
    if (HasFatalFailure()) return;
    const std::string hire = dir_.file("ingreso.csv");
    std::ofstream(hire) << "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;CLASE_DOCTO;TIPO_NOM;CLASE_NOM;"
                           "F_INGRESO;F_ANTIGUEDAD;DIVISION;TIPO_COTIZANTE;CIUDAD;CIUDAD_TRABAJA;"
                           "CDG_CCF;PROCEDIMTO;FORMAPAGO;BANCO;CTA_BCO;IND_P_LIQ;TP_CONTR\n"
                           "L04;Luisa Fernanda;Caicedo;1107654321;C;01;01;2027-01-18;2027-01-18;"
                           "PRINCIPAL;01;76001;76001;CF57;1;TRF;1007;30098765432;0;TI\n";
    const std::string salary = dir_.file("salario.csv");
    std::ofstream(salary) << "EMPLEADO;F_AUMENTO;SALARIO_MES;COD_MOTIVO;TIPO_NOM;MONEDA\n"
                             "L04;2027-01-18;3000000;01;01;COP\n";
    const std::string affiliations = dir_.file("afiliaciones.csv");
    std::ofstream(affiliations)
        << "EMPLEADO;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO;SAL_FIJO;SAL_REP;CODIGO_CT\n"
           "L04;1107654321;EPS010;PRINCIPAL;SA;1;3000000;\n"
           "L04;1107654321;230301;PRINCIPAL;PE;1;3000000;\n"
           "L04;1107654321;14-28;PRINCIPAL;RP;1;3000000;1\n";
    run("import EMP " + testkit::shell_word(hire));
    run("import HSL " + testkit::shell_word(salary));
    run("import ESE " + testkit::shell_word(affiliations));
    run("payroll " + fortnight("1"));
    run(closing("1"));
    run("retire --empleado L02 --fecha 2027-01-20 --motivo 01");
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        for (const char* row : {"'L02', '0030', 4, 4, '20270119', '20270119', 1",
                                "'L02', '0030', 8, 8, '20270128', '20270128', 2",
                                "'L04', '0030', 4, 4, '20270117', '20270117', 3"}) {
            ASSERT_TRUE(
                c.exec("INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, "
                       "CONCEPTO, CANTIDAD, HORAS, F_P_LIQ, F_NOVEDAD, NUMERO) VALUES "
                       "('01', '01', '2027', '01', '2', " +
                       std::string(row) + ")"))
                << rt::driver_message();
        }
        for (const char* row : {"'L02', 'INC-L02', '20270125', '20270127', '20270125'",
                                "'L04', 'INC-L04', '20270116', '20270117', '20270116'"}) {
            ASSERT_TRUE(
                c.exec("INSERT INTO INE (EMPLEADO, N_INCAPC, F_INI, F_FIN, FINIR, INCAPC) "
                       "VALUES (" +
                       std::string(row) + ", 'EG')"))
                << rt::driver_message();
        }
    }
    const Outcome r = nomina("payroll " + fortnight("2"));
    EXPECT_EQ(r.status, 1) << r.out;
    for (const char* text :
         {"empleado L02: la novedad del concepto 0030 del 28/01/2027 no se pagó: es posterior a "
          "su retiro del 20/01/2027",
          "empleado L02: la incapacidad INC-L02 (EG, del 25/01/2027 al 27/01/2027) no se pagó: es "
          "posterior a su retiro del 20/01/2027",
          "empleado L04: la novedad del concepto 0030 del 17/01/2027 no se pagó: es anterior a su "
          "ingreso del 18/01/2027",
          "empleado L04: la incapacidad INC-L04 (EG, del 16/01/2027 al 17/01/2027) no se pagó: es "
          "anterior a su ingreso del 18/01/2027",
          "registros del periodo sin pagar (fallas): 4"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
    // Her 19th alone: 4 hours at $ 6.000.000 / 210 × 1,25 = $ 35.714,29 an hour (art. 168 CST;
    // 7 hours a day), $ 142.857; her 16-20 January as ever. Nothing of his before the 18th.
    EXPECT_EQ(joined("SELECT EMPLEADO, CONCEPTO, CAST(HORAS AS INTEGER), CAST(VALOR AS INTEGER) "
                     "FROM MLQ WHERE ((EMPLEADO = 'L02' AND CONCEPTO IN ('0001', '0030')) OR "
                     "(EMPLEADO = 'L04' AND CONCEPTO = '0030')) AND ANO = '2027' AND MES = '01' "
                     "AND PERIODO = '2' ORDER BY EMPLEADO, CONCEPTO",
                     "{} {} {} {}"),
              "L02 0001 35 1000000|L02 0030 4 142857");
    // No incapacity line for either.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MLQ M JOIN INC I ON M.CONCEPTO IN (I.CONCEPTO, "
                    "I.CONCEPTO_EMP) WHERE M.EMPLEADO IN ('L02', 'L04') AND M.PERIODO = '2'"),
              "0");
}

// An incapacity the office recorded before L02's retirement that runs past her last day:
// paid to the 20th, the days after it neither paid nor declared, and a notice that names
// them (docs/month-edges/leavers.md).
TEST_P(LeaverOrders, AnIncapacityPastTheLastDayIsCutToItAndNamed) {
    first_day();
    if (HasFatalFailure()) return;
    run("payroll " + fortnight("1"));
    run(closing("1"));
    const std::string incapacity = dir_.file("incapacidad.csv");
    std::ofstream(incapacity) << "EMPLEADO;N_INCAPC;INCAPC;F_INI;F_FIN\n"
                                 "L02;EG-2027-01;EG;2027-01-18;2027-01-24\n";
    run("import INE " + testkit::shell_word(incapacity));
    run("retire --empleado L02 --fecha 2027-01-20 --motivo 01");
    const Outcome r = nomina("payroll " + fortnight("2"));
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* text :
         {"Fallas reportadas: 0",
          "novedades que su concepto no paga por su propia regla (avisos): 1",
          "aviso: empleado L02: la parte del 21/01/2027 al 24/01/2027 de la incapacidad "
          "EG-2027-01 (EG, del 18/01/2027 al 24/01/2027) no se pagó: pasa de su retiro del "
          "20/01/2027 (se pagó hasta ese día)"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
    // 16-17 January worked, 2 x 200,000; the 18th and 19th the employer's, the 20th the EPS's,
    // at two thirds of 200,000 (art. 227 CST); health and pension 4 % of the month's 3,800,000
    // less the first fortnight's 120,000, the employer's pension 12 % of 3,800,000 less 360,000.
    EXPECT_EQ(second_fortnight(),
              "0001 14 400000|0035 7 133333|0045 14 266667|0600 0 96000|1001 0 32000|"
              "1002 0 32000");
    run(closing("2"));
    run("self-assessment --anio 2027 --mes 01");
    // Twenty days, three of them incapacity; the risks on the seventeen worked.
    EXPECT_EQ(joined("SELECT SERVICIO, DIAS_COT, CAST(IBC AS INTEGER), DIAS_IGE FROM AMA WHERE "
                     "EMPLEADO = 'L02' AND ANO = '2027' AND MES = '01' ORDER BY SERVICIO",
                     "{} {} {} {}"),
              "PE 20 3800000 3|RP 17 3400000 3|SA 20 3800000 3");
    const Outcome ir = nomina("integrated-return --anio 2027 --mes 01");
    EXPECT_EQ(ir.status, 0) << ir.out;
    for (const char* text :
         {"días pen/sal/rie/caja 17/17/17/17 IBC $ 3.400.000/$ 3.400.000/$ 3.400.000/$ 3.400.000 "
          "aportes pen/sal/rie/caja/sena/icbf $ 544.000/$ 136.000/$ 17.800/$ 136.000/$ 0/$ 0 "
          "novedades RET",
          "días pen/sal/rie/caja 3/3/3/0 IBC $ 400.000/$ 400.000/$ 400.000/$ 0 aportes "
          "pen/sal/rie/caja/sena/icbf $ 64.000/$ 16.000/$ 0/$ 0/$ 0/$ 0 novedades IGE"}) {
        EXPECT_NE(ir.out.find(text), std::string::npos) << text << "\n" << ir.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LeaverOrders, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
