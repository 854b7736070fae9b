// Leavers of an office's own company on nomina alone, on SQLite and on a server: a logistics
// company in Cali (docs/import/logistica) whose three employees leave in January 2027, each
// by the office's own records (a file of retirements, nomina retire), paid by the payroll up
// to his last day and by no period after it, settled by the law of his contract and reason,
// approved, posted and declared; the retirements refused with nothing written; two at once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/tests/logistics_company.h"
#include "integrated/flatfile/review.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class Leaver : public LogisticsCompanyTest {
  protected:
    // What the retirements have written: the headers and the employees' marks.
    std::string written() {
        return joined("SELECT EMPLEADO, F_RETIRO, ESTADO, MOT_RETIRO, F_ULP FROM LQE ORDER BY CNS",
                      "{} {} {} {} {}") +
               " / " +
               joined("SELECT EMPLEADO, F_RETIRO, ESTADO FROM EMP ORDER BY EMPLEADO", "{} {} {}");
    }
};

TEST_P(Leaver, ThreeLeaversArePaidToTheirLastDaySettledApprovedPostedAndDeclaredAsWorkedByHand) {
    first_day();
    if (HasFatalFailure()) return;
    // open-year took the severance's last consolidation to the year before's end.
    EXPECT_EQ(value("SELECT F_ULT_CONS FROM PCE"), "20261231");
    run("payroll " + fortnight("1"));
    run(closing("1"));
    // The fixed term that ends on the 31st and the one broken on the 20th come in by file;
    // the resignation of the 15th by command, after the fortnight that paid him to it closed.
    run("import retiros " + logistics_file("LQE"));
    Outcome r = nomina("retire --empleado L03 --fecha 2027-01-15 --motivo 03");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* text :
         {"Retiro registrado: L03 Valencia Jhon Fredy, último día 15/01/2027, motivo 03 Renuncia "
          "voluntaria",
          "no causa indemnización por despido",
          "su última nómina, 2027-01-1, le paga hasta el 15/01/2027"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
    // Each header pending, with the period and day his last payroll pays him up to; each
    // employee marked retired on his day.
    EXPECT_EQ(joined("SELECT EMPLEADO, ESTADO, MOT_RETIRO, PER_PRO_ULP, F_ULP, PER_PRO_ACUM FROM "
                     "LQE ORDER BY EMPLEADO",
                     "{} {} {} {} {} {}"),
              "L01 0 04 2027012 20270131 2027012|L02 0 01 2027012 20270120 2027012|"
              "L03 0 03 2027011 20270115 2027011");
    EXPECT_EQ(joined("SELECT EMPLEADO, F_RETIRO, ESTADO FROM EMP ORDER BY EMPLEADO", "{} {} {}"),
              "L01 20270131 R|L02 20270120 R|L03 20270115 R");

    // The second fortnight pays L01 whole, L02 her five days to the 20th, L03 nothing.
    run("payroll " + fortnight("2"));
    EXPECT_EQ(joined("SELECT EMPLEADO, CONCEPTO, CAST(HORAS AS INTEGER), CAST(VALOR AS INTEGER) "
                     "FROM MLQ WHERE ANO = '2027' AND MES = '01' AND PERIODO = '2' ORDER BY "
                     "EMPLEADO, CONCEPTO",
                     "{} {} {} {}"),
              "L01 0001 105 950000|L01 0020 105 135000|L01 0600 0 114000|L01 1001 0 38000|"
              "L01 1002 0 38000|L02 0001 35 1000000|L02 0600 0 120000|L02 1001 0 40000|"
              "L02 1002 0 40000");
    // The settlement waits for the closing of the fortnight that pays her last days.
    r = nomina("settlement --fecha 2027-01-31 --empleado L02");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("la nómina 2027-01-2, que le paga hasta el 20/01/2027, no está cerrada"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM LQD"), "0");
    run(closing("2"));

    r = nomina("settlement --fecha 2027-01-31");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("liquidaciones calculadas: 3"), std::string::npos) << r.out;
    // docs/office-first-day.md works each line: "employee concept days x 100, base, value".
    EXPECT_EQ(joined("SELECT E.EMPLEADO, D.CONCEPTO, CAST(ROUND(D.DIAS_PORC * 100) AS INTEGER), "
                     "CAST(ROUND(D.SAL_PRO) AS INTEGER), CAST(D.VALOR AS INTEGER) FROM LQD D JOIN "
                     "LQE E ON E.CNS = D.CNS_LQE ORDER BY E.EMPLEADO, D.CONCEPTO",
                     "{} {} {} {} {}"),
              // The term that ended: no indemnity; his 2026 severance was consigned and its
              // interest paid.
              "L01 0400 250 2170000 180833|L01 0401 100 180833 1808|"
              "L01 0410 1500 1900000 950000|L01 0430 250 2170000 180833|"
              // The fixed term broken without just cause: the 160 days it had left.
              "L02 0400 167 6000000 333333|L02 0401 67 333333 2222|"
              "L02 0410 833 6000000 1666667|L02 0420 16000 6000000 32000000|"
              "L02 0430 167 6000000 333333|"
              // The resignation: his 2026 severance not yet consigned and its interest, and
              // the vacation days of his history taken off.
              "L03 0400 125 2770000 115417|L03 0401 50 115417 577|"
              "L03 0402 3000 2549095 2549095|L03 0403 1200 2549095 305891|"
              "L03 0410 3000 2500000 2500000|L03 0430 125 2770000 115417");
    EXPECT_EQ(joined("SELECT EMPLEADO, CAST(TIEMP_SERV AS INTEGER), DIAS_P_C, F_ULP FROM LQE "
                     "ORDER BY EMPLEADO",
                     "{} {} {} {}"),
              "L01 360 30 20270131|L02 200 20 20270120|L03 1080 375 20270115");
    // No extralegal item, no withholding (each below its threshold in UVT).
    EXPECT_EQ(value("SELECT COUNT(*) FROM LQD WHERE CONCEPTO IN ('0450', '1100', '1030')"), "0");

    for (const char* e : {"L01", "L02", "L03"})
        run(std::string("settlement --aprobar --empleado ") + e);
    run("post --anio-contable 2027 --mes-contable 01");
    run("post settlements --anio-contable 2027 --mes-contable 01");
    // The settlements' voucher, by account and side, balanced.
    EXPECT_EQ(joined("SELECT COD_CONTABLE, TIPO, CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE "
                     "COMPROBANTE = 'LIQ' GROUP BY COD_CONTABLE, TIPO ORDER BY COD_CONTABLE, TIPO",
                     "{} {} {}"),
              "250505 CR 41235426|261005 DB 3178678|261010 DB 310498|261015 DB 5116667|"
              "261020 DB 629583|510560 DB 32000000");
    EXPECT_EQ(joined("SELECT EMPLEADO, CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE COMPROBANTE = "
                     "'LIQ' AND TIPO = 'CR' GROUP BY EMPLEADO ORDER BY EMPLEADO",
                     "{} {}"),
              "L01 1313474|L02 34335555|L03 5586397");

    // The month declared from the employees' own dates: each record his days to his last
    // day with the RET mark (VSP beside it for the raise of 1 January), on the salary of
    // those days: "employee service days base contribution marks".
    const std::string folder = testkit::shell_word(dir_.path());
    run("self-assessment --anio 2027 --mes 1");
    EXPECT_EQ(joined("SELECT EMPLEADO, SERVICIO, DIAS_COT, CAST(IBC AS INTEGER), CAST(COTIZ_OBL "
                     "AS INTEGER), NOVEDAD_V FROM AMA WHERE ANO = '2027' AND MES = '01' ORDER BY "
                     "EMPLEADO, SERVICIO",
                     "{} {} {} {} {} {}"),
              "L01 PE 30 1900000 304000 VSPRET|L01 RP 30 1900000 46300 VSPRET|"
              "L01 SA 30 1900000 76000 VSPRET|"
              "L02 PE 20 4000000 640000 RET|L02 RP 20 4000000 20900 RET|"
              "L02 SA 20 4000000 160000 RET|"
              "L03 PE 15 1250000 200000 VSPRET|L03 RP 15 1250000 30500 VSPRET|"
              "L03 SA 15 1250000 50000 VSPRET");
    run("integrated-return --anio 2027 --mes 1");
    run("pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-202701.txt --carpeta " +
        folder);
    // Each detail with its RET mark and date and the days to it.
    const TOSK4::PilaReview file = TOSK4::review_pila_file(dir_.file("pila-202701.txt"));
    ASSERT_TRUE(file.opened);
    std::vector<std::string> details;
    for (const TOSK4::PilaReviewLine& l : file.lines) {
        if (l.type != "02") continue;
        const auto f = [&](const char* name) {
            const auto it = l.fields.find(name);
            return it == l.fields.end() ? std::string() : rt::trim(it->second);
        };
        details.push_back(f("NUM_DOCUMENTO") + " RET=" + f("RET") + " " + f("FECHA_RET") + " " +
                          f("DIAS_PEN") + "/" + f("DIAS_SALUD") + "/" + f("DIAS_ARP") + "/" +
                          f("DIAS_CCF") + " " + f("IBC_PENSION"));
    }
    EXPECT_EQ(details, (std::vector<std::string>{
                           "1144123456 RET=X 2027-01-31 30/30/30/30 001900000",
                           "31987654 RET=X 2027-01-20 20/20/20/20 004000000",
                           "94456789 RET=X 2027-01-15 15/15/15/15 001250000",
                       }));
    r = nomina("pila-review --anio 2027 --mes 1 --archivo " + dir_.file("pila-202701.txt"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Novedades de los registros de 2027/01, sucursal PRINCIPAL: 3 revisadas, "
                         "todas en el archivo"),
              std::string::npos)
        << r.out;

    // The month after declares none of the three: each affiliation ended with his last day.
    r = nomina("self-assessment --anio 2027 --mes 2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM AMA WHERE ANO = '2027' AND MES = '02'"), "0") << r.out;
    r = nomina("integrated-return --anio 2027 --mes 2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MUA WHERE PER_APO = '202702'"), "0") << r.out;

    // The statement the employee signs, as text and PDF.
    r = nomina("settlement-statement --empleado L02 --pdf " + dir_.file("l02.pdf"));
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* text :
         {"LIQUIDACIÓN DEFINITIVA DEL CONTRATO DE TRABAJO",
          "Empresa: Logística del Pacífico S.A.S.  NIT 901456321", "Liquidación 2, aprobada",
          "Contrato: Término fijo, vence el 30/06/2027",
          "Ingreso: 01/07/2026  Retiro: 20/01/2027  Tiempo de servicio: 200 días",
          "Motivo del retiro: 01 Despido sin justa causa", "Indemnización por despido", "160.00",
          "$ 32.000.000", "0.67 %", "$ 34.335.555", "C.C. 31987654"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
    const Outcome pdf = testkit::run_command("pdftotext -layout " + dir_.file("l02.pdf") + " -");
    ASSERT_EQ(pdf.status, 0) << pdf.out;
    for (const char* text :
         {"Indemnización por despido", "$ 32.000.000", "Neto a pagar", "$ 34.335.555"}) {
        EXPECT_NE(pdf.out.find(text), std::string::npos) << text << "\n" << pdf.out;
    }
    // The two signatures side by side, each under its own line: the employee's name and
    // document under his, the company's under the employer's, never run together.
    const std::string rule(36, '_');
    const std::vector<std::string> signatures = {
        rule + std::string(8, ' ') + rule,
        "El trabajador" + std::string(31, ' ') + "El empleador",
    };
    const std::size_t at = r.out.find(signatures[0] + "\n" + signatures[1] + "\n");
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string below = r.out.substr(at + signatures[0].size() + signatures[1].size() + 2);
    EXPECT_EQ(below.substr(0, below.find('\n')).substr(44), "Logística del Pacífico S.A.S.")
        << below;
    EXPECT_NE(below.find("C.C. 31987654"), std::string::npos) << below;
    // In the PDF too: one line with both captions, apart.
    const std::size_t caption = pdf.out.find("El trabajador");
    ASSERT_NE(caption, std::string::npos) << pdf.out;
    const std::string line = pdf.out.substr(caption, pdf.out.find('\n', caption) - caption);
    EXPECT_NE(line.find("     El empleador"), std::string::npos) << line;
}

