// The history an office brings from its former system, on SQLite and on a server: a print
// shop of docs/import/imprenta whose first payroll here is January 2027, with its employees'
// 2026 salary, night surcharges, commissions and transport allowance by month. What cannot be
// history is refused whole with its line and nothing written; the history goes in once (the
// same file again changes nothing, other amounts only with --reemplazar), as closed months of
// the calendar the averages read; `export` writes it in the layout the import reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/run_lock.h"
#include "host/tests/office_company.h"
#include "testkit/testkit.h"

// A namespace of the file's own: the test programs compile their files joined in batches.
namespace payroll_history_test {

using Outcome = testkit::CommandResult;

class PayrollHistory : public OfficeCompanyTest {
  protected:
    PayrollHistory() : OfficeCompanyTest("imprenta.db") {}

    static std::string shop_file(const std::string& type) {
        const std::string readme = NOMINA_README;
        return readme.substr(0, readme.rfind('/')) + "/docs/import/imprenta/" + type + ".csv";
    }
    std::string file(const std::string& name, const std::string& text) {
        std::ofstream(dir_.file(name), std::ios::binary) << text;
        return dir_.file(name);
    }
    // From init to the shop's own files and 2027 opened with the values the office tests
    // invent; its history and its month's records go in after.
    void first_day() {
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + shop_file("NOM") + " --reemplazar"};
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            steps.push_back(std::string("import ") + t + " " + shop_file(t));
        steps.push_back("import CTR " + shop_file("CTR") + " --reemplazar");
        steps.push_back(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        for (const std::string& step : steps) {
            const Outcome r = nomina(step);
            ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        }
    }
    void run(const std::string& step) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    // What a file of history writes: the accumulations and the calendar.
    std::string written() {
        return joined(
                   "SELECT EMPLEADO, CONCEPTO, ANO, MES, PERIODO, CAST(VALOR AS INTEGER) FROM "
                   "ACU ORDER BY EMPLEADO, CONCEPTO, ANO, MES",
                   "{} {} {}-{}-{} {}") +
               " / " +
               joined("SELECT ANO, MES, PERIODO, ESTADO FROM CPR ORDER BY ANO, MES, PERIODO",
                      "{}{}{}{}");
    }
};

const std::string kHeader = "EMPLEADO;CONCEPTO;ANO;MES;PERIODO;HORAS;VALOR\n";

TEST_P(PayrollHistory, WhatCannotBeHistoryIsRefusedWithItsLineAndNothingIsWritten) {
    first_day();
    if (HasFatalFailure()) return;
    struct Case {
        const char* what;
        std::string text;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"an employee the company does not have", kHeader + "P09;0101;2026;11;1;0;500000\n",
         "línea 2, campo EMPLEADO: 'P09' no existe en EMP"},
        {"a concept of no payroll",
         kHeader + "P02;0101;2026;11;1;0;500000\nP02;9999;2026;11;1;0;1\n",
         "línea 3, campo CONCEPTO: '9999' no existe en CPT"},
        {"the month of the first payroll here",
         kHeader + "P02;0101;2026;12;1;0;900000\nP02;0101;2027;01;1;0;500000\n",
         "línea 3, campo MES: el mes 2027-01 no es anterior a la primera nómina de 01/01 en el "
         "sistema (2027-01-01)"},
        {"a month after it", kHeader + "P01;0033;2027;03;1;40;120000\n",
         "línea 2, campo MES: el mes 2027-03 no es anterior a la primera nómina"},
        {"a month before the employee's hire", kHeader + "P02;0101;2026;01;1;0;300000\n",
         "línea 2, campo MES: el mes 2026-01 es anterior al ingreso de P02 (2026-02-02)"},
        {"one employee, concept and month twice",
         kHeader + "P02;0101;2026;11;1;0;500000\nP02;0101;2026;11;1;0;300000\n",
         "línea 3, campo EMPLEADO: repite la clave EMPLEADO=P02, CONCEPTO=0101, ANO=2026, "
         "MES=11, PERIODO=1 de la línea 2"},
        {"a month that does not exist", kHeader + "P02;0101;2026;13;1;0;500000\n",
         "línea 2, campo MES: el mes 2026-13 no existe: ANO de cuatro cifras y MES de dos, 01 a "
         "12"},
        {"a month of nought", kHeader + "P02;0101;2026;0;1;0;500000\n",
         "línea 2, campo MES: el mes 2026-0 no existe"},
        {"a fortnight instead of the month", kHeader + "P02;0101;2026;11;2;0;500000\n",
         "línea 2, campo PERIODO: la historia va por mes, en el periodo 1 (no '2')"},
        {"a date outside its month",
         "EMPLEADO;CONCEPTO;ANO;MES;PERIODO;VALOR;F_P\nP02;0101;2026;11;1;500000;2026-12-31\n",
         "línea 2, campo F_P: 2026-12-31 está fuera del mes 2026-11 (2026-11-01 a 2026-11-30)"},
        {"another payroll than the employee's",
         "EMPLEADO;CONCEPTO;ANO;MES;PERIODO;VALOR;TIPO_NOM;CLASE_NOM\n"
         "P02;0101;2026;11;1;500000;02;01\n",
         "línea 2, campo TIPO_NOM: la historia de P02 es de su nómina 01/01, no de la 02/01"},
        {"negative hours", kHeader + "P01;0033;2026;11;1;-4;100000\n", "línea 2, campo HORAS"},
    };
    const std::string before = written();
    for (const Case& c : cases) {
        const Outcome r = nomina("import historia " + file("ACU.csv", c.text));
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.what << ": " << c.said << "\n"
                                                         << r.out;
        EXPECT_NE(r.out.find("no se escribió nada"), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_EQ(written(), before) << c.what;
    }
}

TEST_P(PayrollHistory, HistoryNeedsTheCalendarOfTheFirstPayroll) {
    for (const std::string& step :
         {std::string("init"), std::string("rights --user NOMINA --rol administrador"),
          "import clases-nomina " + shop_file("NOM") + " --reemplazar",
          "import EMP " + shop_file("EMP")}) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    const Outcome r = nomina("import historia " + shop_file("ACU"));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("línea 2: la nómina 01/01 no tiene calendario todavía: abra el año de su "
                         "primera nómina (nomina open-year) antes de traer la historia"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM ACU"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR"), "0");
}