// Whatever the state field says, a retirement date decides what a period pays: up to the
// last day in its period, nothing in a period after it.
TEST_P(Leaver, ThePeriodPaysALeaverUpToHisLastDayWhateverHisStateSays) {
    first_day();
    if (HasFatalFailure()) return;
    const std::string file = dir_.file("EMP-retiros.csv");
    std::ofstream(file)
        << "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO;F_RETIRO;ESTADO\n"
           // still marked active, leaves in the first fortnight
           "L01;Carlos Andrés;Mina;8764849;01;01;2026-02-01;2027-01-10;\n"
           // marked retired, leaves in the second
           "L02;Diana Marcela;Ortiz;8764850;01;01;2026-07-01;2027-01-20;R\n"
           // still marked active, leaves in the second
           "L03;Jhon Fredy;Valencia;8764851;01;01;2024-01-16;2027-01-25;\n";
    run("import EMP " + file + " --reemplazar");
    run("payroll " + fortnight("1"));
    run(closing("1"));
    run("payroll " + fortnight("2"));
    struct Case {
        const char* employee;
        const char* period;
        const char* hours;  // of the basic salary, 7 a day; "none" when no line
    } cases[] = {
        {"L01", "1", "70"}, {"L01", "2", "none"}, {"L02", "1", "105"},
        {"L02", "2", "35"}, {"L03", "1", "105"},  {"L03", "2", "70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + " period " + c.period);
        const std::string hours = value(
            std::string("SELECT CAST(HORAS AS INTEGER) FROM MLQ WHERE EMPLEADO = '") + c.employee +
            "' AND CONCEPTO = '0001' AND ANO = '2027' AND MES = '01' AND "
            "PERIODO = '" +
            c.period + "'");
        EXPECT_EQ(hours.empty() ? std::string("none") : hours, c.hours);
    }
    // L01 is named with why the second fortnight passes him over.
    const Outcome again = nomina("payroll " + fortnight("2"));
    EXPECT_NE(again.out.find("L01: retirado el 10/01/2027, antes del periodo"), std::string::npos)
        << again.out;
}

TEST_P(Leaver, ARefusedRetirementWritesNothing) {
    first_day();
    if (HasFatalFailure()) return;
    run("payroll " + fortnight("1"));
    run(closing("1"));
    run("retire --empleado L02 --fecha 2027-01-20 --motivo 01");
    const std::string before = written();
    const std::string twice = dir_.file("dos-veces.csv");
    std::ofstream(twice) << "EMPLEADO;F_RETIRO;MOT_RETIRO\nL01;2027-01-31;04\nL01;2027-01-30;04\n";
    struct Case {
        const char* situation;
        std::string args;
        const char* reason;
    } cases[] = {
        {"before a closed period that paid him",
         "retire --empleado L03 --fecha 2027-01-10 --motivo 03",
         "el periodo cerrado 2027-01-1 de la nómina 01/01 le pagó hasta el 2027-01-15, después del "
         "retiro del 2027-01-10"},
        {"twice", "retire --empleado L02 --fecha 2027-01-20 --motivo 01",
         "L02 ya tiene la liquidación definitiva 1 pendiente, del retiro del 20/01/2027"},
        {"twice, on another day, by file",
         "import retiros " + testkit::shell_word(dir_.file("otra-fecha.csv")),
         "L02 ya tiene la liquidación definitiva 1 pendiente, del retiro del 2027-01-20"},
        {"twice in one file", "import retiros " + testkit::shell_word(twice),
         "L01 ya tiene la liquidación definitiva"},
        {"an unknown reason", "retire --empleado L03 --fecha 2027-01-31 --motivo 99",
         "'99' no existe en MTR"},
        {"a just cause the reason denies",
         "retire --empleado L03 --fecha 2027-01-31 --motivo 01 --justa-causa",
         "el motivo 01 (Despido sin justa causa) es sin justa causa"},
        {"a just cause for a term that ended",
         "retire --empleado L01 --fecha 2027-01-31 --motivo 04 --justa-causa",
         "no es un despido ni una renuncia: no lleva justa causa"},
        {"before the hire", "retire --empleado L01 --fecha 2025-12-31 --motivo 03",
         "es anterior al ingreso de L01 el 2026-02-01"},
        {"a day no period of his payroll holds",
         "retire --empleado L03 --fecha 2028-02-15 --motivo 03",
         "ningún periodo de la nómina 01/01 tiene el 2028-02-15 (CPR)"},
    };
    std::ofstream(dir_.file("otra-fecha.csv"))
        << "EMPLEADO;F_RETIRO;MOT_RETIRO\nL02;2027-01-25;01\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const Outcome r = nomina(c.args);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Fallas reportadas: 0"), std::string::npos) << r.out;
        EXPECT_EQ(written(), before);
    }
}

// An office's own reason, as a row it changes: who ends the contract by it and whether with a
// just cause, checked whole; the retirement by it then owes the indemnity as the row says.
TEST_P(Leaver, AnOfficesOwnRetirementReasonIsWhatTheSettlementReads) {
    first_day();
    if (HasFatalFailure()) return;
    const std::string bad = dir_.file("motivos-malos.csv");
    std::ofstream(bad) << "MOT_RETIRO;DESCRIPCION;TERMINA;JUSTA_CAUSA\n"
                          "11;Despido por cierre de la bodega;X;N\n"
                          "12;Terminación por fuerza mayor;;Q\n";
    Outcome r = nomina("import motivos-retiro " + bad);
    EXPECT_EQ(r.status, 1) << r.out;
    for (const char* text : {"línea 2, campo TERMINA: 'X' no es un valor de TERMINA",
                             "línea 3, campo JUSTA_CAUSA: 'Q' no es un valor de JUSTA_CAUSA"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM MTR WHERE MOT_RETIRO IN ('11', '12')"), "0");
    const std::string good = dir_.file("motivos.csv");
    std::ofstream(good) << "MOT_RETIRO;DESCRIPCION;TERMINA;JUSTA_CAUSA\n"
                           "11;Despido por cierre de la bodega;E;N\n";
    run("import motivos-retiro " + good);
    r = nomina("retire --empleado L03 --fecha 2027-01-15 --motivo 11");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("motivo 11 Despido por cierre de la bodega"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  causa indemnización por despido"), std::string::npos) << r.out;
}

// Two clerks record the same retirement at once: one header, the other refused by name.
TEST_P(Leaver, TwoRetirementsOfOneEmployeeAtOnceWriteOne) {
    first_day();
    if (HasFatalFailure()) return;
    Outcome a, b;
    const std::string args = "retire --empleado L03 --fecha 2027-01-15 --motivo 03";
    std::thread ta([&] { a = nomina(args); });
    std::thread tb([&] { b = nomina(args); });
    ta.join();
    tb.join();
    EXPECT_EQ(a.status + b.status, 1) << a.out << "\n" << b.out;
    const Outcome& refused = a.status == 1 ? a : b;
    EXPECT_NE(refused.out.find("L03 ya tiene la liquidación definitiva"), std::string::npos)
        << refused.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM LQE WHERE EMPLEADO = 'L03'"), "1");
}

// An office that starts its payroll here in January brings L03's November and December from its
// former system (the history): what the history paid him is paid, as a closed period of the
// system is. A retirement on the last day the history paid owes no salary days; one in the
// first fortnight here whose file gives the history's last day is paid by the settlement from
// the day after, the fortnight passing him over; a last day paid that would pay a day twice, or
// is no period's end, is refused with nothing written.
TEST_P(Leaver, WhatTheHistoryPaidALeaverIsPaidAsAClosedPeriodIs) {
    first_day();
    if (HasFatalFailure()) return;
    const std::string history = dir_.file("ACU-L03.csv");
    std::ofstream(history) << "EMPLEADO;CONCEPTO;ANO;MES;PERIODO;CANTIDAD;HORAS;VALOR\n"
                              "L03;0001;2026;11;1;30;210;2300000\n"
                              "L03;0001;2026;12;1;30;210;2300000\n";
    run("import historia " + testkit::shell_word(history));
    const auto retirements = [&](const std::string& name, const std::string& rows) {
        const std::string f = dir_.file(name);
        std::ofstream(f) << "EMPLEADO;F_RETIRO;MOT_RETIRO;F_ULP\n" << rows;
        return "import retiros " + testkit::shell_word(f);
    };
    const std::string before = written();
    struct Refused {
        const char* situation;
        const char* rows;
        const char* reason;
    } refused[] = {
        {"a day the history paid, paid again", "L03;2027-01-10;03;2026-11-30\n",
         "le pagó hasta el 2026-12-31: la liquidación pagaría otra vez sus días desde el "
         "2026-12-01"},
        {"no period's end", "L03;2027-01-10;03;2026-12-20\n",
         "el 2026-12-20 no es el último día de un periodo de la nómina 01/01"},
        {"after the last day", "L03;2027-01-10;03;2027-01-15\n",
         "el último día pagado, el 2027-01-15, es posterior al retiro del 2027-01-10"},
        {"before the hire", "L03;2027-01-10;03;2023-12-31\n",
         "es anterior al ingreso de L03 el 2024-01-16"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.situation);
        const Outcome r = nomina(retirements("refused.csv", c.rows));
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << r.out;
        EXPECT_EQ(written(), before);
    }

    // Retired on the history's last day: the history's December is his last payroll.
    run(retirements("fin-de-ano.csv", "L03;2026-12-31;03;\n"));
    EXPECT_EQ(value("SELECT PER_PRO_ULP || ' ' || F_ULP FROM LQE WHERE EMPLEADO = 'L03'"),
              "2026121 20261231");

    // Retired on the 10th instead, the history's last day given: the settlement pays his ten
    // days.
    run(retirements("primera-quincena.csv", "L03;2027-01-10;03;2026-12-31\n") + " --reemplazar");
    EXPECT_EQ(value("SELECT PER_PRO_ULP || ' ' || F_ULP || ' ' || PER_PRO_ACUM FROM LQE WHERE "
                    "EMPLEADO = 'L03'"),
              "2026121 20261231 2027011");
    const Outcome run1 = nomina("payroll " + fortnight("1"));
    ASSERT_EQ(run1.status, 0) << run1.out;
    EXPECT_NE(run1.out.find("L03: retirado el 10/01/2027, con liquidación definitiva pendiente"),
              std::string::npos)
        << run1.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'L03'"), "0");
    run("settlement --fecha 2027-01-15 --empleado L03");
    // 10 days of 7 hours, of 2,500,000 a month: 70 hours, 833,333.
    EXPECT_EQ(value("SELECT CAST(ROUND(HORAS) AS INTEGER) || ' ' || CAST(VALOR AS INTEGER) FROM "
                    "LQD WHERE CONCEPTO = '0001'"),
              "70 833333");
}

// Each year opened consolidates the severance of the year before (its 31 December), the
// settlement's starting point; opening an earlier year never moves it back.
TEST_P(Leaver, EachYearOpenedMovesTheLastConsolidationOnNeverBack) {
    for (const std::string& step :
         {std::string("init"), std::string("rights --user NOMINA --rol administrador"),
          "import clases-nomina " + logistics_file("NOM") + " --reemplazar"}) {
        run(step);
    }
    EXPECT_EQ(value("SELECT F_ULT_CONS FROM PCE"), "20251231");
    const struct {
        const char* year;
        const char* values;  // the year's legal values: 2026's are the law's
        const char* shown;   // the opening's line
        const char* stored;
    } cases[] = {
        {"2027", "--salario-minimo 1900000 --auxilio-transporte 270000 --uvt 54000", "31/12/2026",
         "20261231"},
        {"2028", "--salario-minimo 2000000 --auxilio-transporte 285000 --uvt 56000", "31/12/2027",
         "20271231"},
        {"2026", "--salario-minimo 1750905 --auxilio-transporte 249095 --uvt 52374", "31/12/2027",
         "20271231"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const Outcome r = nomina(std::string("open-year --anio ") + c.year + " " + c.values);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(std::string("última consolidación de cesantías (PCE): ") + c.shown),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(value("SELECT COUNT(*) || ' ' || MAX(F_ULT_CONS) FROM PCE"),
                  std::string("1 ") + c.stored);
    }
}

// The vacation days a record took are its DIAS_VAC, as the office imports them; DIAS_T (the
// days taken before it) and DIAS_P (those programmed) may be left blank. L03 served three
// years (45 business days earned); the settlement pays what his records did not take.
TEST_P(Leaver, TheSettlementPaysTheVacationDaysTheImportedRecordsDidNotTake) {
    struct Case {
        const char* record;  // DIAS_VAC;F_SAL_R;F_REG_R;ESTADO;DIAS_T;DIAS_P
        const char* owed;    // "days x 100, value" of the settlement's vacation line
    } cases[] = {
        {"15;2025-04-07;2025-04-28;3;15;15", "3000 2500000"},
        {"15;2025-04-07;2025-04-28;3;;15", "3000 2500000"},
        {"15;2025-04-07;2025-04-28;3;;", "3000 2500000"},
        // Ten days of the fifteen: 35 owed, 2,500,000 / 30 x 35.
        {"10;2025-04-07;2025-04-21;3;;", "3500 2916667"},
    };
    first_day();
    if (HasFatalFailure()) return;
    run("payroll " + fortnight("1"));
    run(closing("1"));
    run("retire --empleado L03 --fecha 2027-01-15 --motivo 03");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const std::string vac = dir_.file("VAC-L03.csv");
        std::ofstream(vac) << "EMPLEADO;ANO;CNS;F_SAL_P;DIAS_VAC;F_SAL_R;F_REG_R;ESTADO;DIAS_T;"
                              "DIAS_P\nL03;2025;1;2025-04-07;"
                           << c.record << "\n";
        run("import VAC " + testkit::shell_word(vac) + " --reemplazar");
        run("settlement --fecha 2027-01-31 --empleado L03");
        EXPECT_EQ(value("SELECT CAST(ROUND(D.DIAS_PORC * 100) AS INTEGER) || ' ' || CAST(D.VALOR "
                        "AS INTEGER) FROM LQD D WHERE D.CONCEPTO = '0410'"),
                  c.owed);
    }
}

// A posted settlement keeps its approval; the refusal names the one road back, each step by
// its role: the accountant deletes the month's posting of the voucher, then the payroll clerk
// withdraws the approval.
TEST_P(Leaver, APostedSettlementIsTakenBackByTheRoadItsRefusalNames) {
    first_day();
    if (HasFatalFailure()) return;
    run("payroll " + fortnight("1"));
    run(closing("1"));
    run("retire --empleado L03 --fecha 2027-01-15 --motivo 03");
    run("settlement --fecha 2027-01-31 --empleado L03");
    run("settlement --aprobar --empleado L03");
    run("post settlements --anio-contable 2027 --mes-contable 01");
    const std::string posted =
        value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'Definitv' AND EMPLEADO = 'L03'");
    ASSERT_NE(posted, "0");
    run("rights --usuario clara --rol nomina");
    run("rights --usuario jorge --rol contabilidad");
    Outcome r = nomina("--usuario clara settlement --desaprobar --empleado L03");
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string& text :
         {"ya está contabilizada (" + posted + " líneas en el movimiento contable)",
          std::string("contabilidad borra la contabilización del comprobante LIQ de 2027/01 "
                      "con nomina posting-review --anio-contable 2027 --mes-contable 01 "
                      "--comprobante LIQ --borrar --confirmar --db "),
          std::string(", luego nómina retira la aprobación con nomina settlement --desaprobar "
                      "--empleado L03 --db ")}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
    // Each step by the role the refusal names: the clerk may not delete the posting.
    const std::string deletion =
        "posting-review --anio-contable 2027 --mes-contable 01 --comprobante LIQ --borrar "
        "--confirmar";
    r = nomina("--usuario clara " + deletion);
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'Definitv'"), posted);
    r = nomina("--usuario jorge " + deletion);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'Definitv'"), "0");
    r = nomina("--usuario clara settlement --desaprobar --empleado L03");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Aprobación retirada"), std::string::npos) << r.out;
    EXPECT_EQ(value("SELECT ESTADO FROM LQE WHERE EMPLEADO = 'L03'"), "1");
}

INSTANTIATE_TEST_SUITE_P(Engines, Leaver, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