TEST_P(PayrollHistory, TheHistoryGoesInOnceAsClosedMonthsAndExportWritesItBack) {
    first_day();
    if (HasFatalFailure()) return;
    const std::string calendar2027 = joined(
        "SELECT MES, PERIODO, F_INI, F_FIN, ESTADO FROM CPR WHERE ANO = '2027' ORDER BY MES, "
        "PERIODO",
        "{} {} {} {} {}");
    Outcome r = nomina("import historia " + shop_file("ACU"));
    ASSERT_EQ(r.status, 0) << r.out;
    // Each row completed as a closing writes its own: the employee's payroll, the month's
    // days, his payroll's hours a day.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ACU"), "69");
    EXPECT_EQ(joined("SELECT CONCEPTO, TIPO_NOM, CLASE_NOM, F_P, CAST(HRS_DIA AS INTEGER), "
                     "CAST(ROUND(HORAS * 100) AS INTEGER), CAST(VALOR AS INTEGER) FROM ACU WHERE "
                     "EMPLEADO = 'P02' AND MES = '02' ORDER BY CONCEPTO",
                     "{} {} {} {} {} {} {}"),
              "0001 01 01 20260228 7 21267 2320000|0020 01 01 20260228 7 0 240792|"
              "0101 01 01 20260228 7 0 520000");
    // Each month of it a closed period of the calendar, the month whole, marked as history;
    // the year of the first payroll as open-year wrote it.
    EXPECT_EQ(joined("SELECT MES, PERIODO, F_INI, F_FIN, ESTADO, DESCRIPCION, CON_PER_06 FROM CPR "
                     "WHERE ANO = '2026' AND MES IN ('01', '06', '12') ORDER BY MES",
                     "{} {} {} {} {} {} {}"),
              "01 1 20260101 20260131 1 Historia del sistema anterior |"
              "06 1 20260601 20260630 1 Historia del sistema anterior S|"
              "12 1 20261201 20261231 1 Historia del sistema anterior S");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ANO = '2026'"), "12");
    EXPECT_EQ(joined("SELECT MES, PERIODO, F_INI, F_FIN, ESTADO FROM CPR WHERE ANO = '2027' "
                     "ORDER BY MES, PERIODO",
                     "{} {} {} {} {}"),
              calendar2027);
    const std::string once = written();

    // The same file again changes nothing: the history is never counted twice.
    r = nomina("import historia " + shop_file("ACU"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(written(), once);
    // Another amount for a month already there is refused without --reemplazar, and with it
    // replaces that month's row.
    const std::string corrected = file("ACU.csv", kHeader + "P02;0101;2026;11;1;0;850000\n");
    r = nomina("import historia " + corrected);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("ya existe y el archivo la cambia (VALOR): no se cambia sin --reemplazar"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(written(), once);
    r = nomina("import historia " + corrected + " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM ACU"), "69");
    EXPECT_EQ(value("SELECT CAST(VALOR AS INTEGER) FROM ACU WHERE EMPLEADO = 'P02' AND CONCEPTO "
                    "= '0101' AND MES = '11'"),
              "850000");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ANO = '2026'"), "12");

    // export writes it in the layout the import reads, and the file goes back in unchanged.
    r = nomina("export historia " + dir_.file("exportado.csv"));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = file_lines("exportado.csv");
    ASSERT_EQ(lines.size(), 70u);
    EXPECT_EQ(lines[0],
              "EMPLEADO;CONCEPTO;ANO;MES;PERIODO;CANTIDAD;HORAS;VALOR;TIPO_NOM;CLASE_NOM;"
              "NROCONTRATO;FECHA_INICIO;FECHA_FINAL;HRS_DIA;F_P");
    // The month's first and last day as the novelty's dates, as a closing writes them (a day
    // without its time written alone).
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "P02;0101;2026;02;1;0;0;520000;01;01;;2026-02-01;2026-02-28;7;2026-02-28"),
              lines.end());
    const std::string twice = written();
    r = nomina("import historia " + dir_.file("exportado.csv"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(written(), twice);
}

// Two offices' clerks bring the two employees' history at once: one import after the other (or
// one refused while the other writes, nothing of it written), each month of the calendar once.
// An office that opened the year of its first payroll here from January closes the fortnights
// it never ran: they take the history of the former system, by fortnight as its calendar has
// them. From the first fortnight the system paid on, a month is the system's own: its history
// is refused, and so are the records of days in a closed fortnight it paid, while a vacation
// enjoyed in one it never ran is history too.
TEST_P(PayrollHistory, FortnightsClosedWithoutARunTakeHistoryAndThoseThePayrollPaidDoNot) {
    first_day();
    if (HasFatalFailure()) return;
    run("open-year --anio 2026 --salario-minimo 1750905 --auxilio-transporte 249095 --uvt 52374");
    if (HasFatalFailure()) return;
    const std::string period = " --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes ";
    auto close = [&](int month, int fortnight) {
        run("close-payroll" + period + std::to_string(month) + " --periodo " +
            std::to_string(fortnight));
    };
    for (int month = 1; month <= 9; ++month) {
        close(month, 1);
        close(month, 2);
    }
    if (HasFatalFailure()) return;
    const std::string fortnights = value("SELECT COUNT(*) FROM CPR WHERE ANO = '2026'");
    EXPECT_EQ(fortnights, "24");

    // Before any run: a fortnight of September and the whole of August, each in the calendar's
    // period, dated by its days; no period of history is added.
    Outcome r =
        nomina("import historia " + file("ACU.csv", kHeader + "P02;0101;2026;09;2;0;260000\n"
                                                              "P02;0101;2026;08;1;0;500000\n"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(joined("SELECT ANO, MES, PERIODO, FECHA_INICIO, FECHA_FINAL, F_P, DIVISION FROM ACU "
                     "WHERE EMPLEADO = 'P02' ORDER BY MES",
                     "{} {} {} {} {} {} {}"),
              "2026 08 1 20260801 20260815 20260815 " +
                  value("SELECT DIVISION FROM EMP WHERE EMPLEADO = 'P02'") +
                  "|2026 09 2 20260916 " + "20260930 20260930 " +
                  value("SELECT DIVISION FROM EMP WHERE EMPLEADO = 'P02'"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ANO = '2026'"), fortnights);
    // A date outside the fortnight it names is refused with the fortnight's days.
    r = nomina("import historia " + file("ACU.csv",
                                         "EMPLEADO;CONCEPTO;ANO;MES;PERIODO;VALOR;F_P\n"
                                         "P02;0101;2026;09;1;100;2026-09-20\n"));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("campo F_P: 2026-09-20 está fuera del periodo 2026-09-1 (2026-09-01 a "
                         "2026-09-15)"),
              std::string::npos)
        << r.out;
    // A vacation enjoyed in March, a fortnight closed without a run, is history.
    r = nomina("import vacaciones " + file("VAC.csv",
                                           "EMPLEADO;ANO;CNS;F_SAL_R;F_REG_R;ESTADO\n"
                                           "P01;2026;1;2026-03-02;2026-03-09;3\n"));
    ASSERT_EQ(r.status, 0) << r.out;

    // The system pays the first fortnight of October, then closes it and the next.
    run("payroll" + period + "10 --periodo 1");
    close(10, 1);
    close(10, 2);
    if (HasFatalFailure()) return;
    ASSERT_NE(value("SELECT COUNT(*) FROM MLQ WHERE ANO = '2026' AND MES = '10'"), "0");
    const std::string before = written();
    struct Case {
        const char* what;
        const char* type;
        std::string text;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"the month the system paid", "historia", kHeader + "P02;0101;2026;10;2;0;260000\n",
         "campo MES: el mes 2026-10 no es anterior a la primera nómina de 01/01 en el sistema "
         "(2026-10-01)"},
        {"a month after it, closed without a run", "historia",
         kHeader + "P02;0101;2026;11;1;0;260000\n",
         "el mes 2026-11 no es anterior a la primera nómina de 01/01 en el sistema (2026-10-01)"},
        {"a vacation in the fortnight it paid", "vacaciones",
         "EMPLEADO;ANO;CNS;F_SAL_R;F_REG_R;ESTADO\nP01;2026;2;2026-10-05;2026-10-08;3\n",
         "la vacación del 2026-10-05 al 2026-10-07 cae en el periodo cerrado 2026-10-1 de la "
         "nómina 01/01: un periodo cerrado no recibe cambios"},
    };
    for (const Case& c : cases) {
        r = nomina(std::string("import ") + c.type + " " + file("X.csv", c.text));
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.what << ": " << c.said << "\n"
                                                         << r.out;
        EXPECT_EQ(written(), before) << c.what;
    }
    // September, before the fortnight the system paid, still takes history.
    r = nomina("import historia " + file("ACU.csv", kHeader + "P02;0033;2026;09;1;4;30000\n"));
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST_P(PayrollHistory, TwoHistoriesAtOnceWriteEachMonthOnce) {
    first_day();
    if (HasFatalFailure()) return;
    const std::vector<std::string> lines = testkit::read_lines(shop_file("ACU"));
    ASSERT_FALSE(lines.empty());
    std::string p01 = lines[0] + "\n", p02 = lines[0] + "\n";
    for (const std::string& line : lines) {
        if (line.rfind("P01;", 0) == 0) p01 += line + "\n";
        if (line.rfind("P02;", 0) == 0) p02 += line + "\n";
    }
    const std::string a_file = file("P01.csv", p01), b_file = file("P02.csv", p02);
    Outcome a, b;
    std::thread ta([&] { a = nomina("import historia " + a_file); });
    std::thread tb([&] { b = nomina("import historia " + b_file); });
    ta.join();
    tb.join();
    for (const auto& [r, f] : {std::pair<const Outcome&, const std::string&>{a, a_file},
                               std::pair<const Outcome&, const std::string&>{b, b_file}}) {
        if (r.status == 0) continue;
        // A refused one goes in once the other has ended.
        const Outcome again = nomina("import historia " + f);
        EXPECT_EQ(again.status, 0) << r.out << "\n" << again.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM ACU"), "69");
    EXPECT_EQ(
        joined("SELECT EMPLEADO, COUNT(*) FROM ACU GROUP BY EMPLEADO ORDER BY EMPLEADO", "{} {}"),
        "P01 36|P02 33");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ANO = '2026'"), "12");
}

// docs/month-edges/history.md works it: the 17 calendar days from leave (12 January) to
// return (29 January) at the 2027 salary with the average of the 2026 night surcharges the
// former system paid, (1.900.000 + 1.392.763 / 12) / 30 x 17 = 1.142.436; without the history
// the salary alone, 1.076.667.
TEST_P(PayrollHistory, TheFirstVacationAveragesTheNightSurchargesOfTheFormerSystem) {
    first_day();
    if (HasFatalFailure()) return;
    run("import historia " + shop_file("ACU"));
    run("import vacaciones " + shop_file("VAC"));
    run("import prestamos " + shop_file("MSP"));
    run("import novedades " + shop_file("NVN"));
    run("payroll --anio 2027 --mes 1 --periodo 1");
    EXPECT_EQ(joined("SELECT CAST(HORAS AS INTEGER), CAST(VALOR AS INTEGER) FROM MLQ WHERE "
                     "EMPLEADO = 'P01' AND CONCEPTO = '0140'",
                     "{} {}"),
              "119 1142436");
    // The loan brought in half paid (600.000 of 1.200.000 in 12 of its 24 instalments): each
    // fortnight's closing takes its 50.000 off what remains.
    const auto loan = [&] {
        return joined("SELECT CAST(ACUM_PAG AS INTEGER), CUOTAS_PAG, ESTADO FROM MSP", "{} {} {}");
    };
    EXPECT_EQ(loan(), "600000 12 1");
    run("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 1");
    EXPECT_EQ(loan(), "650000 13 1");
    run("payroll --anio 2027 --mes 1 --periodo 2");
    run("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 2");
    EXPECT_EQ(loan(), "700000 14 1");
}

// Her resignation on 28 February 2027, after the four fortnights of 2027 are closed: the
// vacations owed average the variable pay of the year before (March 2026 to February 2027)
// onto her 2.400.000; severance and its interest go from the 2026 consolidation (60 days)
// and the service bonus from the semester's start, both with the 270.000 transport
// allowance and the average of the variable salary of those 60 days; the loan deducts what
// the 16 instalments of 50.000 left owing of 1.200.000. Without commissions in 2027, and with
// 600.000 in February's first fortnight (with their two Sundays, 600.000 / 91 x 14 = 92.308).
// Worked in docs/month-edges/history.md.
TEST_P(PayrollHistory, TheFebruarySettlementAveragesTheCommissionsOfTheFormerSystem) {
    struct Case {
        const char* what;
        const char* february;  // a novelty row of February's first fortnight ("" none)
        const char* paid;      // its commission (0101) and rest days' (0103) lines
        const char* settled;   // the settlement's lines
    };
    const std::vector<Case> cases = {
        {"sin comisiones en 2027", "", "",
         "0400 445000|0401 8900|0410 1606426|0430 445000|1200 400000"},
        {"con comisiones en febrero",
         "01;01;2027;02;1;P02;0101;0;0;600000;2027-02-15;2027-02-15;;;5\n",
         "0101 600000|0103 92308", "0400 502692|0401 10054|0410 1637596|0430 502692|1200 400000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a database of its own.
        TearDown();
        if (!GetParam()) std::remove(conninfo_.c_str());
        SetUp();
        first_day();
        if (HasFatalFailure()) return;
        for (const char* t : {"historia ACU", "prestamos MSP", "novedades NVN"}) {
            const std::string step(t);
            run("import " + step.substr(0, step.find(' ')) + " " +
                shop_file(step.substr(step.find(' ') + 1)));
        }
        if (*c.february)
            run("import novedades " +
                file("feb.csv",
                     "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;HORAS;VALOR;"
                     "F_P_LIQ;F_NOVEDAD;N_PRESTAMO;CUOTA_P;NUMERO\n" +
                         std::string(c.february)));
        for (const char* p : {"--mes 1 --periodo 1", "--mes 1 --periodo 2", "--mes 2 --periodo 1",
                              "--mes 2 --periodo 2"}) {
            run(std::string("payroll --anio 2027 ") + p);
            run(std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 ") + p);
        }
        EXPECT_EQ(joined("SELECT CONCEPTO, CAST(ROUND(VALOR) AS INTEGER) FROM MLQ WHERE EMPLEADO = "
                         "'P02' AND CONCEPTO IN ('0101', '0103') ORDER BY CONCEPTO",
                         "{} {}"),
                  c.paid);
        run("retire --empleado P02 --fecha 2027-02-28 --motivo 03");
        run("settlement --fecha 2027-02-28 --empleado P02");
        EXPECT_EQ(joined("SELECT D.CONCEPTO, CAST(ROUND(D.VALOR) AS INTEGER) FROM LQD D JOIN LQE E "
                         "ON E.CNS = D.CNS_LQE WHERE E.EMPLEADO = 'P02' AND D.VALOR <> 0 ORDER BY "
                         "D.CONCEPTO",
                         "{} {}"),
                  c.settled);
    }
}

// A benefit whose salary comes out nil (an average asked for without the grouping it
// averages) is no line left out in silence: a counted failure naming the employee and each
// concept, the run ending 1, the other lines settled as ever.
TEST_P(PayrollHistory, ABenefitOnANilSalaryIsACountedFailure) {
    first_day();
    if (HasFatalFailure()) return;
    run("import historia " + shop_file("ACU"));
    run("import CVR " + file("p.csv",
                             "CONCEPTO;RELACION;ARGUMENTO;VARIABLE_;DATO;TP_VARIABLE;DESCRIPCION\n"
                             "0400;EM;P02;Ldf:Tipo_Sal;P;Alfanumerica;Promedio\n"
                             "0410;EM;P02;Ldf:Tipo_Sal;P;Alfanumerica;Promedio\n"));
    for (const char* p : {"--mes 1 --periodo 1", "--mes 1 --periodo 2"}) {
        run(std::string("payroll --anio 2027 ") + p);
        run(std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 ") + p);
    }
    run("retire --empleado P02 --fecha 2027-01-31 --motivo 03");
    const Outcome r = nomina("settlement --fecha 2027-01-31 --empleado P02");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("  conceptos sin liquidar (fallas): 2\n"), std::string::npos) << r.out;
    for (const char* c : {"0400", "0410"}) {
        EXPECT_NE(r.out.find(std::string(" P02, concepto ") + c +
                             ": no se liquidó: su salario de liquidación dio $ 0 (Ldf:Tipo_Sal "
                             "«P» sin agrupación Ldf:Agrup_Cpt_AC)\n"),
                  std::string::npos)
            << r.out;
    }
    EXPECT_NE(r.out.find("Fallas reportadas: 2 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  0430      Prima de servicios"), std::string::npos) << r.out;
}

// An office whose first payroll here is October 2026's first fortnight, with 2026 opened:
// the eighteen fortnights before it, which the former system paid, close at once without a
// run (no accumulation, no closing date), and then take their history; a run holding one of
// the payroll's employees keeps the closing out, and a second closing finds nothing open.
TEST_P(PayrollHistory, TheFortnightsBeforeTheFirstPayrollCloseAtOnceAndTakeTheirHistory) {
    first_day();
    if (HasFatalFailure()) return;
    run("open-year --anio 2026 --salario-minimo 1750905 --auxilio-transporte 249095 --uvt 52374");
    if (HasFatalFailure()) return;
    const std::string before_first =
        "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 10 --periodo 1 "
        "--anteriores";
    const std::string september = file("ACU.csv", kHeader + "P02;0101;2026;09;2;0;260000\n");
    auto calendar = [&] {
        return joined(
            "SELECT ANO, MES, PERIODO, ESTADO, F_CIERRE FROM CPR WHERE ANO = '2026' "
            "ORDER BY F_INI",
            "{}{}{}:{}{}");
    };
    // While the fortnights are open, September is no month before the first payroll.
    Outcome r = nomina("import historia " + september);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("no es anterior a la primera nómina de 01/01 en el sistema (2026-01-01)"),
              std::string::npos)
        << r.out;
    const std::string open = calendar();
    {
        // A run of March (this test) holds one employee of the payroll.
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        data::RunLock lock;
        ASSERT_EQ(lock.take(c, "O_lqd", "01/01 2026-03-1", "ana", "EMP.EMPLEADO = 'P01'"),
                  data::RunLock::Outcome::Taken)
            << lock.why();
        r = nomina(before_first);
        EXPECT_EQ(r.status, 4) << r.out;
        EXPECT_NE(r.out.find("1 de los empleados de la nómina lo tiene ana en la liquidación de "
                             "nómina desde las "),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(calendar(), open);
    }
    {
        // And while a closing of the periods before holds the payroll, no run of it starts.
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        data::RunLock lock;
        ASSERT_EQ(lock.take(c, "CierreNomina", data::kAnyScope, "luis", "EMP.TIPO_NOM = '01'"),
                  data::RunLock::Outcome::Taken)
            << lock.why();
        r = nomina("payroll --anio 2026 --mes 10 --periodo 1");
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("el cierre de la nómina está en curso con "), std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("otra liquidación"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("(usuario luis, "), std::string::npos) << r.out;
        EXPECT_EQ(value("SELECT COUNT(*) FROM MLQ"), "0");
    }
    r = nomina(before_first);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("periodos cerrados sin liquidar: 18, del 01/01/2026 al 30/09/2026"),
              std::string::npos)
        << r.out;
    std::string closed;
    for (int month = 1; month <= 12; ++month) {
        const std::string mm = (month < 10 ? "0" : "") + std::to_string(month);
        for (const char* p : {"1", "2"})
            closed += (closed.empty() ? "" : "|") + std::string("2026") + mm + p + ":" +
                      (month < 10 ? "1" : "");
    }
    EXPECT_EQ(calendar(), closed);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ACU"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM BLQ"), "0");
    // Again: nothing is open before it.
    r = nomina(before_first);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("ya están cerrados"), std::string::npos) << r.out;
    EXPECT_EQ(calendar(), closed);
    // September takes its history now, and October is the system's to pay.
    run("import historia " + september);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ACU WHERE ANO = '2026' AND MES = '09'"), "1");
    run("payroll --anio 2026 --mes 10 --periodo 1");
}

// Periods the system paid are never closed as the former system's: a fortnight it computed
// and left open, one it closed, before the period named; nor with --reabrir, nor before a
// period the calendar lacks. Each refusal closes nothing.
TEST_P(PayrollHistory, TheFortnightsTheSystemPaidAreNotClosedAsTheFormerSystems) {
    first_day();
    if (HasFatalFailure()) return;
    run("open-year --anio 2026 --salario-minimo 1750905 --auxilio-transporte 249095 --uvt 52374");
    run("payroll --anio 2026 --mes 10 --periodo 1");
    if (HasFatalFailure()) return;
    const std::string close = "close-payroll --anio ";
    struct Step {
        const char* what;
        std::string args;
        int status;
        const char* said;
    };
    const std::vector<Step> steps = {
        {"after a fortnight computed and open", close + "2026 --mes 11 --periodo 1 --anteriores", 2,
         "no se cerró ningún periodo: el de octubre de 2026, 1.ª quincena, anterior al de "
         "noviembre de 2026, 1.ª quincena, lo liquidó este sistema y sigue abierto"},
        {"reopening with it", close + "2026 --mes 10 --periodo 1 --anteriores --reabrir", 2,
         "no va con --reabrir"},
        {"before a period the calendar lacks", close + "2026 --mes 10 --periodo 3 --anteriores", 2,
         "no está en el calendario"},
        {"the fortnight closed by the system", close + "2026 --mes 10 --periodo 1", 0,
         "periodo cerrado"},
        {"after a fortnight the system closed", close + "2027 --mes 1 --periodo 1 --anteriores", 2,
         "el de octubre de 2026, 1.ª quincena, anterior al de enero de 2027, 1.ª quincena, lo "
         "liquidó este sistema y lo cerró"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::string before =
            joined("SELECT ANO, MES, PERIODO FROM CPR WHERE ESTADO = '1' ORDER BY F_INI", "{}{}{}");
        const Outcome r = nomina(step.args);
        EXPECT_EQ(r.status, step.status) << r.out;
        EXPECT_NE(r.out.find(step.said), std::string::npos) << step.said << "\n" << r.out;
        if (step.status != 0) {
            EXPECT_EQ(joined("SELECT ANO, MES, PERIODO FROM CPR WHERE ESTADO = '1' ORDER BY F_INI",
                             "{}{}{}"),
                      before);
        }
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ESTADO = '1'"), "1");
}

// Two closings of the periods before the first payroll at once: one closes every one of
// them, the other finds them closed (or is kept out while the first holds the payroll).
TEST_P(PayrollHistory, TwoClosingsOfThePeriodsBeforeTheFirstPayrollCloseThemOnce) {
    first_day();
    if (HasFatalFailure()) return;
    run("open-year --anio 2026 --salario-minimo 1750905 --auxilio-transporte 249095 --uvt 52374");
    if (HasFatalFailure()) return;
    const std::string args = "close-payroll --anio 2026 --mes 12 --periodo 1 --anteriores";
    Outcome a, b;
    std::thread ta([&] { a = nomina(args); });
    std::thread tb([&] { b = nomina(args); });
    ta.join();
    tb.join();
    EXPECT_TRUE((a.status == 0 && (b.status == 2 || b.status == 4)) ||
                (b.status == 0 && (a.status == 2 || a.status == 4)))
        << a.out << "\n"
        << b.out;
    const Outcome& done = a.status == 0 ? a : b;
    EXPECT_NE(done.out.find("periodos cerrados sin liquidar: 22, del 01/01/2026 al 30/11/2026"),
              std::string::npos)
        << done.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ESTADO = '1'"), "22");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ESTADO = '1' AND F_FIN >= '20261201'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM BLQ"), "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, PayrollHistory, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace payroll_history_test
